#!/usr/bin/python3
"""Starts a program from its menu entry on the desktop it runs in (an X server with a window
manager and a session bus, as tools/escritorio/sesion makes) and checks what a taskbar and a
screen reader learn of its window:

    PYTHONPATH=tools/escritorio packaging/ventana.py ENTRY BINDIR HICOLOR TITLE

- the entry's Exec line, run with BINDIR first in PATH, opens one window, titled TITLE; an
  Exec line that names its program by its path names it in BINDIR, or in the folder that
  BINDIR is where the entry is unpacked rather than installed, and the program is run from
  BINDIR;
- the window's WM_CLASS class is the entry's file name without ".desktop", and the entry's
  StartupWMClass says the same;
- the window's icon (_NET_WM_ICON) holds the program's drawing, at 16x16 and 48x48 at least:
  each of its images is, pixel for pixel, the icon theme's image of that size in HICOLOR for
  the entry's Icon name;
- the accessibility bus names the program after the entry's Name.
"""

import configparser
import os
import shlex
import signal
import sys

from escritorio import esperar, fallar, guion
from escritorio.png import leer_png
from escritorio.programa import Programa
from escritorio.x11 import iconos, propiedad, ventanas_de

PLAZO = 20  # seconds to wait for the window and for the accessibility bus


def main():
    if len(sys.argv) != 5:
        fallar("usage: ventana.py ENTRY BINDIR HICOLOR TITLE")
    entrada, bindir, hicolor, titulo = sys.argv[1:]
    archivo = configparser.ConfigParser(interpolation=None)
    archivo.optionxform = str
    archivo.read(entrada, encoding="utf-8")
    seccion = archivo["Desktop Entry"]
    identidad = os.path.basename(entrada).removesuffix(".desktop")

    if seccion.get("StartupWMClass") != identidad:
        fallar(f"StartupWMClass is {seccion.get('StartupWMClass')!r}, the entry's name {identidad!r}")

    orden = shlex.split(seccion["Exec"])
    if os.path.isabs(orden[0]):
        if not os.path.abspath(bindir).endswith(os.path.dirname(orden[0])):
            fallar(f"Exec names {orden[0]}, not a program in {bindir}")
        orden[0] = os.path.join(bindir, os.path.basename(orden[0]))
    entorno = dict(os.environ, PATH=bindir + os.pathsep + os.environ["PATH"],
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    programa = Programa(orden, entorno)
    try:
        def visible():
            ventanas = ventanas_de(programa.pid)
            if not programa.vivo():
                fallar(f"{seccion['Exec']} ended with {programa.fin()}")
            return ventanas
        ventanas = esperar(visible, "the window", PLAZO)
        if len(ventanas) != 1:
            fallar(f"{len(ventanas)} windows instead of one")
        ventana = ventanas[0]

        clase = propiedad(ventana, "WM_CLASS")
        if clase.split(", ")[-1] != f'"{identidad}"':
            fallar(f"WM_CLASS is {clase}, not of class {identidad!r}")
        nombre = propiedad(ventana, "_NET_WM_NAME")
        if nombre != f'"{titulo}"':
            fallar(f"the title is {nombre}, not {titulo!r}")

        imagenes = iconos(ventana)
        for necesario in (16, 48):  # a title bar's and a taskbar's
            if (necesario, necesario) not in imagenes:
                fallar(f"the window icon has no {necesario}x{necesario} image")
        for (ancho, alto), pixeles in sorted(imagenes.items()):
            png = os.path.join(hicolor, f"{ancho}x{alto}", "apps", seccion["Icon"] + ".png")
            if not os.path.exists(png):
                fallar(f"the window icon has a {ancho}x{alto} image, which the theme lacks")
            tamano, esperado = leer_png(png)
            distintos = sum(1 for p, q in zip(pixeles, esperado) if p != q)
            if tamano != (ancho, alto) or distintos:
                fallar(f"the window icon's {ancho}x{alto} image differs from {png} in {distintos} pixels")

        from escritorio.atspi import aplicacion  # pyatspi, for this last check only
        accesible = esperar(lambda: getattr(aplicacion(programa.pid), "name", None),
                            "the program's name on the accessibility bus", PLAZO)
        if accesible != seccion["Name"]:
            fallar(f"the accessibility bus names the program {accesible!r}, not {seccion['Name']!r}")

        tamanos = " ".join(f"{a}x{b}" for a, b in sorted(imagenes))
        print(f"{identidad}: WM_CLASS {clase}, title {nombre}, icon {tamanos}, accessible name {accesible!r}")
    finally:
        programa.parar(signal.SIGTERM)


guion(main)
