#include "arranque.h"
#include "identidad.h"
#include "tarvo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    PrepararArranque("Tarvo");
    QApplication app(argc, argv);
    PonerIdentidad();
    Tarvo ventana;
    ventana.show();
    return app.exec();
}
