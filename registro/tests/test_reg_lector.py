"""Registro by ear: the program on a desktop with Orca, driven by key presses alone, and what
Orca speaks checked line by line, with the objects and focus events behind it. Orca 43 (Debian
12), Orca 48 (Debian 13) and Orca 51 (Debian unstable) present a table and a message box
differently: where they do, the test says what each says.

    PYTHONPATH=tools/escritorio tools/escritorio/sesion --lector -- \\
      /usr/bin/python3 registro/tests/test_reg_lector.py path/to/Registro
"""

import sys
import unittest

from escritorio import esperar
from escritorio.atspi import estados, fila, rol_de, todos
from escritorio.orca import PruebaConLector, ventana, version
from escritorio.teclas import escribir, teclas

REGISTRO = sys.argv.pop(1) if len(sys.argv) > 1 else "Registro"
TITULO = "Quelmo Registro v1.0"
BOTON = "botón"  # Orca's Spanish role names
TEXTO = "texto"
CAJAS = ("Nombre:", "Apellido:", "Nota 1:", "Nota 2:", "Nota 3:")
ORCA = version()


def en_la_rejilla(filas, textos, donde):
    """What Orca says on entering the grid of this many rows, on a cell of the row with these
    texts, whose place is donde ("Nombre, fila 1"), and what else it may say: Orca 43 names the
    table, its size, and reads the row, then the cell's place; Orca 48 reads the cell, its place,
    and the rest of the row, or under load at times the row alone (its "where am I" gives the
    place all the same); Orca 51 names the table and its size, then the cell's row and column
    headers, its text and its place."""
    leidos = [t for t in textos if t]
    tabla = ["Lista de estudiantes", "tabla con %d fila%s 6 columnas" % (filas, "" if filas == 1 else "s")]
    if ORCA >= 51:
        # The tests enter the grid on the first row's first column.
        return tabla + ["1 cabecera de la fila", "Nombre cabecera de la columna"] + textos[:1] + [donde], []
    if ORCA >= 48:
        return (leidos[:1] + [donde] + leidos[1:] if textos[0] else [donde] + leidos), ([leidos] if leidos else [])
    return tabla + leidos + [donde], []


class TestRegLector(PruebaConLector):
    orden = [REGISTRO]

    def enfocados(self):
        """Every object of the window that claims the focus now."""
        return [(rol_de(o), o.name) for o in todos(self.programa.ventana()) if "focused" in estados(o)]

    def celdas(self, n):
        return fila(self.programa.buscar("Lista de estudiantes", "table"), n)

    def paradas(self, filas):
        """The Tab stops in order from the first box, with what Orca says at each."""
        return [(("text", caja), ([caja + " " + TEXTO], [])) for caja in CAJAS] + [
            (("table", "Lista de estudiantes"), en_la_rejilla(filas, self.celdas(0), "Nombre, fila 1")),
            (("push button", "Agregar"), (["Agregar " + BOTON], [])),
        ]

    def tab_hasta(self, nombre, filas):
        """Presses Tab until the stop of this name, hearing each stop on the way."""
        orden = self.paradas(filas)
        aqui = [parada for (_, parada), _ in orden].index(self.programa.foco().name)
        while orden[aqui][0][1] != nombre:
            aqui = (aqui + 1) % len(orden)
            teclas("Tab")
            dicho, otro = orden[aqui][1]
            self.oir(dicho, "Tab to %s" % orden[aqui][0][1], o=otro)

    def test_1_the_window_is_a_frame_named_by_its_caption(self):
        self.oir([ventana(TITULO), "Nombre: " + TEXTO], "the window opening")
        self.comprobar_ventana(TITULO)

    def test_2_each_tab_stop_has_one_focus_owner(self):
        p = self.programa
        orden = self.paradas(1)
        for vuelta in range(2):
            for (rol, nombre), (dicho, otro) in orden[1:] + orden[:1]:
                que = "round %d, Tab to %s" % (vuelta + 1, nombre)
                marca = p.marca()
                teclas("Tab")
                self.oir(dicho, que, o=otro)
                focos = self.focos(marca)
                if rol == "table":
                    # The grid, then the cell where the user is: the first in view at first, the
                    # same one after.
                    self.assertEqual(focos, [("table", nombre), ("table cell", "")], que)
                    esperar(lambda: sorted(r for r, _ in self.enfocados()) == ["table", "table cell"], que)
                    self.assertEqual(self.programa.foco().description, "Nombre, fila 1", que)
                else:
                    self.assertEqual(focos, [(rol, nombre)], que)
                    self.assertEqual(self.enfocados(), [(rol, nombre)], que)

    def test_3_accepted_and_refused_entries_by_keys(self):
        p = self.programa
        filas = 1
        entradas = [("Ana", "García", ["7", "8", "9"], "8"), ("Luis", "Pérez Núñez", ["10", "5", "6"], "7")]
        for n, (nombre, apellido, notas, promedio) in enumerate(entradas):
            que = "entry of %s %s" % (nombre, apellido)
            for caja, texto in zip(CAJAS, [nombre, apellido] + notas):
                self.tab_hasta(caja, filas)
                escribir(texto)
            self.tab_hasta("Agregar", filas)

            # Told on "Agregar", where the keys stay; no other object claims the focus.
            marca = p.marca()
            teclas("space")
            agregado = "Agregado: %s %s" % (nombre, apellido)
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

            # Back in the grid, the reader knows its new row count: where am I.
            teclas("shift+Tab")
            dicho, otro = en_la_rejilla(filas, self.celdas(0), "Nombre, fila 1")
            self.oir(dicho, que + ", back in the grid", o=otro)
            teclas("KP_Enter")
            posicion, primero = "columna 1 de 6 fila 1 de %d" % filas, self.celdas(0)[0]
            if ORCA >= 51:
                donde = ["1 Nombre " + primero, "Nombre, fila 1", posicion]
            elif ORCA >= 48:
                donde = [primero, "Nombre, fila 1", "Nombre " + primero, "Nombre, fila 1", posicion]
            else:
                donde = ["tabla", "Nombre", "1", "celda de tabla", primero, posicion, "Nombre, fila 1"]
            self.oir(donde, que + ", where am I")
            teclas("Tab")
            self.oir(["Agregar " + BOTON], que + ", back to Agregar")


if __name__ == "__main__":
    unittest.main()
