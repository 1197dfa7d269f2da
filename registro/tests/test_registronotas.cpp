/*
 * Checks RegistroNotas from outside, through Agregar's result and the getters. Fixed tables pin
 * down messages and displayed cells, while an exhaustive run over short texts and a run over huge
 * ones set the register's verdict beside EsNumero, so that a disagreement between the two shows
 * up. The last two tests follow the row counter through acceptances, refusals and a full register.
 * Each test run builds its own register, so nothing carries over from one to the next.
 */
#include "gramatica.h"
#include "registronotas.h"

#include <QTest>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Messages are compared whole, so a change of wording must be made here and in the literals of the
// data tables below as well.
const std::string FaltanDatos = "Faltan datos";
const std::string NoEsNumero = "La nota tiene que ser un NUMERO";
const std::string FueraDeRango = "La nota tiene que ser menor o igual a 10 y mayor que 0";

// Kept as strings because the Arabic separator takes two bytes in UTF-8 and would not fit a char.
const char* const Separadores[] = {".", ",", "\u066B"};

}  // namespace

// Qt Test runs each private slot as a test; one whose name ends in _data fills the table for its
// namesake, which then runs once per row.
class TestRegistroNotas : public QObject {
    Q_OBJECT

private slots:
    // Every case is written with a full stop and run with each separator in its place.
    void entries_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QStringList>("entradas");
        // Empty means that the entry is accepted; entries() derives the expected Aceptado from
        // this.
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QStringList>("celdas");  // on acceptance

