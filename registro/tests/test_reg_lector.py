"""Registro by ear: the program on a desktop with Orca, driven by key presses alone, and what
Orca speaks checked line by line, with the objects and focus events behind it.

    PYTHONPATH=tools/escritorio tools/escritorio/sesion --lector -- \
      /usr/bin/python3 registro/tests/test_reg_lector.py path/to/Registro
"""

import sys
import unittest

from escritorio import esperar
from escritorio.atspi import estados, fila, todos
from escritorio.orca import PruebaConLector
from escritorio.teclas import escribir, teclas

REGISTRO = sys.argv.pop(1) if len(sys.argv) > 1 else "Registro"
TITULO = "Quelmo Registro v1.0"
BOTON = "botón de pulsación."  # Orca's Spanish role names
TEXTO = "texto."

# The Tab stops in order from the first box, with what Orca says at each, for a grid of n rows.
def paradas(filas):
    return [
        ("text", "Nombre:", ["Nombre: " + TEXTO]),
        ("text", "Apellido:", ["Apellido: " + TEXTO]),
        ("text", "Nota 1:", ["Nota 1: " + TEXTO]),
        ("text", "Nota 2:", ["Nota 2: " + TEXTO]),
        ("text", "Nota 3:", ["Nota 3: " + TEXTO]),
        ("table", "Lista de estudiantes",
         ["Lista de estudiantes.", "tabla con %d fila%s 6 columnas." % (filas, "" if filas == 1 else "s")]),
        ("push button", "Agregar", ["Agregar " + BOTON]),
    ]


class TestRegLector(PruebaConLector):
    orden = [REGISTRO]

    def setUp(self):
        super().setUp()
        self.oir([TITULO + " marco.", "Nombre: " + TEXTO], "the window opening")

    def enfocados(self):
        """Every object of the window that claims the focus now."""
        return [(o.getRoleName(), o.name) for o in todos(self.programa.ventana()) if "focused" in estados(o)]

    def celdas(self, n):
        return fila(self.programa.buscar("Lista de estudiantes", "table"), n)

    def tab_hasta(self, nombre, filas):
        """Presses Tab until the stop of this name, hearing each stop on the way."""
        orden = paradas(filas)
        aqui = [parada for _, parada, _ in orden].index(self.programa.foco().name)
        while orden[aqui][1] != nombre:
            aqui = (aqui + 1) % len(orden)
            teclas("Tab")
            self.oir(orden[aqui][2], "Tab to %s" % orden[aqui][1])

    def test_the_window_is_a_frame_named_by_its_caption(self):
        self.comprobar_ventana(TITULO)

    def test_each_tab_stop_has_one_focus_owner(self):
        p = self.programa
        for vuelta in range(2):
            for rol, nombre, dicho in paradas(1)[1:] + paradas(1)[:1]:
                que = "round %d, Tab to %s" % (vuelta + 1, nombre)
                marca = p.marca()
                teclas("Tab")
                self.oir(dicho, que)
                focos = self.focos(marca)
                enfocados = self.enfocados()
                if rol == "table":
                    # A table that takes the focus may claim it together with its current cell
                    # (the cell's event comes first when it becomes current on the way in).
                    self.assertIn([r for r, _ in focos], (["table"], ["table cell", "table"]), que)
                    self.assertEqual(focos[-1], (rol, nombre), que)
                    self.assertIn(sorted(r for r, _ in enfocados), (["table"], ["table", "table cell"]), que)
                else:
                    self.assertEqual(focos, [(rol, nombre)], que)
                    self.assertEqual(enfocados, [(rol, nombre)], que)

    def test_accepted_and_refused_entries_by_keys(self):
        p = self.programa
        filas = 1
        entradas = [("Ana", "García", ["7", "8", "9"], "8"), ("Luis", "Pérez Núñez", ["10", "5", "6"], "7")]
        for n, (nombre, apellido, notas, promedio) in enumerate(entradas):
            que = "entry of %s %s" % (nombre, apellido)
            for caja, texto in zip(("Nombre:", "Apellido:", "Nota 1:", "Nota 2:", "Nota 3:"),
                                   [nombre, apellido] + notas):
                self.tab_hasta(caja, filas)
                escribir(texto)
            self.tab_hasta("Agregar", filas)

            # Told on "Agregar", where the keys stay; no other object claims the focus.
            marca = p.marca()
            teclas("space")
            self.oir(["notificación Agregado: %s %s." % (nombre, apellido)], que)
            filas += 1
            self.assertEqual([str(e) for e in p.desde(marca, "object:state-changed:focused")], [], que)
            self.assertEqual(self.enfocados(), [("push button", "Agregar")], que)
            anuncio = p.buscar(rol="notification")
            self.assertEqual(anuncio.name, "Agregado: %s %s" % (nombre, apellido))
            self.assertIn("showing", estados(anuncio))
            esperar(lambda: self.celdas(n)[0] == nombre, "row %d in the grid" % (n + 1))
            self.assertEqual(self.celdas(n), [nombre, apellido] + notas + [promedio])
            self.assertEqual(self.celdas(filas - 1), [""] * 6)
            for caja in ("Nombre:", "Apellido:", "Nota 1:", "Nota 2:", "Nota 3:"):
                self.assertEqual(p.buscar(caja, "text").queryText().characterCount, 0, caja)

            # The same key again with the boxes empty: the refusal is a message box, and the
            # focus comes back to "Agregar" when it closes.
            marca = p.marca()
            teclas("space")
            self.oir(["alerta Registro.", "Faltan datos.", "Aceptar " + BOTON], que + ", refused")
            self.assertEqual(self.focos(marca), [("push button", "Aceptar")])
            self.assertEqual([e for e in p.desde(marca, "object:state-changed:showing")
                              if e.rol == "notification"], [])
            marca = p.marca()
            teclas("space")
            self.oir([TITULO + " marco.", "Agregar " + BOTON], que + ", refusal closed")
            self.assertEqual(self.focos(marca), [("push button", "Agregar")])
            self.assertEqual(self.celdas(filas - 1), [""] * 6)


if __name__ == "__main__":
    unittest.main()
