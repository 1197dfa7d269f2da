/*
 * Plays the game in a real window with mouse and key events, then checks what the user would find
 * there: captions, enabled cells, focus, scores, accessible names and the pixels on the screen.
 * Controls are reached by object name through the helpers at the top, and each test, or each row
 * of its data, gets a window of its own, so no score carries over from one to the next. The random
 * test also keeps a model of the rules and compares it with the window after each click. Tests
 * that set a palette change the whole application, which outlives the window, so they must put the
 * old one back.
 */
#include "pruebas.h"
#include "tarvo.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <random>

namespace {

// Buttons 1 to 9 are the cells row by row, and 10 is "Nuevo Juego". Callers use the result without
// a check, and findChild gives null for an unknown name, so n must stay within 1 to 10.
QPushButton* Boton(QWidget& ventana, int n)
{
    return ventana.findChild<QPushButton*>(QStringLiteral("Command%1").arg(n));
}

// Label 1 holds the result, 2 the heading of the scores, 3 the score of X and 4 that of O.
QLabel* Etiqueta(QWidget& ventana, int n)
{
    return ventana.findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
}

// The nine captions as one text, ' ' for an empty cell.
QString Tablero(QWidget& ventana)
{
    QString t;
    for (int n = 1; n <= 9; ++n) {
        const QString c = Boton(ventana, n)->text();
        // An empty caption still adds one character, so cell n is always at index n - 1. With a
        // lone X in cell 5 the text is four spaces, X, four spaces.
        t += c.isEmpty() ? QStringLiteral(" ") : c;
    }
    return t;
}

// Clicks in order without checking that a click did anything: a disabled button swallows its
// click, and several tests count on that. The list may hold 10 as well, to start the next game.
void Clics(QWidget& ventana, const QList<int>& celdas)
{
    for (int n : celdas)
        QTest::mouseClick(Boton(ventana, n), Qt::LeftButton);
}

// The focused widget is looked up again at each call, so a run of keys follows the focus as the
// window moves it. Some widget must have the focus, which is why init() waits for an active
// window.
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), tecla, mod);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. init() and cleanup() run around each row, not just around each test.
class TestTarvo : public QObject {
    Q_OBJECT

    std::unique_ptr<Tarvo> ventana_;

    // Refers to the window of the moment. A test that calls init() itself gets another window, so
    // a reference or button kept from before that call is dangling.
    Tarvo& Ventana() { return *ventana_; }

private slots:
    void init()
    {
        // When a test calls this directly, the new window is built before the old one is
        // destroyed, because the assignment comes after make_unique.
        ventana_ = std::make_unique<Tarvo>();
        ventana_->show();
        // Without activation QApplication::focusWidget() may be null, and the keyboard and focus
        // tests would have nothing to send keys to.
        QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
    }

    // Runs after a failed test too, so a game broken off halfway does not reach the next test.
    void cleanup() { ventana_.reset(); }

    void opensWithAnEmptyBoardAndScoresAtZero()
    {
        QCOMPARE(Ventana().windowTitle(), "Quelmo Tarvo v1.0");
        QCOMPARE(Tablero(Ventana()), "         ");
        for (int n = 1; n <= 9; ++n)
            QVERIFY(Boton(Ventana(), n)->isEnabled());
        QCOMPARE(Etiqueta(Ventana(), 1)->text(), "");
        QVERIFY(!Boton(Ventana(), 10)->isVisible());
        QCOMPARE(Etiqueta(Ventana(), 2)->text(), "Puntajes:");
        QCOMPARE(Etiqueta(Ventana(), 3)->text(), "Jugador X:  0");
        QCOMPARE(Etiqueta(Ventana(), 4)->text(), "Jugador O:  0");
        // The keyboard tests start from this: their first key goes to cell 1 without any click
        // before it.
        QCOMPARE(QApplication::focusWidget(), Boton(Ventana(), 1));
    }

    void marksAlternateAndAPlayedCellIgnoresClicks()
    {
        Clics(Ventana(), {5});
        QCOMPARE(Tablero(Ventana()), "    X    ");
        QVERIFY(!Boton(Ventana(), 5)->isEnabled());
        // The second click on 5 and the second on 1 must be ignored without using up a turn. Only
        // then does O land in 1 and X in 9; if the click on 5 passed the turn, cell 1 would get an
        // X.
        Clics(Ventana(), {5, 1, 1, 9});
        QCOMPARE(Tablero(Ventana()), "O   X   X");
        QCOMPARE(Etiqueta(Ventana(), 1)->text(), "");
        QVERIFY(!Boton(Ventana(), 10)->isVisible());
        for (int n : {2, 3, 4, 6, 7, 8})
            QVERIFY(Boton(Ventana(), n)->isEnabled());
    }

