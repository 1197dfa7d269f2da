#!/usr/bin/python3
"""Both programs on a desktop that Debian users run: GNOME's shell or KDE Plasma's KWin, on
Wayland or on X11, as tools/escritorio/sesion --escritorio brings it up (QUELMO_ESCRITORIO_NOMBRE
names it):

    tests/test_escritorios.py BUILD

The build is installed into the session's prefix, whose menu entries the desktop reads, and
each program is started from its entry as the desktop's launcher starts it: by the shell on
GNOME; on KWin, which has no launcher of its own, as Plasma's launchers do, with a start-up
notification of its own. The desktop runs with the system's PATH alone. Then, with real input
(the desktop's own virtual devices on GNOME, KWin's fake input on its Wayland session, the X
server's on KWin's X11 one), as the desktop itself sees it:

- the ids: the window is the entry's (GNOME's window tracker, KWin's desktop file name) and of
  the entry's class;
- the start-up notification ends within a second of the window showing;
- placement: Registro, frame and all, centred on the screen's work area where a program can
  place a window (X11); Tarvo wherever the desktop puts it, whole on the screen;
- the fixed size after every maximise gesture that the desktop offers: afterwards, the window
  stands where it stood, at its size, not maximised;
- Registro's message box: over Registro and tied to it, centred on it where the program can
  place it (X11), modal where the desktop is told (X11), with the keyboard focus, and back at
  once when minimised by any gesture that the desktop offers; Return closes it;
- closing the window by the desktop's own gesture ends the program.

What differs from desktop to desktop, and what is the compositor's or Qt's rather than the
programs', is in docs/desktops.md. With QUELMO_CAPTURAS set to a folder, screenshots taken
through the compositor are kept there.
"""

import os
import re
import resource
import subprocess
import sys
import time
import unittest
import uuid

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "escritorio"))

from escritorio import esperar, fallar, hasta  # noqa: E402
from escritorio.programa import MiB, Programa  # noqa: E402

ESCRITORIO = os.environ["QUELMO_ESCRITORIO_NOMBRE"]
WAYLAND = ESCRITORIO.endswith("-wayland")
GNOME = ESCRITORIO.startswith("gnome")
BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
PREFIJO = os.environ["QUELMO_PREFIJO"]
CAPTURAS = os.environ.get("QUELMO_CAPTURAS")

PLAZO_VENTANA = 120  # seconds for a window to show on a loaded machine (the sanitizers' build, say)
PLAZO = 60  # seconds for what a gesture does
OBSERVAR = 2  # seconds in which a gesture that must change nothing is watched for a change
SALIDA = 16 * MiB  # the most that a program may write

