#!/usr/bin/python3
"""On a Wayland compositor each program opens its window as a Wayland client, under its app id
and at its fixed size, and works from the keyboard: a whole game of Tarvo, a whole accepted
entry of Registro.

    test_wayland.py Tarvo|Registro PROGRAMA CARPETA

CARPETA is the program's source folder, which holds its menu entry.

Run it in tools/escritorio/sesion --weston: weston on its X11 backend, so that the keys that
xdotool presses on the X server reach weston's window and from there the focused Wayland
client. What the compositor is asked for (the app id, the window's sizes) is read from
weston's protocol log (weston-debug proto); what the window shows, from its accessibility tree
(AT-SPI), which holds the texts of its labels, buttons, boxes and grid cells as the user sees
them, where a picture would have to be read back into text.
"""

import os
import re
import sys
import tempfile

import pyatspi

from escritorio import esperar, fallar, guion
from escritorio.atspi import aplicacion, estados, fila, texto_de, todos
from escritorio.programa import Programa, entorno, llamar, recorte
from escritorio.teclas import escribir, teclas
from escritorio.weston import RegistroWeston, geometrias, peticiones_de_ventana, ventana_dibujada

# The client areas of the two layouts, in device-independent pixels (15 twips each).
TAMANOS = {"Tarvo": (5745 // 15, 3420 // 15), "Registro": (10890 // 15, 4785 // 15)}

# What a busy machine may take, in seconds: to open the window; to show what a key press did.
PLAZO_ARRANQUE = 60
PLAZO_TECLA = 30

nombre, ruta, carpeta = sys.argv[1:4]


def id_de_aplicacion():
    """The name of the program's menu entry, by which a desktop matches the window with it."""
    entradas = [n for n in os.listdir(carpeta) if n.endswith(".desktop")]
    if len(entradas) != 1:
        fallar(f"{carpeta} tiene {len(entradas)} entradas de menú")
    return entradas[0][:-len(".desktop")]


def con_rol(raiz, rol):
    """The objects under raiz, itself included, of this role (pyatspi.ROLE_...). By the role's
    number: its name changes between releases of the accessibility bus ("push button" on
    Debian 12, "button" on Debian 13)."""
    return [a for a in todos(raiz) if a.getRole() == rol]


# --- The focus --------------------------------------------------------------------------------

def con_foco(a):
    return "focused" in estados(a)


def enfocado(app):
    # The grid's current cell goes on reporting the focus after the grid has lost it.
    return next((a for a in todos(app) if con_foco(a)
                 and (a.getRole() != pyatspi.ROLE_TABLE_CELL or con_foco(a.parent))), None)


def nombre_enfocado(app):
    a = enfocado(app)
    return a.name if a is not None else None


def enfocar(app, que, condicion):
    """Presses Tab until the focus is on the control that the condition picks, as a user would."""
    for _ in range(12):
        a = enfocado(app)
        if a is not None and condicion(a):
            return a
        antes = a
        teclas("Tab")
        esperar(lambda: enfocado(app) not in (None, antes) or None, f"el foco tras Tab, camino de {que}",
                PLAZO_TECLA)
    fallar(f"Tab no lleva el foco a {que}")


# --- Tarvo ------------------------------------------------------------------------------------

def casillas(app):
    return {int(b.name.split()[1].rstrip(":")): b for b in con_rol(app, pyatspi.ROLE_PUSH_BUTTON)
            if b.name.startswith("Casilla ")}


def etiquetas(app):
    return [e.name for e in con_rol(app, pyatspi.ROLE_LABEL)]


def jugar(app, n, marca):
    enfocar(app, f"la casilla {n}", lambda a: a.name.startswith(f"Casilla {n}:"))
    teclas("space")
    esperar(lambda: casillas(app).get(n) is not None and casillas(app)[n].name == f"Casilla {n}: {marca}",
            f"la marca {marca} en la casilla {n}", PLAZO_TECLA)


def partida(app):
    esperar(lambda: nombre_enfocado(app) == "Casilla 1: vacía", "el foco en la casilla 1 al abrirse",
            PLAZO_ARRANQUE)
    # X on the diagonal from 1 to 9, O on 2 and 3.
    for n, marca in ((1, "X"), (2, "O"), (5, "X"), (3, "O"), (9, "X")):
        jugar(app, n, marca)
    esperar(lambda: "X es el ganador" in etiquetas(app), "el anuncio del ganador", PLAZO_TECLA)
    textos = etiquetas(app)
    for texto in ("Jugador X:  1", "Jugador O:  0"):
        if texto not in textos:
            fallar(f"tras ganar X, ninguna etiqueta dice {texto!r}: {textos}")
    habilitadas = [n for n, b in casillas(app).items() if "enabled" in estados(b)]
    if habilitadas:
        fallar(f"con la partida terminada siguen habilitadas las casillas {habilitadas}")
    esperar(lambda: nombre_enfocado(app) == "Nuevo Juego", "el foco en «Nuevo Juego»", PLAZO_TECLA)
    teclas("space")
    esperar(lambda: all(b.name == f"Casilla {n}: vacía" and "enabled" in estados(b)
                        for n, b in casillas(app).items()), "el tablero vacío del juego siguiente", PLAZO_TECLA)
    esperar(lambda: nombre_enfocado(app) == "Casilla 1: vacía", "el foco en la casilla 1 del juego siguiente",
            PLAZO_TECLA)
    if "X es el ganador" in etiquetas(app):
        fallar("el anuncio del ganador sigue en el juego siguiente")
    print("Tarvo: X gana en la diagonal, 1 a 0, y el juego siguiente empieza vacío")


# --- Registro ---------------------------------------------------------------------------------

def cajas(app):
    return con_rol(app, pyatspi.ROLE_TEXT)


def entrada(app):
    esperar(lambda: len(cajas(app)) == 5, "las cinco cajas", PLAZO_ARRANQUE)
    esperar(lambda: enfocado(app) is not None and enfocado(app).name == "Nombre:", "el foco en «Nombre:» al abrirse",
            PLAZO_ARRANQUE)
    tabla = esperar(lambda: next(iter(con_rol(app, pyatspi.ROLE_TABLE)), None), "la rejilla", PLAZO_ARRANQUE)
    datos = (("Nombre:", "Ana"), ("Apellido:", "Rojas"), ("Nota 1:", "6"), ("Nota 2:", "8"), ("Nota 3:", "10"))
    for etiqueta, texto in datos:
        caja = enfocar(app, f"la caja «{etiqueta}»", lambda a, e=etiqueta: a.name == e)
        escribir(texto)
        esperar(lambda: texto_de(caja) == texto, f"{texto!r} en la caja «{etiqueta}»", PLAZO_TECLA)
    enfocar(app, "«Agregar»", lambda a: a.name == "Agregar")
    teclas("space")
    esperado = ["Ana", "Rojas", "6", "8", "10", "8"]
    esperar(lambda: fila(tabla, 0) == esperado, f"la fila 1 con {esperado}", PLAZO_TECLA)
    t = tabla.queryTable()
    if t.nRows != 2 or t.getRowHeader(1).name != "2":
        fallar(f"tras la entrada la rejilla no abre la fila 2: {t.nRows} filas")
    if fila(tabla, 1) != [""] * 6:
        fallar(f"la fila 2 no está vacía: {fila(tabla, 1)}")
    esperar(lambda: all(texto_de(c) == "" for c in cajas(app)), "las cinco cajas vacías", PLAZO_TECLA)
    print(f"Registro: la fila 1 dice {esperado}, la fila 2 está abierta y las cajas, vacías")

    # A key that a full grade box refuses is told on Wayland too, where there may be no bell: a
    # note beside the box, with the words that a screen reader is told.
    caja = enfocar(app, "la caja «Nota 1:»", lambda a: a.name == "Nota 1:")
    escribir("8.5")
    esperar(lambda: texto_de(caja) == "8.", "«8.» en la caja «Nota 1:»", PLAZO_TECLA)
    aviso = "Nota 1 admite solo 2 caracteres"
    nota = esperar(lambda: next((a for a in con_rol(app, pyatspi.ROLE_TOOL_TIP) if "showing" in estados(a)), None),
                   "la nota junto a la caja", PLAZO_TECLA)
    if nota.name != aviso:
        fallar(f"la nota dice {nota.name!r}, no {aviso!r}")
    print(f"Registro: el 5 que no cabe en «Nota 1:» se dice en una nota: {nota.name!r}")


# --- What the compositor saw ------------------------------------------------------------------

def comprobar_compositor(registro):
    clientes = peticiones_de_ventana(registro.texto())
    if len(clientes) != 1:
        fallar(f"el registro de weston muestra {len(clientes)} clientes con ventana")
    rq = clientes[0]
    ids = {m.group(1) for m in (re.search(r'xdg_toplevel[@#]\d+\.set_app_id\("([^"]*)"\)', r) for r in rq) if m}
    esperado = id_de_aplicacion()
    if ids != {esperado}:
        fallar(f"el compositor recibió el app id {ids}, no el nombre de la entrada de menú, {esperado!r}")
    # The window keeps one size, its frame included, and holds the whole layout.
    ancho, alto = TAMANOS[nombre]
    marcos = geometrias(rq)
    if len(marcos) != 1:
        fallar(f"la ventana cambió de tamaño en el compositor: {marcos}")
    con_marco = next(iter(marcos))
    if con_marco[0] < ancho or con_marco[1] < alto:
        fallar(f"la ventana, de {con_marco}, es menor que su área de {ancho}x{alto}")
    # And the compositor may not resize it: every smallest and largest size that Qt asks for is
    # the layout's, without or with the frame that Qt draws (Qt 6.4 asks once without it, Qt 6.8
    # once without and once with it), and the last of each are the same.
    validos = {(ancho, alto), con_marco}
    ultimos = []
    for pedido in ("set_min_size", "set_max_size"):
        pedidos = [tuple(map(int, m.groups()))
                   for m in (re.search(rf"xdg_toplevel[@#]\d+\.{pedido}\((\d+), (\d+)\)", p) for p in rq) if m]
        if not pedidos or not set(pedidos) <= validos:
            fallar(f"{pedido} pidió {pedidos}, no {ancho}x{alto} sin el marco o {con_marco} con él")
        ultimos.append(pedidos[-1])
    if ultimos[0] != ultimos[1]:
        fallar(f"el compositor puede cambiar el tamaño de la ventana entre {ultimos[0]} y {ultimos[1]}")
    if not ventana_dibujada(rq):
        fallar("el compositor no recibió ningún búfer del tamaño de la ventana")
    print(f"{nombre}: app id {esperado!r}, tamaño fijo {ancho}x{alto} (con el marco, {con_marco}), "
          f"pedido como {ultimos[0]}")


def main():
    with tempfile.TemporaryDirectory(prefix="quelmo-wayland.") as tmp:
        registro = RegistroWeston(tmp)
        try:
            weston = llamar("xdotool", "search", "--onlyvisible", "--class", "^Weston Compositor$").split()[0]
            llamar("xdotool", "windowactivate", "--sync", weston)
            os.mkdir(os.path.join(tmp, "programa"))
            p = Programa([ruta], entorno(QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                         LC_ALL="C.UTF-8"), os.path.join(tmp, "programa"))
            try:
                app = esperar(lambda: aplicacion(p.pid), "la aplicación en el árbol de accesibilidad",
                              PLAZO_ARRANQUE)
                (partida if nombre == "Tarvo" else entrada)(app)
                if not p.vivo():
                    fallar(f"el programa terminó con {p.fin()}")
            except Exception:
                # Whatever failed because the program ended is told by how it ended.
                if not p.vivo():
                    fallar(f"el programa terminó con {p.fin()}")
                raise
            finally:
                p.parar()
                escrito = recorte(p.salida(), 20000)
                print(escrito, end="" if escrito.endswith("\n") or not escrito else "\n", file=sys.stderr)
            comprobar_compositor(registro)
        finally:
            registro.cerrar()


guion(main)
