"""Real key presses and typing, sent through the X server (xdotool) to the window that has the
keyboard focus, as a user's keyboard sends them."""

import os
import re
import subprocess
import time


def teclas(*nombres):
    """Presses and releases keys (X keysym names) one after another."""
    subprocess.run(["xdotool", "key", "--delay", "30", *nombres], check=True)


_con_tecla = set()  # characters given a key of their own in the X server's keymap


def _dar_teclas(texto):
    """Gives each character of the text that the keymap lacks a key of its own, for good.
    Left to itself, xdotool binds such a character to a spare key, types it and unbinds it
    again, and Qt, which reads the keymap anew when it learns of the change, may read it after
    the unbinding and drop the character."""
    faltan = [c for c in dict.fromkeys(texto) if ord(c) > 127 and c not in _con_tecla]
    if not faltan:
        return
    pantalla = os.environ["DISPLAY"]
    mapa = subprocess.run(["xkbcomp", "-w0", "-xkb", pantalla, "-"], capture_output=True,
                          text=True, check=True).stdout
    usadas = set(re.findall(r"key <(\w+)>", mapa))
    libres = [k for k in re.findall(r"<(I\d+)> = \d+;", mapa) if k not in usadas]
    teclas_nuevas = "".join("    key <%s> { [ U%04X ] };\n" % (k, ord(c)) for k, c in zip(libres, faltan))
    mapa = re.sub(r"(xkb_symbols \"[^\"]*\" \{\n)", lambda m: m.group(1) + teclas_nuevas, mapa, count=1)
    subprocess.run(["xkbcomp", "-w0", "-", pantalla], input=mapa, text=True, check=True)
    _con_tecla.update(faltan[:len(libres)])


def escribir(texto):
    """Types the text a key at a time."""
    _dar_teclas(texto)
    subprocess.run(["xdotool", "type", "--delay", "30", texto], check=True)


def mantener(tecla, segundos):
    """Holds a key down for that long, then lets it go, as a user holding it does: long enough,
    at the X server's repeat rate (see x11.autorrepeticion), for it to repeat many times."""
    subprocess.run(["xdotool", "keydown", tecla], check=True)
    try:
        time.sleep(segundos)
    finally:
        subprocess.run(["xdotool", "keyup", tecla], check=True)
