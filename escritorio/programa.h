#pragma once

#include "arranque.h"
#include "identidad.h"

#include <QApplication>

// A program whose one window is a V: the start-up checks, the application with the program's
// identity, then the window, until it is closed.
template <class V>
int Ejecutar(int argc, char* argv[], const Identidad& identidad)
{
    PrepararArranque(identidad.nombre);
    QApplication app(argc, argv);
    PonerIdentidad(identidad);
    V ventana;
    VigilarArranque(&ventana);
    ventana.show();
    return app.exec();
}
