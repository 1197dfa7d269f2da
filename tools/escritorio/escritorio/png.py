"""The pixels of a PNG file, as the X server's window icons hold them."""

import struct
import zlib

from .fallo import fallar


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def leer_png(ruta):
    """The size of an 8-bit RGBA PNG without interlace, and its pixels as ARGB integers, row by
    row."""
    with open(ruta, "rb") as f:
        datos = f.read()
    if datos[:8] != b"\x89PNG\r\n\x1a\n":
        fallar(f"{ruta} is not a PNG file")
    pos, idat, ancho = 8, b"", None
    while pos < len(datos):
        largo, tipo = struct.unpack(">I4s", datos[pos:pos + 8])
        cuerpo = datos[pos + 8:pos + 8 + largo]
        if tipo == b"IHDR":
            ancho, alto, bits, color, _, _, entrelazado = struct.unpack(">IIBBBBB", cuerpo)
            if (bits, color, entrelazado) != (8, 6, 0):
                fallar(f"{ruta}: {bits}-bit, colour type {color}, interlace {entrelazado}; "
                       "not 8-bit RGBA without interlace")
        elif tipo == b"IDAT":
            idat += cuerpo
        pos += 12 + largo
    if ancho is None:
        fallar(f"{ruta} has no IHDR chunk")
    crudo = zlib.decompress(idat)
    paso = ancho * 4
    filas, anterior = [], bytearray(paso)
    for y in range(alto):
        filtro = crudo[y * (paso + 1)]
        fila = bytearray(crudo[y * (paso + 1) + 1:(y + 1) * (paso + 1)])
        for i in range(paso):
            a = fila[i - 4] if i >= 4 else 0
            b = anterior[i]
            c = anterior[i - 4] if i >= 4 else 0
            if filtro == 1:
                fila[i] = (fila[i] + a) & 0xFF
            elif filtro == 2:
                fila[i] = (fila[i] + b) & 0xFF
            elif filtro == 3:
                fila[i] = (fila[i] + (a + b) // 2) & 0xFF
            elif filtro == 4:
                fila[i] = (fila[i] + _paeth(a, b, c)) & 0xFF
        filas.append(fila)
        anterior = fila
    pixeles = []
    for fila in filas:
        for x in range(ancho):
            r, g, b, a = fila[4 * x:4 * x + 4]
            pixeles.append(a << 24 | r << 16 | g << 8 | b)
    return (ancho, alto), pixeles


def escribir_png(ruta, ancho, alto, bgrx):
    """Writes pixels as the X server gives them (4 bytes a pixel, blue, green, red and a spare
    byte, row by row) into an 8-bit RGB PNG file."""
    filas = bytearray()
    for y in range(alto):
        fila = bgrx[y * ancho * 4:(y + 1) * ancho * 4]
        rgb = bytearray(ancho * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = fila[2::4], fila[1::4], fila[0::4]
        filas += b"\0" + rgb

    def trozo(tipo, cuerpo):
        return struct.pack(">I", len(cuerpo)) + tipo + cuerpo + struct.pack(">I", zlib.crc32(tipo + cuerpo))
    with open(ruta, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + trozo(b"IHDR", struct.pack(">IIBBBBB", ancho, alto, 8, 2, 0, 0, 0))
                + trozo(b"IDAT", zlib.compress(bytes(filas), 6)) + trozo(b"IEND", b""))
