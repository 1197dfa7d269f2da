#pragma once

#include "arranque.h"
#include "identidad.h"
#include "lanzamiento.h"

#include <QApplication>

// A program whose one window is a V: the start-up checks and what the launcher handed it, the
// application with the program's identity, then the window, until it is closed.
template <class V>
int Ejecutar(int argc, char* argv[], const Identidad& identidad)
{
    PrepararArranque(identidad.nombre);
    TomarLanzamiento();
    QApplication app(argc, argv);
    PonerIdentidad(identidad);
    V ventana;
    VigilarArranque(&ventana);
    ventana.show();
    return app.exec();
}
