"""A program's objects on the accessibility bus (AT-SPI), as a screen reader reads them, and the
events that a screen reader listens to. Needs pyatspi (Debian's python3-pyatspi, for
/usr/bin/python3) and an accessibility bus (tools/escritorio/sesion --atspi or --lector, or
one that the session bus starts on demand). While any wait of this library polls, the events
that came in are delivered."""

import os
import tempfile
import warnings
from dataclasses import dataclass, field

import pyatspi
from gi.repository import GLib

from .espera import en_cada_vistazo, esperar
from .programa import Programa
from .x11 import pantalla, ventanas_de

# pyatspi's own calls into Atspi use getters that Atspi marks as deprecated.
warnings.filterwarnings("ignore", message=r"Atspi\..* is deprecated")

# The events that Orca acts on for a program like these.
EVENTOS = (
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:text-changed:insert",
    "object:active-descendant-changed",
    "object:announcement",
    "window:activate",
)


def bombear():
    """Delivers the AT-SPI events that have come in."""
    contexto = GLib.MainContext.default()
    while contexto.pending():
        contexto.iteration(False)


en_cada_vistazo(bombear)


def rol_de(objeto):
    """The object's role by its name, as AT-SPI has long called it: at-spi2-core 2.56 (Debian 13)
    calls a push button a "button"."""
    nombre = objeto.getRoleName()
    return "push button" if nombre == "button" else nombre


def estados(objeto):
    """The object's states by their names: {"focused", "enabled", ...}."""
    return {pyatspi.stateToString(s) for s in objeto.getState().getStates()}


def aplicacion(pid):
    """The application that the process puts on the bus, or None while it has put none."""
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.GError:
            pass  # an application that went away meanwhile
    return None


def todos(raiz):
    """The object and all its descendants, each before its children."""
    yield raiz
    for hijo in raiz:
        if hijo is not None:
            yield from todos(hijo)


def con_rol(raiz, rol):
    """The objects under raiz, itself included, of this role (by its name: "push button")."""
    return [a for a in todos(raiz) if rol_de(a) == rol]


def buscar(raiz, nombre=None, rol=None):
    """The first object under raiz with this name and role (by its name), or None."""
    def cumple(o):
        return (nombre is None or o.name == nombre) and (rol is None or rol_de(o) == rol)
    return pyatspi.findDescendant(raiz, cumple)


def texto_de(objeto):
    """The whole text of an object with text, such as an entry box."""
    t = objeto.queryText()
    return t.getText(0, t.characterCount)


def version_de_qt(app):
    """The Qt version that the application runs on, as (major, minor)."""
    return tuple(int(n) for n in app.toolkitVersion.split(".")[:2])


def centro(objeto):
    """The middle of the object on the screen, as (x, y)."""
    x, y, ancho, alto = objeto.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return x + ancho // 2, y + alto // 2


def fila(tabla, n):
    """The names of the cells of a table's row n (from 0), as a screen reader reads them."""
    t = tabla.queryTable()
    return [t.getAccessibleAt(n, c).name for c in range(t.nColumns)]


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


class ProgramaAccesible(Programa):
    """A program started on the desktop, with the events of its objects recorded from the
    start. Its output goes to a folder of its own in the session's scratch folder."""

    def __init__(self, orden):
        self.eventos = []
        self._escucha = self._anotar  # the very callable, to deregister it
        pyatspi.Registry.registerEventListener(self._escucha, *EVENTOS)
        super().__init__(orden, carpeta=tempfile.mkdtemp(prefix="programa.", dir=os.environ["QUELMO_SESION"]))
        self.app = esperar(lambda: aplicacion(self.pid), f"{orden[0]} on the accessibility bus")

    def _anotar(self, e):
        try:
            app = e.host_application
            if app is None or app.get_process_id() != self.pid:
                return
            s = e.source
            self.eventos.append(Evento(e.type, rol_de(s), s.name or "", s.description or "",
                                       frozenset(estados(s)), e.detail1,
                                       e.any_data if isinstance(e.any_data, str) else "", s))
        except GLib.GError:
            pass  # an object that went away meanwhile

    def cerrar(self):
        """Asks the window manager to close the program's windows, as a taskbar does, and
        returns how the program ended (Programa.fin); one still running after PLAZO is killed.
        (Alt+F4 would do as well, but Qt leaks a key event that it forwarded to the
        accessibility bus when the program ends before the reply comes back.)"""
        pyatspi.Registry.deregisterEventListener(self._escucha, *EVENTOS)
        if self.vivo():
            for ventana in ventanas_de(self.pid):
                pantalla().cerrar_como_barra(ventana)
            self.esperar_fin()
        return self.fin()

    def diario(self, largo=4000):
        """What the program wrote to its standard output and error: the end of each, up to
        largo characters, for a failure's message."""
        def final(texto):
            return texto if len(texto) <= largo else "[%d characters before]\n%s" % (len(texto) - largo, texto[-largo:])
        return "--- stdout:\n%s--- stderr:\n%s" % (final(self.salida(0)), final(self.salida(1)))

    # The program's objects.

    def ventana(self):
        return esperar(lambda: self.app.childCount and self.app[0], "the program's window")

    def buscar(self, nombre=None, rol=None):
        """The first object under the window with this name and role."""
        return buscar(self.ventana(), nombre, rol)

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
