"""The session's X server (DISPLAY): the windows of a process, their properties (xprop), what
they show pixel by pixel and the requests to close them (Xlib), as a window manager and a
taskbar see and send them; how fast a held key repeats; whether a window manager shows a
window's title whole."""

import ctypes
import ctypes.util
import os
import re
import subprocess

from .espera import esperar
from .fallo import fallar
from .programa import llamar


def ventanas_de(pid):
    """The visible top-level windows of a process, as X window ids."""
    return [int(w) for w in llamar("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()]


def propiedad(ventana, nombre, formato=None):
    """A property's value as xprop writes it, e.g. '"Tarvo", "org.quelmo.Tarvo"' for
    WM_CLASS; formato is xprop's, e.g. 32c for a list of numbers."""
    texto = subprocess.run(["xprop", "-id", str(ventana), "-notype", *([formato] if formato else []), nombre],
                           capture_output=True, text=True, check=True).stdout
    if "=" not in texto:
        fallar(f"window {ventana:#x} has no {nombre}: xprop says {texto.strip()!r}")
    return texto.split("=", 1)[1].strip()


def iconos(ventana):
    """The images of the window's icon (_NET_WM_ICON): {(width, height): ARGB pixels, row by
    row}."""
    numeros = [int(n) for n in propiedad(ventana, "_NET_WM_ICON", "32c").replace(",", " ").split()]
    imagenes, pos = {}, 0
    while pos < len(numeros):
        ancho, alto = numeros[pos], numeros[pos + 1]
        imagenes[(ancho, alto)] = numeros[pos + 2:pos + 2 + ancho * alto]
        pos += 2 + ancho * alto
    return imagenes


class _Imagen(ctypes.Structure):  # XImage, as far as it is read
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _Mensaje(ctypes.Structure):  # XClientMessageEvent, within the 24 longs of an XEvent
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5), ("relleno", ctypes.c_long * 12)]


_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)  # SubstructureNotifyMask | SubstructureRedirectMask
_Z_PIXMAP = 2


def _abrir():
    """libX11, with what every use of it here calls, and a connection to the display:
    (library, display)."""
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    d = x.XOpenDisplay(None)
    if not d:
        fallar(f"cannot open the X display {os.environ.get('DISPLAY', '(DISPLAY is not set)')}")
    return x, d


class _Pantalla:
    def __init__(self):
        x, self.d = _abrir()
        x.XGetImage.restype = ctypes.POINTER(_Imagen)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # A window that goes away between two calls is an answer, not the end of the test.
        self._errores = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(self._errores)
        self.x = x

    def tamano(self, ventana):
        """The window's (width, height), or None if it is gone."""
        raiz, cx, cy = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        ancho, alto, borde, prof = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not self.x.XGetGeometry(self.d, ventana, *(ctypes.byref(v) for v in (raiz, cx, cy, ancho, alto, borde, prof))):
            return None
        return ancho.value, alto.value

    def imagen(self, ventana):
        """The window's pixels as bytes, or None if it cannot be read."""
        tamano = self.tamano(ventana)
        if not tamano:
            return None
        img = self.x.XGetImage(self.d, ventana, 0, 0, tamano[0], tamano[1], 0xFFFFFFFF, _Z_PIXMAP)
        if not img:
            return None
        datos = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * img.contents.height)
        self.x.XDestroyImage(img)
        return datos

    def _enviar(self, destino, ventana, tipo, datos, mascara):
        mensaje = _Mensaje(type=_CLIENT_MESSAGE, send_event=1, window=ventana, format=32,
                           message_type=self.x.XInternAtom(self.d, tipo, 0))
        for i, dato in enumerate(datos):
            mensaje.l[i] = dato
        self.x.XSendEvent(self.d, destino, 0, mascara, ctypes.byref(mensaje))
        self.x.XSync(self.d, 0)

    def raiz(self):
        """The root window's (width, height) and pixels, 4 bytes each (blue, green, red, unused)."""
        raiz = self.x.XDefaultRootWindow(self.d)
        return self.tamano(raiz), self.imagen(raiz)

    def autorrepeticion(self, retardo, intervalo):
        """Has a held key repeat after retardo milliseconds, then every intervalo milliseconds."""
        self.x.XkbSetAutoRepeatRate.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
        if not self.x.XkbSetAutoRepeatRate(self.d, 0x100, retardo, intervalo):  # XkbUseCoreKbd
            fallar("the X server would not set the keyboard's repeat rate")
        self.x.XSync(self.d, 0)

    def cerrar_como_gestor(self, ventana):
        """Asks the window to close (WM_DELETE_WINDOW), as its window manager does when the
        close button of its frame is clicked."""
        self._enviar(ventana, ventana, b"WM_PROTOCOLS",
                     [self.x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)], 0)

    def cerrar_como_barra(self, ventana):
        """Asks the window manager to close the window (_NET_CLOSE_WINDOW), as a taskbar
        does."""
        self._enviar(self.x.XDefaultRootWindow(self.d), ventana, b"_NET_CLOSE_WINDOW",
                     [0, 2], _SUBSTRUCTURE_MASKS)  # 2: from a pager or taskbar