    // The last cell of each list is the click that ends the game, since endOfGame() plays the rest
    // first and expects no result yet. The lists alternate X, O, X and so on, starting with X.
    void endOfGame_data()
    {
        QTest::addColumn<QList<int>>("celdas");
        QTest::addColumn<QString>("tablero");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("puntajeX");
        QTest::addColumn<QString>("puntajeO");
        QTest::newRow("X wins on the fifth click")
            << QList{1, 4, 2, 5, 3} << "XXXOO    " << "X es el ganador" << "Jugador X:  1" << "Jugador O:  0";
        QTest::newRow("O wins on the sixth click")
            << QList{1, 4, 2, 5, 9, 6} << "XX OOO  X" << "O es el ganador" << "Jugador X:  0" << "Jugador O:  1";
        // X holds 1, 2, 6, 7 and O holds 4, 5, 8, 9 before the last click. Cell 3 then fills the
        // board and completes the top row at once, and the win has to come before the draw.
        QTest::newRow("ninth click wins, not a draw")
            << QList{1, 4, 2, 5, 6, 8, 7, 9, 3} << "XXXOOXXOO" << "X es el ganador" << "Jugador X:  1" << "Jugador O:  0";
        // Cell 1 closes both the top row 1, 2, 3 and the left column 1, 4, 7. Each completed line
        // counts a point, so the score goes from 0 to 2 in one game.
        QTest::newRow("ninth click completes two lines")
            << QList{2, 5, 3, 6, 4, 8, 7, 9, 1} << "XXXXOOXOO" << "X es el ganador" << "Jugador X:  2" << "Jugador O:  0";
        QTest::newRow("ninth click completes nothing")
            << QList{1, 2, 3, 5, 4, 6, 8, 7, 9} << "XOXXOOOXX" << "Nadie gana" << "Jugador X:  0" << "Jugador O:  0";
    }