        // The entries are name, surname and three grades; the expected cells are those five as
        // displayed, then the average.
        struct Caso { const char* nombre; QStringList entradas; QString mensaje; QStringList celdas; };
        // Displayed numbers stop at fifteen significant digits and at fifteen decimals: 20 / 3
        // gives 6.66666666666667, but 0.1 / 3 gives 0.033333333333333. With 4e-16 and 6e-16 the
        // first rounds to 0 and the second to 0.000000000000001, while their average, about
        // 3.3e-16, shows as 0. Numbers too large for a double are range errors, and numbers too
        // small count as zero, even with a minus sign.
        const Caso casos[] = {
            {"all empty", {"", "", "", "", ""}, "Faltan datos", {}},
            {"empty surname before letters", {"Ana", "", "ab", "5", "5"}, "Faltan datos", {}},
            {"empty last grade", {"Ana", "Ruiz", "5", "5", ""}, "Faltan datos", {}},
            {"a space is not empty, nor a number", {"Ana", "Ruiz", " ", "5", "5"}, "La nota tiene que ser un NUMERO", {}},
            {"letters before a range error", {"Ana", "Ruiz", "11", "ab", "5"}, "La nota tiene que ser un NUMERO", {}},
            {"separator alone", {"Ana", "Ruiz", "5", ".", "5"}, "La nota tiene que ser un NUMERO", {}},
            {"minus alone", {"Ana", "Ruiz", "5", "5", "-"}, "La nota tiene que ser un NUMERO", {}},
            {"eleven", {"Ana", "Ruiz", "5", "11", "5"}, "La nota tiene que ser menor o igual a 10 y mayor que 0", {}},
            {"minus one", {"Ana", "Ruiz", "-1", "5", "5"}, "La nota tiene que ser menor o igual a 10 y mayor que 0", {}},
            {"ten and zero", {"Ana", "Ruiz", "10", "10", "0"}, "", {"Ana", "Ruiz", "10", "10", "0", "6.66666666666667"}},
            {"seven eight ten", {"Ana", "Ruiz", "7", "8", "10"}, "", {"Ana", "Ruiz", "7", "8", "10", "8.33333333333333"}},
            {"one one zero", {"Ana", "Ruiz", "1", "1", "0"}, "", {"Ana", "Ruiz", "1", "1", "0", "0.666666666666667"}},
            {"seven eight nine", {"Ana", "Ruiz", "7", "8", "9"}, "", {"Ana", "Ruiz", "7", "8", "9", "8"}},
            {"all ten", {"Ana", "Ruiz", "10", "10", "10"}, "", {"Ana", "Ruiz", "10", "10", "10", "10"}},
            {"all zero", {"Ana", "Ruiz", "0", "0", "0"}, "", {"Ana", "Ruiz", "0", "0", "0", "0"}},
            {"three tenths", {"Ana", "Ruiz", ".1", ".1", ".1"}, "", {"Ana", "Ruiz", "0.1", "0.1", "0.1", "0.1"}},
            {"one tenth in all", {"Ana", "Ruiz", ".1", "0", "0"}, "", {"Ana", "Ruiz", "0.1", "0", "0", "0.033333333333333"}},
            {"two tenths in all", {"Ana", "Ruiz", ".1", "0", ".1"}, "", {"Ana", "Ruiz", "0.1", "0", "0.1", "0.066666666666667"}},
            {"a hundredth, through the rules alone", {"Ana", "Ruiz", ".01", "0", "0"}, "", {"Ana", "Ruiz", "0.01", "0", "0", "0.003333333333333"}},
            {"below the fifteenth decimal", {"Ana", "Ruiz", "4e-16", "0", "6e-16"}, "", {"Ana", "Ruiz", "0", "0", "0.000000000000001", "0"}},
            {"separator first or last", {"Ana", "Ruiz", ".5", "5.", "05"}, "", {"Ana", "Ruiz", "0.5", "5", "5", "3.5"}},
            {"sign and blanks", {"Ana", "Ruiz", "+5", " 5", "5 "}, "", {"Ana", "Ruiz", "5", "5", "5", "5"}},
            {"minus zero and a fraction", {"Ana", "Ruiz", "-0", "7.5", "1e1"}, "", {"Ana", "Ruiz", "0", "7.5", "10", "5.83333333333333"}},
            {"names kept as typed", {"  ", "<b>Ruiz</b> & 1", "9", "9", "9"}, "", {"  ", "<b>Ruiz</b> & 1", "9", "9", "9", "9"}},
            {"digits and other scripts as names", {"123", "Núñez 李", "9", "9", "9"}, "", {"123", "Núñez 李", "9", "9", "9", "9"}},
            {"beyond a double", {"Ana", "Ruiz", "1e999", "5", "5"}, "La nota tiene que ser menor o igual a 10 y mayor que 0", {}},
            {"beyond a double with a negative exponent", {"Ana", "Ruiz", "1" + QString(400, u'0') + "e-10", "5", "5"}, "La nota tiene que ser menor o igual a 10 y mayor que 0", {}},
            {"beyond a double by a long exponent", {"Ana", "Ruiz", "5", "1e99999999999999999999", "5"}, "La nota tiene que ser menor o igual a 10 y mayor que 0", {}},
            {"below the smallest double", {"Ana", "Ruiz", "1e-999", "-5e-99999999999999999999", "0." + QString(400, u'0') + "1"}, "", {"Ana", "Ruiz", "0", "0", "0", "0"}},
        };
        for (const char* separador : Separadores) {
            const QString sep = QString::fromUtf8(separador);
            // Takes the list by value, so the table stays intact for the next separator. Starting
            // at index 2 leaves name and surname untouched; an empty list passes through
            // unchanged.
            auto conSep = [&](QStringList textos, int desde) {
                for (int i = desde; i < textos.size(); ++i)
                    textos[i].replace(u'.', sep);
                return textos;
            };
            for (const Caso& c : casos)
                QTest::addRow("%s, separator %s", c.nombre, separador)
                    << sep << conSep(c.entradas, 2) << c.mensaje << conSep(c.celdas, 2);
        }
    }

    void entries()
    {
        QFETCH(QString, separador);
        QFETCH(QStringList, entradas);
        QFETCH(QString, mensaje);
        QFETCH(QStringList, celdas);

        RegistroNotas registro(separador.toStdString());
        const auto r = registro.Agregar(entradas[0].toStdString(), entradas[1].toStdString(),
                                        entradas[2].toStdString(), entradas[3].toStdString(),
                                        entradas[4].toStdString());
        // The message goes first: QCOMPARE leaves the test at the first mismatch, and the text
        // tells more than a wrong flag.
        QCOMPARE(QString::fromStdString(r.Mensaje), mensaje);
        QCOMPARE(r.Aceptado, mensaje.isEmpty());
        if (r.Aceptado) {
            QStringList obtenidas;
            for (const std::string& celda : r.Celdas)
                obtenidas << QString::fromStdString(celda);
            QCOMPARE(obtenidas, celdas);
            // The first accepted entry takes row 1 and moves the counter to 2; a refused one
            // leaves it at 1.
            QCOMPARE(r.NumeroFila, 1);
            QCOMPARE(r.SiguienteFila, "2");
            QCOMPARE(registro.Fila(), 2);
            QCOMPARE(QString::fromStdString(registro.Nombre()), entradas[0]);
        } else {
            QCOMPARE(registro.Fila(), 1);
            QCOMPARE(registro.TextoFila(), "1");
        }
    }

    // Every text of up to four symbols over an alphabet that covers the grammar (with the
    // Arabic separator and its first byte alone), judged against the grammar restated in
    // gramatica.h, and its value against strtod's.
    void numericRuleOverAllShortTexts_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::newRow("full stop") << ".";
        QTest::newRow("comma") << ",";
        QTest::newRow("arabic") << "\u066B";
    }

    void numericRuleOverAllShortTexts()
    {
        QFETCH(QString, separador);
        const std::string sep = separador.toStdString();
        // strtod takes its decimal separator from the C locale in force, so that is fixed to the
        // full stop that conPunto uses.
        std::setlocale(LC_NUMERIC, "C");

        // Fourteen symbols give 14 + 196 + 2744 + 38416 = 41370 texts per separator. Length counts
        // symbols, not bytes.
        const std::vector<std::string> alfabeto{" ", "+", "-", ".", ",", "E", "e", "0", "1", "5", "9", "a",
                                                "\u066B", "\xD9"};
        int numericos = 0;
        std::string texto;
        std::string conPunto;  // for strtod
        for (int largo = 1; largo <= 4; ++largo) {
            std::vector<std::size_t> indices(largo, 0);
            for (;;) {
                texto.clear();
                conPunto.clear();
                for (std::size_t i : indices) {
                    texto += alfabeto[i];
                    // Only the separator under test becomes a full stop. The others stay as they
                    // are, since strtod is consulted only for texts that EsNumero accepts.
                    conPunto += alfabeto[i] == sep ? "." : alfabeto[i];
                }

                // A new register for each text means that Nota1 below can come only from this one.
                // The two zeros are valid grades, so the verdict depends on the text alone.
                RegistroNotas registro(sep);
                const auto r = registro.Agregar("Ana", "Ruiz", texto, "0", "0");
                if (!EsNumero(texto, sep)) {
                    QVERIFY2(r.Mensaje == NoEsNumero, texto.c_str());
                } else {
                    ++numericos;
                    const double valor = std::strtod(conPunto.c_str(), nullptr);
                    // Both ends are allowed, and "-0" passes because negative zero is not less
                    // than 0.
                    if (valor < 0 || valor > 10) {
                        QVERIFY2(r.Mensaje == FueraDeRango, texto.c_str());
                    } else {
                        QVERIFY2(r.Aceptado, texto.c_str());
                        QCOMPARE(registro.Nota1(), valor);
                    }
                }

                // Counts up like an odometer, the last symbol fastest. At length 2, {0, 13} wraps
                // its last index and carries to {1, 0}; after {13, 13} every index wraps, i
                // reaches -1 and this length is done.
                int i = largo - 1;
                while (i >= 0 && ++indices[i] == alfabeto.size())
                    indices[i--] = 0;
                if (i < 0)
                    break;
            }
        }
        // Guards against an empty success: if both sides refused every text, the checks above
        // would still pass.
        QVERIFY(numericos > 1000);
    }

    // Grade texts of a million characters, far beyond what a recursive matcher's stack takes:
    // the restated grammar and the rules agree on each. Written with a full stop, run with
    // each separator in its place.
    void numericRuleOverLongTexts_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QByteArray>("nota");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("celda");  // on acceptance

        const QByteArray millon(1000000, '9');
        struct Caso { const char* nombre; QByteArray nota; const char* mensaje; const char* celda; };
        // A letter or second separator at the very end forces the whole text to be read before it
        // can be refused. The long fraction and the long negative exponent both come down to 0.
        const Caso casos[] = {
            {"a million digits", millon, "La nota tiene que ser menor o igual a 10 y mayor que 0", ""},
            {"a million digits after a seven", "7." + QByteArray(1000000, '0'), "", "7"},
            {"a million digits after the separator", "." + QByteArray(999999, '0') + "1", "", "0"},
            {"a million digits in an exponent", "1e-" + millon, "", "0"},
            {"a million spaces around a digit", QByteArray(500000, ' ') + "7" + QByteArray(500000, ' '), "", "7"},
            {"a million digits before a letter", millon + "a", "La nota tiene que ser un NUMERO", ""},
            {"a million digits between two separators", "1." + millon + ".", "La nota tiene que ser un NUMERO", ""},
            {"a million signs", QByteArray(1000000, '-') + "1", "La nota tiene que ser un NUMERO", ""},
        };
        for (const char* separador : Separadores)
            for (const Caso& c : casos) {
                const QString celda = QString(c.celda).replace(u'.', QString::fromUtf8(separador));
                // The replacement changes its array in place, hence the copy. With the Arabic
                // separator, "7." and its zeros grow to 1000003 bytes.
                QTest::addRow("%s, separator %s", c.nombre, separador)
                    << QString::fromUtf8(separador) << QByteArray(c.nota).replace(".", separador)
                    << c.mensaje << celda;
            }
    }

    void numericRuleOverLongTexts()
    {
        QFETCH(QString, separador);
        QFETCH(QByteArray, nota);
        QFETCH(QString, mensaje);
        QFETCH(QString, celda);

        const std::string sep = separador.toStdString();
        const std::string texto = nota.toStdString();
        // A range error still counts as a number for the grammar; only the NUMERO message means a
        // malformed text.
        QCOMPARE(EsNumero(texto, sep), mensaje != QString::fromStdString(NoEsNumero));
        RegistroNotas registro(sep);
        const auto r = registro.Agregar("Ana", "Ruiz", texto, "0", "0");
        QCOMPARE(QString::fromStdString(r.Mensaje), mensaje);
        // Index 2 is the first grade, after name and surname.
        if (r.Aceptado)
            QCOMPARE(QString::fromStdString(r.Celdas[2]), celda);
    }

    void rowsAdvanceOnlyOnAcceptance()
    {
        RegistroNotas registro(".");
        QCOMPARE(registro.TextoFila(), "1");
        auto r = registro.Agregar("Ana", "Ruiz", "7", "8", "9");
        QCOMPARE(r.NumeroFila, 1);
        QCOMPARE(r.SiguienteFila, "2");

        // One refusal of each kind: missing, not a number, out of range. The getters must go on
        // showing the last accepted entry, whose average is (7 + 8 + 9) / 3 = 8.
        for (auto notas : {std::array{"", "1", "1"}, {"x", "1", "1"}, {"12", "1", "1"}}) {
            r = registro.Agregar("Luis", "Pérez", notas[0], notas[1], notas[2]);
            QVERIFY(!r.Aceptado);
            QCOMPARE(registro.Fila(), 2);
            QCOMPARE(registro.Nombre(), "Ana");
            QCOMPARE(registro.Apellido(), "Ruiz");
            QCOMPARE(registro.Nota3(), 9.0);
            QCOMPARE(registro.Promedio(), 8.0);
        }

        r = registro.Agregar("Ana", "Ruiz", "7", "8", "9");  // the same student again
        QVERIFY(r.Aceptado);
        // The three refusals used up no row number, and a repeated student is not turned away.
        QCOMPARE(r.NumeroFila, 2);
        QCOMPARE(r.SiguienteFila, "3");
        QCOMPARE(registro.TextoFila(), "3");
    }

    void aFullRegisterRefusesWithoutWrapping()
    {
        RegistroNotas registro(".");
        ResultadoAgregar r;
        // Makes 32766 acceptances, which brings the counter to 32767, the largest signed 16-bit
        // value. Accepting one more would have to move it past that.
        for (int fila = 1; fila < 32767; ++fila)
            r = registro.Agregar("Ana", "Ruiz", "7", "8", "9");
        QCOMPARE(r.NumeroFila, 32766);
        QCOMPARE(r.SiguienteFila, "32767");
        QCOMPARE(registro.Fila(), 32767);

        // These data are valid, so only the full register can be the reason for the refusal.
        r = registro.Agregar("Luis", "Pérez", "1", "2", "3");
        QVERIFY(!r.Aceptado);
        QCOMPARE(r.Mensaje, "El registro está lleno");
        QCOMPARE(registro.Fila(), 32767);
        QCOMPARE(registro.Nombre(), "Ana");
        // The entry checks still come first.
        QCOMPARE(registro.Agregar("Luis", "", "1", "2", "3").Mensaje, FaltanDatos);
    }
};

// Supplies a main without an application object. The .moc include after it is needed because a
// Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestRegistroNotas)
#include "test_registronotas.moc"
