#include "identidad.h"

#include "icono.h"

#include <QAccessible>
#include <QAccessibleApplication>
#include <QGuiApplication>
#include <QIcon>

namespace {

// A screen reader names the program after the application name, which carries the id:
// it hears "Registro" instead.
class Aplicacion : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QStringLiteral("Registro") : QAccessibleApplication::text(t);
    }
};

QAccessibleInterface* Accesible(const QString&, QObject* objeto)
{
    return objeto == QCoreApplication::instance() ? new Aplicacion : nullptr;
}

}  // namespace

void PonerIdentidad()
{
    // Qt takes the X11 window class from the application name, the Wayland app id from the
    // desktop file name.
    QCoreApplication::setApplicationName(QStringLiteral("org.quelmo.Registro"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quelmo.Registro"));
    QAccessible::installFactory(Accesible);
    QGuiApplication::setWindowIcon(Icono());
}
