// Registro's icon at the sizes of a title bar, a window list and a menu reads at its size: every
// pixel lies whole in one of the drawing's colours, with no blend of two, and the main shape
// stands: a page with a grey header row and three names, each on a row of its own, with a mark
// for its grades beside it from 22 pixels on.

#include "pruebas.h"

#include <QGuiApplication>
#include <QTest>

#include <set>

class TestIcono : public QObject {
    Q_OBJECT

private slots:
    void smallSizesReadAtTheirSize_data() { FilasDeLadosPequenos(); }

    void smallSizesReadAtTheirSize()
    {
        QFETCH(int, lado);
        const QColor borde(0x5b5b5b), pagina(Qt::white), cabecera(0xd5d8dc), linea(0x808080), tinta(0x1f618d);
        const QImage icono = IconoDibujado(lado);
        QCOMPARE(Mezclados(icono, {borde, pagina, cabecera, linea, tinta}), 0);
        QCOMPARE(Regiones(icono, tinta), lado >= 22 ? 6 : 3);
        QCOMPARE(Regiones(icono, linea), 1);
        std::set<int> renglones;
        for (int y = 0; y < lado; ++y)
            for (int x = 0; x < lado; ++x)
                if (icono.pixelColor(x, y) == tinta)
                    renglones.insert(y);
        QCOMPARE(int(renglones.size()), lado >= 32 ? 6 : 3);
        // The header row: grey across the page's top.
        for (int x = 2; x < lado - 2; ++x)
            QVERIFY(icono.pixelColor(x, 1) == cabecera || icono.pixelColor(x, 1) == linea);
    }

    void smallSizesFrameThePageWithItsCornersCut_data() { FilasDeLadosPequenos(); }

    // The page's frame: a one-pixel border all round, its four corner pixels left out, so that
    // it reads as rounded.
    void smallSizesFrameThePageWithItsCornersCut()
    {
        QFETCH(int, lado);
        const QColor borde(0x5b5b5b);
        const QImage icono = IconoDibujado(lado);
        for (int i = 0; i < lado; ++i)
            for (const QPoint p : {QPoint(i, 0), QPoint(i, lado - 1), QPoint(0, i), QPoint(lado - 1, i)}) {
                const bool esquina = (i == 0 || i == lado - 1);
                QVERIFY2(esquina ? icono.pixelColor(p).alpha() == 0 : icono.pixelColor(p) == borde,
                         qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
            }
    }
};

QTEST_MAIN(TestIcono)
#include "test_icono.moc"
