"""Registro by hand: the program on a real X server with a window manager, used with the real
mouse and keyboard (xdotool), and read through its objects on the accessibility bus: which
cells show, which are selected, what the boxes hold, and the desktop's bell.

    tools/escritorio/sesion --atspi -- /usr/bin/python3 test_reg_a_mano.py path/to/Registro
"""

import sys
import unittest

import pyatspi

from escritorio import esperar
from escritorio.atspi import ProgramaAccesible, centro, estados, fila, rol_de, texto_de, todos
from escritorio.raton import clic, rueda
from escritorio.teclas import escribir, teclas
from escritorio.x11 import Timbre, ventanas_de

REGISTRO = sys.argv.pop(1) if len(sys.argv) > 1 else "Registro"
CAJAS = ("Nombre:", "Apellido:", "Nota 1:", "Nota 2:", "Nota 3:")


class TestRegAMano(unittest.TestCase):
    def setUp(self):
        self.programa = ProgramaAccesible([REGISTRO])
        self.addCleanup(self.cerrar)
        esperar(lambda: self.enfocado() == ("text", "Nombre:"), "the focus on Nombre at start")
        self.tabla = esperar(lambda: self.programa.buscar("Lista de estudiantes", "table"), "the grid")

    def cerrar(self):
        self.assertEqual(self.programa.cerrar(), "estado 0", self.programa.diario())

    # What the user sees.

    def enfocado(self):
        """The control with the focus (the grid, not its current cell), as (role, name)."""
        for o in todos(self.programa.ventana()):
            if "focused" in estados(o) and rol_de(o) != "table cell":
                return rol_de(o), o.name
        return None

    def caja(self, nombre):
        return self.programa.buscar(nombre, "text")

    def filas(self):
        return self.tabla.queryTable().nRows

    def celda(self, fila_, columna):
        return self.tabla.queryTable().getAccessibleAt(fila_ - 1, columna - 1)

    def a_la_vista(self):
        """The grid's rows in view, numbered from 1."""
        return [f for f in range(1, self.filas() + 1) if "showing" in estados(self.celda(f, 1))]

    def seleccionadas(self):
        t = self.tabla.queryTable()
        return [(f + 1, c + 1) for f in range(t.nRows) for c in range(t.nColumns) if t.isSelected(f, c)]

    def entradas_del_menu(self, cuantas):
        """The names of the open menu's first items, without their keys, as Down moves the
        focus over them."""
        marca = self.programa.marca()
        teclas(*["Down"] * cuantas)
        esperar(lambda: len(self.programa.focos(marca)) >= cuantas, f"the focus on {cuantas} menu items")
        return [e.nombre.split("\t")[0] for e in self.programa.focos(marca)]

    # What the user does.

    def enfocar(self, nombre):
        clic(*centro(self.caja(nombre)))
        esperar(lambda: self.enfocado() == ("text", nombre), f"the focus on {nombre}")

    def agregar(self, n, tecla="Return"):
        """Types student n from the first box on, Tab from box to box and to "Agregar", which
        the key presses; then Tab back to the first box."""
        escribir("Alumno %d\tRuiz\t7\t8\t9\t\t" % n)
        esperar(lambda: self.enfocado() == ("push button", "Agregar"), "the focus on Agregar")
        teclas(tecla)
        esperar(lambda: self.filas() == n + 1, f"student {n} in the grid, added with {tecla}")
        teclas("Tab")
        esperar(lambda: self.enfocado() == ("text", "Nombre:"), "the focus back on Nombre")

    def llenar(self, alumnos):
        self.enfocar("Nombre:")
        for n in range(1, alumnos + 1):
            self.agregar(n)

    def test_return_enter_and_space_press_agregar(self):
        for n, tecla in enumerate(("Return", "KP_Enter", "space"), 1):
            self.agregar(n, tecla)
            self.assertEqual(fila(self.tabla, n - 1), ["Alumno %d" % n, "Ruiz", "7", "8", "9", "8"], tecla)
            self.assertEqual([texto_de(self.caja(c)) for c in CAJAS], [""] * 5, tecla)
        # Return in a box presses nothing.
        escribir("Eva\tSanz\t1\t2\t3")
        teclas("Return", "KP_Enter")
        self.assertEqual(self.filas(), 4)
        self.assertEqual(texto_de(self.caja("Nota 3:")), "3")

    def test_a_click_after_scrolling_selects_the_row_under_the_pointer(self):
        self.llenar(20)
        vista = centro(self.tabla)
        rueda(*vista, -10)
        esperar(lambda: self.a_la_vista()[0] == 1, "the grid scrolled to the top")
        clic(*centro(self.celda(2, 1)))
        esperar(lambda: self.seleccionadas() == [(2, 1)], "row 2's name selected")
        self.enfocar("Nombre:")
        rueda(*vista, 2)
        esperar(lambda: self.a_la_vista()[0] > 1 and 20 in self.a_la_vista(), "row 20 in view")
        antes = self.a_la_vista()

        clic(*centro(self.celda(20, 1)))
        esperar(lambda: self.seleccionadas() == [(20, 1)], "row 20's name selected")
        self.assertEqual(self.a_la_vista(), antes)
        self.assertEqual(self.enfocado(), ("table", "Lista de estudiantes"))
        teclas("ctrl+c")
        self.enfocar("Nombre:")
        teclas("ctrl+v")
        esperar(lambda: texto_de(self.caja("Nombre:")) == "Alumno 20", "row 20's name pasted")

        # A row's number, from a box: the whole row, and the keys to the grid.
        self.enfocar("Apellido:")
        # (Qt places the row numbers on the accessibility bus as if the grid were not scrolled.)
        x, _ = centro(self.tabla.queryTable().getRowHeader(0))
        _, y = centro(self.celda(17, 1))
        clic(x, y)
        esperar(lambda: sorted(self.seleccionadas()) == [(17, c) for c in range(1, 7)], "row 17 selected")
        self.assertEqual(self.a_la_vista(), antes)
        self.assertEqual(self.enfocado(), ("table", "Lista de estudiantes"))

    def test_tab_through_the_grid_leaves_its_view(self):
        self.llenar(20)
        rueda(*centro(self.tabla), -10)
        rueda(*centro(self.tabla), 1)
        esperar(lambda: self.a_la_vista()[0] > 1, "the grid scrolled a little")
        antes = self.a_la_vista()
        self.enfocar("Nota 3:")
        for parada in (("table", "Lista de estudiantes"), ("push button", "Agregar")):
            teclas("Tab")
            esperar(lambda p=parada: self.enfocado() == p, f"Tab to {parada[1]}")
            self.assertEqual(self.a_la_vista(), antes, parada[1])

    def test_every_paste_goes_in_once(self):
        # The clipboard holds "Ana", copied from Nombre; the X selection "Rojas", selected in
        # Apellido.
        escribir("Ana")
        teclas("ctrl+a", "ctrl+c", "BackSpace")
        self.enfocar("Apellido:")
        escribir("Rojas")
        teclas("shift+Home")

        # The context menu's "Pegar", picked by its key, before a text: the clipboard, once.
        self.enfocar("Nombre:")
        escribir(" Ruiz")
        teclas("Home")
        nombre = self.caja("Nombre:")
        clic(*centro(nombre), "derecho")
        esperar(lambda: len(ventanas_de(self.programa.pid)) == 2, "the context menu's window")
        # Qt's own texts in Spanish, as a screen reader reads the items that Down walks over
        # (those that can be used here: nothing is selected).
        self.assertEqual(self.entradas_del_menu(3), ["Deshacer", "Pegar", "Seleccionar todo"])
        teclas("p")
        esperar(lambda: texto_de(nombre) == "Ana Ruiz", "Ana pasted once before Ruiz")
        # Over a selection: Ruiz selected, then "Pegar" again.
        teclas("End", *["shift+Left"] * 4)
        clic(*centro(nombre), "derecho")
        esperar(lambda: len(ventanas_de(self.programa.pid)) == 2, "the context menu's window")
        teclas("p")
        esperar(lambda: texto_de(nombre) == "Ana Ana", "Ana pasted once over Ruiz")

        # The middle button: the X selection, not the clipboard, where the pointer is. (The
        # selection of Ruiz just now was the box's own and went with the paste.)
        self.enfocar("Apellido:")
        teclas("End", "shift+Home")
        x, y, ancho, alto = nombre.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        clic(x + ancho - 4, y + alto // 2, "medio")
        esperar(lambda: texto_de(nombre) == "Ana AnaRojas", "the X selection pasted at the end")
        self.assertEqual(texto_de(self.caja("Apellido:")), "Rojas")

    def test_a_full_grade_box_rings_the_bell(self):
        timbre = Timbre()
        self.enfocar("Nota 1:")
        escribir("8,5")
        esperar(lambda: texto_de(self.caja("Nota 1:")) == "8,", "two characters in the box")
        esperar(lambda: timbre.cuantos() == 1, "the bell for the refused 5")
        escribir("\t10")
        esperar(lambda: texto_de(self.caja("Nota 2:")) == "10", "10 in the second box")
        teclas("BackSpace")
        escribir("5")
        esperar(lambda: texto_de(self.caja("Nota 2:")) == "15", "a character that fits")
        self.assertEqual(timbre.cuantos(), 1)


if __name__ == "__main__":
    unittest.main()
