#!/usr/bin/python3
"""Under a memory limit with room to spare, a program tells and ends as it does without one:
what stderr held back while it started comes out, whole, once its window is drawn, or when it
crashes, and is dropped when it stops for want of memory, which it then says in one line,
once. Each run's output is capped, so that a build that writes without end fails its test.

    test_arranque.py prueba PROGRAMA              the cases of arranque_prueba, on offscreen
    test_arranque.py programa NOMBRE PROGRAMA     the cases of a program, on the session's X server

arranque_prueba starts as the programs do and then meets each case on purpose (see its
source); the programs meet theirs as a user may: Qt's plugin messages (QT_DEBUG_PLUGINS), a
warning made fatal (QT_FATAL_WARNINGS) before the platform is open, a signal sent to end them.
"""

import os
import resource
import signal
import sys
import tempfile

from escritorio import fallar_si, guion, hasta
from escritorio.programa import MiB, Programa, entorno

# What a busy machine may take, in seconds, for a run to draw its window or to end; and for a
# run to end that stops before it opens its window, or once its drawn window has been sent a
# signal that ends it, which takes a moment: a run that stays then has met its signal again and
# again, and fails sooner.
PLAZO = 60
PLAZO_BREVE = 20
# The limit, with room to spare for every platform (ulimit -v), and what a run may write: far
# beyond what any does, so that one that writes without end is stopped (SIGXFSZ) at that size.
LIMITE = 1024
TOPE = 4 * MiB

BIBLIOTECA = "Prueba: una biblioteca escribe en stderr al arrancar\n"
AVISO = "Prueba: Qt avisa antes de abrir su plataforma\n"
AL_TERMINAR = "Prueba: una línea al terminar\n"
SIN_MEMORIA = f"Prueba no tiene memoria suficiente para funcionar con un límite de {LIMITE} MiB de memoria virtual (ulimit -v).\n"

# arranque_prueba's cases: how many runs, how each must end, and all that it must write on
# stderr.
CASOS_PRUEBA = [
    # What stderr held back goes only once the window has been painted: a run that stops for
    # want of memory during that paint says so alone.
    ("pintura", 1, "estado 1", SIN_MEMORIA),
    # Of several threads that stop the program at once, one writes the line. Were each to write
    # it, a run would show two lines or more about nine times in ten (measured): ten runs.
    ("hilos", 10, "estado 1", SIN_MEMORIA),
    # A crash with memory to spare shows what stderr held back, and then takes its usual course.
    ("fallo", 1, "señal 11", BIBLIOTECA),
    # Once released, stderr is the program's own again: what it writes later shows too.
    ("tarde", 1, "estado 0", BIBLIOTECA + AVISO + AL_TERMINAR),
]

tmp = None  # this test's scratch folder
corridas = 0


def correr(orden, cambios, limitado):
    """Starts a run of the command with this process's environment changed, under the limit or
    without one, its output capped, with no core dump, its stdout and stderr in files."""
    global corridas
    corridas += 1
    carpeta = os.path.join(tmp, str(corridas))
    os.mkdir(carpeta)
    return Programa(["prlimit", f"--fsize={TOPE}", "--core=0", "--", *orden],
                    entorno(XDG_RUNTIME_DIR=os.path.join(tmp, "runtime"), **cambios), carpeta,
                    (resource.RLIMIT_AS, LIMITE * MiB) if limitado else None)


def fin(p, plazo=PLAZO):
    """How the run ended, once it has, and what it wrote on stderr; a run still going after
    plazo seconds is stopped and said to be."""
    if not p.esperar_fin(plazo):
        return f"en marcha a los {plazo} s", p.salida()
    if p.fin() == f"señal {int(signal.SIGXFSZ)}":
        return f"escribió más de {TOPE // MiB} MiB", p.salida()[:300]
    return p.fin(), p.salida()


def prueba(ruta):
    errores = []
    for caso, veces, fin_esperado, esperado in CASOS_PRUEBA:
        for vez in range(veces):
            como, salida = fin(correr([ruta, caso], dict(QT_QPA_PLATFORM="offscreen"), True),
                               PLAZO_BREVE if caso == "fallo" else PLAZO)
            bien = como == fin_esperado and salida == esperado
            print(f"{caso}: {como}, {salida!r}" + ("" if bien else f" <- not {fin_esperado}, {esperado!r}"), flush=True)
            if not bien:
                errores.append(f"{caso}, run {vez + 1}: {como} and wrote {salida!r}, not {fin_esperado} and {esperado!r}")
                break
    fallar_si(errores)


