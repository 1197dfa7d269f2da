"""Registro by ear: the program on a desktop with Orca, driven by key presses alone, and what
Orca speaks checked line by line, with the objects and focus events behind it. Orca 43 (Debian
12), Orca 48 (Debian 13) and Orca 51 (Debian unstable) present a table and a message box
differently: where they do, the test says what each says.

The grid is read as a plain QTableView is read, on each release, and the words that a plain one
gets are the standard here (a QTableView of the same headers and rows, tried by hand):

- entering it: its name and "tabla con 3 filas 6 columnas" (Orca 48 then says its name again,
  as the table's help text, and with a cell selected it says the row alone, without the table);
- a move sideways: "Apellido cabecera de la columna Pérez";
- a move up or down: the new row's texts, on Orca 48 each cell that is not selected followed
  by "no seleccionado" (the keys select the cell that they move to);
- "where am I": on Orca 43 "tabla. Apellido. 2. celda de tabla. Pérez. columna 2 de 6 fila 2
  de 3"; on Orca 48 "Pérez. Apellido Pérez. columna 2 de 6 fila 2 de 3", the text twice, for
  Orca 48 presents the cell once as its column's header and once as a cell.

The grid says the same, and on entering it names the table and then reads the cell's row on
both releases, the cell that has the focus never "no seleccionado". Orca 51 reads the grid so:
on entering it, the table, then the cell with its row's and its column's headers ("2 cabecera de la fila Nombre cabecera de la columna Luis"); a row without the cells'
states; "where am I" as "2 Apellido Pérez Núñez. columna 2 de 6 fila 2 de 3".

    PYTHONPATH=tools/escritorio tools/escritorio/sesion --lector -- \\
      /usr/bin/python3 registro/tests/test_reg_lector.py path/to/Registro
"""

import sys
import unittest

from escritorio import esperar
from escritorio.atspi import estados, fila, rol_de, todos
from escritorio.orca import PruebaConLector, focos_de_orca, ventana, version
from escritorio.teclas import escribir, teclas

REGISTRO = sys.argv.pop(1) if len(sys.argv) > 1 else "Registro"
TITULO = "Quelmo Registro v1.0"
BOTON = "botón"  # Orca's Spanish role names
TEXTO = "texto"
CAJAS = ("Nombre:", "Apellido:", "Nota 1:", "Nota 2:", "Nota 3:")
ENCABEZADOS = ("Nombre", "Apellido", "Nota 1", "Nota 2", "Nota 3", "Promedio")
NO_SELECCIONADA = "no seleccionado"
ORCA = version()


def tabla(filas):
    """The table's own words as a reader meets it, those of a plain table without its name
    again: its name and its size."""
    return ["Lista de estudiantes", "tabla con %d fila%s 6 columnas" % (filas, "" if filas == 1 else "s")]


def fila_leida(textos, actual):
    """A row as Orca reads it when the row changes: its texts, and on Orca 48 (not on 43 or 51)
    the state of each cell that is not selected after the cell; the cell in column actual (from
    0) is the one that the keys moved to, which they select."""
    palabras = []
    for c, texto in enumerate(textos):
        palabras.append(texto)
        if ORCA == 48 and c != actual:
            palabras.append(NO_SELECCIONADA)
    return palabras


def en_su_sitio(fila_, columna, texto):
    """A cell as Orca 51 reads it on coming to it: its row's header (the row's number), its
    column's, and its text."""
    return "%d cabecera de la fila %s cabecera de la columna %s" % (fila_ + 1, ENCABEZADOS[columna], texto)


def de_lado(columna, texto):
    """A move along the row to column (from 0) whose cell holds texto."""
    return ["%s cabecera de la columna %s" % (ENCABEZADOS[columna], texto)]


def donde(columna, fila_, filas, texto):
    """ "Where am I" on the cell of column and row (from 0) of a grid of this many rows."""
    posicion = "columna %d de 6 fila %d de %d" % (columna + 1, fila_ + 1, filas)
    if ORCA >= 51:
        return ["%d %s %s" % (fila_ + 1, ENCABEZADOS[columna], texto), posicion]
    if ORCA >= 48:
        return [texto, ENCABEZADOS[columna] + " " + texto, posicion]
    return ["tabla", ENCABEZADOS[columna], str(fila_ + 1), "celda de tabla", texto, posicion]


