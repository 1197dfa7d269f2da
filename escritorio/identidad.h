#pragma once

#include <QIcon>

// How the desktop knows a program. One name, its id (org.quelmo.Tarvo), is its menu entry's
// file name, its icon's, its AppStream id, its Wayland app id and its X11 window class, so that
// taskbars and software centres tie its window to its entry; people and screen readers meet it
// by its own name ("Tarvo") all the same.
struct Identidad {
    const char* id;
    const char* nombre;
    QIcon (*icono)();  // the window icon, made once the application exists
};

// Call once, after the QApplication is made and before the first window.
void PonerIdentidad(const Identidad& identidad);
