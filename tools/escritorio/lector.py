"""What tests of a program on the private desktop of tools/escritorio/sesion --atspi or
--lector use to meet it as a blind user does: an AT-SPI client that reads the program's
objects and records the events that a screen reader listens to, the lines that Orca spoke
(the file $QUELMO_HABLA), and real key presses through the X server (xdotool).

Run with Debian's /usr/bin/python3, which has pyatspi. Nothing here sleeps for a fixed time:
every wait polls for what it waits for, up to PLAZO seconds.
"""

import ctypes
import os
import re
import subprocess
import time
import unittest
import warnings
from dataclasses import dataclass, field

import pyatspi
from gi.repository import GLib

# pyatspi's own calls into Atspi use getters that Atspi marks as deprecated.
warnings.filterwarnings("ignore", message=r"Atspi\..* is deprecated")

PLAZO = 10.0  # seconds that anything awaited may take

# The events that Orca acts on for a program like these.
EVENTOS = (
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:text-changed:insert",
    "object:active-descendant-changed",
    "window:activate",
)


def bombear(segundos=0.0):
    """Delivers the AT-SPI events that have come in, for at least the given time."""
    contexto = GLib.MainContext.default()
    fin = time.monotonic() + segundos
    while True:
        while contexto.pending():
            contexto.iteration(False)
        if time.monotonic() >= fin:
            return
        time.sleep(0.01)


def esperar(condicion, que, plazo=PLAZO):
    """Polls the condition, delivering events meanwhile, until it holds; fails after the plazo."""
    fin = time.monotonic() + plazo
    while True:
        bombear()
        valor = condicion()
        if valor:
            return valor
        if time.monotonic() > fin:
            raise AssertionError("waited %g s for %s" % (plazo, que))
        time.sleep(0.02)


def estados(objeto):
    return {pyatspi.stateToString(s) for s in objeto.getState().getStates()}


@dataclass(frozen=True)
class Evento:
    """An event as the reader saw it, with its source as it stood when the event came."""

    tipo: str
    rol: str
    nombre: str
    descripcion: str
    estados: frozenset
    detalle: int
    dato: str  # the event's any_data when it is a text
    fuente: object = field(default=None, compare=False, repr=False)  # the object itself

    def __str__(self):
        return "%s %s %r (%s) %d %r" % (self.tipo, self.rol, self.nombre, self.descripcion,
                                        self.detalle, self.dato)


class Programa:
    """A program started on the desktop, with the events of its objects recorded from the start."""

    def __init__(self, orden, entorno=None):
        self.eventos = []
        self._escucha = self._anotar
        pyatspi.Registry.registerEventListener(self._escucha, *EVENTOS)
        self.salida = open(os.path.join(os.environ["QUELMO_SESION"], "programa.log"), "a+")
        self.salida.write("==== %s\n" % " ".join(orden))
        self.salida.flush()
        self._desde = self.salida.tell()
        self.proceso = subprocess.Popen(orden, stdout=self.salida, stderr=subprocess.STDOUT,
                                        env=dict(os.environ, **(entorno or {})))
        self.app = esperar(self._buscar_app, "%s on the accessibility bus" % orden[0])

    def _buscar_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == self.proceso.pid:
                    return app
            except GLib.GError:
                pass
        return None

    def _anotar(self, e):
        try:
            app = e.host_application
            if app is None or app.get_process_id() != self.proceso.pid:
                return
            s = e.source
            self.eventos.append(Evento(e.type, s.getRoleName(), s.name or "", s.description or "",
                                       frozenset(estados(s)), e.detail1,
                                       e.any_data if isinstance(e.any_data, str) else "", s))
        except GLib.GError:
            pass  # an object that went away meanwhile

    def cerrar(self):
        """Asks the window manager to close the program's window, as a taskbar does, and returns
        the program's exit status; a program still running after PLAZO is killed. (Alt+F4 would
        do as well, but Qt leaks a key event that it forwarded to the accessibility bus when the
        program ends before the reply comes back.)"""
        pyatspi.Registry.deregisterEventListener(self._escucha, *EVENTOS)
        if self.proceso.poll() is None:
            ventanas = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proceso.pid)],
                                      capture_output=True, text=True).stdout.split()
            for ventana in ventanas:
                _pedir_cierre(int(ventana))
            try:
                self.proceso.wait(PLAZO)
            except subprocess.TimeoutExpired:
                self.proceso.kill()
                self.proceso.wait()
        return self.proceso.returncode

    def diario(self):
        """What the program wrote to its standard output and error."""
        self.salida.seek(self._desde)
        return self.salida.read()

    # The program's objects.

    def ventana(self):
        return esperar(lambda: self.app.childCount and self.app[0], "the program's window")

    def buscar(self, nombre=None, rol=None):
        """The first object under the window with this name and role."""
        def cumple(o):
            return (nombre is None or o.name == nombre) and (rol is None or o.getRoleName() == rol)
        return pyatspi.findDescendant(self.ventana(), cumple)

    def foco(self):
        """The object that took the focus last, as a screen reader follows it."""
        return esperar(lambda: self.focos(0) and self.focos(0)[-1].fuente, "a focus event")

    # The events.

    def marca(self):
        bombear()
        return len(self.eventos)

    def desde(self, marca, tipo=None):
        bombear()
        return [e for e in self.eventos[marca:] if tipo is None or e.tipo.startswith(tipo)]

    def focos(self, marca):
        """The objects that claimed the focus since the mark."""
        return [e for e in self.desde(marca, "object:state-changed:focused") if e.detalle]


