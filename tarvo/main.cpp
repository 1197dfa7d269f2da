#include "identidad.h"
#include "tarvo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PonerIdentidad();
    Tarvo ventana;
    ventana.show();
    return app.exec();
}