_la_pantalla = None


def pantalla():
    """The X server of the session, through one Xlib connection for the whole test."""
    global _la_pantalla
    if _la_pantalla is None:
        _la_pantalla = _Pantalla()
    return _la_pantalla


class _EventoXkb(ctypes.Structure):  # XkbAnyEvent, within the 24 longs of an XEvent
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("time", ctypes.c_ulong), ("xkb_type", ctypes.c_int),
                ("device", ctypes.c_uint), ("relleno", ctypes.c_long * 18)]


class Timbre:
    """The desktop's bell as the X server rings it (XKB's bell notifications), whoever rings it:
    cuantos() is how many times it has rung since this was made."""

    _XKB_USE_CORE_KBD = 0x100
    _XKB_BELL_NOTIFY = 8

    def __init__(self):
        x, self.d = _abrir()
        x.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
        x.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x.XPending.argtypes = x.XFlush.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x = x
        codigo, evento, error = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        mayor, menor = ctypes.c_int(1), ctypes.c_int(0)
        if not x.XkbQueryExtension(self.d, ctypes.byref(codigo), ctypes.byref(evento), ctypes.byref(error),
                                   ctypes.byref(mayor), ctypes.byref(menor)):
            fallar("the X server has no XKB extension, which reports the bell")
        self.base = evento.value
        mascara = 1 << self._XKB_BELL_NOTIFY
        x.XkbSelectEvents(self.d, self._XKB_USE_CORE_KBD, mascara, mascara)
        x.XFlush(self.d)
        self.veces = 0

    def cuantos(self):
        evento = _EventoXkb()
        while self.x.XPending(self.d):
            self.x.XNextEvent(self.d, ctypes.byref(evento))
            self.veces += evento.type == self.base and evento.xkb_type == self._XKB_BELL_NOTIFY
        return self.veces


def autorrepeticion(retardo=100, intervalo=20):
    """Has a held key repeat soon and fast: after retardo ms, then every intervalo ms."""
    pantalla().autorrepeticion(retardo, intervalo)