    void endOfGame()
    {
        QFETCH(QList<int>, celdas);
        // Everything but the deciding click. The result must still be empty and "Nuevo Juego"
        // hidden here, which shows that the game did not end early.
        Clics(Ventana(), celdas.mid(0, celdas.size() - 1));
        QCOMPARE(Etiqueta(Ventana(), 1)->text(), "");
        QVERIFY(!Boton(Ventana(), 10)->isVisible());

        Clics(Ventana(), {celdas.last()});
        QTEST(Tablero(Ventana()), "tablero");
        QTEST(Etiqueta(Ventana(), 1)->text(), "mensaje");
        QTEST(Etiqueta(Ventana(), 3)->text(), "puntajeX");
        QTEST(Etiqueta(Ventana(), 4)->text(), "puntajeO");
        // Cells that were never played are disabled as well, not just the marked ones.
        for (int n = 1; n <= 9; ++n)
            QVERIFY(!Boton(Ventana(), n)->isEnabled());
        QVERIFY(Boton(Ventana(), 10)->isVisible());

        // The unplayed cells stay empty and refuse clicks until the next game.
        const QString antes = Tablero(Ventana());
        Clics(Ventana(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
        QCOMPARE(Tablero(Ventana()), antes);
    }

    void newGameClearsTheBoardAndKeepsTheScores()
    {
        Clics(Ventana(), {1, 4, 2, 5, 9, 6});  // O wins and moved last
        QCOMPARE(Boton(Ventana(), 10)->text(), "Nuevo Juego");
        QTest::mouseClick(Boton(Ventana(), 10), Qt::LeftButton);
        QCOMPARE(Tablero(Ventana()), "         ");
        for (int n = 1; n <= 9; ++n)
            QVERIFY(Boton(Ventana(), n)->isEnabled());
        QCOMPARE(Etiqueta(Ventana(), 1)->text(), "");
        QVERIFY(!Boton(Ventana(), 10)->isVisible());
        QCOMPARE(Etiqueta(Ventana(), 3)->text(), "Jugador X:  0");
        QCOMPARE(Etiqueta(Ventana(), 4)->text(), "Jugador O:  1");
        // Cell 6 held O's winning mark, so an X here shows both that the cell is free again and
        // that X opens the new game.
        Clics(Ventana(), {6});
        QCOMPARE(Tablero(Ventana()), "     X   ");
    }

    void scoresAccumulateToSeveralDigits()
    {
        // Each round is a win for O, and the new game between rounds is needed because a finished
        // board refuses clicks. Twelve wins take the score to two digits.
        for (int juego = 0; juego < 12; ++juego) {
            Clics(Ventana(), {1, 4, 2, 5, 9, 6});
            QTest::mouseClick(Boton(Ventana(), 10), Qt::LeftButton);
        }
        Clics(Ventana(), {1, 4, 2, 5, 3});
        QCOMPARE(Etiqueta(Ventana(), 3)->text(), "Jugador X:  1");
        QCOMPARE(Etiqueta(Ventana(), 4)->text(), "Jugador O:  12");
    }

    void closingMidGameAsksNothingAndTheNextWindowStartsAtZero()
    {
        // X wins, and the 10 at the end of the list starts another game with the score at 1. The
        // next click leaves that game unfinished when the window closes.
        Clics(Ventana(), {1, 4, 2, 5, 3, 10});
        Clics(Ventana(), {1});
        QVERIFY(Ventana().close());
        QVERIFY(!QApplication::activeModalWidget());
        // Opens a second window inside the same test to show that neither the score nor the mark
        // in cell 1 outlives the first. cleanup() then destroys this second one.
        init();
        QCOMPARE(Etiqueta(Ventana(), 3)->text(), "Jugador X:  0");
        QCOMPARE(Tablero(Ventana()), "         ");
    }

    // Seeded random clicks, on played cells too and on "Nuevo Juego" whenever it shows, each
    // followed by a look at everything on screen against a model of the game kept here.
    void randomClicksAgreeWithAModelOfTheGame()
    {
        // Cells count from 0 here, as indexes into tablero, while the buttons count from 1. Button
        // n is therefore tablero[n - 1].
        static constexpr int Lineas[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                             {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
        QString tablero(9, u' ');
        bool turnoX = true, terminado = false;
        QString mensaje;
        qint64 puntos[2] = {0, 0};  // X, O

        // The seed is fixed so that a failure comes back at the same click on the next run. The
        // generator's numbers are set by the C++ standard, but the distributions may map them
        // differently in another standard library.
        std::mt19937 azar(20261222);
        // A sequence is only a way to number the clicks. The window and the model both carry on
        // from one sequence to the next, so a game can span several of them.
        for (int secuencia = 0; secuencia < 3000; ++secuencia) {
            const int clics = std::uniform_int_distribution(1, 12)(azar);
            for (int clic = 0; clic < clics; ++clic) {
                // With the game over, one click in three on average starts a new one. The others
                // go to cells of the finished board, which must stay as it is. While a game runs
                // the button is hidden and is not chosen.
                const bool nuevo = terminado && std::uniform_int_distribution(0, 2)(azar) == 0;
                const int n = nuevo ? 10 : std::uniform_int_distribution(1, 9)(azar);
                QTest::mouseClick(Boton(Ventana(), n), Qt::LeftButton);

                if (nuevo) {
                    tablero.fill(u' ');
                    turnoX = true;
                    terminado = false;
                    mensaje.clear();
                } else if (!terminado && tablero[n - 1] == u' ') {
                    tablero[n - 1] = turnoX ? u'X' : u'O';
                    turnoX = !turnoX;
                    // Counting every full line on the board gives just the lines this move
                    // completed: a game stops at its first full line, so none stood before the
                    // move. Two lines at once give two points.
                    int completas[2] = {0, 0};
                    for (const auto& linea : Lineas)
                        for (int j = 0; j < 2; ++j) {
                            const QChar marca = j ? u'O' : u'X';
                            if (tablero[linea[0]] == marca && tablero[linea[1]] == marca && tablero[linea[2]] == marca)
                                ++completas[j];
                        }
                    puntos[0] += completas[0];
                    puntos[1] += completas[1];
                    // The lines come before the full board, so a ninth move that wins is not taken
                    // for a draw.
                    if (completas[0])
                        mensaje = "X es el ganador";
                    else if (completas[1])
                        mensaje = "O es el ganador";
                    else if (!tablero.contains(u' '))
                        mensaje = "Nadie gana";
                    // The message doubles as the sign that the game is over. It has to be cleared
                    // when a new game starts, or the first move after it would end that game.
                    terminado = !mensaje.isEmpty();
                }

                // Names the sequence and the click, as in "12/3", so that a failure can be found
                // again among thousands of clicks.
                const QByteArray donde = QByteArray::number(secuencia) + "/" + QByteArray::number(clic);
                QVERIFY2(Tablero(Ventana()) == tablero, donde);
                QVERIFY2(Etiqueta(Ventana(), 1)->text() == mensaje, donde);
                QVERIFY2(Etiqueta(Ventana(), 3)->text() == "Jugador X:  " + QString::number(puntos[0]), donde);
                QVERIFY2(Etiqueta(Ventana(), 4)->text() == "Jugador O:  " + QString::number(puntos[1]), donde);
                // A cell takes clicks only while the game runs and the cell is empty, so one
                // condition covers played cells and finished boards alike.
                for (int c = 1; c <= 9; ++c)
                    QVERIFY2(Boton(Ventana(), c)->isEnabled() == (!terminado && tablero[c - 1] == u' '), donde);
                QVERIFY2(Boton(Ventana(), 10)->isVisible() == terminado, donde);
            }
        }
        // Guards the test itself: if hardly any game reached a win, the comparisons above would
        // have shown little about lines and scores.
        QVERIFY(puntos[0] > 100 && puntos[1] > 100);
    }

    void aWholeGameFromTheKeyboard()
    {
        // This test sets no focus itself: it relies on the window moving the focus after each
        // move, and on Tab passing over disabled cells.
        Tecla(Qt::Key_Space);                       // X in 1; the focus moves on to 2
        QCOMPARE(QApplication::focusWidget(), Boton(Ventana(), 2));
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_Space);                       // O in 4
        // After O in 4 the focus is on 5. Going back, the played 4 is passed over, so the two
        // steps lead to 3 and then to 2.
        Tecla(Qt::Key_Backtab);
        Tecla(Qt::Key_Backtab);
        Tecla(Qt::Key_Space);                       // X in 2
        // X in 2 has moved the focus to 3, and Tab passes over the played 4 to reach 5.
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_Space);                       // O in 5
        // From 6, both 5 and 4 are played, so a single step back reaches 3.
        Tecla(Qt::Key_Backtab);
        Tecla(Qt::Key_Space);                       // X in 3
        QCOMPARE(Tablero(Ventana()), "XXXOO    ");
        QCOMPARE(Etiqueta(Ventana(), 1)->text(), "X es el ganador");
        // All nine cells are disabled now, so the focus has to go to the one button that can still
        // be pressed.
        QCOMPARE(QApplication::focusWidget(), Boton(Ventana(), 10));

        Tecla(Qt::Key_Space);                       // Nuevo Juego
        QCOMPARE(Tablero(Ventana()), "         ");
        QCOMPARE(QApplication::focusWidget(), Boton(Ventana(), 1));
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_Space);
        QCOMPARE(Tablero(Ventana()), " X       ");
    }

    // Return and the keypad's Enter press the focused button as Space does; a held key presses
    // it once.
    void everyButtonTakesSpaceReturnAndEnter_data() { FilasDeTeclasQuePulsan(); }

    void everyButtonTakesSpaceReturnAndEnter()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        // If the style already reacts to the key, the test would pass even without the window's
        // own handling, so that row is skipped. Space is kept because Qt's buttons take it
        // themselves in any case.
        if (tecla != Qt::Key_Space && QtPulsaCon(tecla, modificador))
            QSKIP("Qt's look presses a focused button at this key itself: the program's own press goes untold here");
        auto pulsar = [&](int n) {
            Boton(Ventana(), n)->setFocus();
            QTest::keyClick(Boton(Ventana(), n), Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
        };
        // X takes 1 and 2, O takes 4 and 5, which leaves X one cell short of the top row.
        for (int n : {1, 4, 2, 5})
            pulsar(n);
        QCOMPARE(Tablero(Ventana()), "XX OO    ");
        // The last argument marks the event as an auto-repeat, as a held key sends. Cell 6 is free
        // and the game is running, so an unchanged board shows that the repeat was ignored.
        QKeyEvent repetida(QEvent::KeyPress, tecla, Qt::KeyboardModifiers(modificador), QString(), true);
        QApplication::sendEvent(Boton(Ventana(), 6), &repetida);
        QCOMPARE(Tablero(Ventana()), "XX OO    ");
        pulsar(3);
        QCOMPARE(Etiqueta(Ventana(), 1)->text(), "X es el ganador");
        QCOMPARE(QApplication::focusWidget(), Boton(Ventana(), 10));
        pulsar(10);
        QCOMPARE(Tablero(Ventana()), "         ");
        QVERIFY(!Boton(Ventana(), 10)->isVisible());
    }

    // The arrows move the focus by rows and columns, to the nearest free cell; at the board's
    // edge, or with every cell beyond played, it stays. Tab keeps the layout's order.
    void arrowsMoveOverTheBoard_data()
    {
        // The cells in jugadas are played first. The focus then starts at desde and must end at
        // hasta; where the two are equal, the arrow has nowhere to go.
        QTest::addColumn<QList<int>>("jugadas");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("hasta");
        QTest::newRow("left") << QList<int>{} << 5 << int(Qt::Key_Left) << 4;
        QTest::newRow("right") << QList<int>{} << 5 << int(Qt::Key_Right) << 6;
        QTest::newRow("up") << QList<int>{} << 5 << int(Qt::Key_Up) << 2;
        QTest::newRow("down") << QList<int>{} << 2 << int(Qt::Key_Down) << 5;
        QTest::newRow("down from the middle row") << QList<int>{} << 6 << int(Qt::Key_Down) << 9;
        QTest::newRow("left edge") << QList<int>{} << 4 << int(Qt::Key_Left) << 4;
        QTest::newRow("right edge") << QList<int>{} << 3 << int(Qt::Key_Right) << 3;
        QTest::newRow("top edge") << QList<int>{} << 1 << int(Qt::Key_Up) << 1;
        QTest::newRow("bottom edge") << QList<int>{} << 8 << int(Qt::Key_Down) << 8;
        QTest::newRow("over a played cell") << QList<int>{2} << 1 << int(Qt::Key_Right) << 3;
        // Both cells below 1 are played, so there is no free cell in that direction and the focus
        // stays.
        QTest::newRow("over two played cells") << QList<int>{4, 7} << 1 << int(Qt::Key_Down) << 1;
        QTest::newRow("up over a played cell") << QList<int>{5} << 8 << int(Qt::Key_Up) << 2;
    }

    void arrowsMoveOverTheBoard()
    {
        QFETCH(QList<int>, jugadas);
        QFETCH(int, desde);
        QFETCH(int, tecla);
        QFETCH(int, hasta);
        Clics(Ventana(), jugadas);
        // The keypad's arrows too (with NumLock off), which come with the keypad's modifier.
        Boton(Ventana(), desde)->setFocus();
        QTest::keyClick(Boton(Ventana(), desde), Qt::Key(tecla), Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), Boton(Ventana(), hasta));
        // Back to the starting cell, so that the same arrow is tried again, now without the
        // keypad's modifier.
        Boton(Ventana(), desde)->setFocus();
        QTest::keyClick(Boton(Ventana(), desde), Qt::Key(tecla));
        QCOMPARE(QApplication::focusWidget(), Boton(Ventana(), hasta));
        QCOMPARE(Tablero(Ventana()).count(u' '), 9 - jugadas.size());  // an arrow plays nothing
        Tecla(Qt::Key_Tab);
        // The remainder wraps 9 round to 1, and 4 gives 5. This expects the cell after hasta to be
        // free, since Tab passes over played ones, so a new row in the table must leave that cell
        // unplayed.
        QCOMPARE(QApplication::focusWidget(), Boton(Ventana(), hasta % 9 + 1));
    }

