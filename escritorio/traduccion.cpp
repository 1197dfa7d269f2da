/*
 * Loads qtbase_es from Qt's translations folder into a translator that the application owns, so
 * the application must exist first.
 */
#include "traduccion.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void TraducirQt()
{
    // The initialiser runs once: a failed load is not tried again.
    static const bool cargada = [] {
        auto* traduccion = new QTranslator(QCoreApplication::instance());
        return traduccion->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
               && QCoreApplication::installTranslator(traduccion);
    }();
    Q_UNUSED(cargada);
}
