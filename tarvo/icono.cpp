#include "icono.h"

#include <QPainter>
#include <QPen>

namespace {

// The drawing is laid out on a 64 by 64 grid.
constexpr double Lado = 64;

struct Trazo {
    double x1, y1, x2, y2;
};

constexpr Trazo Rejilla[] = {{24, 10, 24, 54}, {40, 10, 40, 54}, {10, 24, 54, 24}, {10, 40, 54, 40}};
constexpr Trazo Cruces[] = {{11, 11, 20, 20}, {20, 11, 11, 20}, {27, 27, 37, 37},
                            {37, 27, 27, 37}, {44, 44, 53, 53}, {53, 44, 44, 53}};
constexpr QPointF Ceros[] = {{48, 16}, {16, 48}};

void Trazar(QPainter& pintor, const QColor& color, double ancho, const auto& trazos)
{
    pintor.setPen(QPen(color, ancho, Qt::SolidLine, Qt::RoundCap));
    for (const Trazo& t : trazos)
        pintor.drawLine(QLineF(t.x1, t.y1, t.x2, t.y2));
}

}  // namespace

void DibujarIcono(QPainter& pintor, const QRectF& destino)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(destino.topLeft());
    pintor.scale(destino.width() / Lado, destino.height() / Lado);

    pintor.setPen(QPen(QColor(0x5b5b5b), 2));
    pintor.setBrush(QColor(0xf4f1e8));
    pintor.drawRoundedRect(QRectF(2, 2, 60, 60), 8, 8);

    Trazar(pintor, QColor(0x303030), 3, Rejilla);
    Trazar(pintor, QColor(0xc0392b), 3.5, Cruces);
    pintor.setPen(QPen(QColor(0x2471a3), 3.5));
    pintor.setBrush(Qt::NoBrush);
    for (const QPointF& centro : Ceros)
        pintor.drawEllipse(centro, 5, 5);
    pintor.restore();
}
