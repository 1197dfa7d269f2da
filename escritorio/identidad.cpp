#include "identidad.h"

#include <QAccessible>
#include <QAccessibleApplication>
#include <QGuiApplication>

namespace {

QString Nombre;

// A screen reader names the program after the application name, which carries the id: it
// hears the program's own name instead.
class Aplicacion : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? Nombre : QAccessibleApplication::text(t);
    }
};

QAccessibleInterface* Accesible(const QString&, QObject* objeto)
{
    return objeto == QCoreApplication::instance() ? new Aplicacion : nullptr;
}

}  // namespace

void PonerIdentidad(const Identidad& identidad)
{
    Nombre = QString::fromUtf8(identidad.nombre);
    // Qt takes the X11 window class from the application name, the Wayland app id from the
    // desktop file name.
    QCoreApplication::setApplicationName(QString::fromUtf8(identidad.id));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identidad.id));
    QAccessible::installFactory(Accesible);
    QGuiApplication::setWindowIcon(identidad.icono());
}
