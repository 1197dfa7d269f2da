// Tarvo's icon: a board with three crosses on a diagonal and two noughts.

#include "icono.h"

#include <QPainter>

namespace {

constexpr Trazo Rejilla[] = {{24, 10, 24, 54}, {40, 10, 40, 54}, {10, 24, 54, 24}, {10, 40, 54, 40}};
constexpr Trazo Cruces[] = {{11, 11, 20, 20}, {20, 11, 11, 20}, {27, 27, 37, 37},
                            {37, 27, 27, 37}, {44, 44, 53, 53}, {53, 44, 44, 53}};
constexpr QPointF Ceros[] = {{48, 16}, {16, 48}};

}  // namespace

void DibujarIcono(QPainter& pintor, const QRectF& destino)
{
    const Lienzo lienzo(pintor, destino);
    pintor.setPen(QPen(QColor(0x5b5b5b), 2));
    pintor.setBrush(QColor(0xf4f1e8));
    pintor.drawRoundedRect(QRectF(2, 2, 60, 60), 8, 8);

    Trazar(pintor, QPen(QColor(0x303030), 3, Qt::SolidLine, Qt::RoundCap), Rejilla);
    Trazar(pintor, QPen(QColor(0xc0392b), 3.5, Qt::SolidLine, Qt::RoundCap), Cruces);
    pintor.setPen(QPen(QColor(0x2471a3), 3.5));
    pintor.setBrush(Qt::NoBrush);
    for (const QPointF& centro : Ceros)
        pintor.drawEllipse(centro, 5, 5);
}
