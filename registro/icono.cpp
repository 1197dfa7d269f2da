// Registro's icon: a register page with a header row, a column of row numbers, three names and
// their grades.

#include "icono.h"

#include <QPainter>
#include <QPainterPath>

#include <string_view>

namespace {

const QColor Borde(0x5b5b5b), Cabecera(0xd5d8dc), Linea(0x808080), Tinta(0x1f618d);

constexpr Trazo Rejilla[] = {{6, 15, 58, 15}, {6, 26, 58, 26}, {6, 37, 58, 37},
                             {6, 48, 58, 48}, {16, 4, 16, 60}, {40, 4, 40, 60}};
constexpr Trazo Nombres[] = {{20, 21, 36, 21}, {20, 32, 33, 32}, {20, 43, 35, 43}};

// The grades, right-aligned at x = 55 on their baselines. Their digits are strokes rather
// than a font's glyphs, so that the icon looks the same whatever fonts a system has.
struct Nota {
    std::string_view texto;
    double base;
};
constexpr Nota Notas[] = {{"7", 24}, {"10", 35}, {"8,5", 46}};
constexpr double Derecha = 55, Grueso = 1.4, Hueco = 2.3;  // Hueco: from stroke to stroke
constexpr double AltoCifra = 4.6, AnchoCifra = 3.2, AnchoComa = 0.7;

// One character's strokes, in a box of its width whose top left corner is at (0, 0).
QPainterPath Cifra(char c)
{
    constexpr double w = AnchoCifra, h = AltoCifra;
    QPainterPath p;
    switch (c) {
    case '0':
        p.addEllipse(QRectF(0, 0, w, h));
        break;
    case '1':
        p.moveTo(w * 0.15, h * 0.25);
        p.lineTo(w * 0.65, 0);
        p.lineTo(w * 0.65, h);
        break;
    case '5':
        p.moveTo(w * 0.95, 0);
        p.lineTo(w * 0.12, 0);
        p.lineTo(w * 0.05, h * 0.45);
        p.cubicTo(w * 0.45, h * 0.3, w, h * 0.4, w, h * 0.7);
        p.cubicTo(w, h * 1.05, w * 0.3, h * 1.1, 0, h * 0.88);
        break;
    case '7':
        p.moveTo(0, 0);
        p.lineTo(w, 0);
        p.lineTo(w * 0.35, h);
        break;
    case '8':
        p.addEllipse(QRectF(w * 0.08, 0, w * 0.84, h * 0.46));
        p.addEllipse(QRectF(0, h * 0.46, w, h * 0.54));
        break;
    case ',':
        p.moveTo(AnchoComa, h);
        p.lineTo(0, h + 1.3);
        break;
    }
    return p;
}

void Escribir(QPainter& pintor, const Nota& nota)
{
    double derecha = Derecha - Grueso / 2;
    for (auto c = nota.texto.rbegin(); c != nota.texto.rend(); ++c) {
        const double x = derecha - (*c == ',' ? AnchoComa : AnchoCifra);
        pintor.drawPath(Cifra(*c).translated(x, nota.base - Grueso / 2 - AltoCifra));
        derecha = x - Hueco;
    }
}

// On whole pixels: the header row and the column of row numbers in grey, three rows parted by
// lines, a name in each; the grades only as a mark beside each name, from 22 pixels on.
void DibujarPequeno(QPainter& pintor, int lado)
{
    Marco(pintor, lado, Borde, Qt::white);
    const int dentro = lado - 2, fila = dentro * 2 / 7, cabecera = dentro - 3 * fila;
    const int numeros = (dentro * 17 + 50) / 100, notas = 1 + (dentro * 66 + 50) / 100;
    const int grueso = lado >= 32 ? 2 : 1;
    pintor.fillRect(1, 1, dentro, cabecera, Cabecera);
    pintor.fillRect(1, 1, numeros, dentro, Cabecera);
    pintor.fillRect(1 + numeros, 1, 1, dentro, Linea);
    pintor.fillRect(notas, 1, 1, dentro, Linea);
    for (int f = 0; f < 3; ++f) {
        const int arriba = 1 + cabecera + f * fila;
        pintor.fillRect(1, arriba, dentro, 1, Linea);
        const int y = arriba + 1 + (fila - 1 - grueso) / 2;
        pintor.fillRect(numeros + 3, y, notas - numeros - 4 - f % 2, grueso, Tinta);
        if (lado >= 22)
            pintor.fillRect(notas + 2, y, lado - notas - 4, grueso, Tinta);
    }
}

// On the 64 by 64 grid.
void DibujarGrande(QPainter& pintor)
{
    // The page, then its header row and its column of row numbers over its border.
    pintor.setPen(QPen(Borde, 2));
    pintor.setBrush(Qt::white);
    pintor.drawRoundedRect(QRectF(6, 4, 52, 56), 4, 4);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Cabecera);
    pintor.drawRoundedRect(QRectF(6, 4, 52, 11), 4, 4);
    pintor.drawRect(QRectF(6, 4, 10, 56));

    Trazar(pintor, QPen(Linea, 1.5), Rejilla);
    Trazar(pintor, QPen(Tinta, 2.5, Qt::SolidLine, Qt::RoundCap), Nombres);
    pintor.setPen(QPen(Tinta, Grueso, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.setBrush(Qt::NoBrush);
    for (const Nota& nota : Notas)
        Escribir(pintor, nota);
}

}  // namespace

void DibujarIcono(QPainter& pintor, int lado) { Dibujar(pintor, lado, DibujarPequeno, DibujarGrande); }
