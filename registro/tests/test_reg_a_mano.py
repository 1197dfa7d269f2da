"""Registro by hand: the program on a real X server with a window manager, used with the real
mouse and keyboard (xdotool), and read through its objects on the accessibility bus: which
cells show, which are selected, what the boxes hold, and the desktop's bell.

    tools/escritorio/sesion --atspi -- /usr/bin/python3 test_reg_a_mano.py path/to/Registro
"""

import sys
import unittest

import pyatspi

from escritorio import esperar
from escritorio.atspi import ProgramaAccesible, buscar, centro, estados, fila, rol_de, texto_de, todos
from escritorio.programa import llamar
from escritorio.raton import clic, rueda
from escritorio.teclas import escribir, mantener, teclas
from escritorio.x11 import Timbre, autorrepeticion, propiedad, titulo_entero, ventanas_de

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

    def cuadros(self):
        """The message boxes open: the program's windows other than its own."""
        return [v for v in ventanas_de(self.programa.pid) if propiedad(v, "WM_NAME") != '"Quelmo Registro v1.0"']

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
        # Into a box whose own selection is the X selection: it goes in at the pointer, and the
        # selected text stays.
        self.enfocar("Nombre:")
        teclas("ctrl+a", "BackSpace")
        escribir("Eva")
        teclas("ctrl+a")
        clic(x + ancho - 4, y + alto // 2, "medio")
        esperar(lambda: texto_de(nombre) == "EvaEva", "Eva pasted at the pointer, beside its own selection")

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

    def test_a_held_key_presses_agregar_once(self):
        autorrepeticion()
        # The X server repeats a held key: in a box, a held letter types many.
        mantener("a", 0.6)
        esperar(lambda: len(texto_de(self.caja("Nombre:"))) >= 5, "a held key repeated in Nombre")
        teclas("ctrl+a", "BackSpace")
        for n, tecla in enumerate(("Return", "KP_Enter", "space"), 1):
            # An entry that is accepted: one row, and no repeat pressing "Agregar" again with the
            # boxes empty, which would open a message box.
            escribir("Alumno %d\tRuiz\t7\t8\t9\t\t" % n)
            esperar(lambda: self.enfocado() == ("push button", "Agregar"), "the focus on Agregar")
            mantener(tecla, 0.6)
            esperar(lambda: self.filas() == n + 1, f"student {n} added by a held {tecla}")
            self.assertEqual(self.cuadros(), [], f"a message box after a held {tecla}")
            self.assertEqual(self.filas(), n + 1, tecla)
            # With the boxes empty: one message box, which no repeat closes.
            mantener(tecla, 0.6)
            esperar(lambda: len(self.cuadros()) == 1, f"the message box of a held {tecla}")
            alerta = esperar(lambda: buscar(self.programa.app, rol="alert"), "the box on the accessibility bus")
            self.assertIn("showing", estados(alerta), tecla)
            self.assertEqual(len(self.cuadros()), 1, tecla)
            teclas("Return")
            esperar(lambda: self.cuadros() == [], "the message box closed by Return")
            esperar(lambda: self.enfocado() == ("push button", "Agregar"), "the focus back on Agregar")
            self.assertEqual(self.filas(), n + 1, tecla)
            teclas("Tab")

    def test_the_message_box_shows_its_title_whole(self):
        for entradas in ("", "Ana\tRuiz\tab\t5\t5", "Ana\tRuiz\t11\t5\t5"):
            self.enfocar("Nombre:")
            if entradas:
                escribir(entradas)
            self.enfocar("Nombre:")
            teclas("shift+Tab")
            esperar(lambda: self.enfocado() == ("push button", "Agregar"), "the focus on Agregar")
            teclas("space")
            cuadro = esperar(lambda: self.cuadros(), "the message box")[0]
            esperar(lambda: llamar("xdotool", "getactivewindow") == str(cuadro), "the message box active")
            entero, visto = titulo_entero(cuadro, "Registro")
            self.assertTrue(entero, f"{entradas!r}: {visto}")
            llamar("xdotool", "windowactivate", "--sync", str(cuadro))
            teclas("Return")
            esperar(lambda: self.cuadros() == [], "the message box closed")
            for caja in CAJAS:
                self.vaciar(caja)

    def vaciar(self, nombre):
        if texto_de(self.caja(nombre)):
            self.enfocar(nombre)
            teclas("ctrl+a", "BackSpace")
            esperar(lambda: texto_de(self.caja(nombre)) == "", f"{nombre} emptied")

    def test_shift_tab_into_a_scrolled_grid_lands_in_view(self):
        # Twenty students by keys, Tab passing through the grid each time: the grid's cell was
        # chosen at the first pass, on row 1, which the newest rows have pushed out of view.
        self.llenar(20)
        self.assertNotIn(1, self.a_la_vista())
        antes = self.a_la_vista()
        teclas("shift+Tab")
        esperar(lambda: self.enfocado() == ("push button", "Agregar"), "Shift+Tab to Agregar")
        teclas("shift+Tab")
        esperar(lambda: self.enfocado() == ("table", "Lista de estudiantes"), "Shift+Tab into the grid")
        celda = esperar(lambda: self.celda_enfocada(), "the grid's focused cell")
        self.assertEqual(self.a_la_vista(), antes)
        f, c = celda
        self.assertIn(f, antes)
        self.assertEqual(self.seleccionadas(), [celda])
        teclas("ctrl+c")
        self.enfocar("Nombre:")
        teclas("ctrl+v")
        esperar(lambda: texto_de(self.caja("Nombre:")) == "Alumno %d" % f, f"row {f}'s name pasted, the row in view")
        teclas("ctrl+a", "BackSpace")

        # The wheel takes the cell out of view; Down acts on a cell in view, without a jump.
        teclas("shift+Tab", "shift+Tab")
        esperar(lambda: self.enfocado() == ("table", "Lista de estudiantes"), "back in the grid")
        rueda(*centro(self.tabla), -10)
        esperar(lambda: self.a_la_vista()[0] == 1, "the grid scrolled to the top")
        arriba = self.a_la_vista()
        teclas("Down")
        esperar(lambda: self.celda_enfocada() and self.celda_enfocada()[0] in arriba, "Down to a cell in view")
        self.assertEqual(self.a_la_vista(), arriba)

    def celda_enfocada(self):
        """The grid's current cell that has the focus, as (row, column) from 1, or None."""
        t = self.tabla.queryTable()
        for f in self.a_la_vista() + [r for r in range(1, t.nRows + 1) if r not in self.a_la_vista()]:
            for c in range(1, t.nColumns + 1):
                if "focused" in estados(self.celda(f, c)):
                    return f, c
        return None

    def test_a_paste_that_does_not_fit_a_grade_box_is_refused_whole(self):
        timbre = Timbre()
        # "7,5" copied from Nombre, pasted into an empty Nota 1, and after a 1 in Nota 2.
        escribir("7,5")
        teclas("ctrl+a", "ctrl+c", "BackSpace")
        self.enfocar("Nota 1:")
        teclas("ctrl+v")
        esperar(lambda: timbre.cuantos() == 1, "the bell for the refused paste")
        nota = esperar(lambda: buscar(self.programa.app, rol="tool tip"), "the note beside the box")
        self.assertEqual(nota.name, "Nota 1 admite solo 2 caracteres: no se pegó nada")
        self.assertEqual(texto_de(self.caja("Nota 1:")), "")
        self.enfocar("Nota 2:")
        escribir("1")
        teclas("ctrl+v")
        esperar(lambda: timbre.cuantos() == 2, "the bell for the second refused paste")
        self.assertEqual(texto_de(self.caja("Nota 2:")), "1")
        # What fits goes in whole, with no bell: a 5, copied from Apellido, after the 1.
        self.enfocar("Apellido:")
        escribir("5")
        teclas("ctrl+a", "ctrl+c", "BackSpace")
        self.enfocar("Nota 2:")
        teclas("End", "ctrl+v")
        esperar(lambda: texto_de(self.caja("Nota 2:")) == "15", "5 pasted after the 1")
        self.assertEqual(timbre.cuantos(), 2)


if __name__ == "__main__":
    unittest.main()
