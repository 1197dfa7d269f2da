// A text fitted to its label ends inside the label as the screen draws it, at the screen's own
// scale: the fitting measures the face at one pixel to the pixel, and a screen at another
// scale places the glyphs on its own pixels, so a text that ends on the measured edge can
// pass it there. Tried with the programs' texts in the faces that stand in for the layouts'
// (Carlito, and DejaVu Sans where Carlito is missing), at every width where the fitting moves
// from one size to the next.

#include "encoger.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

namespace {

// Where the text's ink ends, in device pixels from the label's left, as a label of its font,
// indent and alignment draws it when nothing beyond its width could cut it off.
int FinDeTinta(const QLabel& etiqueta)
{
    QLabel ancha(etiqueta.text());
    ancha.setTextFormat(Qt::PlainText);
    ancha.setFont(etiqueta.font());
    ancha.setIndent(etiqueta.indent());
    ancha.setAlignment(etiqueta.alignment());
    ancha.resize(etiqueta.width() + 40, etiqueta.height());
    const QImage imagen = ancha.grab().toImage();
    const QRgb fondo = imagen.pixel(imagen.width() - 1, 0);
    for (int x = imagen.width() - 1; x >= 0; --x)
        for (int y = 0; y < imagen.height(); ++y)
            if (imagen.pixel(x, y) != fondo)
                return x + 1;
    return 0;
}

}  // namespace

class TestEncoger : public QObject {
    Q_OBJECT

private slots:
    void aFittedTextEndsInsideItsLabel_data()
    {
        QTest::addColumn<QString>("cara");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("puntos");
        const char* textos[] = {"X es el ganador", "O es el ganador", "Nadie gana", "Puntajes:", "Jugador X:  32767",
                                "Nombre:", "Apellido:", "Nota 3:", "Nuevo Juego", "Agregar"};
        for (const char* cara : {"Carlito", "DejaVu Sans"})
            for (const char* texto : textos)
                for (double puntos : {13.5, 12.0, 9.75})
                    QTest::addRow("%s, %s, from %g pt", cara, texto, puntos) << QString::fromLatin1(cara)
                                                                               << QString::fromLatin1(texto) << puntos;
    }

    void aFittedTextEndsInsideItsLabel()
    {
        QFETCH(QString, cara);
        QFETCH(QString, texto);
        QFETCH(double, puntos);
        QFont fuente(cara);
        fuente.setPointSizeF(puntos);
        QVERIFY2(QFontInfo(fuente).family() == cara, qPrintable(QFontInfo(fuente).family()));
        const qreal escala = qApp->devicePixelRatio();
        // The widths at which the texts' measured end meets the edge, one size after another.
        QList<int> anchos;
        for (QFont f = fuente; f.pointSizeF() > 6; f.setPointSizeF(f.pointSizeF() - 0.25)) {
            const int fin = int(std::ceil(QFontMetricsF(f).boundingRect(texto).right()));
            for (int ancho : {fin - 1, fin, fin + 1})
                if (!anchos.contains(ancho))
                    anchos.append(ancho);
        }
        for (int ancho : anchos) {
            QLabel etiqueta(texto);
            etiqueta.setTextFormat(Qt::PlainText);
            etiqueta.setAlignment(Qt::AlignLeft | Qt::AlignTop);
            etiqueta.setFont(fuente);
            etiqueta.resize(ancho, 40);
            Encoger(&etiqueta, {texto});
            if (etiqueta.font().pointSizeF() <= 6)
                continue;  // no smaller size to go to
            // Of a label of odd width at 150 %, the last device pixel is its only in part, and
            // whether it shows depends on where the label stands: the ink keeps to whole ones.
            const int fin = FinDeTinta(etiqueta);
            QVERIFY2(fin <= int(ancho * escala),
                     qPrintable(QStringLiteral("in %1 px at %2 pt: the ink ends at device pixel %3 of %4")
                                    .arg(ancho).arg(etiqueta.font().pointSizeF()).arg(fin).arg(ancho * escala)));
        }
    }
};

QTEST_MAIN(TestEncoger)
#include "test_encoger.moc"
