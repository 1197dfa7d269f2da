"""What Orca speaks on the desktop of tools/escritorio/sesion --lector (the lines of the file
$QUELMO_HABLA, its log in $QUELMO_ORCA_LOG), and a test case of a program met as a blind user
meets it: under Orca, through the objects and events that Orca reads. Needs pyatspi."""

import os
import re
import subprocess
import unittest

from .atspi import ProgramaAccesible, estados, rol_de, version_de_qt
from .espera import PLAZO, esperar, hasta
from .teclas import escribir


def version():
    """Orca's major version: 43 on Debian 12, 48 on Debian 13, 51 on Debian unstable."""
    salida = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    return int(re.search(r"\d+", salida).group())


def ventana(titulo):
    """What Orca says of a window that becomes active: its name and role (Orca 43 and 48), its
    name alone (Orca 51)."""
    return titulo if version() >= 51 else titulo + " marco"


def normal(linea):
    """A line as Orca's releases alike say it: Orca 43 ends each utterance with a full stop and
    calls a push button "botón de pulsación", Orca 48 ends some without and says "botón"."""
    return re.sub(r"\bbotón de pulsación\b", "botón", linea.strip()).rstrip(".")


def dicho(lineas):
    """What the lines say, one text: Orca 43 and 48 part an utterance into lines differently."""
    return " ".join(normal(l) for l in lineas if normal(l))


