#pragma once

#include <functional>

class QRect;
class QWidget;

// What a window's frame and the desktop may do to it, held to what the program asks.

// A window of fixed size stays as it is: a maximise or full screen that the desktop lets
// through all the same is undone at once. Compositors that leave the frame to the program
// (GNOME's on Wayland) get Qt's own title bar, whose maximise button ignores a fixed size.
void FijarTamano(QWidget* ventana);

// The window, its frame included, opens centred on the rectangle that sobre() gives at the
// time. The desktop frames a window only once it is shown: it is placed by its client area
// until then, and again by its frame as soon as its first paint is over. On Wayland a client
// cannot place its windows, and this does nothing.
void Centrar(QWidget* ventana, std::function<QRect()> sobre);

// The window's frame as the platform knows it now (QWidget::frameGeometry keeps the frame that
// it first learnt, before the window manager had framed the window).
QRect MarcoDe(QWidget* ventana);

// A window that must not get lost (a modal box, which holds up the window under it) comes
// back as soon as it is minimised. On Wayland a client can take no window out of that state.
void SinMinimizar(QWidget* ventana);
