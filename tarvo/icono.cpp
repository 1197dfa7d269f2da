// Tarvo's icon: a board with three crosses on a diagonal and two noughts.

#include "icono.h"

#include <QPainter>

namespace {

const QColor Borde(0x5b5b5b), Cara(0xf4f1e8), Tablero(0x303030), Cruz(0xc0392b), Cero(0x2471a3);

// Where each mark stands, as (column, row) on the board.
struct Marca {
    bool cruz;
    int columna, fila;
};
constexpr Marca Marcas[] = {{true, 0, 0}, {true, 1, 1}, {true, 2, 2}, {false, 2, 0}, {false, 0, 2}};

constexpr Trazo Rejilla[] = {{24, 10, 24, 54}, {40, 10, 40, 54}, {10, 24, 54, 24}, {10, 40, 54, 40}};
constexpr Trazo Cruces[] = {{11, 11, 20, 20}, {20, 11, 11, 20}, {27, 27, 37, 37},
                            {37, 27, 27, 37}, {44, 44, 53, 53}, {53, 44, 44, 53}};
constexpr QPointF Ceros[] = {{48, 16}, {16, 48}};

// On whole pixels: the board's lines one or two pixels wide between cells of c pixels, a mark
// of k pixels in each cell, a cross as its two diagonals and a nought as the ring of its square
// without the corners.
void DibujarPequeno(QPainter& pintor, int lado)
{
    Marco(pintor, lado, Borde, Cara);
    const int ancho = lado >= 24 ? 2 : 1;
    int margen = 0;
    while ((lado - 2 - 2 * margen - 2 * ancho) % 3)
        ++margen;
    const int celda = (lado - 2 - 2 * margen - 2 * ancho) / 3, inicio = 1 + margen, tablero = 3 * celda + 2 * ancho;
    for (int i = 1; i <= 2; ++i) {
        const int linea = inicio + i * celda + (i - 1) * ancho;
        pintor.fillRect(linea, inicio, ancho, tablero, Tablero);
        pintor.fillRect(inicio, linea, tablero, ancho, Tablero);
    }
    const int relleno = celda >= 6 ? 1 : 0, k = celda - 2 * relleno;
    for (const Marca& m : Marcas) {
        const int x0 = inicio + m.columna * (celda + ancho) + relleno, y0 = inicio + m.fila * (celda + ancho) + relleno;
        for (int y = 0; y < k; ++y)
            for (int x = 0; x < k; ++x) {
                const bool cruz = x == y || x + y == k - 1;
                const bool borde = x == 0 || y == 0 || x == k - 1 || y == k - 1;
                const bool esquina = (x == 0 || x == k - 1) && (y == 0 || y == k - 1);
                if (m.cruz ? cruz : borde && !esquina)
                    pintor.fillRect(x0 + x, y0 + y, 1, 1, m.cruz ? Cruz : Cero);
            }
    }
}

// On the 64 by 64 grid.
void DibujarGrande(QPainter& pintor)
{
    pintor.setPen(QPen(Borde, 2));
    pintor.setBrush(Cara);
    pintor.drawRoundedRect(QRectF(2, 2, 60, 60), 8, 8);

    Trazar(pintor, QPen(Tablero, 3, Qt::SolidLine, Qt::RoundCap), Rejilla);
    Trazar(pintor, QPen(Cruz, 3.5, Qt::SolidLine, Qt::RoundCap), Cruces);
    pintor.setPen(QPen(Cero, 3.5));
    pintor.setBrush(Qt::NoBrush);
    for (const QPointF& centro : Ceros)
        pintor.drawEllipse(centro, 5, 5);
}

}  // namespace

void DibujarIcono(QPainter& pintor, int lado) { Dibujar(pintor, lado, DibujarPequeno, DibujarGrande); }
