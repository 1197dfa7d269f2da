"""Waiting by polling, with a deadline: a test looks for what it waits for every PASO seconds,
and gives up after its deadline."""

import time

from .fallo import fallar

PLAZO = 10.0  # seconds that anything awaited may take, unless told
PASO = 0.05  # seconds between two looks

_en_cada_vistazo = []  # what must go on while a test waits


def en_cada_vistazo(funcion):
    """Has funcion called before every look of every wait: the AT-SPI client delivers the
    events that came in meanwhile so."""
    _en_cada_vistazo.append(funcion)


def hasta(condicion, plazo=PLAZO):
    """Polls condicion() until it returns something true, and returns that; after plazo
    seconds, returns what it returned last."""
    fin = time.monotonic() + plazo
    while True:
        for funcion in _en_cada_vistazo:
            funcion()
        valor = condicion()
        if valor or time.monotonic() > fin:
            return valor
        time.sleep(PASO)


def esperar(condicion, que, plazo=PLAZO):
    """Polls condicion() until it returns something true, and returns that; fails, naming
    what it waited for, after plazo seconds."""
    valor = hasta(condicion, plazo)
    if not valor:
        fallar(f"waited {plazo:g} s in vain for {que}")
    return valor
