#include "reg.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Registro"));
    Reg ventana;
    ventana.show();
    return app.exec();
}