def _marco(ventana):
    """The window's frame on the screen, as (x, y, width, height, height of its title bar): its
    client area's place (xwininfo) widened by the frame's extents (_NET_FRAME_EXTENTS)."""
    izquierda, derecha, arriba, abajo = (int(n) for n in propiedad(ventana, "_NET_FRAME_EXTENTS").split(","))
    info = llamar("xwininfo", "-id", str(ventana))
    x, y, ancho, alto = (int(re.search(rf"{clave}:\s+(-?\d+)", info).group(1))
                         for clave in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    return x - izquierda, y - arriba, ancho + izquierda + derecha, alto + arriba + abajo, arriba


def _barra(ventana):
    """The pixels of the window's title bar as the screen shows it: rows of (r, g, b)."""
    x0, y0, ancho, _, alto = _marco(ventana)
    (total, _), datos = pantalla().raiz()
    return [[tuple(datos[4 * (y * total + x) + i] for i in (2, 1, 0)) for x in range(x0, x0 + ancho)]
            for y in range(y0, y0 + alto)]


def _parecido(a, b):
    return all(abs(p - q) <= 24 for p, q in zip(a, b))


def titulo_entero(ventana, titulo):
    """Whether the window manager shows the window's title whole in its title bar, as it shows it
    in the title bar of a window of ample width with the same title, and in the same state
    (active): the title's pixels there, as a block, stand somewhere in the window's own bar.
    The window must be active when called; the reference window (xmessage) is opened, made
    active and closed again. Returns (whether it does, what was seen, for a failure's message)."""
    propia = _barra(ventana)
    referencia = subprocess.Popen(["xmessage", "-title", titulo, "-geometry", "700x60+0+0", "."],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        # xmessage names no process on its window: it is found by its class.
        otra = int(esperar(lambda: llamar("xdotool", "search", "--onlyvisible", "--classname", "^xmessage$").split(),
                           "xmessage's window")[0])
        llamar("xdotool", "windowactivate", "--sync", str(otra))
        esperar(lambda: llamar("xdotool", "getactivewindow") == str(otra), "xmessage's window active")
        # Drawn as active once two looks in a row see the same bar.
        vistas = [_barra(otra)]
        esperar(lambda: vistas.append(_barra(otra)) or vistas[-1] == vistas[-2], "xmessage's title bar drawn")
        amplia = vistas[-1]
    finally:
        referencia.kill()
        referencia.wait()
    # The title's block in the ample bar: the columns and rows in its middle where it differs from
    # the bar's own background, the colour of each row at its middle's left end.
    alto, ancho = len(amplia), len(amplia[0])
    desde, hasta = ancho // 5, ancho * 4 // 5
    tinta = [(x, y) for y in range(alto) for x in range(desde, hasta) if not _parecido(amplia[y][x], amplia[y][desde])]
    if not tinta:
        return False, "no title seen in an ample window's title bar"
    x1, x2 = min(x for x, _ in tinta), max(x for x, _ in tinta)
    y1, y2 = min(y for _, y in tinta), max(y for _, y in tinta)
    bloque = [fila[x1:x2 + 1] for fila in amplia[y1:y2 + 1]]
    if len(propia) <= y2:
        return False, f"the window's title bar is {len(propia)} pixels high, the ample one's {alto}"
    for x in range(0, len(propia[0]) - len(bloque[0]) + 1):
        if all(_parecido(propia[y1 + j][x + i], bloque[j][i]) for j in range(len(bloque)) for i in range(len(bloque[0]))):
            return True, f"the title, {x2 - x1 + 1} pixels wide, whole at {x} of {len(propia[0])}"
    return False, f"the title's {x2 - x1 + 1} pixels nowhere in a title bar {len(propia[0])} pixels wide"


class Arranques:
    """Start-up notification on X11 (_NET_STARTUP_INFO messages on the root window), as a launcher
    sends it and as a taskbar or window manager reads it: enviar() sends a message ("new: ID=...
    NAME=..."), recibidos() gives every message sent by anyone since this was made, with the
    time that it came, oldest first."""

    _PROPERTY_CHANGE_MASK = 1 << 22

    def __init__(self):
        x, self.d = _abrir()
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = x.XFlush.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        self.x = x
        self.raiz = x.XDefaultRootWindow(self.d)
        self.comienzo = x.XInternAtom(self.d, b"_NET_STARTUP_INFO_BEGIN", 0)
        self.sigue = x.XInternAtom(self.d, b"_NET_STARTUP_INFO", 0)
        x.XSelectInput(self.d, self.raiz, self._PROPERTY_CHANGE_MASK)
        x.XFlush(self.d)
        self.ventana = x.XCreateSimpleWindow(self.d, self.raiz, -100, -100, 1, 1, 0, 0, 0)
        self.partes = {}  # sending window: bytes so far
        self.lista = []

    def enviar(self, texto):
        datos = texto.encode() + b"\0"
        for i in range(0, len(datos), 20):
            mensaje = _Mensaje(type=_CLIENT_MESSAGE, send_event=1, window=self.ventana, format=8,
                               message_type=self.comienzo if i == 0 else self.sigue)
            ctypes.memmove(ctypes.addressof(mensaje.l), datos[i:i + 20], len(datos[i:i + 20]))
            self.x.XSendEvent(self.d, self.raiz, 0, self._PROPERTY_CHANGE_MASK, ctypes.byref(mensaje))
        self.x.XFlush(self.d)

    def recibidos(self):
        import time
        evento = _Mensaje()
        while self.x.XPending(self.d):
            self.x.XNextEvent(self.d, ctypes.byref(evento))
            if evento.type != _CLIENT_MESSAGE or evento.message_type not in (self.comienzo, self.sigue):
                continue
            trozo = ctypes.string_at(ctypes.addressof(evento.l), 20)
            if evento.message_type == self.comienzo:
                self.partes[evento.window] = b""
            self.partes[evento.window] = self.partes.get(evento.window, b"") + trozo
            if b"\0" in self.partes[evento.window]:
                texto = self.partes.pop(evento.window).split(b"\0", 1)[0].decode("utf-8", "replace")
                self.lista.append((time.monotonic(), texto))
        return list(self.lista)