    void aScreenReaderTellsEachCellAndTheResult()
    {
        auto nombre = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        Clics(Ventana(), {5, 1});
        QCOMPARE(nombre(Boton(Ventana(), 5)), "Casilla 5: X");
        QCOMPARE(nombre(Boton(Ventana(), 1)), "Casilla 1: O");
        QCOMPARE(nombre(Boton(Ventana(), 9)), "Casilla 9: vacía");
        // X already has 5 and now takes 2 and 8, completing the middle column, while O has 1 and
        // 4.
        Clics(Ventana(), {2, 4, 8});
        QCOMPARE(nombre(Etiqueta(Ventana(), 1)), "X es el ganador");
        QCOMPARE(nombre(Etiqueta(Ventana(), 3)), "Jugador X:  1");
        QCOMPARE(nombre(Etiqueta(Ventana(), 4)), "Jugador O:  0");
        QCOMPARE(nombre(Boton(Ventana(), 10)), "Nuevo Juego");
        // With the result, the running scores in the score lines' own words.
        QCOMPARE(QAccessible::queryAccessibleInterface(Boton(Ventana(), 10))->text(QAccessible::Description),
                 "X es el ganador. Jugador X:  1. Jugador O:  0");
        QTest::mouseClick(Boton(Ventana(), 10), Qt::LeftButton);
        QCOMPARE(nombre(Boton(Ventana(), 5)), "Casilla 5: vacía");
    }

