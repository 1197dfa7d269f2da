#!/usr/bin/python3
"""The format and size of an icon that a software catalog caches, from its own bytes:

    packaging/imagen.py FILE      prints e.g. "png 64x64" or "jxl 64x64"

AppStream up to 1.1 caches icons as PNG, 1.2 as JPEG XL: a bare JPEG XL codestream, whose size
header is read as the JPEG XL standard (ISO/IEC 18181-1) writes it. Anything else fails."""

import struct
import sys

PNG = b"\x89PNG\r\n\x1a\n"
JXL = b"\xff\x0a"
# The width for each aspect ratio that a JPEG XL size header can name, from the height.
PROPORCIONES = {1: (1, 1), 2: (12, 10), 3: (4, 3), 4: (3, 2), 5: (16, 9), 6: (5, 4), 7: (2, 1)}


class Bits:
    """The bits of a byte string, least significant first, as JPEG XL packs them."""

    def __init__(self, datos):
        self.datos, self.pos = datos, 0

    def u(self, n):
        valor = 0
        for i in range(n):
            byte = self.datos[(self.pos + i) // 8]
            valor |= ((byte >> ((self.pos + i) % 8)) & 1) << i
        self.pos += n
        return valor

    def u32_tamano(self):
        """A dimension that is not a multiple of 8: 1 + a field of 9, 13, 18 or 30 bits."""
        return 1 + self.u((9, 13, 18, 30)[self.u(2)])


def jxl(datos):
    b = Bits(datos[2:])
    div8 = b.u(1)
    alto = (1 + b.u(5)) * 8 if div8 else b.u32_tamano()
    proporcion = b.u(3)
    if proporcion:
        num, den = PROPORCIONES[proporcion]
        return alto * num // den, alto
    ancho = (1 + b.u(5)) * 8 if div8 else b.u32_tamano()
    return ancho, alto


def main():
    with open(sys.argv[1], "rb") as f:
        datos = f.read()
    if datos.startswith(PNG) and datos[12:16] == b"IHDR":
        formato, (ancho, alto) = "png", struct.unpack(">II", datos[16:24])
    elif datos.startswith(JXL) and len(datos) > 8:
        formato, (ancho, alto) = "jxl", jxl(datos)
    else:
        sys.exit(f"{sys.argv[1]}: neither a PNG image nor a JPEG XL codestream")
    print(f"{formato} {ancho}x{alto}")


main()
