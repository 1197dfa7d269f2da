"""What Orca speaks on the desktop of tools/escritorio/sesion --lector (the lines of the file
$QUELMO_HABLA, its log in $QUELMO_ORCA_LOG), and a test case of a program met as a blind user
meets it: under Orca, through the objects and events that Orca reads. Needs pyatspi."""

import os
import unittest

from .atspi import ProgramaAccesible, estados
from .espera import PLAZO, hasta


class Habla:
    """The lines that Orca speaks from now on."""

    def __init__(self):
        self.ruta = os.environ["QUELMO_HABLA"]
        self.leidas = len(self.todas())

    def todas(self):
        with open(self.ruta, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def esperar(self, ultima, plazo=PLAZO):
        """Waits until the line `ultima` has been spoken since the last call, and returns the
        lines spoken since then up to it, or all of them when it never comes."""
        def hasta_ultima():
            nuevas = self.todas()[self.leidas:]
            return nuevas[:nuevas.index(ultima) + 1] if ultima in nuevas else None
        oidas = hasta(hasta_ultima, plazo) or self.todas()[self.leidas:]
        self.leidas += len(oidas)
        return oidas


def diario_de_orca(lineas=60):
    """The end of Orca's log, for a failure's message."""
    ruta = os.environ.get("QUELMO_ORCA_LOG")
    if not ruta or not os.path.exists(ruta):
        return ""
    with open(ruta, encoding="utf-8", errors="replace") as f:
        return "".join(f.readlines()[-lineas:])


class PruebaConLector(unittest.TestCase):
    """A test of one program under Orca: the program is started for each test, and closed as a
    taskbar closes it, with its exit status checked."""

    orden = []  # the command that starts the program

    def setUp(self):
        self.habla = Habla()
        self.programa = ProgramaAccesible(self.orden)
        self.addCleanup(self.cerrar)

    def cerrar(self):
        fin = self.programa.cerrar()
        self.assertEqual(fin, "estado 0", "how it ended on closing; the program wrote:\n" + self.programa.diario())

    def oir(self, esperadas, que):
        """Checks that Orca spoke exactly these lines, in this order, since the last check."""
        oidas = self.habla.esperar(esperadas[-1])
        self.assertEqual(oidas, esperadas, "%s\n--- Orca's log ends:\n%s" % (que, diario_de_orca()))

    def focos(self, marca):
        """The (role, name) of the objects that claimed the focus since the mark."""
        return [(e.rol, e.nombre) for e in self.programa.focos(marca)]

    def comprobar_ventana(self, titulo):
        """The window is a frame named by its caption, active, and the last window that the
        program activated."""
        ventana = self.programa.ventana()
        self.assertEqual((ventana.getRoleName(), ventana.name), ("frame", titulo))
        self.assertIn("active", estados(ventana))
        activadas = [(e.rol, e.dato) for e in self.programa.desde(0, "window:activate")]
        self.assertEqual(activadas[-1:], [("frame", titulo)])