    // Each move is told to a screen reader beside the focus, and nothing of it stands once
    // "Nuevo Juego" has started the next game: before Qt 6.8 a notice that shows with the move's
    // words as its name, hidden again after the game; from 6.8 an announcement, with no notice.
    // A played cell takes its mark only once the focus has left it, so that a reader does not
    // speak the cell again where the focus was.
    void aReaderIsToldEachMoveAndNothingStands()
    {
        // Searches every child widget for the role of a notice rather than for a name, so a notice
        // left visible anywhere in the window is found.
        auto avisos = [&] {
            QStringList visibles;
            for (QWidget* w : Ventana().findChildren<QWidget*>())
                if (QAccessible::queryAccessibleInterface(w)->role() == QAccessible::Notification && w->isVisible())
                    visibles << QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
            return visibles;
        };
        QString alSalir;  // cell 5's name when the focus left it
        // Records the cell's accessible name at the moment the focus leaves it. A check after the
        // key press would come too late, because by then the mark is in place.
        struct Salida : QObject {
            QString* nombre;
            explicit Salida(QString* n) : nombre(n) {}
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::FocusOut)
                    *nombre = QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name);
                // False lets the event go on to the button, so that watching does not change what
                // happens.
                return false;
            }
        } salida(&alSalir);
        // The filter is a local object that dies before the window does. Qt drops a destroyed
        // filter by itself, so it needs no removal.
        Boton(Ventana(), 5)->installEventFilter(&salida);
        const Avisos dichos;
        Boton(Ventana(), 5)->setFocus();
        Tecla(Qt::Key_Space);
        // The pair of checks fixes the order: the cell still read as empty when the focus left it,
        // and it has its mark once the key press is done.
        QCOMPARE(alSalir, "Casilla 5: vacía");
        QCOMPARE(QAccessible::queryAccessibleInterface(Boton(Ventana(), 5))->text(QAccessible::Name), "Casilla 5: X");
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QCOMPARE(avisos(), QStringList());
        if (Avisos::Oye())
            QCOMPARE(dichos.Textos(), "X en la casilla 5");
#else
        QCOMPARE(avisos(), QStringList{"X en la casilla 5"});
