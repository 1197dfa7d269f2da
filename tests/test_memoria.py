#!/usr/bin/python3
"""Under a memory limit, of the address space (ulimit -v) or of the data segment (ulimit -d),
a program either opens its window and works as it does without one, or stops at once with one
line that names the limit, and status 1. Never a hang, a crash, or a window drawn wrong; tried
at limits from below what the dynamic loader needs to far above what the window needs.

    test_memoria.py NOMBRE PROGRAMA xcb|wayland|offscreen v|d

On xcb (the session's X server) a working run is one whose window shows the very pixels that
it shows without a limit, and that ends with status 0 when asked to close as a window
manager asks. Offscreen shows nothing outside the process: there a working run is one whose
main thread goes on waiting in the event loop (poll), as a drawn, idle window does, and that
writes nothing that a run without a limit does not. On Wayland (in tools/escritorio/sesion
--weston) it must also have handed weston a buffer of its window's size. There the OpenGL
stack that Qt loads (EGL, Mesa) needs more address space than the windows, and says so when
it cannot load; the windows do not use it and draw through shared memory all the same.
"""

import os
import re
import resource
import signal
import sys
import tempfile
import time

from escritorio import esperar, fallar, fallar_si, guion, hasta
from escritorio.programa import MiB, Programa, entorno, recorte
from escritorio.weston import RegistroWeston, peticiones_de_ventana, ventana_dibujada
from escritorio import x11

# For each limit: the resource, how the message names it, and the limits tried, in MiB, where
# the loader or Qt's start fails, the window's threshold, and beyond it. Beyond it Qt's helper
# threads once failed to start under an address-space limit, and there on Wayland the OpenGL
# stack just fits and leaves the rest short.
CLASES = {
    "v": (resource.RLIMIT_AS, "de memoria virtual (ulimit -v)",
          list(range(70, 136, 3)) + list(range(150, 330, 4)) + [400]),
    "d": (resource.RLIMIT_DATA, "de memoria de datos (ulimit -d)",
          list(range(1, 70, 3)) + [80, 100, 150, 300]),
}

# What a busy machine may take, in seconds, for a run to show its window drawn, or to end once
# asked to close.
PLAZO = 60

nombre, ruta, plataforma, clase = sys.argv[1:5]
recurso, nombre_limite, LIMITES = CLASES[clase]
pantalla = None  # the X server, on xcb
registro = None  # weston's protocol log, on Wayland


def dibujada(desde):
    """On Wayland, whether the program's window reached the compositor since that point of the
    protocol log; elsewhere always true."""
    return registro is None or any(ventana_dibujada(c) for c in peticiones_de_ventana(registro.texto(desde)))


