#pragma once

class QIcon;
class QPainter;
class QRectF;

// Registro's icon: a register page with a header row, a column of row numbers, three names
// and their grades, drawn in code. At build time tools/iconos/pintar draws it as the icon
// theme's images and as the window icon's pixels, which the program carries.
void DibujarIcono(QPainter& pintor, const QRectF& destino);

// The window icon: the drawing at a few sizes, as drawn at build time (icono_imagenes.cpp,
// generated), so that it costs the program no drawing and no look-up in the icon theme.
QIcon Icono();
