#!/usr/bin/python3
"""Started where there is no graphical session to open a window on, each program says so in
one line on stderr and ends with status 1: no abort, no core dump, no hang. So does tools/run,
at once: before it installs or builds anything.

    test_sin_sesion.py NOMBRE PROGRAMA [NOMBRE PROGRAMA ...]
"""

import os
import sys
import tempfile

from escritorio import fallar, fallar_si, guion
from escritorio.programa import Programa, entorno, recorte

# How long a run may take to end on a busy machine, in seconds: it stops at once, so only a hang
# takes that long.
PLAZO = 60


def pantalla_cerrada():
    """A display number that no X server answers on."""
    for n in range(500, 1000):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    fallar("no hay número de pantalla libre")


def casos(runtime):
    cerrada = pantalla_cerrada()
    sin_nada = dict(DISPLAY=None, WAYLAND_DISPLAY=None, XDG_SESSION_TYPE=None, XDG_RUNTIME_DIR=runtime)
    return [
        ("sin DISPLAY ni WAYLAND_DISPLAY", sin_nada),
        ("sin nada, ni XDG_RUNTIME_DIR", dict(sin_nada, XDG_RUNTIME_DIR=None)),
        ("DISPLAY de un servidor cerrado", dict(sin_nada, DISPLAY=cerrada)),
        ("QT_QPA_PLATFORM=xcb y DISPLAY cerrado", dict(sin_nada, DISPLAY=cerrada, QT_QPA_PLATFORM="xcb")),
        ("sesión Wayland sin compositor", dict(sin_nada, XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY="quelmo-nadie")),
        ("sesión Wayland sin compositor y DISPLAY cerrado",
         dict(sin_nada, XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY="quelmo-nadie", DISPLAY=cerrada)),
        ("QT_QPA_PLATFORM=wayland sin compositor",
         dict(sin_nada, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="quelmo-nadie")),
    ]


def tools_run(nombre, runtime, tmp):
    """tools/run in every case above: the errors found."""
    run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "run")
    # Whatever would install or build leaves its name in a file.
    falsos = os.path.join(tmp, "falsos")
    llamados = os.path.join(tmp, "llamados")
    os.makedirs(falsos, exist_ok=True)
    for orden in ("apt-get", "sudo", "dpkg-query", "cmake", "ninja"):
        with open(os.path.join(falsos, orden), "w") as f:
            f.write(f'#!/bin/sh\necho {orden} >>"{llamados}"\nexit 1\n')
        os.chmod(os.path.join(falsos, orden), 0o755)
    errores = []
    for i, (caso, cambios) in enumerate(casos(runtime)):
        carpeta = os.path.join(tmp, f"run-{nombre}-{i}")
        os.mkdir(carpeta)
        p = Programa([run, nombre], entorno(**cambios, PATH=falsos + os.pathsep + os.environ["PATH"]), carpeta)
        if not p.esperar_fin(PLAZO):
            errores.append(f"tools/run {nombre}, {caso}: sigue en marcha a los {PLAZO} s")
            continue
        quejas = []
        if p.fin() != "estado 1":
            quejas.append(f"terminó con {p.fin()}")
        if not p.salida().startswith(f"run: {nombre} needs a graphical session (X11 or Wayland)") \
                or p.salida().count("\n") != 1:
            quejas.append(f"escribió {recorte(p.salida())!r}")
        if p.salida(0):
            quejas.append(f"escribió en stdout {recorte(p.salida(0))!r}")
        if os.path.exists(llamados):
            with open(llamados) as f:
                quejas.append("llamó antes a " + ", ".join(f.read().split()))
            os.remove(llamados)
        print(f"tools/run {nombre}, {caso}: {p.fin()}" + ("" if not quejas else " <- " + "; ".join(quejas)))
        errores += [f"tools/run {nombre}, {caso}: {q}" for q in quejas]
    return errores


def main():
    args = sys.argv[1:]
    programas = list(zip(args[::2], args[1::2]))
    errores = []
    with tempfile.TemporaryDirectory(prefix="quelmo-sin-sesion.") as tmp:
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        for nombre, ruta in programas:
            esperado = f"{nombre} necesita una sesión gráfica (X11 o Wayland) para abrir su ventana.\n"
            for i, (caso, cambios) in enumerate(casos(runtime)):
                carpeta = os.path.join(tmp, f"{nombre}-{i}")
                os.mkdir(carpeta)
                p = Programa([ruta], entorno(**cambios), carpeta)
                if not p.esperar_fin(PLAZO):
                    errores.append(f"{nombre}, {caso}: sigue en marcha a los {PLAZO} s")
                    continue
                quejas = []
                if p.fin() != "estado 1":
                    quejas.append(f"terminó con {p.fin()}")
                if p.nucleos():
                    quejas.append("dejó un volcado de memoria")
                if p.salida() != esperado:
                    quejas.append(f"escribió {recorte(p.salida())!r}")
                if p.salida(0):
                    quejas.append(f"escribió en stdout {recorte(p.salida(0))!r}")
                print(f"{nombre}, {caso}: {p.fin()}" + ("" if not quejas else " <- " + "; ".join(quejas)))
                errores += [f"{nombre}, {caso}: {q}" for q in quejas]
            errores += tools_run(nombre, runtime, tmp)
    fallar_si(errores)


guion(main)
