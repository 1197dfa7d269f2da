"""weston's protocol log (weston-debug proto): every request that its clients make, as the
compositor receives it, and what it tells of a client's window.

A request reads "client 0x55d2c8a0 rq xdg_toplevel@19.set_app_id("org.quelmo.Tarvo")" in
weston 10's log. A client that has gone may leave its address to the next one; weston 14 tells
them apart by naming the process as well, "client 0x55d2c8a0 (PID 78) rq ...". An object is
"iface@id" there, and "iface#id" in what libwayland 1.23 writes itself: the patterns here read
either, and so does a test that reads the requests."""

import os
import re
import shutil
import signal

from .espera import esperar
from .fallo import fallar
from .programa import MiB, Programa, llamar

# How long weston-debug may take to show a client's requests on a busy machine.
PLAZO_REGISTRO = 60

# A request line: the client (its address, and its process where the log gives it) and the
# request.
_PETICION = re.compile(r"\bclient (0x[0-9a-f]+(?: \(PID \d+\))?) rq (.*)")


class RegistroWeston:
    """The protocol log of the session's weston, from now on, in a file in the folder given.
    weston must run with --debug, as tools/escritorio/sesion --weston starts it."""

    def __init__(self, carpeta):
        # The log is live once a client's requests show in it: a client that lists what the
        # compositor offers and ends, wayland-info (Debian wayland-utils) on both releases.
        # weston 14 no longer has its own, weston-info.
        cliente = shutil.which("wayland-info") or shutil.which("weston-info")
        if cliente is None:
            fallar("neither wayland-info (Debian wayland-utils) nor weston-info is installed")
        carpeta = os.path.join(carpeta, "weston-debug")
        os.mkdir(carpeta)
        self.ruta = os.path.join(carpeta, "stdout")
        # Every request of every run of a test: far more than a program's own output.
        self.proceso = Programa(["weston-debug", "proto"], carpeta=carpeta, tope=256 * MiB)

        def en_marcha():
            llamar(cliente)
            return re.search(r"rq wl_display[@#]1\.get_registry\(", self.texto())
        esperar(en_marcha, f"weston's protocol log to show the requests of {cliente}", PLAZO_REGISTRO)

    def texto(self, desde=0):
        """The log from that byte on."""
        with open(self.ruta, encoding="utf-8", errors="replace") as f:
            f.seek(desde)
            return f.read()

    def largo(self):
        return os.path.getsize(self.ruta)

    def cerrar(self):
        self.proceso.parar(signal.SIGTERM)


def peticiones_de_ventana(texto):
    """The requests in a protocol log of the clients that made a window (an xdg toplevel): a
    list of request lists, one for each such client, in the order that they came."""
    clientes = {}
    for linea in texto.splitlines():
        m = _PETICION.search(linea)
        if m:
            clientes.setdefault(m.group(1), []).append(m.group(2))
    return [rq for rq in clientes.values() if any(re.match(r"xdg_surface[@#]\d+\.get_toplevel\(", p) for p in rq)]


def tamanos(peticiones, patron):
    """The distinct (width, height) pairs of the requests that match the pattern, whose two
    groups are the width and the height."""
    return {tuple(map(int, m.groups())) for m in (re.search(patron, p) for p in peticiones) if m}


def geometrias(peticiones):
    """The distinct sizes of the window, frame included, that the client declared
    (xdg_surface.set_window_geometry of a toplevel's surface: a tooltip's or a menu's popup
    declares its own)."""
    papeles = {}  # xdg_surface id -> its role, as the requests go
    de_ventana = []
    for p in peticiones:
        m = re.match(r"xdg_wm_base[@#]\d+\.get_xdg_surface\(new id xdg_surface[@#](\d+)", p)
        if m:
            papeles[m.group(1)] = None
        m = re.match(r"xdg_surface[@#](\d+)\.get_(toplevel|popup)\(", p)
        if m:
            papeles[m.group(1)] = m.group(2)
        m = re.match(r"xdg_surface[@#](\d+)\.set_window_geometry\(", p)
        if m and papeles.get(m.group(1)) == "toplevel":
            de_ventana.append(p)
    return tamanos(de_ventana, r"set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)")


def ventana_dibujada(peticiones):
    """Whether the client handed the compositor a buffer of its window's size: a window drawn."""
    buferes = {}
    for p in peticiones:
        m = re.search(r"create_buffer\(new id wl_buffer[@#](\d+), \d+, (\d+), (\d+),", p)
        if m:
            buferes[m.group(1)] = (int(m.group(2)), int(m.group(3)))
    adjuntos = {m.group(1) for m in (re.search(r"wl_surface[@#]\d+\.attach\(wl_buffer[@#](\d+),", p)
                                     for p in peticiones) if m}
    return any(buferes.get(b) in geometrias(peticiones) for b in adjuntos)
