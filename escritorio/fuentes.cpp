/*
 * One constant names the face for both the fonts made and the substitution, so that the two cannot
 * differ.
 */
#include "fuentes.h"

#include <QStringList>

namespace {

const QString Cara = QStringLiteral("MS Sans Serif");

}  // namespace

QFont FuenteDelDiseno(double puntos, QFont::Weight peso)
{
    QFont fuente(Cara);
    fuente.setPointSizeF(puntos);
    fuente.setWeight(peso);
    return fuente;
}

void RegistrarFuentes()
{
    QFont::insertSubstitutions(Cara, QStringList{QStringLiteral("Carlito")});
}