# The programs: menu entry, caption, client area in pixels (twips / 15).
PROGRAMAS = {
    "Tarvo": ("org.quelmo.Tarvo", "Quelmo Tarvo v1.0", (5745 // 15, 3420 // 15)),
    "Registro": ("org.quelmo.Registro", "Quelmo Registro v1.0", (10890 // 15, 4785 // 15)),
}
_TAMANOS = {titulo: tamano for _, titulo, tamano in PROGRAMAS.values()}
AGREGAR = ((1200 + 1455 // 2) // 15, (3720 + 615 // 2) // 15)  # the centre of "Agregar", in the client area
TEXTO1 = ((1440 + 2295 // 2) // 15, (480 + 375 // 2) // 15)
TITULO_AVISO = "Registro"

# Qt's own title bar on a compositor that leaves the frame to the client (GNOME's on Wayland):
# Qt 6.4's (bradient) and Qt 6.8's (adwaita) margins, left, top, right and bottom, inside the
# window's geometry; and where bradient's maximise and minimise buttons stand from the frame's
# top right. Adwaita's buttons follow the desktop's settings portal, which this session lacks:
# its gestures are left out.
QT_MARGENES = {"bradient": (3, 30, 3, 3), "adwaita": (1, 39, 1, 1)}
QT_MAXIMIZAR = (-(8 + 18 * 2 + 5) + 9, 15)
QT_MINIMIZAR = (-(8 + 18 * 3 + 5 * 2) + 9, 15)


def decoracion(v, tamano):
    """Which of Qt's title bars frames a window whose client area has that size."""
    for nombre, (izquierda, arriba, derecha, abajo) in QT_MARGENES.items():
        if (v["marco"][2] - izquierda - derecha, v["marco"][3] - arriba - abajo) == tuple(tamano):
            return nombre
    fallar(f"the frame {v['marco']} is none of Qt's title bars around {tamano}")


def escritorio():
    if GNOME:
        from escritorio.gnome import Gnome
        return Gnome()
    from escritorio.kwin import KWin
    return KWin()


D = None  # the desktop, for the whole run


def centro(r):
    return (r[0] + r[2] / 2, r[1] + r[3] / 2)


def cliente(v, deco=None):
    """The window's client area on the screen: (x, y, width, height). Where Qt draws the frame,
    the program's client area tells which of its title bars it is (or deco names it)."""
    if v.get("cliente"):
        return v["cliente"]
    x, y, ancho, alto = v["marco"]
    if v.get("wayland"):  # Qt draws the frame, inside the window's geometry
        izquierda, arriba, derecha, abajo = QT_MARGENES[deco or decoracion(v, _TAMANOS[v["titulo"]])]
        return (x + izquierda, y + arriba, ancho - izquierda - derecha, alto - arriba - abajo)
    fallar(f"no client area for {v}")


def captura(nombre):
    if CAPTURAS:
        os.makedirs(CAPTURAS, exist_ok=True)
        D.captura(os.path.join(os.path.abspath(CAPTURAS), f"{ESCRITORIO}-{nombre}.png"))


class Lanzado:
    """A program started from its installed menu entry as the desktop's launcher does, and its
    window once it shows."""

    def __init__(self, programa):
        self.programa = programa
        self.id, self.titulo, self.tamano = PROGRAMAS[programa]
        self.entrada = os.path.join(PREFIJO, "share", "applications", self.id + ".desktop")
        self.proceso = None  # the program, where the test started it
        self.pid = None
        self.arranque = None  # the start-up notification's id
        self.carpeta = os.path.join(os.environ["QUELMO_SESION"], programa)
        os.makedirs(self.carpeta, exist_ok=True)
        if GNOME:
            esperar(lambda: D.conoce(self.id + ".desktop"), f"the shell to find {self.id}.desktop", PLAZO_VENTANA)
            self.lanzado = time.monotonic()
            if not D.lanzar(self.id + ".desktop"):
                fallar(f"the shell could not start {self.id}.desktop")
            # The id that the shell hands the program (DESKTOP_STARTUP_ID) for its start-up notification.
            self.arranque = esperar(lambda: next((s[0] for s in D.arranques() if s[1] and s[1].endswith(self.id + ".desktop")),
                                                 None), "the shell's start-up notification", PLAZO)
        else:
            self._como_plasma()
        self.mostrada = None
        self.ventana = esperar(self._ventana, f"{programa}'s window", PLAZO_VENTANA)
        self.mostrada = time.monotonic()
        self.pid = self.ventana["pid"]

    def _orden(self):
        """The entry's Exec line."""
        with open(self.entrada, encoding="utf-8") as f:
            linea = re.search(r"^Exec=(.*)$", f.read(), re.M).group(1)
        return linea.split()

    def _como_plasma(self):
        """Starts the entry's Exec line as Plasma's launchers do: with the system's PATH, and with a
        start-up notification, an activation token on Wayland, an X11 start-up id on X11."""
        entorno = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
        entorno.update(PATH="/usr/local/bin:/usr/bin:/bin")
        if WAYLAND:
            from escritorio.wayland import token_de_activacion
            self.arranque = token_de_activacion(self.id)
            # The requests that the program makes of the compositor: the activation among them.
            entorno.update(XDG_ACTIVATION_TOKEN=self.arranque, WAYLAND_DEBUG="client")
        else:
            from escritorio.x11 import Arranques
            self.arranques = Arranques()
            self.arranque = f"quelmo-{uuid.uuid4().hex}_TIME0"
            self.arranques.enviar(f'new: ID={self.arranque} NAME={self.programa} SCREEN=0 '
                                  f'BIN={self._orden()[0]} WMCLASS={self.id} APPLICATION_ID={self.entrada}')
            entorno.update(DESKTOP_STARTUP_ID=self.arranque)
        self.lanzado = time.monotonic()
        self.proceso = Programa(self._orden(), entorno, carpeta=self.carpeta, limite=(resource.RLIMIT_FSIZE, SALIDA))

    def _ventana(self):
        if self.proceso and not self.proceso.vivo():
            fallar(f"{self.programa} ended with {self.proceso.fin()}: {self.proceso.salida()[-2000:]}")
        for v in D.ventanas():
            if v["titulo"] == self.titulo and (not self.proceso or v["pid"] == self.proceso.pid):
                return v
        return None

    def actual(self, titulo=None):
        """The window (or another of the program's, by its title) as the desktop sees it now."""
        for v in D.ventanas():
            if v["titulo"] == (titulo or self.titulo) and v["pid"] == self.pid:
                return v
        return None

    def fin_del_arranque(self):
        """When the desktop was told that the program is up: the monotonic time, or None while it
        has not been."""
        if GNOME:
            vivos = [s for s in D.arranques() if s[1] and s[1].endswith(self.id + ".desktop")]
            return None if vivos else time.monotonic()
        if WAYLAND:
            activado = re.search(r"xdg_activation_v1[@#]\d+\.activate\(\"" + re.escape(self.arranque) + '"',
                                 self.proceso.salida())
            return time.monotonic() if activado else None
        for cuando, texto in self.arranques.recibidos():
            if texto.startswith("remove:") and f"ID={self.arranque}" in texto:
                return cuando
        return None

    def vivo(self):
        if self.proceso:
            return self.proceso.vivo()
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                return f.read().split(") ", 1)[1][0] != "Z"
        except FileNotFoundError:
            return False


class Escritorio(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        global D
        subprocess.run(["cmake", "--install", BUILD, "--prefix", PREFIJO], check=True, capture_output=True)
        D = escritorio()

    def abrir(self, programa):
        lanzado = Lanzado(programa)
        self.addCleanup(self.terminar, lanzado)
        return lanzado

    def terminar(self, lanzado):
        if lanzado.vivo():
            os.kill(lanzado.pid, 9)
            hasta(lambda: not lanzado.vivo(), PLAZO)

    def comprobar_ids(self, p):
        v = p.ventana
        if GNOME:
            self.assertEqual(v["clase"], p.id, "window class")
            self.assertEqual(v["app"], p.id + ".desktop", "the application that the shell takes the window for")
        else:
            # KWin 5.27 writes an X11 window class in small letters (Plasma's task manager matches it
            # so); KWin 6 as the window gives it.
            self.assertEqual(v["clase"] if WAYLAND else v["clase"].lower(), p.id if WAYLAND else p.id.lower(),
                             "window class")
            if WAYLAND:
                self.assertEqual(v["app"], p.id, "the window's desktop file name")

    def comprobar_arranque(self, p):
        fin = esperar(p.fin_del_arranque, "the start-up notification to end", PLAZO)
        if GNOME:  # as the shell timed them itself; a window is listed before the shell maps it
            def vistos():
                tiempos = D.tiempos()
                mostrada = [t for q, quien, t in tiempos if q == "mostrada" and quien == p.pid]
                fin = [t for q, quien, t in tiempos if q == "terminado" and quien and quien.endswith(p.id + ".desktop")]
                return (mostrada, fin) if mostrada and fin else None
            mostrada, fin = esperar(vistos, "the shell to map the window and end its start-up notification", PLAZO)
            p.mostrada, fin = mostrada[0], fin[0]
            if WAYLAND:  # the program's own part: its window activated with the id that the shell gave
                def activada():
                    with open(os.path.join(os.environ["QUELMO_SESION"], "escritorio.log"), encoding="utf-8",
                              errors="replace") as f:
                        return re.search(r'xdg_activation_v1[@#]\d+\.activate\("' + re.escape(p.arranque) + '"', f.read())
                esperar(activada, f"the program to activate its window with the shell's start-up id {p.arranque}", PLAZO)
        print(f"{ESCRITORIO}: {p.programa}'s start-up notification ended {fin - p.mostrada:.2f} s after its window showed")
        # Polled: it may have ended between two looks before the window was first seen.
        self.assertLessEqual(fin - p.mostrada, 1.0,
                             f"the start-up notification ended {fin - p.mostrada:.2f} s after the window showed")

    def comprobar_tamano(self, p, v):
        c = cliente(v)
        self.assertEqual((c[2], c[3]), p.tamano, f"client area {c}")

    def gestos_de_maximizar(self, p):
        """Every gesture that the desktop offers to maximise a window, as (name, action)."""
        v = p.actual()
        marco = v["marco"]
        arriba = (marco[0] + 60, marco[1] + (cliente(v)[1] - marco[1]) // 2)
        # Not on Qt 6.8's own Adwaita bar: there a press starts a move, and when the program is
        # slow (the sanitizers' build) GNOME 48 keeps that move waiting for a release that has
        # already come, and the window takes no more input.
        gestos = [] if v.get("wayland") and decoracion(v, p.tamano) == "adwaita" else [
            ("a double click on the title bar", lambda: D.clic(*arriba, veces=2))]
        if GNOME:
            gestos += [("Super+Up", lambda: D.teclas("super+Up")), ("Alt+F10", lambda: D.teclas("alt+F10"))]
            if WAYLAND and decoracion(v, p.tamano) == "bradient":
                boton = (marco[0] + marco[2] + QT_MAXIMIZAR[0], marco[1] + QT_MAXIMIZAR[1])
                gestos.append(("the maximise button of Qt's title bar", lambda: D.clic(*boton)))
        else:
            gestos += [("Meta+Page Up", lambda: D.teclas("super+Page_Up"))]
        return gestos

    def comprobar_fijo(self, p):
        antes = p.actual()
        self.comprobar_tamano(p, antes)
        for nombre, gesto in self.gestos_de_maximizar(p):
            with self.subTest(gesto=nombre):
                gesto()
                hasta(lambda: p.actual()["marco"] != antes["marco"] or p.actual().get("maximizada"), OBSERVAR)
                # What a gesture changed must come back, and the window stand as it stood.
                ahora = hasta(lambda: (v := p.actual())["marco"] == antes["marco"] and not v.get("maximizada") and v,
                              PLAZO) or p.actual()
                self.assertEqual(ahora["marco"], antes["marco"], f"after {nombre}")
                self.assertFalse(ahora.get("maximizada"), f"maximised after {nombre}")
                self.assertFalse(ahora.get("pantalla_completa"), f"full screen after {nombre}")
                # A click on a bare spot of the window: a press on Qt's own title bar starts a
                # move, which a slow program may leave waiting for the next click.
                c = cliente(ahora)
                D.clic(c[0] + 6, c[1] + 6)

    def cerrar(self, p):
        """Closes the window by the desktop's Alt+F4 (on KWin's X11 session, whose shortcuts KWin 6
        leaves to a daemon of a Plasma session, by the close button of its Breeze title bar), and
        waits for the program's end."""
        D.clic(*centro(cliente(p.actual())))
        esperar(lambda: p.actual()["foco"], f"{p.programa}'s window to have the focus", PLAZO)
        if GNOME or WAYLAND:
            D.teclas("alt+F4")
        else:
            v = p.actual()
            D.clic(v["marco"][0] + v["marco"][2] - 22, v["marco"][1] + (cliente(v)[1] - v["marco"][1]) // 2)
        esperar(lambda: not p.vivo(), f"{p.programa} to end once its window is closed", PLAZO)
        if p.proceso:
            self.assertEqual(p.proceso.fin(), "estado 0", p.proceso.salida()[-3000:])

    def test_tarvo(self):
        p = self.abrir("Tarvo")
        self.comprobar_ids(p)
        self.comprobar_arranque(p)
        v = p.actual()
        area = D.area_de_trabajo()
        print(f"{ESCRITORIO}: Tarvo's frame {v['marco']}, client area {cliente(v)}, work area {area}")
        self.assertTrue(area[0] <= v["marco"][0] and area[1] <= v["marco"][1]
                        and v["marco"][0] + v["marco"][2] <= area[0] + area[2]
                        and v["marco"][1] + v["marco"][3] <= area[1] + area[3], f"not whole on the screen: {v}")
        captura("tarvo")
        self.comprobar_fijo(p)
        self.cerrar(p)

    def test_registro(self):
        p = self.abrir("Registro")
        self.comprobar_ids(p)
        self.comprobar_arranque(p)
        # The window manager frames the window once it is shown, and the program then places it anew.
        v = hasta(lambda: (v := p.actual()) and (WAYLAND or all(
            abs(centro(v["marco"])[e] - centro(D.area_de_trabajo())[e]) <= 1 for e in (0, 1))) and v, PLAZO) or p.actual()
        area = D.area_de_trabajo()
        print(f"{ESCRITORIO}: Registro's frame {v['marco']}, client area {cliente(v)}, work area {area}")
        if not WAYLAND:
            for eje in (0, 1):
                self.assertLessEqual(abs(centro(v["marco"])[eje] - centro(area)[eje]), 1,
                                     f"the frame {v['marco']} is not centred on the work area {area}")
        captura("registro")
        self.comprobar_fijo(p)

        # The message box of an entry refused: every box empty.
        c = cliente(p.actual())
        D.clic(c[0] + AGREGAR[0], c[1] + AGREGAR[1])
        esperar(lambda: (k := p.actual(TITULO_AVISO)) and k["foco"], "the message box, with the focus", PLAZO_VENTANA)
        caja, registro = p.actual(TITULO_AVISO), p.actual()
        print(f"{ESCRITORIO}: the box's frame {caja['marco']}, client area {cliente(caja, WAYLAND and GNOME and decoracion(registro, p.tamano))}, over {registro['marco']}")
        self.assertEqual(caja["transitoria_de"], p.titulo, "the box is not tied to Registro")
        if not WAYLAND:
            self.assertTrue(caja["modal"], "the desktop does not know the box as modal")
            caja = esperar(lambda: (k := p.actual(TITULO_AVISO)) and all(
                abs(centro(k["marco"])[e] - centro(registro["marco"])[e]) <= 1 for e in (0, 1)) and k,
                "the box to be centred on Registro", PLAZO) or p.actual(TITULO_AVISO)
            for eje in (0, 1):
                self.assertLessEqual(abs(centro(caja["marco"])[eje] - centro(registro["marco"])[eje]), 1,
                                     f"the box {caja['marco']} is not centred on Registro {registro['marco']}")
        # Where a click on Registro puts the focus is the desktop's (Qt tells the program nothing of
        # it while the box holds Registro up): reported. Registro takes no input either way.
        D.clic(c[0] + TEXTO1[0], c[1] + TEXTO1[1])
        perdido = hasta(lambda: not p.actual(TITULO_AVISO)["foco"], OBSERVAR)
        print(f"{ESCRITORIO}: a click on Registro {'gave it the focus' if perdido else 'left the focus with the box'}")
        D.restaurar(TITULO_AVISO)

        # Every gesture that minimises a window. On Wayland a client learns nothing of the
        # compositor's own (the protocol has no minimised state), and cannot take a window out of
        # that state itself: there they are only reported, and then undone by the desktop. Qt's
        # own minimise button on GNOME's Wayland session is the program's to know of, but not to
        # undo: reported too.
        gestos = [("Super+H", not WAYLAND, lambda: D.teclas("super+h"))] if GNOME else [
            ("Meta+Page Down", not WAYLAND, lambda: D.teclas("super+Page_Down")),
            ("the taskbar's minimise", not WAYLAND, lambda: D.minimizar(TITULO_AVISO))]
        if GNOME and WAYLAND and decoracion(p.actual(), p.tamano) == "bradient":
            k = p.actual(TITULO_AVISO)["marco"]
            gestos.append(("the minimise button of Qt's title bar", False,
                           lambda: D.clic(k[0] + k[2] + QT_MINIMIZAR[0], k[1] + QT_MINIMIZAR[1])))
        for nombre, estricto, gesto in gestos:
            with self.subTest(gesto=nombre):
                esperar(lambda: p.actual(TITULO_AVISO)["foco"], "the box to have the focus", PLAZO)
                gesto()
                minimizada = hasta(lambda: p.actual(TITULO_AVISO)["minimizada"], OBSERVAR)
                vuelta = hasta(lambda: not p.actual(TITULO_AVISO)["minimizada"], PLAZO if estricto else OBSERVAR)
                print(f"{ESCRITORIO}: {nombre} on the box: {'minimised' if minimizada else 'not minimised'}, "
                      f"{'back' if vuelta else 'still minimised'}")
                if estricto:
                    self.assertTrue(vuelta, f"the box stayed minimised after {nombre}")
                elif not vuelta:
                    D.restaurar(TITULO_AVISO)
        esperar(lambda: p.actual(TITULO_AVISO)["foco"], "the box to have the focus", PLAZO)
        captura("aviso")
        D.teclas("Return")
        esperar(lambda: p.actual(TITULO_AVISO) is None, "Return to close the box", PLAZO)
        self.assertIsNotNone(p.actual(), "Registro's window went with the box")
        self.cerrar(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