class TestRegLector(PruebaConLector):
    orden = [REGISTRO]

    def enfocados(self):
        """Every object of the window that claims the focus now."""
        return [(rol_de(o), o.name) for o in todos(self.programa.ventana()) if "focused" in estados(o)]

    def rejilla(self):
        return self.programa.buscar("Lista de estudiantes", "table")

    def celdas(self, n):
        return fila(self.rejilla(), n)

    def en_la_rejilla(self, filas, fila_, columna):
        """What Orca says on entering the grid of this many rows on the cell of row and column
        (from 0): the table, then the cell's row; on Orca 51, the cell with its row's and its
        column's headers."""
        if ORCA >= 51:
            return tabla(filas) + [en_su_sitio(fila_, columna, self.celdas(fila_)[columna])]
        return tabla(filas) + fila_leida(self.celdas(fila_), columna)

    def paradas(self, filas):
        """The Tab stops in order from the first box, with what Orca says at each."""
        return [(("text", caja), [caja + " " + TEXTO]) for caja in CAJAS] + [
            (("table", "Lista de estudiantes"), self.en_la_rejilla(filas, 0, 0)),
            (("push button", "Agregar"), ["Agregar " + BOTON]),
        ]

    def tab_hasta(self, nombre, filas):
        """Presses Tab until the stop of this name, hearing each stop on the way."""
        orden = self.paradas(filas)
        aqui = [parada for (_, parada), _ in orden].index(self.programa.foco().name)
        while orden[aqui][0][1] != nombre:
            aqui = (aqui + 1) % len(orden)
            teclas("Tab")
            self.oir(orden[aqui][1], "Tab to %s" % orden[aqui][0][1])

    def celda_enfocada(self, que):
        """The grid's cell that claims the focus, as (row, column, name, states), once the
        grid and that cell alone claim it."""
        esperar(lambda: sorted(r for r, _ in self.enfocados()) == ["table", "table cell"], que)
        celda = self.programa.foco()
        t = self.rejilla().queryTable()
        indice = celda.getIndexInParent()
        return t.getRowAtIndex(indice), t.getColumnAtIndex(indice), celda.name, estados(celda)

    def mover(self, tecla, dicho, que):
        """Presses a key that moves in the grid and hears what Orca says of it, once Orca has
        followed the focus to one cell: Orca takes the last of focus changes that come faster
        than it reads them, and says nothing of a row of empty cells."""
        antes = len(focos_de_orca())
        teclas(tecla)
        esperar(lambda: len(focos_de_orca()) > antes, que + ": Orca following the focus")
        self.oir(dicho, que)
        self.assertEqual(len(focos_de_orca()), antes + 1, que)

    def test_1_the_window_is_a_frame_named_by_its_caption(self):
        self.oir([ventana(TITULO), "Nombre: " + TEXTO], "the window opening")
        self.comprobar_ventana(TITULO)

    def test_2_each_tab_stop_has_one_focus_owner(self):
        p = self.programa
        orden = self.paradas(1)
        for vuelta in range(2):
            for (rol, nombre), dicho in orden[1:] + orden[:1]:
                que = "round %d, Tab to %s" % (vuelta + 1, nombre)
                marca = p.marca()
                teclas("Tab")
                self.oir(dicho, que)
                focos = self.focos(marca)
                if rol == "table":
                    # The grid, then the cell where the user is: the first in view at first, the
                    # same one after, selected, with no description that would tell its place
                    # again.
                    self.assertEqual(focos, [("table", nombre), ("table cell", "")], que)
                    fila_, columna, _, estado = self.celda_enfocada(que)
                    self.assertEqual((fila_, columna), (0, 0), que)
                    self.assertIn("selected", estado, que)
                    self.assertEqual(p.foco().description, "", que)
                else:
                    self.assertEqual(focos, [(rol, nombre)], que)
                    self.assertEqual(self.enfocados(), [(rol, nombre)], que)

    def test_3_accepted_and_refused_entries_by_keys(self):
        p = self.programa
        filas = 1
        entradas = [("Ana", "García", ["7", "8", "10"], "8.33333333333333"),
                    ("Luis", "Pérez Núñez", ["10", "5", "6"], "7")]
        for n, (nombre, apellido, notas, promedio) in enumerate(entradas):
            que = "entry of %s %s" % (nombre, apellido)
            for caja, texto in zip(CAJAS, [nombre, apellido] + notas):
                self.tab_hasta(caja, filas)
                self.escribir(texto)
            self.tab_hasta("Agregar", filas)

            # Told on "Agregar", where the keys stay, with the row and the average as the grid
            # shows them; no other object claims the focus.
            marca = p.marca()
            teclas("space")
            agregado = "Agregado: %s %s, fila %d, promedio %s" % (nombre, apellido, n + 1, promedio)
            self.oir([self.dicho_anuncio(agregado)], que)
            filas += 1
            self.assertEqual([str(e) for e in p.desde(marca, "object:state-changed:focused")], [], que)
            self.assertEqual(self.enfocados(), [("push button", "Agregar")], que)
            self.anunciado(marca, agregado)
            esperar(lambda: self.celdas(n)[0] == nombre, "row %d in the grid" % (n + 1))
            self.assertEqual(self.celdas(n), [nombre, apellido] + notas + [promedio])
            self.assertEqual(self.celdas(filas - 1), [""] * 6)
            for caja in CAJAS:
                self.assertEqual(p.buscar(caja, "text").queryText().characterCount, 0, caja)

            # The same key again with the boxes empty: the refusal is a message box, its text
            # read once, and the focus comes back to "Agregar" when it closes.
            marca = p.marca()
            teclas("space")
            # Orca 51 reads the box's label before its name, and after the button the key that
            # presses it (Qt 6.11 gives a box's default button one).
            if ORCA >= 51:
                self.oir(["alerta Faltan datos Registro", "Aceptar " + BOTON, "Intro"], que + ", refused")
            else:
                self.oir(["alerta Registro", "Faltan datos", "Aceptar " + BOTON], que + ", refused")
            self.assertEqual(self.focos(marca), [("push button", "Aceptar")])
            self.assertEqual([e for e in p.desde(marca, "object:state-changed:showing")
                              if e.rol == "notification"], [])
            marca = p.marca()
            teclas("space")
            # Orca 48 names the window again when the box closes with its role, without it, or
            # not at all.
            self.oir([ventana(TITULO), "Agregar " + BOTON], que + ", refusal closed",
                     o=[[TITULO, "Agregar " + BOTON], ["Agregar " + BOTON]] if ORCA >= 48 else [])
            self.assertEqual(self.focos(marca), [("push button", "Agregar")])
            self.assertEqual(self.celdas(filas - 1), [""] * 6)

            # Back in the grid, the reader hears its new row count, then the cell's row; where
            # am I tells each thing once, as of a plain table.
            teclas("shift+Tab")
            self.oir(self.en_la_rejilla(filas, 0, 0), que + ", back in the grid")
            teclas("KP_Enter")
            self.oir(donde(0, 0, filas, self.celdas(0)[0]), que + ", where am I")
            teclas("Tab")
            self.oir(["Agregar " + BOTON], que + ", back to Agregar")

    def test_4_each_move_in_the_grid_is_heard_once(self):
        # The grid of test 3: Ana García and Luis Pérez Núñez, and the open row 3.
        filas = [self.celdas(f) for f in range(3)]
        teclas("shift+Tab")
        self.oir(self.en_la_rejilla(3, 0, 0), "back in the grid")
        # Each key, the cell that it reaches (row, column from 0), and what Orca says: the
        # column's header and the text when the column changes, the row when the row changes.
        movidas = [
            ("Right", 0, 1, de_lado(1, "García")),
            ("Right", 0, 2, de_lado(2, "7")),
            ("Down", 1, 2, fila_leida(filas[1], 2)),
            ("Down", 2, 2, fila_leida(filas[2], 2)),  # the open row: nothing but states
            ("Right", 2, 3, de_lado(3, "")),
            ("Up", 1, 3, fila_leida(filas[1], 3)),
            ("Left", 1, 2, de_lado(2, "10")),
            ("Left", 1, 1, de_lado(1, "Pérez Núñez")),
        ]
        for tecla, fila_, columna, dicho in movidas:
            que = "%s to row %d, column %d" % (tecla, fila_ + 1, columna + 1)
            marca = self.programa.marca()
            self.mover(tecla, dicho, que)
            self.assertEqual(esperar(lambda: self.focos(marca), que), [("table cell", filas[fila_][columna])], que)
            encontrada = self.celda_enfocada(que)
            self.assertEqual(encontrada[:3], (fila_, columna, filas[fila_][columna]), que)
            self.assertIn("selected", encontrada[3], que)
            self.assertEqual(self.programa.foco().description, "", que)

        teclas("KP_Enter")
        self.oir(donde(1, 1, 3, "Pérez Núñez"), "where am I on a filled cell")
        self.mover("Down", fila_leida(filas[2], 1), "Down to the open row")
        teclas("KP_Enter")
        self.oir(donde(1, 2, 3, ""), "where am I on an empty cell")
        self.mover("Up", fila_leida(filas[1], 1), "Up to Luis's row")
        self.mover("Left", de_lado(0, "Luis"), "Left to Luis")
        teclas("Tab")
        self.oir(["Agregar " + BOTON], "back to Agregar")

    def test_5_a_refused_key_or_paste_is_told_once(self):
        p = self.programa
        # Luis's name, copied from the grid where test 4 left the user, is too long for a grade.
        teclas("shift+Tab")
        self.oir(self.en_la_rejilla(3, 1, 0), "back in the grid, on Luis")
        teclas("ctrl+c", "Tab")
        # Orca 48 tells a copy when it sees the clipboard change soon enough after the keys, and
        # the next key may cut it short.
        copiada = [["Selección copiada al portapapeles", "Agregar " + BOTON]] if ORCA >= 48 else []
        self.oir(["Agregar " + BOTON], "Luis copied, then Tab to Agregar", o=copiada)
        self.tab_hasta("Nota 1:", 3)
        self.escribir("10")
        self.oir([], "10 typed")
        for caja, accion, dicho in [
            ("Nota 1:", lambda: escribir("5"), "Nota 1 admite solo 2 caracteres"),
            ("Nota 2:", lambda: teclas("ctrl+v"), "Nota 2 admite solo 2 caracteres: no se pegó nada"),
        ]:
            self.tab_hasta(caja, 3)
            marca = p.marca()
            accion()
            self.oir([self.dicho_anuncio(dicho)], dicho)
            self.anunciado(marca, dicho)
            self.assertEqual(self.focos(marca), [], dicho)
        self.assertEqual(p.buscar("Nota 1:", "text").queryText().getText(0, -1), "10")
        self.assertEqual(p.buscar("Nota 2:", "text").queryText().characterCount, 0)


if __name__ == "__main__":
    unittest.main()
