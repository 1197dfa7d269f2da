#pragma once

#include <QPen>

#include <span>

class QIcon;
class QPainter;

// Each program draws its icon in code, in its DibujarIcono: an image lado pixels square, at the
// painter's origin. At build time escritorio/pintar draws it as the icon theme's images and as
// the window icon's pixels, which the program carries as its Icono() (generated), so that the
// window icon costs it no drawing and no look-up in the icon theme.
void DibujarIcono(QPainter& pintor, int lado);
QIcon Icono();

// What the drawings share.
//
// Up to this size an icon is drawn on whole pixels, its main shape alone: a smooth drawing
// scaled down to a taskbar's or a title bar's size blurs into a grey patch.
constexpr int LadoPequeno = 32;

// The frame of a small icon: a one-pixel border with its corners cut, around the face.
void Marco(QPainter& pintor, int lado, const QColor& borde, const QColor& cara);

// Draws an icon lado pixels square at the painter's origin: up to LadoPequeno with pequeno, on
// whole pixels of that size; larger with grande, antialiased, on a 64 by 64 grid scaled to the
// size.
void Dibujar(QPainter& pintor, int lado, void (*pequeno)(QPainter&, int), void (*grande)(QPainter&));

// A line on the 64 by 64 grid.
struct Trazo {
    double x1, y1, x2, y2;
};

// Draws each line with the pen.
void Trazar(QPainter& pintor, const QPen& pluma, std::span<const Trazo> trazos);
