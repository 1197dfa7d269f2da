#include "icono.h"

#include <QPainter>

namespace {

constexpr double Lado = 64;

}  // namespace

Lienzo::Lienzo(QPainter& pintor, const QRectF& destino) : pintor_(pintor)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(destino.topLeft());
    pintor.scale(destino.width() / Lado, destino.height() / Lado);
}

Lienzo::~Lienzo() { pintor_.restore(); }

void Trazar(QPainter& pintor, const QPen& pluma, std::span<const Trazo> trazos)
{
    pintor.setPen(pluma);
    for (const Trazo& t : trazos)
        pintor.drawLine(QLineF(t.x1, t.y1, t.x2, t.y2));
}
