"""A small Wayland client that speaks the wire protocol itself, for what no Debian tool asks of
a compositor: KWin's fake input (org_kde_kwin_fake_input, the pointer and keys that KDE Connect
and tests send; a real device's events to every client) and an activation token
(xdg_activation_v1), as a launcher asks for one before it starts a program."""

import os
import socket
import struct

from .fallo import fallar

_BTN_IZQUIERDO = 0x110  # linux/input-event-codes.h
_PLAZO = 30  # seconds that the compositor may take to answer on a busy machine


def _cadena(texto):
    datos = texto.encode() + b"\0"
    return struct.pack("<I", len(datos)) + datos + b"\0" * (-len(datos) % 4)


def _fijo(valor):
    return struct.pack("<i", int(round(valor * 256)))


class Cliente:
    """One connection to the session's compositor (WAYLAND_DISPLAY)."""

    def __init__(self):
        ruta = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
        self.s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.s.settimeout(_PLAZO)
        self.s.connect(ruta)
        self.siguiente = 2
        self.globales = {}  # interface: (name, version)
        self.recibido = b""
        self.eventos = {}  # object id: [(opcode, payload)]
        self.registro = self._nuevo()
        self._enviar(1, 1, struct.pack("<I", self.registro))  # wl_display.get_registry
        self.sincronizar()

    def _nuevo(self):
        self.siguiente += 1
        return self.siguiente - 1

    def _enviar(self, objeto, codigo, datos=b""):
        self.s.sendall(struct.pack("<IHH", objeto, codigo, 8 + len(datos)) + datos)

    def _leer(self):
        while len(self.recibido) < 8 or len(self.recibido) < struct.unpack("<IHH", self.recibido[:8])[2]:
            trozo = self.s.recv(65536)
            if not trozo:
                fallar("the compositor closed the test's Wayland connection")
            self.recibido += trozo
        objeto, codigo, largo = struct.unpack("<IHH", self.recibido[:8])
        datos, self.recibido = self.recibido[8:largo], self.recibido[largo:]
        return objeto, codigo, datos

    def sincronizar(self):
        """Waits until the compositor has handled every request sent so far (wl_display.sync),
        and keeps the events that came meanwhile."""
        llamada = self._nuevo()
        self._enviar(1, 0, struct.pack("<I", llamada))
        while True:
            objeto, codigo, datos = self._leer()
            if objeto == llamada:
                return
            if objeto == 1 and codigo == 0:  # wl_display.error
                fallar(f"the compositor refused a request of the test: {datos!r}")
            if objeto == self.registro and codigo == 0:  # wl_registry.global
                nombre, largo = struct.unpack("<II", datos[:8])
                interfaz = datos[8:8 + largo - 1].decode()
                version = struct.unpack("<I", datos[8 + largo + (-largo % 4):][:4])[0]
                self.globales[interfaz] = (nombre, version)
            else:
                self.eventos.setdefault(objeto, []).append((codigo, datos))

    def atar(self, interfaz, version):
        """Binds a global of the compositor; fails if it offers none."""
        if interfaz not in self.globales:
            fallar(f"the compositor offers no {interfaz}: {sorted(self.globales)}")
        nombre, ofrecida = self.globales[interfaz]
        objeto = self._nuevo()
        self._enviar(self.registro, 0, struct.pack("<I", nombre) + _cadena(interfaz)
                     + struct.pack("<II", min(version, ofrecida), objeto))
        return objeto

    def cerrar(self):
        self.s.close()


class EntradaFalsa:
    """KWin's fake input: a pointer that moves to a point of the screen and clicks, and keys by
    their Linux key codes."""

    def __init__(self):
        self.cliente = Cliente()
        self.objeto = self.cliente.atar("org_kde_kwin_fake_input", 4)
        self.cliente._enviar(self.objeto, 0, _cadena("Quelmo tests") + _cadena("real input for the desktop tests"))
        self.cliente.sincronizar()

    def clic(self, x, y, veces=1):
        self.cliente._enviar(self.objeto, 9, _fijo(x) + _fijo(y))  # pointer_motion_absolute
        for _ in range(veces):
            for estado in (1, 0):
                self.cliente._enviar(self.objeto, 2, struct.pack("<II", _BTN_IZQUIERDO, estado))
                self.cliente.sincronizar()

    def mover(self, x, y):
        self.cliente._enviar(self.objeto, 9, _fijo(x) + _fijo(y))
        self.cliente.sincronizar()

    def teclas(self, *codigos):
        """Presses the keys together, then releases them in the reverse order."""
        for codigo in codigos:
            self.cliente._enviar(self.objeto, 10, struct.pack("<II", codigo, 1))
            self.cliente.sincronizar()
        for codigo in reversed(codigos):
            self.cliente._enviar(self.objeto, 10, struct.pack("<II", codigo, 0))
            self.cliente.sincronizar()


def token_de_activacion(app_id):
    """An activation token for a program that is about to start, as a launcher asks for it
    (xdg_activation_v1): the compositor shows the program as starting until one of its windows
    is activated with it."""
    cliente = Cliente()
    activacion = cliente.atar("xdg_activation_v1", 1)
    token = cliente._nuevo()
    cliente._enviar(activacion, 1, struct.pack("<I", token))  # get_activation_token
    cliente._enviar(token, 1, _cadena(app_id))  # set_app_id
    cliente._enviar(token, 3)  # commit
    cliente.sincronizar()
    while not cliente.eventos.get(token):
        cliente.sincronizar()
    codigo, datos = cliente.eventos[token][0]
    largo = struct.unpack("<I", datos[:4])[0]
    cliente.cerrar()
    return datos[4:4 + largo - 1].decode()
