"""weston's protocol log (weston-debug proto): every request that its clients make, as the
compositor receives it, and what it tells of a client's window."""

import os
import re
import shutil
import signal

from .espera import esperar
from .programa import Programa, llamar


class RegistroWeston:
    """The protocol log of the session's weston, from now on, in a file in the folder given.
    weston must run with --debug, as tools/escritorio/sesion --weston starts it."""

    def __init__(self, carpeta):
        carpeta = os.path.join(carpeta, "weston-debug")
        os.mkdir(carpeta)
        self.ruta = os.path.join(carpeta, "stdout")
        self.proceso = Programa(["weston-debug", "proto"], carpeta=carpeta)
        # The log is live once a client's requests show in it. weston 14 has no weston-info;
        # wayland-info, where it is installed, is the same kind of client.
        cliente = shutil.which("wayland-info") or "weston-info"

        def en_marcha():
            llamar(cliente)
            return "get_registry" in self.texto()
        esperar(en_marcha, f"weston's protocol log to show the requests of {cliente}")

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
    list of request lists, one for each such client."""
    lineas = texto.splitlines()
    clientes = []
    for linea in lineas:
        encontrado = re.search(r"client (\S+) rq xdg_surface@\d+\.get_toplevel", linea)
        if encontrado and encontrado.group(1) not in clientes:
            clientes.append(encontrado.group(1))
    return [[l.split(" rq ", 1)[1] for l in lineas if f"client {c} rq " in l] for c in clientes]


def tamanos(peticiones, patron):
    """The distinct (width, height) pairs of the requests that match the pattern, whose two
    groups are the width and the height."""
    return {tuple(map(int, m.groups())) for m in (re.search(patron, p) for p in peticiones) if m}


def ventana_dibujada(peticiones):
    """Whether the client handed the compositor a buffer of its window's size: a window drawn."""
    geometrias = tamanos(peticiones, r"xdg_surface@\d+\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)")
    buferes = {}
    for p in peticiones:
        m = re.search(r"create_buffer\(new id wl_buffer@(\d+), \d+, (\d+), (\d+),", p)
        if m:
            buferes[m.group(1)] = (int(m.group(2)), int(m.group(3)))
    adjuntos = {m.group(1) for m in (re.search(r"wl_surface@\d+\.attach\(wl_buffer@(\d+),", p) for p in peticiones) if m}
    return any(buferes.get(b) in geometrias for b in adjuntos)
