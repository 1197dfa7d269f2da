#include "arranque.h"
#include "tarvo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    PrepararArranque("Tarvo");
    QApplication app(argc, argv);
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quelmo-tarvo"));
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    Tarvo ventana;
    ventana.show();
    return app.exec();
}
