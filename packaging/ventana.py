#!/usr/bin/python3
"""Starts a program from its menu entry on the desktop it runs in (an X server with a window
manager and a session bus, as tools/escritorio/sesion makes) and checks what a taskbar and a
screen reader learn of its window:

    ventana.py ENTRY BINDIR HICOLOR TITLE

- the entry's Exec line, run with BINDIR first in PATH, opens one window, titled TITLE;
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
import struct
import subprocess
import sys
import time
import zlib

PLAZO = 20  # seconds to wait for the window and for the accessibility bus


def falla(mensaje):
    print(f"ventana.py: {mensaje}", file=sys.stderr)
    sys.exit(1)


def esperar(que, funcion):
    limite = time.monotonic() + PLAZO
    while time.monotonic() < limite:
        valor = funcion()
        if valor:
            return valor
        time.sleep(0.1)
    falla(f"{que} did not come within {PLAZO} s")


def leer_png(ruta):
    """The pixels of an 8-bit RGBA PNG, as ARGB integers row by row, and its size."""
    with open(ruta, "rb") as f:
        datos = f.read()
    if datos[:8] != b"\x89PNG\r\n\x1a\n":
        falla(f"{ruta} is not a PNG file")
    pos, idat = 8, b""
    while pos < len(datos):
        largo, tipo = struct.unpack(">I4s", datos[pos:pos + 8])
        cuerpo = datos[pos + 8:pos + 8 + largo]
        if tipo == b"IHDR":
            ancho, alto, bits, color, _, _, entrelazado = struct.unpack(">IIBBBBB", cuerpo)
            if (bits, color, entrelazado) != (8, 6, 0):
                falla(f"{ruta}: not 8-bit RGBA without interlace")
        elif tipo == b"IDAT":
            idat += cuerpo
        pos += 12 + largo
    crudo = zlib.decompress(idat)
    paso = ancho * 4
    filas, anterior = [], bytearray(paso)
    for y in range(alto):
        filtro = crudo[y * (paso + 1)]
        fila = bytearray(crudo[y * (paso + 1) + 1:(y + 1) * (paso + 1)])
        for i in range(paso):
            a = fila[i - 4] if i >= 4 else 0
            b = anterior[i]
            c = anterior[i - 4] if i >= 4 else 0
            if filtro == 1:
                fila[i] = (fila[i] + a) & 0xFF
            elif filtro == 2:
                fila[i] = (fila[i] + b) & 0xFF
            elif filtro == 3:
                fila[i] = (fila[i] + (a + b) // 2) & 0xFF
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                fila[i] = (fila[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        filas.append(fila)
        anterior = fila
    pixeles = []
    for fila in filas:
        for x in range(ancho):
            r, g, b, a = fila[4 * x:4 * x + 4]
            pixeles.append(a << 24 | r << 16 | g << 8 | b)
    return (ancho, alto), pixeles


def xprop(ventana, *argumentos):
    return subprocess.run(["xprop", "-id", ventana, "-notype", *argumentos],
                          capture_output=True, text=True, check=True).stdout


def iconos(ventana):
    """The images of _NET_WM_ICON: {(width, height): pixels}."""
    texto = xprop(ventana, "32c", "_NET_WM_ICON")
    if "=" not in texto:
        falla("the window has no _NET_WM_ICON")
    numeros = [int(n) for n in texto.split("=", 1)[1].replace(",", " ").split()]
    imagenes, pos = {}, 0
    while pos < len(numeros):
        ancho, alto = numeros[pos], numeros[pos + 1]
        imagenes[(ancho, alto)] = numeros[pos + 2:pos + 2 + ancho * alto]
        pos += 2 + ancho * alto
    return imagenes


def nombre_accesible(pid):
    import pyatspi
    escritorio = pyatspi.Registry.getDesktop(0)
    for i in range(escritorio.childCount):
        aplicacion = escritorio.getChildAtIndex(i)
        try:
            if aplicacion is not None and aplicacion.get_process_id() == pid:
                return aplicacion.name or None
        except Exception:  # an application that left meanwhile
            pass
    return None


def main():
    if len(sys.argv) != 5:
        falla("usage: ventana.py ENTRY BINDIR HICOLOR TITLE")
    entrada, bindir, hicolor, titulo = sys.argv[1:]
    archivo = configparser.ConfigParser(interpolation=None)
    archivo.optionxform = str
    archivo.read(entrada, encoding="utf-8")
    seccion = archivo["Desktop Entry"]
    identidad = os.path.basename(entrada).removesuffix(".desktop")

    if seccion.get("StartupWMClass") != identidad:
        falla(f"StartupWMClass is {seccion.get('StartupWMClass')!r}, the entry's name {identidad!r}")

    entorno = dict(os.environ, PATH=bindir + os.pathsep + os.environ["PATH"],
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    programa = subprocess.Popen(shlex.split(seccion["Exec"]), env=entorno)
    try:
        def visible():
            salida = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(programa.pid)],
                                    capture_output=True, text=True).stdout.split()
            if programa.poll() is not None:
                falla(f"{seccion['Exec']} ended with status {programa.returncode}")
            return salida
        ventanas = esperar("the window", visible)
        if len(ventanas) != 1:
            falla(f"{len(ventanas)} windows instead of one")
        ventana = ventanas[0]

        clase = xprop(ventana, "WM_CLASS").split("=", 1)[1].strip()
        if clase.split(", ")[-1] != f'"{identidad}"':
            falla(f"WM_CLASS is {clase}, not of class {identidad!r}")
        nombre = xprop(ventana, "_NET_WM_NAME").split("=", 1)[1].strip()
        if nombre != f'"{titulo}"':
            falla(f"the title is {nombre}, not {titulo!r}")

        imagenes = iconos(ventana)
        for necesario in (16, 48):  # a title bar's and a taskbar's
            if (necesario, necesario) not in imagenes:
                falla(f"the window icon has no {necesario}x{necesario} image")
        for (ancho, alto), pixeles in sorted(imagenes.items()):
            png = os.path.join(hicolor, f"{ancho}x{alto}", "apps", seccion["Icon"] + ".png")
            if not os.path.exists(png):
                falla(f"the window icon has a {ancho}x{alto} image, which the theme lacks")
            tamano, esperado = leer_png(png)
            distintos = sum(1 for p, q in zip(pixeles, esperado) if p != q)
            if tamano != (ancho, alto) or distintos:
                falla(f"the window icon's {ancho}x{alto} image differs from {png} in {distintos} pixels")

        accesible = esperar("the program on the accessibility bus", lambda: nombre_accesible(programa.pid))
        if accesible != seccion["Name"]:
            falla(f"the accessibility bus names the program {accesible!r}, not {seccion['Name']!r}")

        tamanos = " ".join(f"{a}x{b}" for a, b in sorted(imagenes))
        print(f"{identidad}: WM_CLASS {clase}, title {nombre}, icon {tamanos}, accessible name {accesible!r}")
    finally:
        programa.terminate()
        programa.wait()


main()
