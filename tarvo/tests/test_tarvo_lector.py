"""Tarvo played by ear: the program on a desktop with Orca, driven by key presses alone, and
what Orca speaks checked line by line, with the objects and focus events behind it.

    PYTHONPATH=tools/escritorio tools/escritorio/sesion --lector -- \
      /usr/bin/python3 tarvo/tests/test_tarvo_lector.py path/to/Tarvo
"""

import sys
import unittest

from escritorio import esperar
from escritorio.atspi import estados, rol_de
from escritorio.orca import PruebaConLector, ventana
from escritorio.teclas import teclas

TARVO = sys.argv.pop(1) if len(sys.argv) > 1 else "Tarvo"
TITULO = "Quelmo Tarvo v1.0"
LINEAS = [(1, 2, 3), (4, 5, 6), (7, 8, 9), (1, 4, 7), (2, 5, 8), (3, 6, 9), (1, 5, 9), (3, 5, 7)]

# Each game as the cells played in turn, with the result that the window shows.
PARTIDAS = [
    ("X wins", [1, 4, 2, 5, 3], "X es el ganador"),
    ("O wins", [1, 4, 2, 5, 9, 6], "O es el ganador"),
    ("a draw", [1, 2, 3, 5, 4, 6, 8, 7, 9], "Nadie gana"),
]

BOTON = "botón"  # Orca's Spanish role name for a push button


def casilla(n, marca=None):
    return "Casilla %d: %s" % (n, marca or "vacía")


class Tablero:
    """The board as the test expects it: who has which cell and where the focus goes next."""

    def __init__(self):
        self.marcas = {}
        self.turno = "X"

    def libres(self):
        return [n for n in range(1, 10) if n not in self.marcas]

    def jugar(self, n):
        self.marcas[n] = self.turno
        self.turno = "O" if self.turno == "X" else "X"

    def ganador(self):
        for linea in LINEAS:
            marcas = {self.marcas.get(n) for n in linea}
            if len(marcas) == 1 and None not in marcas:
                return marcas.pop()
        return None

    def siguiente(self, n):
        """The free cell that Tab reaches from cell n: the next one, round the board."""
        for paso in range(1, 10):
            m = (n - 1 + paso) % 9 + 1
            if m not in self.marcas:
                return m
        return None


class TestTarvoLector(PruebaConLector):
    orden = [TARVO]

    def test_1_the_window_is_a_frame_named_by_its_caption(self):
        self.oir([ventana(TITULO), casilla(1) + " " + BOTON], "the window opening")
        self.comprobar_ventana(TITULO)
        self.assertEqual(self.focos(0), [("push button", casilla(1))])

    def test_2_three_games_by_ear(self):
        p = self.programa
        puntos = {"X": 0, "O": 0}
        for nombre, celdas, resultado in PARTIDAS:
            with self.subTest(nombre):
                tablero = Tablero()
                foco = 1
                for jugada, n in enumerate(celdas):
                    # Tab from the focused cell to the next one to play.
                    while foco != n:
                        foco = tablero.siguiente(foco)
                        marca = p.marca()
                        teclas("Tab")
                        self.oir([casilla(foco) + " " + BOTON], "Tab to cell %d" % foco)
                        self.assertEqual(self.focos(marca), [("push button", casilla(foco))])

                    marca = p.marca()
                    mueve = tablero.turno
                    teclas("space")
                    tablero.jugar(n)
                    movida = "%s en la casilla %d" % (mueve, n)
                    dicho = self.dicho_anuncio(movida)
                    fin = jugada == len(celdas) - 1
                    que = "%s, move %d: %s in %d" % (nombre, jugada + 1, mueve, n)
                    if not fin:
                        foco = tablero.siguiente(n)
                        # Orca 48 queues a focus event before an announcement that came with it:
                        # the next cell may come first there.
                        siguiente = casilla(foco) + " " + BOTON
                        self.oir([dicho, siguiente], que, o=[[siguiente, dicho]] if self.anuncia() else [])
                        self.anunciado(marca, movida)
                        # The played cell gives the focus up to the next free one, and to no other.
                        self.assertEqual(self.focos(marca), [("push button", casilla(foco))], que)
                        continue

                    # The game is over: the result and both scores, in the score lines' own
                    # words, come with "Nuevo Juego", which has the focus at once, with no focus
                    # passing through the cells left.
                    ganador = tablero.ganador()
                    self.assertEqual(resultado, "%s es el ganador" % ganador if ganador else "Nadie gana")
                    if ganador:
                        puntos[ganador] += 1
                    final = "%s. Jugador X:  %d. Jugador O:  %d" % (resultado, puntos["X"], puntos["O"])
                    nuevo_juego = ["Nuevo Juego " + BOTON, final]
                    self.oir([dicho] + nuevo_juego, que, o=[nuevo_juego + [dicho]] if self.anuncia() else [])
                    self.assertEqual(self.focos(marca), [("push button", "Nuevo Juego")], que)
                    self.anunciado(marca, movida)

                    nuevo = p.foco()
                    self.assertEqual((rol_de(nuevo), nuevo.name, nuevo.description),
                                     ("push button", "Nuevo Juego", final))
                    self.assertTrue({"focused", "focusable", "showing", "enabled"} <= estados(nuevo))
                    for c in range(1, 10):
                        boton = p.buscar(casilla(c, tablero.marcas.get(c)), "push button")
                        self.assertIsNotNone(boton, casilla(c, tablero.marcas.get(c)))
                        self.assertFalse({"enabled", "sensitive"} & estados(boton))
                    self.assertIsNotNone(p.buscar(resultado, "label"))
                    self.assertIsNotNone(p.buscar("Jugador X:  %d" % puntos["X"], "label"))
                    self.assertIsNotNone(p.buscar("Jugador O:  %d" % puntos["O"], "label"))
                    # "Where am I" gives the result and the scores again.
                    teclas("KP_Enter")
                    self.oir(nuevo_juego, que + ", where am I")

                # The next game: the focus goes back to the first cell, and the result and the
                # last move are no longer told.
                marca = p.marca()
                teclas("space")
                self.oir([casilla(1) + " " + BOTON], "%s, Nuevo Juego" % nombre)
                self.assertEqual(self.focos(marca), [("push button", casilla(1))])
                esperar(lambda: not p.buscar("Nuevo Juego", "push button")
                        or "showing" not in estados(p.buscar("Nuevo Juego", "push button")),
                        "Nuevo Juego to hide")
                self.assertEqual(p.buscar("Nuevo Juego", "push button").description, "")
                if not self.anuncia():
                    self.assertNotIn("showing", estados(p.buscar(rol="notification")))
                for c in range(1, 10):
                    boton = p.buscar(casilla(c), "push button")
                    self.assertTrue({"enabled", "sensitive", "focusable"} <= estados(boton))


if __name__ == "__main__":
    unittest.main()
