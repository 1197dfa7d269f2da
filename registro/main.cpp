#include "arranque.h"
#include "identidad.h"
#include "reg.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    PrepararArranque("Registro");
    QApplication app(argc, argv);
    PonerIdentidad();
    Reg ventana;
    ventana.show();
    return app.exec();
}