class _MensajeX(ctypes.Structure):
    """Xlib's XClientMessageEvent, in an XEvent's room."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("relleno", ctypes.c_long * 12)]


def _pedir_cierre(ventana):
    """Sends the window manager the request to close a window (_NET_CLOSE_WINDOW) that taskbars send."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    pantalla = x11.XOpenDisplay(None)
    raiz = x11.XDefaultRootWindow(pantalla)
    mensaje = _MensajeX(type=33, send_event=1, window=ventana, format=32,  # ClientMessage
                        message_type=x11.XInternAtom(pantalla, b"_NET_CLOSE_WINDOW", 0))
    mensaje.data[1] = 2  # from a pager or taskbar
    x11.XSendEvent(pantalla, raiz, 0, (1 << 19) | (1 << 20), ctypes.byref(mensaje))  # Substructure*Mask
    x11.XFlush(pantalla)
    x11.XCloseDisplay(pantalla)


def teclas(*nombres):
    """Presses and releases keys (X keysym names) through the X server, one after another."""
    subprocess.run(["xdotool", "key", "--delay", "30", *nombres], check=True)


_con_tecla = set()  # characters given a key of their own in the X server's keymap


def _dar_teclas(texto):
    """Gives each character of the text that the keymap lacks a key of its own, for good.
    Left to itself, xdotool binds such a character to a spare key, types it and unbinds it
    again, and Qt, which reads the keymap anew when it learns of the change, may read it after
    the unbinding and drop the character."""
    faltan = [c for c in dict.fromkeys(texto) if ord(c) > 127 and c not in _con_tecla]
    if not faltan:
        return
    pantalla = os.environ["DISPLAY"]
    mapa = subprocess.run(["xkbcomp", "-w0", "-xkb", pantalla, "-"], capture_output=True,
                          text=True, check=True).stdout
    usadas = set(re.findall(r"key <(\w+)>", mapa))
    libres = [k for k in re.findall(r"<(I\d+)> = \d+;", mapa) if k not in usadas]
    teclas_nuevas = "".join("    key <%s> { [ U%04X ] };\n" % (k, ord(c)) for k, c in zip(libres, faltan))
    mapa = re.sub(r"(xkb_symbols \"[^\"]*\" \{\n)", lambda m: m.group(1) + teclas_nuevas, mapa, count=1)
    subprocess.run(["xkbcomp", "-w0", "-", pantalla], input=mapa, text=True, check=True)
    _con_tecla.update(faltan[:len(libres)])


def escribir(texto):
    """Types the text through the X server, a key at a time."""
    _dar_teclas(texto)
    subprocess.run(["xdotool", "type", "--delay", "30", texto], check=True)


class Habla:
    """The lines that Orca speaks from now on, read from $QUELMO_HABLA."""

    def __init__(self):
        self.ruta = os.environ["QUELMO_HABLA"]
        self.leidas = len(self.todas())

    def todas(self):
        with open(self.ruta, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def esperar(self, ultima, plazo=PLAZO):
        """Waits until the line `ultima` has been spoken since the last call, and returns the
        lines spoken since then up to it, or all of them when it never comes."""
        fin = time.monotonic() + plazo
        while True:
            bombear()
            nuevas = self.todas()[self.leidas:]
            for i, linea in enumerate(nuevas):
                if linea == ultima:
                    self.leidas += i + 1
                    return nuevas[:i + 1]
            if time.monotonic() > fin:
                self.leidas += len(nuevas)
                return nuevas
            time.sleep(0.02)


def diario_de_orca(lineas=60):
    """The end of Orca's log, for a failure's message."""
    ruta = os.environ.get("QUELMO_ORCA_LOG")
    if not ruta or not os.path.exists(ruta):
        return ""
    with open(ruta, encoding="utf-8", errors="replace") as f:
        return "".join(f.readlines()[-lineas:])


class PruebaConLector(unittest.TestCase):
    """A test of one program under Orca: the program is started for each test, and closed as a
    taskbar closes it, with its exit status checked."""

    orden = []  # the command that starts the program

    def setUp(self):
        self.habla = Habla()
        self.programa = Programa(self.orden)
        self.addCleanup(self.cerrar)

    def cerrar(self):
        estado = self.programa.cerrar()
        self.assertEqual(estado, 0, "exit status on closing; the program wrote:\n" + self.programa.diario())

    def oir(self, esperadas, que):
        """Checks that Orca spoke exactly these lines, in this order, since the last check."""
        oidas = self.habla.esperar(esperadas[-1])
        self.assertEqual(oidas, esperadas, "%s\n--- Orca's log ends:\n%s" % (que, diario_de_orca()))

    def focos(self, marca):
        return [(e.rol, e.nombre) for e in self.programa.focos(marca)]
