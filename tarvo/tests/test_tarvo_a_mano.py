"""Tarvo by hand: the program on a real X server with a window manager, played with the real
mouse and keyboard (xdotool), and read through its objects on the accessibility bus: the cells'
marks, which control has the focus, what the labels say.

    tools/escritorio/sesion --atspi -- /usr/bin/python3 test_tarvo_a_mano.py path/to/Tarvo
"""

import sys
import unittest

from escritorio import esperar
from escritorio.atspi import ProgramaAccesible, centro, con_rol, estados
from escritorio.raton import clic
from escritorio.teclas import mantener, teclas
from escritorio.x11 import autorrepeticion

TARVO = sys.argv.pop(1) if len(sys.argv) > 1 else "Tarvo"


class TestTarvoAMano(unittest.TestCase):
    def setUp(self):
        self.programa = ProgramaAccesible([TARVO])
        self.addCleanup(self.cerrar)
        esperar(lambda: self.enfocado() == "Casilla 1: vacía", "the focus on cell 1 at start")

    def cerrar(self):
        self.assertEqual(self.programa.cerrar(), "estado 0", self.programa.diario())

    def botones(self):
        return con_rol(self.programa.ventana(), "push button")

    def enfocado(self):
        return next((b.name for b in self.botones() if "focused" in estados(b)), None)

    def tablero(self):
        """The nine cells as one text, a blank for an empty cell."""
        casillas = {int(b.name.split()[1].rstrip(":")): b.name.split()[2] for b in self.botones()
                    if b.name.startswith("Casilla ")}
        return "".join(" " if casillas[n] == "vacía" else casillas[n] for n in range(1, 10))

    def etiqueta(self, texto):
        return self.programa.buscar(texto, "label")

    def ir_a(self, n):
        """Tab until cell n has the focus."""
        for _ in range(10):
            if self.enfocado() == f"Casilla {n}: vacía":
                return
            antes = self.enfocado()
            teclas("Tab")
            esperar(lambda: self.enfocado() not in (None, antes), "the focus moved by Tab")
        self.fail(f"Tab never reached cell {n}")

    def test_return_enter_and_space_press_every_button(self):
        # X on the top row, O on 4 and 5, each key in turn.
        jugadas = [(1, "Return", "X        "), (4, "KP_Enter", "X  O     "), (2, "space", "XX O     "),
                   (5, "Return", "XX OO    "), (3, "KP_Enter", "XXXOO    ")]
        for n, tecla, tablero in jugadas:
            self.ir_a(n)
            teclas(tecla)
            esperar(lambda t=tablero: self.tablero() == t, f"{tecla} on cell {n}")
        esperar(lambda: self.etiqueta("X es el ganador"), "the result")
        for tecla in ("Return", "KP_Enter", "space"):
            esperar(lambda: self.enfocado() == "Nuevo Juego", "the focus on Nuevo Juego")
            teclas(tecla)
            esperar(lambda: self.tablero() == " " * 9 and self.enfocado() == "Casilla 1: vacía",
                    f"{tecla} on Nuevo Juego: a new game")
            # The next game, won by X on the left column with real clicks.
            for n in (1, 2, 4, 3, 7):
                clic(*centro(self.programa.buscar(f"Casilla {n}: vacía", "push button")))
            esperar(lambda: self.tablero() == "XOOX  X  ", "a game played by clicks")
        self.assertIsNotNone(self.etiqueta("Jugador X:  4"))

    def test_the_arrows_move_over_the_board(self):
        # From cell 1: right to 2, down to 5, right to 6, down to 9, left to 8, up over 5 (played)
        # to 2, and at the top edge the focus stays.
        pasos = [("Right", 2), ("Down", 5), ("space", None), ("Right", 6), ("Down", 9), ("Left", 8),
                 ("Up", 2), ("Up", 2), ("Left", 1), ("Left", 1)]
        for tecla, destino in pasos:
            teclas(tecla)
            if destino is None:
                esperar(lambda: self.tablero()[4] == "X", "X in cell 5")
                continue
            esperar(lambda d=destino: self.enfocado() == f"Casilla {d}: vacía", f"{tecla} to cell {destino}")
        # Tab keeps the layout's order.
        teclas("Tab")
        esperar(lambda: self.enfocado() == "Casilla 2: vacía", "Tab to cell 2")
        self.assertEqual(self.tablero(), "    X    ")

    def test_a_held_key_presses_each_button_once(self):
        # The X server repeats a held key every 20 ms after 100 ms: a hold of 0.6 s sends some
        # twenty repeats, to whichever button has the focus by then.
        autorrepeticion()
        for tecla in ("Return", "KP_Enter", "space"):
            # X and O by held keys: one mark each, the focus on to the next cell.
            for n, tablero in ((1, "X        "), (4, "X  O     "), (2, "XX O     "), (5, "XX OO    ")):
                self.ir_a(n)
                mantener(tecla, 0.6)
                esperar(lambda t=tablero: self.tablero() == t, f"a held {tecla} on cell {n}")
                self.assertEqual(self.tablero(), tablero, f"a held {tecla} on cell {n}")
            # The winning move, held: the repeats do not press "Nuevo Juego", which has the focus.
            self.ir_a(3)
            mantener(tecla, 0.6)
            esperar(lambda: self.etiqueta("X es el ganador"), f"the result of a held {tecla}")
            self.assertEqual(self.tablero(), "XXXOO    ", tecla)
            self.assertEqual(self.enfocado(), "Nuevo Juego", tecla)
            # "Nuevo Juego", held: a new game, and no mark from the repeats on cell 1.
            mantener(tecla, 0.6)
            esperar(lambda: self.tablero() == " " * 9 and self.enfocado() == "Casilla 1: vacía",
                    f"a held {tecla} on Nuevo Juego: a new game")
            self.assertEqual(self.tablero(), " " * 9, tecla)
        self.assertIsNotNone(self.etiqueta("Jugador X:  3"))
        self.assertIsNotNone(self.etiqueta("Jugador O:  0"))


if __name__ == "__main__":
    unittest.main()