#endif
        Clics(Ventana(), {1, 3, 2, 7});  // X wins on the diagonal 3, 5, 7
        QCOMPARE(Etiqueta(Ventana(), 1)->text(), "X es el ganador");
        QTest::mouseClick(Boton(Ventana(), 10), Qt::LeftButton);
        QCOMPARE(avisos(), QStringList());
    }

    // A played mark stays greyed, lighter than an enabled caption would be, and still stands
    // out from its cell's face by 4.5:1 at least: in the system's look (a dark one too, when
    // the desktop gives one) and in a dark palette. Read off the screen, as it was shown.
    void playedMarksAreLegible_data() { FilasDeAspectos(); }

    void playedMarksAreLegible()
    {
        QFETCH(bool, oscuro);
        // Kept because the palette belongs to the application and would otherwise stay dark for
        // the tests that follow.
        const QPalette antes = QApplication::palette();
        if (oscuro) {
            QPalette p = antes;
            for (auto rol : {QPalette::Window, QPalette::Button, QPalette::Base})
                p.setColor(rol, QColor(45, 45, 48));
            for (auto rol : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                p.setColor(rol, QColor(235, 235, 235));
            QApplication::setPalette(p);
        }
        Clics(Ventana(), {1, 4});
        QTest::qWait(100);  // the repaint reaches the screen
        const QImage pantalla = EnPantalla(Ventana());
        // Put back before the checks below, because a failing QVERIFY2 returns from the test at
        // once.
        QApplication::setPalette(antes);
        // Turns the window's units into pixels of the captured image. At a ratio of 1.5 the left
        // edge of cell 1, at 48, is found at pixel 72.
        const qreal e = pantalla.devicePixelRatio();
        for (int n : {1, 4}) {
            QPushButton* boton = Boton(Ventana(), n);
            const QRect r(boton->geometry().topLeft() * e, boton->size() * e);
            // The face is sampled 4 units in from the left edge at mid height, past the button's
            // border and beside the centred caption.
            const QColor cara = pantalla.pixelColor(r.left() + int(4 * e), r.center().y());
            // A contrast of 1 is a colour against itself. The search keeps the strongest pixel,
            // because the smoothed edges of a letter are paler than its strokes; the margin of 4
            // units keeps the border out.
            double mayor = 1;
            for (int y = r.top() + int(4 * e); y < r.bottom() - int(4 * e); ++y)
                for (int x = r.left() + int(4 * e); x < r.right() - int(4 * e); ++x)
                    mayor = std::max(mayor, ContrasteWcag(pantalla.pixelColor(x, y), cara));
            const double activa = ContrasteWcag(boton->palette().color(QPalette::Active, QPalette::ButtonText), cara);
            const QString donde = QStringLiteral("%1 on %2: %3, an enabled caption %4").arg(boton->text(), cara.name()).arg(mayor).arg(activa);
            QVERIFY2(mayor >= 4.5, qPrintable(donde));
            // The mark must fall short of an enabled caption by more than 1. If the caption would
            // reach 12:1, the mark has to stay below 11:1.
            QVERIFY2(mayor < activa - 1, qPrintable(donde));
        }
    }

    // Wherever the keyboard focus is, a ring shows it, standing out by 3:1 at least from what
    // lies around it: from the moment the window opens, after the arrows, after a move and on
    // "Nuevo Juego"; and around no other control. In the system's look (a dark one too, where the
    // desktop gives one) and in a dark palette, read off the screen.
    void theFocusIsSeenWhereverItIs_data() { FilasDeAspectos(); }

    void theFocusIsSeenWhereverItIs()
    {
        QFETCH(bool, oscuro);
        const QPalette antes = QApplication::palette();
        if (oscuro) {
            QPalette p = antes;
            for (auto rol : {QPalette::Window, QPalette::Button, QPalette::Base})
                p.setColor(rol, QColor(45, 45, 48));
            for (auto rol : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                p.setColor(rol, QColor(235, 235, 235));
            QApplication::setPalette(p);
        }
        // Checks the ring around every visible button, not just the focused one. Its checks return
        // from the lambda alone, so a caller that wants to stop has to ask currentTestFailed().
        auto visto = [&](int enfocado) {
            QWidget* foco = Boton(Ventana(), enfocado);
            QCOMPARE(QApplication::focusWidget(), foco);
            QImage pantalla;
            // Each attempt stores a fresh capture in pantalla, so the loop below judges the last
            // one taken, even if the wait ran out.
            const bool pintado = QTest::qWaitFor([&] { return ContrasteDelAnillo(pantalla = EnPantalla(Ventana()), foco) >= 3; }, 5000);
            Q_UNUSED(pintado);  // the rings are judged below
            for (int n = 1; n <= 10; ++n) {
                QWidget* b = Boton(Ventana(), n);
                if (!b->isVisible())
                    continue;
                const double contraste = ContrasteDelAnillo(pantalla, b);
                const QString donde = QStringLiteral("focus on %1, around %2: %3").arg(enfocado).arg(n).arg(contraste);
                // The gap between the two limits is deliberate ground for failure: a ring at 2:1
                // is too faint for the focused button and too strong for any other.
                QVERIFY2(n == enfocado ? contraste >= 3 : contraste < 1.5, qPrintable(donde));
            }
        };
        visto(1);
        if (QTest::currentTestFailed())
            return QApplication::setPalette(antes);
        // From cell 1, right leads to 2 and down from there to 5.
        Tecla(Qt::Key_Right);
        Tecla(Qt::Key_Down);
        visto(5);
        Tecla(Qt::Key_Space);  // X in 5; the focus goes on to 6
        visto(6);
        Clics(Ventana(), {1, 9, 2, 4, 3});  // X wins: "Nuevo Juego" takes the focus
        // The game is over by now, so button 10 is visible and is judged together with the nine
        // cells.
        visto(10);
        QApplication::setPalette(antes);
    }

    // A played mark is the enabled caption's colour moved towards its cell's face, a hundredth
    // of the way at a time, as far as a contrast of 5:1 with the face allows, as WCAG measures
    // contrast: at 5:1 at least, and a hundredth further below it. Against the face as the
    // screen shows it, in the system's look and in palettes of every kind.
    void playedMarksGreyJustAsFarAsFiveToOne_data()
    {
        QTest::addColumn<QColor>("cara");
        QTest::addColumn<QColor>("letra");
        // A default QColor is not valid, and the test takes that as a sign to leave the
        // application's palette alone.
        QTest::newRow("system look") << QColor() << QColor();
        QTest::newRow("dark palette") << QColor(45, 45, 48) << QColor(235, 235, 235);
        QTest::newRow("black on white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("dark red on light grey") << QColor(0xdc, 0xdc, 0xdc) << QColor(0x80, 0, 0);
        QTest::newRow("yellow on dark blue") << QColor(0x1f, 0x3a, 0x68) << QColor(0xff, 0xe0, 0x80);
        QTest::newRow("white on teal") << QColor(0x00, 0x50, 0x50) << QColor(Qt::white);
    }

    void playedMarksGreyJustAsFarAsFiveToOne()
    {
        QFETCH(QColor, cara);
        QFETCH(QColor, letra);
        const QPalette antes = QApplication::palette();
        if (cara.isValid()) {
            QPalette p = antes;
            for (auto rol : {QPalette::Window, QPalette::Button, QPalette::Base})
                p.setColor(rol, cara);
            for (auto rol : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                p.setColor(rol, letra);
            QApplication::setPalette(p);
        }
        // The checks below can return at many points, and the guard restores the palette on each
        // of those ways out.
        const auto restaurar = qScopeGuard([&] { QApplication::setPalette(antes); });
        // The window hears of a new palette at the next turn of the event loop.
        if (cara.isValid())
            QTRY_COMPARE_WITH_TIMEOUT(Ventana().palette().color(QPalette::Button), cara, 20000);
        Clics(Ventana(), {1, 4});
        for (int n : {1, 4}) {
            QPushButton* boton = Boton(Ventana(), n);
            const QColor activa = boton->palette().color(QPalette::Active, QPalette::ButtonText);
            const QColor marca = boton->palette().color(QPalette::Disabled, QPalette::ButtonText);
            // The face beside the mark, on the row of the cell's centre; the mark where it stands
            // out most, once the screen shows it in the mark's colour.
            QColor fondo, dibujada;
            // Besides its answer it leaves fondo and dibujada set from the latest capture, and the
            // sums below use fondo. It is called repeatedly because the mark's new colour may not
            // be on the screen yet.
            const auto leer = [&] {
                const QImage pantalla = EnPantalla(Ventana());
                const qreal e = pantalla.devicePixelRatio();
                const QRect r(boton->geometry().topLeft() * e, boton->size() * e);
                fondo = pantalla.pixelColor(r.left() + int(4 * e), r.center().y());
                double mayor = 1;
                for (int y = r.top() + int(4 * e); y < r.bottom() - int(4 * e); ++y)
                    for (int x = r.left() + int(4 * e); x < r.right() - int(4 * e); ++x)
                        if (const double c = ContrasteWcag(pantalla.pixelColor(x, y), fondo); c > mayor) {
                            mayor = c;
                            dibujada = pantalla.pixelColor(x, y);
                        }
                // One step of 255 in each channel is allowed for rounding between the palette's
                // colour and the pixel.
                return std::abs(dibujada.red() - marca.red()) <= 1 && std::abs(dibujada.green() - marca.green()) <= 1
                       && std::abs(dibujada.blue() - marca.blue()) <= 1;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(leer(), qPrintable(QStringLiteral("%1 drawn in %2, not %3").arg(boton->text(), dibujada.name(), marca.name())), 20000);

            // How far the mark went, along the channel that moves most.
            const double desde[] = {activa.redF(), activa.greenF(), activa.blueF()};
            const double hacia[] = {fondo.redF(), fondo.greenF(), fondo.blueF()};
            const double en[] = {marca.redF(), marca.greenF(), marca.blueF()};
            // Colours are rounded to whole steps on the screen, and over the longest distance that
            // rounding disturbs the fraction least.
            int canal = 0;
            for (int i = 1; i < 3; ++i)
                if (std::abs(hacia[i] - desde[i]) > std::abs(hacia[canal] - desde[canal]))
                    canal = i;
            // 0 is the enabled caption's colour and 1 is the face. For black on a pure white face,
            // a mark at 0.43 has a contrast of about 5.1:1, while 0.44 would give about 4.9:1, so
            // 0.43 is where it must stop.
            const double t = (en[canal] - desde[canal]) / (hacia[canal] - desde[canal]);
            const auto mezcla = [&](double u) {
                return QColor::fromRgbF(desde[0] + (hacia[0] - desde[0]) * u, desde[1] + (hacia[1] - desde[1]) * u,
                                        desde[2] + (hacia[2] - desde[2]) * u);
            };
            const QString donde = QStringLiteral("%1 in %2 on %3, from %4: %5 of the way, %6:1; a hundredth further %7:1")
                                      .arg(boton->text(), marca.name(), fondo.name(), activa.name()).arg(t)
                                      .arg(ContrasteWcag(marca, fondo)).arg(ContrasteWcag(mezcla(t + 0.01), fondo));
            // The fraction came from one channel. The others must agree with it within a step and
            // a half of 255, which shows that the mark is a plain mix of the two colours and not
            // some other grey.
            for (int i = 0; i < 3; ++i)
                QVERIFY2(std::abs(en[i] - (desde[i] + (hacia[i] - desde[i]) * t)) <= 1.5 / 255, qPrintable(donde));
            // At 0 the mark would look just like an enabled caption.
            QVERIFY2(t > 0, qPrintable(donde));
            QVERIFY2(ContrasteWcag(marca, fondo) >= 5, qPrintable(donde));
            // Together with the check before it this pins the mark from both sides: it is still at
            // 5:1, and one more hundredth would lose it.
            QVERIFY2(ContrasteWcag(mezcla(t + 0.01), fondo) < 5, qPrintable(donde));
        }
    }

    void layout()
    {
        // A screen reader meets a window named by the caption.
        QCOMPARE(QAccessible::queryAccessibleInterface(&Ventana())->role(), QAccessible::Window);
        QCOMPARE(QAccessible::queryAccessibleInterface(&Ventana())->text(QAccessible::Name), "Quelmo Tarvo v1.0");
        QCOMPARE(Ventana().size(), QSize(383, 228));
        // Equal limits mean that the user cannot resize the window, so the fixed positions below
        // always hold.
        QCOMPARE(Ventana().minimumSize(), Ventana().maximumSize());

        // A puntos of 0 means that the control has no font of its own and must use the window's.
        // In peso, 400 is normal and 700 is bold.
        struct Esperado { const char* nombre; QRect geometria; double puntos; int peso; };
        // The order of the buttons in this table matters: it is also the Tab order that the loop
        // below expects. Labels may stand between them, since they are left out of that check.
        const Esperado controles[] = {
            {"Command1", {48, 32, 49, 41}, 13.5, 700},  {"Command2", {112, 32, 49, 41}, 13.5, 700},
            {"Command3", {176, 32, 49, 41}, 13.5, 700}, {"Command4", {48, 88, 49, 41}, 13.5, 700},
            {"Command5", {112, 88, 49, 41}, 13.5, 700}, {"Command6", {176, 88, 49, 41}, 13.5, 700},
            {"Command7", {48, 144, 49, 41}, 13.5, 700}, {"Command8", {112, 144, 49, 41}, 13.5, 700},
            {"Command9", {176, 144, 49, 41}, 13.5, 700}, {"Label1", {248, 32, 113, 25}, 12, 400},
            {"Command10", {264, 64, 81, 41}, 0, 0},      {"Label2", {248, 136, 97, 25}, 12, 400},
            {"Label3", {264, 160, 97, 17}, 9.75, 400},  {"Label4", {264, 184, 105, 17}, 9.75, 400},
        };
        QWidget* anterior = nullptr;
        for (const Esperado& e : controles) {
            auto* w = Ventana().findChild<QWidget*>(e.nombre);
            QVERIFY2(w, e.nombre);
            QCOMPARE(w->geometry(), e.geometria);
            if (e.puntos > 0) {
                ComprobarFuente(w, e.puntos, e.peso);
                // A failure inside a helper does not end this function, so it has to be asked for.
                if (QTest::currentTestFailed())
                    return;
            } else {
                QCOMPARE(w->font(), Ventana().font());
            }
            if (auto* etiqueta = qobject_cast<QLabel*>(w)) {
                QCOMPARE(etiqueta->focusPolicy(), Qt::NoFocus);
                QCOMPARE(etiqueta->alignment(), Qt::AlignLeft | Qt::AlignTop);
            } else {
                if (anterior) {
                    // The chain holds every widget of the window, including labels that take no
                    // focus, so those are stepped over. Visibility plays no part in it, which is
                    // why "Nuevo Juego" can be checked while it is still hidden.
                    QWidget* siguiente = anterior->nextInFocusChain();
                    while (siguiente->focusPolicy() == Qt::NoFocus)
                        siguiente = siguiente->nextInFocusChain();
                    QCOMPARE(siguiente, w);
                }
                anterior = w;
            }
        }

        // Each line runs through the middle of the gap between cells. Cell 1 covers columns 48 to
        // 96 and cell 2 starts at 112, so the gap is 97 to 111 and its middle is 104.
        const std::pair<const char*, QRect> lineas[] = {
            {"Line1", {104, 24, 1, 169}}, {"Line2", {168, 24, 1, 169}},
            {"Line3", {40, 80, 193, 1}},  {"Line4", {40, 136, 193, 1}},
        };
        for (const auto& [nombre, geometria] : lineas) {
            auto* linea = Ventana().findChild<QWidget*>(nombre);
            QVERIFY2(linea, nombre);
            QCOMPARE(linea->geometry(), geometria);
        }
    }

    void everyTextFitsItsControl()
    {
        // The texts each label has to hold, with five-digit scores to make the score lines long.
        const std::pair<int, QStringList> etiquetas[] = {
            {1, {"X es el ganador", "O es el ganador", "Nadie gana"}},
            {2, {"Puntajes:"}},
            {3, {"Jugador X:  32767"}},
            {4, {"Jugador O:  32767"}},
        };
        for (const auto& [n, textos] : etiquetas) {
            const QLabel* etiqueta = Etiqueta(Ventana(), n);
            for (const QString& texto : textos) {
                const QRect tinta = TintaDeEtiqueta(etiqueta, texto);
                // The whole rectangle of ink must lie inside the label, so text that is short
                // enough but placed too far right or down fails too.
                QVERIFY2(QRect(QPoint(0, 0), etiqueta->size()).contains(tinta),
                         qPrintable(QStringLiteral("%1 in %2x%3: ink %4,%5 %6x%7").arg(texto)
                             .arg(etiqueta->width()).arg(etiqueta->height()).arg(tinta.x())
                             .arg(tinta.y()).arg(tinta.width()).arg(tinta.height())));
            }
        }

        // The buttons as they show their texts: once a game is over.
        Clics(Ventana(), {1, 4, 2, 5, 3});
        QVERIFY(Boton(Ventana(), 10)->isVisible());
        const std::pair<int, QString> botones[] = {{1, "X"}, {4, "O"}, {10, "Nuevo Juego"}};
        for (const auto& [n, texto] : botones) {
            QPushButton* boton = Boton(Ventana(), n);
            QStyleOptionButton opcion;
            opcion.initFrom(boton);
            // The style decides how much of a button its frame takes, so the room left for the
            // text is asked of the style in use.
            const QRect contenido = boton->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, boton);
            const QRect tinta = QFontMetrics(boton->font()).boundingRect(texto);
            // Only the sizes are compared, as the style places the caption within that room.
            QVERIFY2(tinta.width() <= contenido.width() && tinta.height() <= contenido.height(),
                     qPrintable(texto));
        }
    }
};

// The window needs a full QApplication, which this macro creates before it runs the tests. The moc
// file is included below because the class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestTarvo)
#include "test_tarvo.moc"
