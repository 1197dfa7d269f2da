/*
 * Picks one of two drawing routines by size, and offers the lines and the frame that drawings are
 * built from.
 */
#include "icono.h"

#include <QPainter>

namespace {

constexpr double Lado = 64;

}  // namespace

void Dibujar(QPainter& pintor, int lado, void (*pequeno)(QPainter&, int), void (*grande)(QPainter&))
{
    if (lado <= LadoPequeno) {
        pequeno(pintor, lado);
        return;
    }
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    // At 128 pixels the scale is 2: grid point (32, 32) lands on pixel (64, 64).
    pintor.scale(lado / Lado, lado / Lado);
    grande(pintor);
    pintor.restore();
}

void Trazar(QPainter& pintor, const QPen& pluma, std::span<const Trazo> trazos)
{
    pintor.setPen(pluma);
    for (const Trazo& t : trazos)
        pintor.drawLine(QLineF(t.x1, t.y1, t.x2, t.y2));
}

void Marco(QPainter& pintor, int lado, const QColor& borde, const QColor& cara)
{
    // The two crossed rectangles leave the four corner pixels untouched; the face then covers all
    // but the edge.
    pintor.fillRect(1, 0, lado - 2, lado, borde);
    pintor.fillRect(0, 1, lado, lado - 2, borde);
    pintor.fillRect(1, 1, lado - 2, lado - 2, cara);
}
