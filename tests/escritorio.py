"""What the start-up tests share: running a program as a user would, with a deadline for
everything they wait for; looking at its window on the X server; reading what it asks of a
Wayland compositor."""

import ctypes
import ctypes.util
import os
import re
import resource
import signal
import subprocess
import sys
import time

MiB = 1024 * 1024


def fallar(texto):
    print("FALLO: " + texto, file=sys.stderr)
    sys.exit(1)


def esperar(condicion, plazo, que):
    """Polls condicion() until it returns something true, and returns that; fails after plazo
    seconds."""
    fin = time.monotonic() + plazo
    while True:
        valor = condicion()
        if valor:
            return valor
        if time.monotonic() > fin:
            fallar(f"{que}: nada en {plazo} s")
        time.sleep(0.05)


class Programa:
    """One run of a program in a scratch folder of its own, which takes its output and any core
    dump; it can be given a limit: (resource, value)."""

    def __init__(self, ruta, entorno, carpeta, limite=None):
        self.carpeta = carpeta
        self.salidas = [open(os.path.join(carpeta, n), "w+b") for n in ("stdout", "stderr")]

        def preparar():
            resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
            if limite is not None:
                resource.setrlimit(limite[0], (limite[1], limite[1]))

        # The status is read with waitpid, for the core dump flag; the Popen object is kept so that
        # it does not reap the process first.
        self.proceso = subprocess.Popen([os.path.abspath(ruta)], env=entorno, cwd=carpeta,
                                        stdin=subprocess.DEVNULL, stdout=self.salidas[0],
                                        stderr=self.salidas[1], preexec_fn=preparar)
        self.pid = self.proceso.pid
        self.estado = None  # the wait status, once it has ended

    def vivo(self):
        if self.estado is None:
            pid, estado = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.estado = estado
        return self.estado is None

    def esperar_fin(self, plazo):
        """Waits up to plazo seconds for the program to end; one still running then is killed.
        Returns whether it had ended by itself."""
        fin = time.monotonic() + plazo
        while self.vivo():
            if time.monotonic() > fin:
                self.parar()
                return False
            time.sleep(0.02)
        return True

    def parar(self):
        if self.vivo():
            os.kill(self.pid, signal.SIGKILL)
            _, self.estado = os.waitpid(self.pid, 0)

    def salida(self, cual=1):
        """What it wrote on stderr (or, with 0, on stdout)."""
        self.salidas[cual].seek(0)
        return self.salidas[cual].read().decode("utf-8", "replace")

    def fin(self):
        """How it ended, as a text: "estado 1", "señal 11 (core)"."""
        if os.WIFEXITED(self.estado):
            return f"estado {os.WEXITSTATUS(self.estado)}"
        texto = f"señal {os.WTERMSIG(self.estado)}"
        return texto + " (core)" if os.WCOREDUMP(self.estado) else texto

    def nucleos(self):
        return [n for n in os.listdir(self.carpeta) if n.startswith("core")]


def entorno(**cambios):
    """This process's environment without Qt's own settings, with the changes given: a value
    of None removes the variable."""
    resultado = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
    for clave, valor in cambios.items():
        if valor is None:
            resultado.pop(clave, None)
        else:
            resultado[clave] = valor
    return resultado


def llamar(*orden):
    return subprocess.run(orden, capture_output=True, text=True, timeout=30).stdout.strip()


class PantallaX:
    """The X server of the session, read through Xlib: what a window shows, pixel by pixel."""

    class _Imagen(ctypes.Structure):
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

    def __init__(self):
        x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XGetImage.restype = ctypes.POINTER(self._Imagen)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # A window that goes away between two calls is an answer, not the end of the test.
        self._errores = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(self._errores)
        self.x = x
        self.d = x.XOpenDisplay(None)
        if not self.d:
            fallar("no se pudo abrir la pantalla X " + os.environ.get("DISPLAY", ""))

    def tamano(self, ventana):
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
        img = self.x.XGetImage(self.d, ventana, 0, 0, tamano[0], tamano[1], 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            return None
        datos = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * img.contents.height)
        self.x.XDestroyImage(img)
        return datos

    def pedir_cierre(self, ventana):
        """Asks the window to close, as the close button of its frame does."""
        protocolos = self.x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        cerrar = self.x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        m = self._Mensaje(type=33, send_event=1, window=ventana, message_type=protocolos, format=32)
        m.l[0] = cerrar
        self.x.XSendEvent(self.d, ventana, 0, 0, ctypes.byref(m))
        self.x.XSync(self.d, 0)


def ventanas_de(pid):
    """The visible top-level windows of a process, as X window ids."""
    return [int(w) for w in llamar("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()]


class RegistroWeston:
    """weston's protocol log (weston-debug proto): every request that its clients make, as the
    compositor receives it. weston must run with --debug, as tools/escritorio/sesion --weston
    starts it."""

    def __init__(self, carpeta):
        self.ruta = os.path.join(carpeta, "proto")
        self._salida = open(self.ruta, "w")
        self.proceso = subprocess.Popen(["weston-debug", "proto"], stdout=self._salida,
                                        stderr=subprocess.DEVNULL)
        # The log is live once a client's requests show in it.
        esperar(lambda: llamar("weston-info") is not None and "get_registry" in self.texto(),
                10, "el registro de protocolo de weston")

    def texto(self, desde=0):
        with open(self.ruta, encoding="utf-8", errors="replace") as f:
            f.seek(desde)
            return f.read()

    def largo(self):
        return os.path.getsize(self.ruta)

    def cerrar(self):
        self.proceso.send_signal(signal.SIGTERM)
        self.proceso.wait(10)
        self._salida.close()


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
    """The distinct (width, height) pairs of the requests that match the pattern."""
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
