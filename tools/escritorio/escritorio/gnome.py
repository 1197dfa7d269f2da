"""GNOME's shell as the tests meet it (tools/escritorio/sesion --escritorio gnome-wayland or
gnome-x11): what it knows of windows, applications and start-up sequences, read through
org.gnome.Shell.Eval, which the session's own extension opens (the shell's unsafe mode), and
real input through the shell's own virtual devices, which reach windows as a mouse and a
keyboard do. Needs python3-gi."""

import json
import os

from gi.repository import Gio, GLib

from .espera import esperar
from .fallo import fallar

_PLAZO_LLAMADA = 30_000  # ms that the shell may take to answer on a busy machine

# What every call may use: Shell, Meta, Clutter and GLib, and a window's description.
_COMUN = r"""
const {Shell, Meta, Clutter, GLib} = imports.gi;
const rect = r => [r.x, r.y, r.width, r.height];
const describir = w => ({
    titulo: w.get_title(), pid: w.get_pid(), clase: w.get_wm_class(),
    app: (a => a ? a.get_id() : null)(Shell.WindowTracker.get_default().get_window_app(w)),
    marco: rect(w.get_frame_rect()), bufer: rect(w.get_buffer_rect()),
    cliente: w.get_client_type() === Meta.WindowClientType.X11 ? rect(w.frame_rect_to_client_rect(w.get_frame_rect())) : null,
    maximizada: w.get_maximized() !== 0, minimizada: w.minimized, pantalla_completa: w.is_fullscreen(),
    modal: w.get_window_type() === Meta.WindowType.MODAL_DIALOG,
    transitoria_de: (p => p ? p.get_title() : null)(w.get_transient_for()),
    foco: w.has_focus(), wayland: w.get_client_type() === Meta.WindowClientType.WAYLAND,
    puede_maximizar: w.can_maximize(), puede_minimizar: w.can_minimize(),
});
const ventanas = () => global.get_window_actors().map(a => a.meta_window).filter(w => !w.is_override_redirect());
"""


