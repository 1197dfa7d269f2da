#include "arranque.h"
#include "reg.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    PrepararArranque("Registro");
    QApplication app(argc, argv);
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quelmo-registro"));
    QApplication::setApplicationName(QStringLiteral("Registro"));
    Reg ventana;
    ventana.show();
    return app.exec();
}