def programa(nombre, ruta):
    from escritorio import x11
    pantalla = x11.pantalla()

    def dibujada(p):
        """Waits for the run's window to show on the X server with something drawn in it, and
        returns it; or None if the run ended first, or drew nothing in PLAZO seconds (it is then
        stopped, and its end tells so)."""
        def vista():
            if not p.vivo():
                return True
            return next((v for v in x11.ventanas_de(p.pid) if (pantalla.imagen(v) or b"").strip(b"\0")), None)
        ventana = hasta(vista, PLAZO)
        if not ventana:
            p.parar()
            print(f"{nombre}: no window drawn in {PLAZO} s", flush=True)
        return None if ventana is True else ventana

    errores = []

    def comparar(caso, sin, con):
        print(f"{caso}: without a limit {sin[0]}, {len(sin[1].splitlines())} lines; "
              f"under one {con[0]}, {len(con[1].splitlines())} lines", flush=True)
        if con[0] != sin[0]:
            errores.append(f"{caso}: under a limit {con[0]}, without one {sin[0]}")
        if sorted(con[1].splitlines()) != sorted(sin[1].splitlines()):
            faltan = sorted(set(sin[1].splitlines()) - set(con[1].splitlines()))
            sobran = sorted(set(con[1].splitlines()) - set(sin[1].splitlines()))
            errores.append(f"{caso}: under a limit stderr lacks {len(faltan)} lines, has {len(sobran)} more: "
                           f"{(faltan + sobran)[:3]!r}")

    # Qt's plugin messages, from its start to its end: those from before its platform was open,
    # those while it opened the window, those at its exit.
    def mensajes(limitado):
        p = correr([ruta], dict(QT_QPA_PLATFORM="xcb", QT_DEBUG_PLUGINS="1"), limitado)
        ventana = dibujada(p)
        if ventana:
            pantalla.cerrar_como_gestor(ventana)
        return fin(p)
    sin = mensajes(False)
    comparar("QT_DEBUG_PLUGINS=1, closed as a window manager closes it", sin, mensajes(True))
    if sin[0] != "estado 0":
        errores.append(f"QT_DEBUG_PLUGINS=1 without a limit: {sin[0]}")
    # Held back until the platform is open, then shown: how Qt loaded the platform's plugin.
    if not any("libqxcb.so" in l and "loaded library" in l and "unloaded" not in l for l in sin[1].splitlines()):
        errores.append("QT_DEBUG_PLUGINS=1 without a limit: no message of Qt's loading of libqxcb.so, "
                       f"in {len(sin[1].splitlines())} lines")

    # A warning made fatal while the platform opens (there is no such platform): it must show.
    def fatal(limitado):
        return fin(correr([ruta], dict(QT_FATAL_WARNINGS="1", QT_QPA_PLATFORM="quelmo-ninguna"), limitado),
                   PLAZO_BREVE)
    sin = fatal(False)
    comparar("QT_FATAL_WARNINGS=1 and no such platform", sin, fatal(True))
    if not sin[1]:
        errores.append("QT_FATAL_WARNINGS=1 and no such platform: nothing written without a limit")

    # The signals that the start-up checks catch under a limit, sent to a drawn window as a user
    # sends them (kill -ABRT for a core dump): each ends the program as it does without one.
    for senal in (signal.SIGSEGV, signal.SIGBUS, signal.SIGABRT):
        def enviada(limitado):
            p = correr([ruta], dict(QT_QPA_PLATFORM="xcb"), limitado)
            if dibujada(p):
                os.kill(p.pid, senal)
            return fin(p, PLAZO_BREVE)
        comparar(f"{senal.name} sent once the window is drawn", enviada(False), enviada(True))
    fallar_si(errores)


def main():
    global tmp
    with tempfile.TemporaryDirectory(prefix="quelmo-arranque.") as tmp:
        os.mkdir(os.path.join(tmp, "runtime"), 0o700)
        if sys.argv[1] == "prueba":
            prueba(sys.argv[2])
        else:
            programa(sys.argv[2], sys.argv[3])


guion(main)
