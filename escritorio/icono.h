#pragma once

#include <QPen>

#include <span>

class QIcon;
class QPainter;
class QRectF;

// Each program draws its icon in code, in its DibujarIcono. At build time escritorio/pintar
// draws it as the icon theme's images and as the window icon's pixels, which the program
// carries as its Icono() (generated), so that the window icon costs it no drawing and no
// look-up in the icon theme.
void DibujarIcono(QPainter& pintor, const QRectF& destino);
QIcon Icono();

// What the drawings share. They are laid out on a 64 by 64 grid.
struct Trazo {
    double x1, y1, x2, y2;
};

// The painter set to draw, antialiased, on the grid scaled into destino, until it goes.
class Lienzo {
public:
    Lienzo(QPainter& pintor, const QRectF& destino);
    ~Lienzo();
    Lienzo(const Lienzo&) = delete;
    Lienzo& operator=(const Lienzo&) = delete;

private:
    QPainter& pintor_;
};

// Draws each line with the pen.
void Trazar(QPainter& pintor, const QPen& pluma, std::span<const Trazo> trazos);
