"""KDE Plasma's KWin as the tests meet it (tools/escritorio/sesion --escritorio kwin-wayland or
kwin-x11): what it knows of windows, read by KWin scripts (loaded over D-Bus; each prints its
answer, which KWin writes to its log), and real input: on X11 the X server's (xdotool), on
Wayland KWin's fake input, which reaches windows as a mouse and a keyboard do. KWin 5.27
(Debian 12) and 6 (Debian 13) differ in a few names of their scripting API; the scripts use
whichever is there."""

import json
import os
import subprocess
import uuid

from .espera import esperar
from .fallo import fallar

_PLAZO = 30  # seconds that KWin may take to run a script on a busy machine

_COMUN = r"""
const rect = r => [Math.round(r.x), Math.round(r.y), Math.round(r.width), Math.round(r.height)];
const todas = () => (workspace.windowList ? workspace.windowList() : workspace.clientList());
const ventanas = () => todas().filter(w => w.normalWindow || w.dialog);
const describir = w => ({
    titulo: w.caption, pid: w.pid, clase: w.resourceClass, app: w.desktopFileName,
    marco: rect(w.frameGeometry),
    // KWin 6 has the client area; KWin 5.27 only a Wayland window's buffer, which is its client area.
    cliente: w.clientGeometry ? rect(w.clientGeometry) : WAYLAND ? rect(w.bufferGeometry) : null,
    minimizada: w.minimized, pantalla_completa: w.fullScreen, modal: w.modal,
    transitoria_de: w.transientFor ? w.transientFor.caption : null, foco: w.active,
    puede_maximizar: w.maximizable, puede_minimizar: w.minimizable,
});
const buscar = titulo => todas().find(w => w.caption === titulo);
"""

# Linux key codes (linux/input-event-codes.h) of the keys that the tests press on Wayland,
# by their X keysym names.
_CODIGOS = {"super": 125, "alt": 56, "ctrl": 29, "shift": 42, "Page_Up": 104, "Page_Down": 109,
            "F4": 62, "Return": 28, "space": 57, "Escape": 1, "Tab": 15}