class Gnome:
    nombre = "GNOME"

    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.wayland = os.environ.get("QUELMO_ESCRITORIO_NOMBRE") == "gnome-wayland"
        # A session starts in the overview, which would hide the windows from the pointer; and a
        # notice tells root that a session as root is unwise, over the top of the windows.
        self.js("Main.overview.hide(); Main.messageTray.bannerBlocked = true; true")
        # The shell's own times (µs, monotonic) of each window mapped and each start-up sequence
        # ended, for the start-up notification's end as the shell sees it.
        self.js("""global._quelmoTiempos ??= (() => {
            const tiempos = [];
            global.window_manager.connect('map', (wm, actor) =>
                tiempos.push(['mostrada', actor.meta_window.get_pid(), GLib.get_monotonic_time()]));
            Shell.WindowTracker.get_default().connect('startup-sequence-changed', (t, s) => {
                if (s.get_completed())
                    tiempos.push(['terminado', s.get_application_id(), GLib.get_monotonic_time()]);
            });
            return tiempos;
        })(); true""")

    def js(self, codigo):
        """Runs JavaScript in the shell and returns its value (JSON-serialisable)."""
        respuesta = self.bus.call_sync("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                                       GLib.Variant("(s)", (_COMUN + codigo,)), GLib.VariantType("(bs)"),
                                       Gio.DBusCallFlags.NONE, _PLAZO_LLAMADA, None)
        bien, texto = respuesta.unpack()
        if not bien:
            fallar(f"the shell could not run the test's code: {texto}")
        return json.loads(texto) if texto else None

    def ventanas(self):
        """Every window that the shell manages, described (see _COMUN)."""
        return self.js("ventanas().map(describir)")

    def area_de_trabajo(self):
        """The screen less the top bar: (x, y, width, height)."""
        return tuple(self.js("rect(global.workspace_manager.get_active_workspace().get_work_area_for_monitor(0))"))

    def pantalla(self):
        return tuple(self.js("[0, 0, ...global.display.get_size()]"))

    def restaurar(self, titulo):
        """Brings a minimised window back, as a click on it in the overview does."""
        self.js(f"ventanas().filter(w => w.get_title() === {json.dumps(titulo)})"
                ".forEach(w => { w.unminimize(); w.activate(global.get_current_time()); }); true")

    def lanzar(self, entrada):
        """Starts the program of a menu entry (its file name) as the shell's search and dash do."""
        ok = self.js(f"""(() => {{
            const app = Shell.AppSystem.get_default().lookup_app({json.dumps(entrada)});
            if (!app) return false;
            app.launch(0, -1, Shell.AppLaunchGpu.APP_PREF);
            return true;
        }})()""")
        return ok

    def conoce(self, entrada):
        """Whether the shell has the menu entry among its applications."""
        return self.js(f"Shell.AppSystem.get_default().lookup_app({json.dumps(entrada)}) !== null")

    def arranques(self):
        """The start-up sequences that the shell shows as going on (its spinner): their ids and
        application ids."""
        return self.js("Shell.WindowTracker.get_default().get_startup_sequences()"
                       ".map(s => [s.get_id(), s.get_application_id(), s.get_wmclass()])")

    def tiempos(self):
        """What the shell saw since: ("mostrada", pid, s) for each window mapped, ("terminado",
        application id, s) for each start-up sequence that ended, s in seconds of the monotonic
        clock."""
        return [(q, quien, t / 1e6) for q, quien, t in self.js("global._quelmoTiempos")]

    def _dispositivo(self, tipo):
        return (f"(global._quelmo{tipo} ??= Clutter.get_default_backend().get_default_seat()"
                f".create_virtual_device(Clutter.InputDeviceType.{tipo}_DEVICE))")

    def mover(self, x, y):
        """Moves the pointer to (x, y) of the screen, and waits until the shell has it there: a
        click sent sooner may go where the pointer was."""
        self.js(f"{self._dispositivo('POINTER')}.notify_absolute_motion(GLib.get_monotonic_time(), {x}, {y}); true")
        esperar(lambda: all(abs(a - b) < 1 for a, b in zip(self.js("global.get_pointer()"), (x, y))),
                f"the pointer at {x}, {y}")

    def clic(self, x, y, veces=1):
        """Moves the pointer to (x, y) of the screen and clicks the left button there."""
        self.mover(x, y)
        for _ in range(veces):
            for estado in ("PRESSED", "RELEASED"):
                self.js(f"{self._dispositivo('POINTER')}.notify_button(GLib.get_monotonic_time(), "
                        f"Clutter.BUTTON_PRIMARY, Clutter.ButtonState.{estado}); true")

    def teclas(self, *combinaciones):
        """Presses key combinations one after another, each as "super+Up", "Return" (Clutter's key
        names, those of X keysyms)."""
        for combinacion in combinaciones:
            nombres = combinacion.split("+")
            valores = [f"Clutter.KEY_{_CLUTTER.get(n.lower(), n)}" for n in nombres]
            codigo = ";".join(f"{self._dispositivo('KEYBOARD')}.notify_keyval(GLib.get_monotonic_time(), {v}, "
                              "Clutter.KeyState.PRESSED)" for v in valores)
            codigo += ";" + ";".join(f"{self._dispositivo('KEYBOARD')}.notify_keyval(GLib.get_monotonic_time(), {v}, "
                                     "Clutter.KeyState.RELEASED)" for v in reversed(valores))
            self.js(codigo + "; true")

    def escribir(self, texto):
        for c in texto:
            self.js(f"{self._dispositivo('KEYBOARD')}.notify_keyval(GLib.get_monotonic_time(), "
                    f"Clutter.unicode_to_keysym({ord(c)}), Clutter.KeyState.PRESSED);"
                    f"{self._dispositivo('KEYBOARD')}.notify_keyval(GLib.get_monotonic_time(), "
                    f"Clutter.unicode_to_keysym({ord(c)}), Clutter.KeyState.RELEASED); true")

    def captura(self, ruta):
        """The screen as the compositor shows it, into a PNG file."""
        self.bus.call_sync("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                           "Screenshot", GLib.Variant("(bbs)", (False, False, ruta)), GLib.VariantType("(bs)"),
                           Gio.DBusCallFlags.NONE, _PLAZO_LLAMADA, None)


_CLUTTER = {"super": "Super_L", "alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L"}
