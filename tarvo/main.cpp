#include "tarvo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    Tarvo ventana;
    ventana.show();
    return app.exec();
}
