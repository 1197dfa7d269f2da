"""How a desktop test says what went wrong: a Fallo, raised with words for the test's log."""

import os
import sys


class Fallo(AssertionError):
    """What a test found wrong. An AssertionError, so that unittest counts it as a failure of
    the test, not as an error in it."""


def fallar(texto):
    raise Fallo(texto)


def fallar_si(errores):
    """Fails with every error of the list, one a line, if there is any."""
    if errores:
        fallar("\n  ".join([""] + list(errores)))


def guion(principal):
    """Runs a test script's main function: a Fallo ends the script with status 1 and its text
    on stderr, without a traceback."""
    try:
        principal()
    except Fallo as fallo:
        print(f"{os.path.basename(sys.argv[0])}: FAIL: {fallo}", file=sys.stderr)
        sys.exit(1)
