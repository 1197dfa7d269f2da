"""Real pointer moves, clicks and wheel turns, sent through the X server (xdotool) as a user's
mouse sends them, at a point of the screen."""

import subprocess

_BOTONES = {"izquierdo": 1, "medio": 2, "derecho": 3}


def clic(x, y, boton="izquierdo"):
    """Moves the pointer to (x, y) and clicks the button there."""
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(_BOTONES[boton])], check=True)


def rueda(x, y, pasos):
    """Turns the wheel with the pointer at (x, y): pasos notches, down when positive."""
    boton = "5" if pasos > 0 else "4"
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", str(abs(pasos)),
                    "--delay", "40", boton], check=True)
