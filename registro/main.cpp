#include "identidad.h"
#include "reg.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PonerIdentidad();
    Reg ventana;
    ventana.show();
    return app.exec();
}