class Habla:
    """The lines that Orca speaks from now on, every word kept: Orca 48 tells a table cell that
    is not selected as "no seleccionado", which a test of a table states where it expects it."""

    def __init__(self):
        self.ruta = os.environ["QUELMO_HABLA"]
        self.leidas = len(self.todas())

    def todas(self):
        with open(self.ruta, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def nuevas(self):
        return self.todas()[self.leidas:]

    def esperar(self, esperados, plazo=PLAZO):
        """Waits until what Orca has said since the last call is one of the texts esperados
        (compared as dicho() does), or can no longer become any, and returns the lines said;
        after the plazo, whatever was said."""
        def hasta_dicho():
            ya = dicho(self.nuevas())
            return ya in esperados or not any(e.startswith(ya) for e in esperados)
        hasta(hasta_dicho, plazo)
        oidas = self.nuevas()
        self.leidas = len(self.todas())
        return oidas


def _en_el_diario(patron):
    """What the pattern finds in each line of Orca's log so far, where it finds anything."""
    with open(os.environ["QUELMO_ORCA_LOG"], encoding="utf-8", errors="replace") as f:
        return [m for m in map(patron.search, f) if m]


# How Orca logs that it follows the focus to a new object: Orca 43 "ORCA: Changing
# locusOfFocus from [button | A] to [table cell | B]. Notify: True", Orca 48 "FOCUS MANAGER:
# Changing locus of focus from [button: 'A'] to [table cell: 'B']. Notify: True".
_CAMBIO_DE_FOCO = re.compile(r"Changing locus ?of ?focus from .* to (\[.*\])\. Notify", re.IGNORECASE)


def focos_de_orca():
    """The objects that Orca has followed the focus to so far, as its log writes them: a test
    that expects Orca to say nothing of a move waits for Orca to have followed it."""
    return [m.group(1) for m in _en_el_diario(_CAMBIO_DE_FOCO)]


# How Orca logs that it has handled an event of a program's: Orca 43 "^^^^^ PROCESS OBJECT EVENT
# object:text-changed:insert ^^^^^", Orca 48 and 51 "^^^^^ FINISHED PRIORITY-2 OBJECT EVENT
# OBJECT:TEXT-CHANGED:INSERT ^^^^^" or "^^^^^ FINISHED MEDIUM_HIGH -PRIORITY OBJECT EVENT ...".
_EVENTO_HECHO = re.compile(r"^\^{5} (?:PROCESS|FINISHED) .*OBJECT EVENT (\S+) \^{5}\s*$", re.IGNORECASE)


def eventos_de_orca(tipo):
    """How many events of this type (as "object:text-changed:insert") Orca has handled so far."""
    return sum(1 for m in _en_el_diario(_EVENTO_HECHO) if m.group(1).lower() == tipo)


def diario_de_orca(lineas=60):
    """The end of Orca's log, for a failure's message."""
    ruta = os.environ.get("QUELMO_ORCA_LOG")
    if not ruta or not os.path.exists(ruta):
        return ""
    with open(ruta, encoding="utf-8", errors="replace") as f:
        return "".join(f.readlines()[-lineas:])


class PruebaConLector(unittest.TestCase):
    """Tests of one program under Orca, in the order of their names: the program is started once
    for all of them and closed after the last as a taskbar closes it, with its exit status
    checked. (Orca 48 keeps the objects of a program that has ended as known to be gone by the
    hash of their Python objects, and may take the objects of a program started after it for
    them and say nothing of them: one program for each Orca.)"""

    orden = []  # the command that starts the program

    @classmethod
    def setUpClass(cls):
        cls.habla = Habla()
        cls.programa = ProgramaAccesible(cls.orden)

    @classmethod
    def tearDownClass(cls):
        fin = cls.programa.cerrar()
        if fin != "estado 0":
            raise AssertionError("how it ended on closing: %s; the program wrote:\n%s" % (fin, cls.programa.diario()))

    def oir(self, esperadas, que, o=()):
        """Checks that Orca said exactly these lines' words, in this order, or those of one of
        the other lists of lines o, since the last check, however its release parts and ends
        them (see dicho)."""
        textos = [dicho(esperadas)] + [dicho(otras) for otras in o]
        oidas = self.habla.esperar(textos)
        self.assertIn(dicho(oidas), textos, "%s: heard %r\n--- Orca's log ends:\n%s" % (que, oidas, diario_de_orca()))

    def escribir(self, texto):
        """Types the text into the focused box, each character taken, and waits until Orca has
        handled the insertion of each. Orca judges an insertion by the last key that it has
        seen: one that it handles after the next key, as a busy Orca does, it takes for text
        that the program put there itself, and speaks it, into what the next key makes it
        say."""
        antes = eventos_de_orca("object:text-changed:insert")
        escribir(texto)
        esperar(lambda: eventos_de_orca("object:text-changed:insert") >= antes + len(texto),
                "Orca to take in the typing of %r" % texto)

    def anuncia(self):
        """Whether the program tells what the focus does not show through announcements (Qt 6.8
        and later) rather than through a notice that shows."""
        return version_de_qt(self.programa.app) >= (6, 8)

    def anunciado(self, marca, texto):
        """Checks that the program told the text since the mark one way, never both: as an
        announcement, or through its notice, which then shows with the text."""
        anuncios = [e.dato for e in self.programa.desde(marca, "object:announcement")]
        aviso = self.programa.buscar(rol="notification")
        if self.anuncia():
            self.assertEqual(anuncios, [texto])
            self.assertIsNone(aviso, "a notice beside the announcements")
        else:
            self.assertEqual(anuncios, [])
            self.assertEqual(aviso.name, texto)
            self.assertIn("showing", estados(aviso))

    def dicho_anuncio(self, texto):
        """What Orca says of a text told by the program: a notice's comes after its role."""
        return texto if self.anuncia() else "notificación " + texto

    def focos(self, marca):
        """The (role, name) of the objects that claimed the focus since the mark."""
        return [(e.rol, e.nombre) for e in self.programa.focos(marca)]

    def comprobar_ventana(self, titulo):
        """The window is a frame named by its caption, active, and the last window that the
        program activated."""
        ventana = self.programa.ventana()
        self.assertEqual((rol_de(ventana), ventana.name), ("frame", titulo))
        self.assertIn("active", estados(ventana))
        activadas = [(e.rol, e.dato) for e in self.programa.desde(0, "window:activate")]
        self.assertEqual(activadas[-1:], [("frame", titulo)])