def esperando_en_el_bucle(pid):
    """Whether the main thread is blocked in poll or ppoll, the event loop's wait."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            return f.read().split()[0] in ("7", "271")
    except OSError:
        return False


def en_el_bucle(p, desde):
    """A condition to wait on: whether the run sat in its event loop, with its window drawn,
    at the last three looks."""
    seguidas = 0

    def condicion():
        nonlocal seguidas
        seguidas = seguidas + 1 if esperando_en_el_bucle(p.pid) and dibujada(desde) else 0
        return seguidas >= 3
    return condicion


def abrir(carpeta, limite):
    return Programa([ruta], entorno(QT_QPA_PLATFORM=plataforma), carpeta,
                    None if limite is None else (recurso, limite * MiB))


def referencia(carpeta):
    """The run without a limit: the pictures of its window (the text cursor blinks) and what it
    writes on stderr."""
    desde = registro.largo() if registro else 0
    p = abrir(carpeta, None)
    fotos = set()
    if pantalla:
        ventana = esperar(lambda: x11.ventanas_de(p.pid), "la ventana sin límite", PLAZO)[0]
        esperar(lambda: (pantalla.imagen(ventana) or b"").strip(b"\0"), "el primer dibujo sin límite", PLAZO)
        fin = time.monotonic() + 2
        while time.monotonic() < fin:
            foto = pantalla.imagen(ventana)
            if foto and foto.strip(b"\0"):
                fotos.add(foto)
            time.sleep(0.1)
        pantalla.cerrar_como_gestor(ventana)
        if not p.esperar_fin(PLAZO) or p.fin() != "estado 0":
            fallar("sin límite, la ventana no se cerró como se le pidió")
    else:
        esperar(en_el_bucle(p, desde), "sin límite, la ventana dibujada en el bucle de eventos", PLAZO)
        p.parar()
    # Fewer than three pictures: the blinking cursor's two states, if the window has one.
    if pantalla and not 1 <= len(fotos) <= 2:
        fallar(f"sin límite, la ventana mostró {len(fotos)} imágenes distintas")
    return fotos, p.salida()


def probar(carpeta, limite, fotos, errores_sin_limite):
    """Runs the program under the limit and returns how it went: ("funciona", ""),
    ("se detiene", "") or ("no carga", ""), or ("fallo", what went wrong)."""
    desde = registro.largo() if registro else 0
    p = abrir(carpeta, limite)
    detenido = f"{nombre} no tiene memoria suficiente para funcionar con un límite de {limite} MiB {nombre_limite}.\n"
    quieto = en_el_bucle(p, desde)
    vista = None  # on xcb, the window that shows what it shows without a limit

    def en_marcha():
        nonlocal vista
        if not p.vivo():
            return True
        if pantalla:
            vista = next((v for v in x11.ventanas_de(p.pid) if pantalla.imagen(v) in fotos), None)
            return vista is not None
        return quieto()
    funciona = hasta(en_marcha, PLAZO) and p.vivo()
    if p.vivo():
        if not funciona:
            p.parar()
            return "fallo", f"sin ventana dibujada a los {PLAZO} s"
        if pantalla:
            pantalla.cerrar_como_gestor(vista)
            if not p.esperar_fin(PLAZO):
                return "fallo", "no se cerró al pedírselo"
            if p.fin() != "estado 0":
                return "fallo", f"al cerrarse terminó con {p.fin()}"
        else:
            time.sleep(0.1)
            if not esperando_en_el_bucle(p.pid):
                p.parar()
                return "fallo", "dejó el bucle de eventos sin motivo"
            p.parar(signal.SIGTERM)
        salida = p.salida()
        # On Wayland the OpenGL stack says that it could not load, and just above that, with the
        # stack loaded, Qt that it could not load the cursor theme: the window works all the same.
        if plataforma == "wayland":
            salida = "".join(l for l in salida.splitlines(True)
                             if not re.search(r"EGL|Could not find cursor for shape|^$", l))
        if salida != errores_sin_limite:
            return "fallo", f"funciona, pero escribió {recorte(p.salida())!r}"
        return "funciona", ""
    if p.estado is None:
        p.parar()
    # What the libraries below Qt write before they give up (GLib's "failed to allocate") is
    # held back: the line is all.
    if p.fin() == "estado 1" and p.salida() == detenido:
        return "se detiene", ""
    if p.fin() == "estado 127" and "error while loading shared libraries" in p.salida():
        return "no carga", ""
    return "fallo", f"terminó con {p.fin()} y escribió {recorte(p.salida())!r}"


def main():
    global pantalla, registro
    if plataforma == "xcb":
        pantalla = x11.pantalla()
    with tempfile.TemporaryDirectory(prefix="quelmo-memoria.") as tmp:
        if plataforma == "wayland":
            registro = RegistroWeston(tmp)
        os.mkdir(os.path.join(tmp, "ref"))
        fotos, errores_sin_limite = referencia(os.path.join(tmp, "ref"))
        resultados = []
        for limite in LIMITES:
            carpeta = os.path.join(tmp, str(limite))
            os.mkdir(carpeta)
            como, detalle = probar(carpeta, limite, fotos, errores_sin_limite)
            colgado = como == "fallo" and detalle.startswith(("sin ventana dibujada", "no se cerró"))
            if sorted(os.listdir(carpeta)) != ["stderr", "stdout"]:
                como, detalle = "fallo", f"{detalle + '; ' if detalle else ''}dejó {sorted(os.listdir(carpeta))}"
            print(f"{nombre} {plataforma} -{clase} {limite:4d} MiB: {como} {detalle}", flush=True)
            resultados.append((limite, como, detalle))
            # A run that hangs costs its whole deadline: the limits after it would only add theirs.
            if colgado:
                fallar(f"{limite} MiB: {detalle}; no se probaron más límites tras una ejecución colgada")
        if registro:
            registro.cerrar()

    errores = [f"{l} MiB: {d}" for l, c, d in resultados if c == "fallo"]
    if not any(c == "se detiene" for _, c, _ in resultados):
        errores.append("ningún límite lo hizo detenerse con su mensaje")
    # With room for Qt, and on Wayland for the OpenGL stack too, it must work.
    holgado = 120 if clase == "d" else 300 if plataforma == "wayland" else 180
    lejos = [l for l, c, _ in resultados if l >= holgado and c != "funciona"]
    if lejos:
        errores.append(f"no funciona con límites holgados: {lejos} MiB")
    primero = next((l for l, c, _ in resultados if c == "funciona"), None)
    print(f"{nombre} {plataforma} -{clase}: funciona desde {primero} MiB")
    fallar_si(errores)


guion(main)
