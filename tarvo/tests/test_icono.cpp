// Tarvo's icon at the sizes of a title bar, a window list and a menu reads at its size: every
// pixel lies whole in one of the drawing's colours, with no blend of two, and the main shape
// stands: the board's lines in one piece, three crosses and two noughts apart from each other.
// At every size the icon shows one game's board: crosses on a diagonal, noughts in the two
// other corners, one mark to a cell.

#include "pruebas.h"

#include <QGuiApplication>
#include <QTest>

#include <set>

namespace {

const QColor Borde(0x5b5b5b), Cara(0xf4f1e8), Tablero(0x303030), Cruz(0xc0392b), Cero(0x2471a3);

// The game that the icon shows, row by row.
constexpr const char* Posicion[] = {"X O", " X ", "O X"};

// The board's lines across one axis as the icon draws them: the spans [first, last] of columns
// (or rows) at least half of whose pixels are the board's colour.
std::vector<std::pair<int, int>> Lineas(const QImage& icono, bool columnas)
{
    std::vector<std::pair<int, int>> lineas;
    const int lado = icono.width();
    for (int i = 0; i < lado; ++i) {
        int n = 0;
        for (int j = 0; j < lado; ++j)
            n += (columnas ? icono.pixelColor(i, j) : icono.pixelColor(j, i)) == Tablero;
        if (n < lado / 2)
            continue;
        if (!lineas.empty() && lineas.back().second == i - 1)
            lineas.back().second = i;
        else
            lineas.push_back({i, i});
    }
    return lineas;
}

// The board's three cells across one axis, [first, last]: between its ends and its lines.
// The ends are where the first line of the other axis starts and stops.
std::vector<std::pair<int, int>> Celdas(const QImage& icono, bool columnas)
{
    const auto lineas = Lineas(icono, columnas), otras = Lineas(icono, !columnas);
    if (lineas.size() != 2 || otras.empty())
        return {};
    const int a = otras.front().first;
    int desde = icono.width(), hasta = -1;
    for (int i = 0; i < icono.width(); ++i)
        if ((columnas ? icono.pixelColor(i, a) : icono.pixelColor(a, i)) == Tablero) {
            desde = std::min(desde, i);
            hasta = std::max(hasta, i);
        }
    return {{desde, lineas[0].first - 1}, {lineas[0].second + 1, lineas[1].first - 1}, {lineas[1].second + 1, hasta}};
}

// The drawing's colour nearest to a pixel: an antialiased edge is the blend of two.
QColor Cercano(const QColor& c)
{
    QColor mejor;
    int menor = INT_MAX;
    for (const QColor& d : {Borde, Cara, Tablero, Cruz, Cero}) {
        const int r = c.red() - d.red(), g = c.green() - d.green(), b = c.blue() - d.blue();
        if (r * r + g * g + b * b < menor) {
            menor = r * r + g * g + b * b;
            mejor = d;
        }
    }
    return mejor;
}

// What a cell holds, read off its pixels: 'X' for a cross, 'O' for a nought, ' ' for nothing,
// '?' for both.
char Marca(const QImage& icono, const QRect& celda)
{
    bool cruz = false, cero = false;
    for (int y = celda.top(); y <= celda.bottom(); ++y)
        for (int x = celda.left(); x <= celda.right(); ++x) {
            const QColor c = icono.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            cruz |= Cercano(c) == Cruz;
            cero |= Cercano(c) == Cero;
        }
    return cruz && cero ? '?' : cruz ? 'X' : cero ? 'O' : ' ';
}

// Checks that the icon shows the game's board, and returns its cells.
std::vector<QRect> ComprobarPosicion(const QImage& icono)
{
    const auto columnas = Celdas(icono, true), filas = Celdas(icono, false);
    if (columnas.size() != 3 || filas.size() != 3) {
        QTest::qFail("the board has not two lines across and two down", __FILE__, __LINE__);
        return {};
    }
    std::vector<QRect> celdas;
    QString visto;
    for (int f = 0; f < 3; ++f) {
        for (int c = 0; c < 3; ++c) {
            celdas.push_back(QRect(QPoint(columnas[c].first, filas[f].first), QPoint(columnas[c].second, filas[f].second)));
            visto += QLatin1Char(Marca(icono, celdas.back()));
        }
        visto += u'|';
    }
    QString esperado;
    for (const char* fila : Posicion)
        esperado += QLatin1String(fila) + u'|';
    if (visto != esperado)
        QTest::qFail(qPrintable(QStringLiteral("the board reads \"%1\", not \"%2\"").arg(visto, esperado)), __FILE__, __LINE__);
    return celdas;
}

}  // namespace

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

    void smallSizesShowTheBoardOfAGame_data() { FilasDeLadosPequenos(); }

    // On whole pixels: a frame with its corners cut; a board of three equal square cells parted
    // by lines of one width, two pixels from 24 pixels on, where the icon has room for lines
    // bolder than the marks' strokes; in each cell its mark centred, a cross as the two
    // diagonals of its square, a nought as a ring, its corners cut.
    void smallSizesShowTheBoardOfAGame()
    {
        QFETCH(int, lado);
        const QImage icono = IconoDibujado(lado);
        for (const QPoint esquina : {QPoint(0, 0), QPoint(lado - 1, 0), QPoint(0, lado - 1), QPoint(lado - 1, lado - 1)}) {
            QCOMPARE(icono.pixelColor(esquina).alpha(), 0);
            const int dx = esquina.x() ? -1 : 1, dy = esquina.y() ? -1 : 1;
            QCOMPARE(icono.pixelColor(esquina + QPoint(dx, 0)), Borde);
            QCOMPARE(icono.pixelColor(esquina + QPoint(0, dy)), Borde);
        }

        const int ancho = lado >= 24 ? 2 : 1;
        for (const bool columnas : {true, false}) {
            const auto lineas = Lineas(icono, columnas);
            QCOMPARE(int(lineas.size()), 2);
            for (const auto& [desde, hasta] : lineas)
                QCOMPARE(hasta - desde + 1, ancho);
        }
        const std::vector<QRect> celdas = ComprobarPosicion(icono);
        if (QTest::currentTestFailed())
            return;
        for (const QRect& celda : celdas) {
            QCOMPARE(celda.size(), celdas[0].size());
            QCOMPARE(celda.width(), celda.height());
        }

        for (int n = 0; n < 9; ++n) {
            const char marca = Posicion[n / 3][n % 3];
            if (marca == ' ')
                continue;
            std::set<std::pair<int, int>> pixeles;
            QRect caja;
            for (int y = celdas[n].top(); y <= celdas[n].bottom(); ++y)
                for (int x = celdas[n].left(); x <= celdas[n].right(); ++x)
                    if (icono.pixelColor(x, y) == (marca == 'X' ? Cruz : Cero)) {
                        pixeles.insert({x, y});
                        caja |= QRect(x, y, 1, 1);
                    }
            const QString donde = QStringLiteral("the %1 in cell %2").arg(QLatin1Char(marca)).arg(n + 1);
            QVERIFY2(caja.width() == caja.height() && caja.width() >= 4, qPrintable(donde));
            QVERIFY2(caja.left() - celdas[n].left() == celdas[n].right() - caja.right()
                         && caja.top() - celdas[n].top() == celdas[n].bottom() - caja.bottom(),
                     qPrintable(donde + " is not centred in its cell"));
            const int k = caja.width();
            std::set<std::pair<int, int>> esperados;
            for (int i = 0; i < k; ++i) {
                if (marca == 'X') {
                    esperados.insert({caja.left() + i, caja.top() + i});
                    esperados.insert({caja.right() - i, caja.top() + i});
                } else if (i > 0 && i < k - 1) {
                    for (const auto& p : {std::pair(caja.left() + i, caja.top()), std::pair(caja.left() + i, caja.bottom()),
                                          std::pair(caja.left(), caja.top() + i), std::pair(caja.right(), caja.top() + i)})
                        esperados.insert(p);
                }
            }
            QVERIFY2(pixeles == esperados, qPrintable(donde + (marca == 'X' ? " is not the two diagonals of its square"
                                                                             : " is not a ring with its corners cut")));
        }
    }

    void largeSizesShowTheBoardOfAGame_data()
    {
        QTest::addColumn<int>("lado");
        for (int lado : {48, 64, 128, 256})
            QTest::addRow("%d px", lado) << lado;
    }

    // Antialiased: the same board, one mark to a cell, each cell holding only its own.
    void largeSizesShowTheBoardOfAGame()
    {
        QFETCH(int, lado);
        ComprobarPosicion(IconoDibujado(lado));
    }
};

QTEST_MAIN(TestIcono)
#include "test_icono.moc"
