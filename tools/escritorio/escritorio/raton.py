"""Real pointer moves, clicks and wheel turns, sent through the X server (xdotool) as a user's
mouse sends them, at a point of the screen."""

import subprocess

_BOTONES = {"izquierdo": 1, "medio": 2, "derecho": 3}


def _llevar(x, y):
    """Moves the pointer to (x, y) and waits until it is there. (xdotool's --sync waits for a
    move, and so for ever, or for seconds, where the pointer already is.)"""
    donde = subprocess.run(["xdotool", "getmouselocation"], capture_output=True, text=True, check=True).stdout
    if donde.split()[:2] != [f"x:{x}", f"y:{y}"]:
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)


def clic(x, y, boton="izquierdo"):
    """Moves the pointer to (x, y) and clicks the button there."""
    _llevar(x, y)
    subprocess.run(["xdotool", "click", str(_BOTONES[boton])], check=True)


def rueda(x, y, pasos):
    """Turns the wheel with the pointer at (x, y): pasos notches, down when positive."""
    boton = "5" if pasos > 0 else "4"
    _llevar(x, y)
    subprocess.run(["xdotool", "click", "--repeat", str(abs(pasos)), "--delay", "40", boton], check=True)
