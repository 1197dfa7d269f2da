#include "accesible.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<QString, QAccessible::Role>>& Roles()
{
    static std::vector<std::pair<QString, QAccessible::Role>> roles;
    return roles;
}

// Qt asks for the object's class first, then for each class it derives from.
QAccessibleInterface* Accesible(const QString& clase, QObject* objeto)
{
    for (const auto& [nombre, rol] : Roles())
        if (clase == nombre && objeto->isWidgetType())
            return new QAccessibleWidget(static_cast<QWidget*>(objeto), rol);
    return nullptr;
}

}  // namespace

void PresentarComo(const char* clase, QAccessible::Role rol)
{
    if (Roles().empty())
        QAccessible::installFactory(Accesible);
    Roles().emplace_back(QString::fromLatin1(clase), rol);
}
