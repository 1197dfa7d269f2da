/*
 * Measures all the texts at trial sizes until their joint extent fits, and only then touches the
 * control: first its font, then, for a label, its indent and alignment.
 */
#include "encoger.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {

// The room that a control gives its text.
QRect Espacio(const QWidget* w)
{
    if (auto* boton = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opcion;
        opcion.initFrom(boton);
        return boton->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, boton);
    }
    return w->contentsRect();
}

}  // namespace

void Encoger(QWidget* control, const QStringList& textos)
{
    auto* etiqueta = qobject_cast<QLabel*>(control);
    const QRect espacio = Espacio(control);
    QFont fuente = control->font();
    int sangria = 0;
    for (;; fuente.setPointSizeF(fuente.pointSizeF() - 0.25)) {
        const QFontMetricsF medida(fuente);
        qreal izquierda = 0, derecha = 0;
        for (const QString& texto : textos) {
            const QRectF tinta = medida.boundingRect(texto);
            izquierda = std::min(izquierda, tinta.left());
            derecha = std::max(derecha, tinta.right());
        }
        // Whole pixels, rounded up: ink that starts at -1.3 gives an indent of 2, which the width
        // test below counts as used room.
        sangria = etiqueta ? int(std::ceil(-izquierda)) : 0;
        // A label centres a line higher than itself instead.
        const bool alto = etiqueta || medida.height() <= control->height();
        // A font set in pixels reports a point size of -1, so it ends the loop at once and stays
        // as it is.
        if (fuente.pointSizeF() <= 6 || (derecha + 1 + sangria <= espacio.width() && alto))
            break;
    }
    if (fuente.pointSizeF() != control->font().pointSizeF())
        control->setFont(fuente);
    if (!etiqueta)
        return;
    if (sangria > 0)
        etiqueta->setIndent(sangria);
    // Read after setFont, so that the height is that of the fitted font; the horizontal alignment
    // is kept.
    if (etiqueta->fontMetrics().height() > etiqueta->height())
        etiqueta->setAlignment((etiqueta->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}
