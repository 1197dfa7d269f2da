"""What the desktop tests use to meet the programs as a user does, on the private desktop of
tools/escritorio/sesion. Tests put tools/escritorio on PYTHONPATH and import from here:

    fallo     how a test says what went wrong (Fallo, fallar), and a script's main run
    espera    waiting by polling, with a deadline (esperar)
    programa  running a program with a deadline, its output in files, limits, how it ended
    teclas    real key presses and typing through the X server (xdotool)
    raton     real clicks and wheel turns through the X server (xdotool)
    x11       the X server: a process's windows, their properties, pixels and icon, the
              requests to close one as a window manager and as a taskbar send them, and the
              desktop's bell
    png       the pixels of a PNG file
    weston    weston's protocol log: what its clients ask of it
    atspi     the program's objects and events on the accessibility bus (needs pyatspi)
    orca      the lines that Orca speaks, and a test case of a program under Orca (needs
              pyatspi)

Only atspi and orca import pyatspi, which Debian's /usr/bin/python3 has: a test that runs
without the accessibility bus imports neither. Nothing here sleeps for a fixed time where it
can poll for what it waits for.
"""

from .espera import PLAZO, esperar, hasta
from .fallo import Fallo, fallar, fallar_si, guion

__all__ = ["PLAZO", "Fallo", "esperar", "fallar", "fallar_si", "guion", "hasta"]