class KWin:
    nombre = "KWin"

    def __init__(self):
        self.wayland = os.environ.get("QUELMO_ESCRITORIO_NOMBRE") == "kwin-wayland"
        self.log = os.path.join(os.environ["QUELMO_SESION"], "escritorio.log")
        self.entrada = None
        if self.wayland:
            from .wayland import EntradaFalsa
            self.entrada = EntradaFalsa()

    def _dbus(self, ruta, metodo, *args):
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", ruta, metodo, *args],
                              capture_output=True, text=True, timeout=_PLAZO)

    def js(self, expresion):
        """Runs a KWin script that computes the expression, and returns its value."""
        marca = "QUELMO-" + uuid.uuid4().hex
        ruta = os.path.join(os.environ["QUELMO_SESION"], marca + ".js")
        with open(ruta, "w") as f:
            f.write(f"const WAYLAND = {json.dumps(self.wayland)};\n" + _COMUN + f"print({json.dumps(marca)} + ' ' + JSON.stringify({expresion}));\n")
        carga = self._dbus("/Scripting", "org.kde.kwin.Scripting.loadScript", "string:" + ruta, "string:" + marca)
        numero = carga.stdout.split()[-1] if "int32" in carga.stdout else None
        if numero is None:
            fallar(f"KWin did not load the test's script: {carga.stderr.strip()}")
        # KWin 5.27 puts the script at /<number>, KWin 6 at /Scripting/Script<number>.
        for objeto in (f"/Scripting/Script{numero}", f"/{numero}"):
            if self._dbus(objeto, "org.kde.kwin.Script.run").returncode == 0:
                break
        else:
            fallar("KWin did not run the test's script")

        def respuesta():
            with open(self.log, encoding="utf-8", errors="replace") as f:
                for linea in f:
                    if marca + " " in linea:
                        return linea.split(marca + " ", 1)[1]
            return None
        texto = esperar(respuesta, "KWin to run the test's script", _PLAZO)
        self._dbus("/Scripting", "org.kde.kwin.Scripting.unloadScript", "string:" + marca)
        os.remove(ruta)
        return json.loads(texto)

    def ventanas(self):
        ventanas = self.js("ventanas().map(describir)")
        for v in ventanas:
            if v["cliente"] is None:
                v["cliente"] = self._cliente_x11(v)
        return ventanas

    def _cliente_x11(self, v):
        """An X11 window's client area, as the X server has it, for KWin 5.27."""
        for ventana in subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(v["pid"])],
                                      capture_output=True, text=True).stdout.split():
            texto = subprocess.run(["xdotool", "getwindowname", ventana], capture_output=True, text=True).stdout
            if texto.rstrip("\n") != v["titulo"]:
                continue
            g = dict(l.split("=", 1) for l in subprocess.run(["xdotool", "getwindowgeometry", "--shell", ventana],
                                                              capture_output=True, text=True).stdout.split())
            return [int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])]
        return None

    def area_de_trabajo(self):
        return tuple(self.js("rect(workspace.clientArea(KWin.MaximizeArea, workspace.activeScreen, workspace.currentDesktop))"))

    def pantalla(self):
        return tuple(self.js("rect(workspace.clientArea(KWin.FullScreenArea, workspace.activeScreen, workspace.currentDesktop))"))

    def maximizar(self, titulo):
        """What the window menu's Maximize does."""
        self.js(f"(w => {{ w.setMaximize(true, true); return true; }})(buscar({json.dumps(titulo)}))")

    def minimizar(self, titulo):
        self.js(f"(w => {{ w.minimized = true; return true; }})(buscar({json.dumps(titulo)}))")

    def restaurar(self, titulo):
        """Brings a minimised window back, as a click on it in the taskbar does."""
        self.js(f"(w => {{ w.minimized = false; if ('activeWindow' in workspace) workspace.activeWindow = w; "
                f"else workspace.activeClient = w; return true; }})(buscar({json.dumps(titulo)}))")

    def clic(self, x, y, veces=1):
        if self.entrada:
            self.entrada.clic(x, y, veces)
        else:
            subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", str(veces),
                            "--delay", "80", "1"], check=True)

    def teclas(self, *combinaciones):
        for combinacion in combinaciones:
            if self.entrada:
                self.entrada.teclas(*(_CODIGOS[n] if n in _CODIGOS else _CODIGOS[n.lower()] for n in combinacion.split("+")))
            else:
                subprocess.run(["xdotool", "key", "--delay", "30", combinacion], check=True)

    def captura(self, ruta):
        """The screen as the compositor shows it, into a PNG file: on X11 the X server's screen; on
        Wayland KWin's own screenshot (ScreenShot2), which it hands to tests that it lets in."""
        if not self.wayland:
            from .png import escribir_png
            from .x11 import pantalla
            p = pantalla()
            raiz = p.x.XDefaultRootWindow(p.d)
            escribir_png(ruta, *p.tamano(raiz), p.imagen(raiz))
            return
        from gi.repository import Gio, GLib
        from .png import escribir_png
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        leer, escribir = os.pipe()
        fds = Gio.UnixFDList.new()
        indice = fds.append(escribir)
        os.close(escribir)
        respuesta, _ = bus.call_with_unix_fd_list_sync(
            "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
            GLib.Variant("(a{sv}h)", ({}, indice)), GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE,
            _PLAZO * 1000, fds, None)
        del fds  # KWin holds the pipe's end now, and closes it once it has written the image
        datos = b""
        with os.fdopen(leer, "rb") as f:
            while trozo := f.read(1 << 20):
                datos += trozo
        imagen = respuesta.unpack()[0]
        ancho, alto, paso = imagen["width"], imagen["height"], imagen["stride"]
        # 32-bit pixels of Qt's (A)RGB32 formats, blue first in memory, as the X server's.
        filas = b"".join(datos[y * paso:y * paso + ancho * 4] for y in range(alto))
        escribir_png(ruta, ancho, alto, filas)
