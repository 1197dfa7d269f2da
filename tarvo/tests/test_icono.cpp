// Tarvo's icon at the sizes of a title bar, a window list and a menu reads at its size: every
// pixel lies whole in one of the drawing's colours, with no blend of two, and the main shape
// stands: the board's lines in one piece, three crosses and two noughts apart from each other.

#include "pruebas.h"

#include <QGuiApplication>
#include <QTest>

class TestIcono : public QObject {
    Q_OBJECT

private slots:
    void smallSizesReadAtTheirSize_data() { FilasDeLadosPequenos(); }

    void smallSizesReadAtTheirSize()
    {
        QFETCH(int, lado);
        const QColor borde(0x5b5b5b), cara(0xf4f1e8), tablero(0x303030), cruz(0xc0392b), cero(0x2471a3);
        const QImage icono = IconoDibujado(lado);
        QCOMPARE(Mezclados(icono, {borde, cara, tablero, cruz, cero}), 0);
        QCOMPARE(Regiones(icono, tablero), 1);
        QCOMPARE(Regiones(icono, cruz), 3);
        QCOMPARE(Regiones(icono, cero), 2);
        // The board's lines cross the whole board: two columns and two rows of them, at least.
        int columnas = 0, filas = 0;
        for (int i = 0; i < lado; ++i) {
            int enColumna = 0, enFila = 0;
            for (int j = 0; j < lado; ++j) {
                enColumna += icono.pixelColor(i, j) == tablero;
                enFila += icono.pixelColor(j, i) == tablero;
            }
            columnas += enColumna >= lado * 2 / 3;
            filas += enFila >= lado * 2 / 3;
        }
        QVERIFY(columnas >= 2 && columnas <= 4);
        QCOMPARE(filas, columnas);
    }
};

QTEST_MAIN(TestIcono)
#include "test_icono.moc"
