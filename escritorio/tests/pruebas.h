#pragma once

// What the tests of both windows share: where a label's text really falls, and the layouts'
// face as the system resolves it.

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <algorithm>

// Whether the narrow stand-in for the layouts' face is installed; one run of each window's
// tests hides it.
inline bool ConCarlito()
{
    return QFontDatabase::families().contains("Carlito");
}

// Where the text's ink falls when the label draws it, were nothing clipped: every pixel that the
// text darkens.
inline QRect TintaDeEtiqueta(const QLabel* etiqueta, const QString& texto)
{
    const int borde = 100;
    QImage imagen(etiqueta->size() + QSize(2 * borde, 2 * borde), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setFont(etiqueta->font());
    pintor.setPen(Qt::black);
    // A left-aligned label starts its text after its indent.
    pintor.drawText(etiqueta->contentsRect().adjusted(std::max(etiqueta->indent(), 0), 0, 0, 0).translated(borde, borde),
                    int(etiqueta->alignment()) | Qt::TextDontClip, texto);
    pintor.end();
    QRect tinta;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) != qRgb(255, 255, 255))
                tinta |= QRect(x, y, 1, 1);
    return tinta.translated(-borde, -borde);
}

// A control's font is the layouts' face, of the weight given, plain: at the layout's size where
// Carlito stands in for the face; in a wider face at most that, as large as its texts allow.
inline void ComprobarFuente(const QWidget* w, double puntos, int peso)
{
    QCOMPARE(w->font().family(), "MS Sans Serif");
    if (ConCarlito())
        QCOMPARE(w->font().pointSizeF(), puntos);
    else
        QVERIFY(w->font().pointSizeF() <= puntos);
    QCOMPARE(w->font().weight(), peso);
    QVERIFY(!w->font().italic() && !w->font().underline() && !w->font().strikeOut());
    QCOMPARE(QFontInfo(w->font()).family() == "Carlito", ConCarlito());
}
