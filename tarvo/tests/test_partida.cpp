#include "partida.h"

#include <QTest>

#include <vector>

namespace {

// The board as the test sees it: ' ', 'X' or 'O' for each cell 1 to 9 (index 0 unused).
using Tablero = std::array<char, 10>;

// The eight lines, derived from the board's coordinates rather than listed.
std::vector<std::array<int, 3>> LineasDelTablero()
{
    auto celda = [](int fila, int columna) { return 3 * fila + columna + 1; };
    std::vector<std::array<int, 3>> lineas;
    for (int i = 0; i < 3; ++i) {
        lineas.push_back({celda(i, 0), celda(i, 1), celda(i, 2)});
        lineas.push_back({celda(0, i), celda(1, i), celda(2, i)});
    }
    lineas.push_back({celda(0, 0), celda(1, 1), celda(2, 2)});
    lineas.push_back({celda(0, 2), celda(1, 1), celda(2, 0)});
    return lineas;
}

int LineasDe(const Tablero& t, char marca)
{
    static const auto lineas = LineasDelTablero();
    int n = 0;
    for (const auto& l : lineas)
        n += t[l[0]] == marca && t[l[1]] == marca && t[l[2]] == marca;
    return n;
}

Partida Empezada()
{
    Partida p;
    p.NuevoJuego();
    return p;
}

// Plays the cells in order and returns the last result.
std::optional<std::string> Jugar(Partida& p, std::initializer_list<int> celdas)
{
    std::optional<std::string> mensaje;
    for (int n : celdas) {
        p.Jugar(n);
        mensaje = p.Ganador();
    }
    return mensaje;
}

}  // namespace

class TestPartida : public QObject {
    Q_OBJECT

    int juegos_ = 0;
    int jugadas_ = 0;

    // Tries every empty cell from this position, checking each move against the rules as
    // stated here: the mover alternates starting with X, a completed line wins and scores,
    // a full board without one is a draw.
    void Explorar(const Partida& antes, Tablero tablero, int movidas)
    {
        for (int n = 1; n <= 9; ++n) {
            if (tablero[n] != ' ')
                continue;
            Partida p = antes;
            const char mueve = movidas % 2 == 0 ? 'X' : 'O';
            Tablero despues = tablero;
            despues[n] = mueve;

            QCOMPARE(p.Jugar(n), std::string(1, mueve));
            QCOMPARE(p.Casilla[n - 1], mueve == 'X' ? 1 : 0);
            QCOMPARE(p.TurnoX.Valor(), mueve == 'X' ? 0 : -1);
            QCOMPARE(p.TurnoO.Valor(), mueve == 'X' ? -1 : 0);

            const auto mensaje = p.Ganador();
            ++jugadas_;
            const int lineas = LineasDe(despues, mueve);
            const bool llena = movidas + 1 == 9;
            std::optional<std::string> esperado;
            if (lineas > 0)
                esperado = std::string(1, mueve) + " es el ganador";
            else if (llena)
                esperado = "Nadie gana";
            QCOMPARE(mensaje, esperado);
            QCOMPARE(p.Terminado.Valor(), esperado ? -1 : 0);
            QCOMPARE(p.PuntajeX, antes.PuntajeX + (mueve == 'X' ? lineas : 0));
            QCOMPARE(p.PuntajeO, antes.PuntajeO + (mueve == 'O' ? lineas : 0));

            if (esperado)
                ++juegos_;
            else
                Explorar(p, despues, movidas + 1);
            if (QTest::currentTestFailed())
                return;
        }
    }

private slots:
    void everyPossibleGame()
    {
        const Partida p;
        for (int n = 1; n <= 9; ++n)
            QCOMPARE(p.Casilla[n - 1], 3);
        QCOMPARE(p.Terminado.Valor(), 0);
        Tablero vacio;
        vacio.fill(' ');
        Explorar(p, vacio, 0);
        QCOMPARE(juegos_, 255168);
        QCOMPARE(jugadas_, 549945);
    }

    void ninthMoveCompletingTwoLinesScoresTwo()
    {
        // X holds 2, 3, 4, 7; O holds 5, 6, 8, 9; X's ninth move in cell 1 completes the top
        // row and the left column.
        Partida p = Empezada();
        QCOMPARE(Jugar(p, {2, 5, 3, 6, 4, 8, 7, 9}), std::nullopt);
        QCOMPARE(Jugar(p, {1}), std::optional<std::string>("X es el ganador"));
        QCOMPARE(p.PuntajeX, 2);
        QCOMPARE(p.PuntajeO, 0);
        QVERIFY(p.Terminado);
    }

    void scoresCarryOverGamesAndXAlwaysOpens()
    {
        Partida p = Empezada();
        Jugar(p, {1, 4, 2, 5, 3});              // X wins
        p.NuevoJuego();
        Jugar(p, {1, 4, 2, 5, 9, 6});           // O wins, O moved last
        p.NuevoJuego();
        QVERIFY(p.TurnoX && !p.TurnoO);
        QCOMPARE(p.Jugar(7), "X");
        p.NuevoJuego();
        Jugar(p, {1, 2, 3, 5, 4, 6, 8, 7, 9});  // nobody wins
        p.NuevoJuego();
        Jugar(p, {5, 1, 9, 2, 3, 6, 7});        // X wins
        QCOMPARE(p.PuntajeX, 2);
        QCOMPARE(p.PuntajeO, 1);
        p.NuevoJuego();
        QCOMPARE(p.PuntajeX, 2);
        QCOMPARE(p.PuntajeO, 1);
        QVERIFY(!p.Terminado);
        for (int n = 1; n <= 9; ++n)
            QCOMPARE(p.Casilla[n - 1], 3);
    }

    void scoreOStopsAtItsLimit()
    {
        Partida p = Empezada();
        p.PuntajeO = 32766;
        QCOMPARE(Jugar(p, {1, 4, 2, 5, 9, 6}), std::optional<std::string>("O es el ganador"));
        QCOMPARE(p.PuntajeO, 32767);
        p.NuevoJuego();
        QCOMPARE(Jugar(p, {1, 4, 2, 5, 9, 6}), std::optional<std::string>("O es el ganador"));
        QCOMPARE(p.PuntajeO, 32767);
        QVERIFY(p.Terminado);
    }

    void scoreXGoesPastSixteenBits()
    {
        Partida p = Empezada();
        p.PuntajeX = 32767;
        Jugar(p, {1, 4, 2, 5, 3});
        QCOMPARE(p.PuntajeX, 32768);
    }
};

QTEST_APPLESS_MAIN(TestPartida)
#include "test_partida.moc"
