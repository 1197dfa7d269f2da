#include "gramatica.h"
#include "reg.h"
#include "rejilla.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <random>

namespace {

// What a message box showed before the test pressed its OK button.
struct Aviso {
    bool visto = false;
    QString texto;
    QString titulo;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    int botones = 0;
    bool soloAceptar = false;
};

// Where the text's ink falls when the label draws it, were nothing clipped.
QRect Tinta(const QLabel* etiqueta, const QString& texto)
{
    const int borde = 100;
    QImage imagen(etiqueta->size() + QSize(2 * borde, 2 * borde), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setFont(etiqueta->font());
    pintor.setPen(Qt::black);
    pintor.drawText(etiqueta->contentsRect().translated(borde, borde),
                    int(etiqueta->alignment()) | Qt::TextDontClip, texto);
    pintor.end();
    QRect tinta;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) != qRgb(255, 255, 255))
                tinta |= QRect(x, y, 1, 1);
    return tinta.translated(-borde, -borde);
}

// Types the text into the widget a character at a time, as a keyboard would.
void Teclear(QWidget* w, const QString& texto)
{
    for (QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

class TestReg : public QObject {
    Q_OBJECT

    std::unique_ptr<Reg> ventana_;

    QLineEdit* Caja(int n) { return ventana_->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n)); }
    QPushButton* Agregar() { return ventana_->findChild<QPushButton*>(QStringLiteral("Command1")); }
    Rejilla* Grid() { return ventana_->findChild<Rejilla*>(QStringLiteral("MSFlexGrid1")); }

    // A cell as the grid shows it: row 0 and column 0 are its headers.
    QString Celda(int fila, int columna)
    {
        const QAbstractItemModel* m = Grid()->model();
        if (fila == 0 && columna == 0)
            return {};
        if (fila == 0)
            return m->headerData(columna - 1, Qt::Horizontal).toString();
        if (columna == 0)
            return m->headerData(fila - 1, Qt::Vertical).toString();
        return m->data(m->index(fila - 1, columna - 1)).toString();
    }

    QStringList FilaDeLaRejilla(int fila)
    {
        QStringList celdas;
        for (int c = 0; c < 7; ++c)
            celdas << Celda(fila, c);
        return celdas;
    }

    QStringList Cajas()
    {
        QStringList textos;
        for (int n = 1; n <= 5; ++n)
            textos << Caja(n)->text();
        return textos;
    }

    void Escribir(const QStringList& textos)
    {
        for (int n = 1; n <= 5; ++n) {
            Caja(n)->clear();
            Teclear(Caja(n), textos[n - 1]);
        }
    }

    // Clicks "Agregar" and answers the message box, if one opens.
    Aviso Pulsar()
    {
        Aviso aviso;
        QTimer::singleShot(0, this, [&aviso] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            aviso = {true, caja->text(), caja->windowTitle(), caja->icon(), int(caja->buttons().size()),
                     caja->standardButtons() == QMessageBox::Ok};
            caja->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(Agregar(), Qt::LeftButton);
        QTest::qWait(0);  // lets the timer run when no box held the click
        return aviso;
    }

private slots:
    void init()
    {
        ventana_ = std::make_unique<Reg>();
        ventana_->show();
        QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
    }

    void cleanup() { ventana_.reset(); }

    void opensEmptyWithTheHeaderAndRowOne()
    {
        QCOMPARE(ventana_->windowTitle(), "Quelmo Registro v1.0");
        QCOMPARE(Cajas(), QStringList(5, QString()));
        QCOMPARE(QApplication::focusWidget(), Caja(1));
        QCOMPARE(Grid()->Rows(), 2);
        QCOMPARE(Grid()->Cols(), 7);
        QCOMPARE(Grid()->FixedRows(), 1);
        QCOMPARE(Grid()->FixedCols(), 1);
        QCOMPARE(FilaDeLaRejilla(0), (QStringList{"", "Nombre", "Apellido", "Nota 1", "Nota 2", "Nota 3", "Promedio"}));
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "", "", "", "", "", ""}));
        QCOMPARE(Grid()->verticalHeader()->width(), 20);
        QCOMPARE(Grid()->columnWidth(5), 103);
        for (int c = 1; c < 5; ++c)
            QCOMPARE(Grid()->columnWidth(c), Grid()->columnWidth(0));
        // Centred on the screen, where the screen is large enough to hold it.
        const QRect pantalla = ventana_->screen()->availableGeometry();
        if (pantalla.width() >= ventana_->width() && pantalla.height() >= ventana_->height())
            QVERIFY((ventana_->geometry().center() - pantalla.center()).manhattanLength() <= 1);
    }

    void acceptedEntriesFillNumberedRows()
    {
        Escribir({"<b>Ana</b>", "&Ruiz", "10", "10", "0"});
        QCOMPARE(Pulsar().visto, false);
        QCOMPARE(Grid()->Rows(), 3);
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "<b>Ana</b>", "&Ruiz", "10", "10", "0", "6.66666666666667"}));
        QCOMPARE(FilaDeLaRejilla(2), (QStringList{"2", "", "", "", "", "", ""}));
        QCOMPARE(Cajas(), QStringList(5, QString()));
        QCOMPARE(QApplication::focusWidget(), Agregar());

        Escribir({"Luis", "Pérez", ".5", "7", "9"});
        QCOMPARE(Pulsar().visto, false);
        QCOMPARE(Grid()->Rows(), 4);
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "<b>Ana</b>", "&Ruiz", "10", "10", "0", "6.66666666666667"}));
        QCOMPARE(FilaDeLaRejilla(2), (QStringList{"2", "Luis", "Pérez", "0.5", "7", "9", "5.5"}));
        QCOMPARE(FilaDeLaRejilla(3), (QStringList{"3", "", "", "", "", "", ""}));
    }

    void refusalsShowOneMessageAndKeepEverything_data()
    {
        QTest::addColumn<QStringList>("entradas");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("empty") << QStringList{"Ana", "", "ab", "5", "5"} << "Faltan datos";
        QTest::newRow("not a number") << QStringList{"Ana", "Ruiz", "11", "ab", "5"} << "La nota tiene que ser un NUMERO";
        QTest::newRow("out of range") << QStringList{"Ana", "Ruiz", "-1", "5", "5"}
                                      << "La nota tiene que ser menor o igual a 10 y mayor que 0";
    }

    void refusalsShowOneMessageAndKeepEverything()
    {
        QFETCH(QStringList, entradas);
        QFETCH(QString, mensaje);
        Escribir({"Eva", "Sanz", "8", "8", "8"});
        Pulsar();
        const QStringList filaUno = FilaDeLaRejilla(1);

        Escribir(entradas);
        const Aviso aviso = Pulsar();
        QVERIFY(aviso.visto);
        QCOMPARE(aviso.texto, mensaje);
        QCOMPARE(aviso.titulo, "Registro");
        QCOMPARE(aviso.icono, QMessageBox::NoIcon);
        QCOMPARE(aviso.botones, 1);
        QVERIFY(aviso.soloAceptar);

        QCOMPARE(Cajas(), entradas);
        QCOMPARE(Grid()->Rows(), 3);
        QCOMPARE(FilaDeLaRejilla(1), filaUno);
        QCOMPARE(FilaDeLaRejilla(2), (QStringList{"2", "", "", "", "", "", ""}));
        QCOMPARE(ventana_->focusWidget(), Agregar());
    }

    void closingAsksNothingAndTheNextWindowStartsEmpty()
    {
        Escribir({"Ana", "Ruiz", "7", "8", "9"});
        Pulsar();
        QVERIFY(ventana_->close());
        QVERIFY(!QApplication::activeModalWidget());
        init();
        QCOMPARE(Grid()->Rows(), 2);
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "", "", "", "", "", ""}));
    }

    void aClickInTheGridDoesNotMoveTheNextEntry()
    {
        Escribir({"Ana", "Ruiz", "7", "8", "9"});
        Pulsar();
        Grid()->setFocus();
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                          Grid()->visualRect(Grid()->model()->index(0, 1)).center());
        QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(Grid()->Row(), 2);
        QCOMPARE(Grid()->Col(), 2);
        Escribir({"Luis", "Pérez", "1", "2", "3"});
        Pulsar();
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "Ana", "Ruiz", "7", "8", "9", "8"}));
        QCOMPARE(FilaDeLaRejilla(2), (QStringList{"2", "Luis", "Pérez", "1", "2", "3", "2"}));
        QCOMPARE(FilaDeLaRejilla(3), (QStringList{"3", "", "", "", "", "", ""}));
    }

    void enterInABoxAddsNothing()
    {
        Escribir({"Ana", "Ruiz", "7", "8", "9"});
        for (int n = 1; n <= 5; ++n) {
            QTest::keyClick(Caja(n), Qt::Key_Return);
            QTest::keyClick(Caja(n), Qt::Key_Enter);
        }
        QCOMPARE(Grid()->Rows(), 2);
        QCOMPARE(Cajas(), (QStringList{"Ana", "Ruiz", "7", "8", "9"}));
    }

    void gradeBoxesTakeTwoCharactersAndNamesAnyLength()
    {
        for (int n = 3; n <= 5; ++n) {
            Teclear(Caja(n), "123");
            QCOMPARE(Caja(n)->text(), "12");
        }
        const QString largo(40000, u'a');
        for (int n = 1; n <= 2; ++n) {
            Caja(n)->setText(largo);
            QCOMPARE(Caja(n)->text(), largo);
        }
    }

    void aWholeEntryFromTheKeyboard()
    {
        for (const char* texto : {"Ana", "Ruiz", "7", "8", "9"}) {
            Teclear(QApplication::focusWidget(), texto);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), Grid());
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Agregar());
        QTest::keyClick(Agregar(), Qt::Key_Space);
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "Ana", "Ruiz", "7", "8", "9", "8"}));
        QTest::keyClick(Agregar(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Caja(1));
    }

    // Seeded random entries, valid and not: Unicode names, names of 100,000 characters, grade
    // texts typed a character at a time (a third one is refused by the box). Every message is
    // answered; the rows are judged against the rules restated here.
    void randomEntriesKeepEveryTypedText()
    {
        const QString sep = QLocale::system().decimalPoint();
        const QStringList nombres{"Ana", "Núñez", "نور", "李小龙", "Zoë 😀", "e\u0301", "  ", "<b>x</b> & y",
                                  "&Luis", "O'Brien-Ruiz", "\u202Eabc", "123"};
        const QStringList notas{"0", "10", "7", "9", "5" + sep, sep + "5", "-0", "+5", " 5", "5 ", "05", "11", "-1"};
        const QString caracteres = " +-.,Ee0159a" + sep;
        std::mt19937 azar(20261222);
        auto uno = [&](int n) { return std::uniform_int_distribution(0, n - 1)(azar); };
        auto nombre = [&] {
            const int tipo = uno(100);
            if (tipo < 4)
                return QString();
            if (tipo < 6)
                return QString(100000, QChar(u'a' + uno(26)));
            return nombres[uno(nombres.size())] + (uno(2) ? nombres[uno(nombres.size())] : QString());
        };
        auto nota = [&] {
            if (uno(10) < 7)
                return notas[uno(notas.size())];
            QString texto;
            for (int i = uno(4); i > 0; --i)
                texto += caracteres[uno(caracteres.size())];
            return texto;
        };
        auto texto = [&](double valor) {
            return valor == 0 ? QString("0") : QString::number(valor, 'g', 15).replace(u'.', sep);
        };

        QList<QStringList> filas;
        for (int entrada = 0; entrada < 2000; ++entrada) {
            const QByteArray donde = "entry " + QByteArray::number(entrada);
            QStringList tecleado{nombre(), nombre()};
            for (int n = 1; n <= 2; ++n)
                Caja(n)->setText(tecleado[n - 1]);  // as pasted
            for (int n = 3; n <= 5; ++n) {
                Caja(n)->clear();
                const QString t = nota();
                Teclear(Caja(n), t);
                tecleado << t.left(2);
            }
            QVERIFY2(Cajas() == tecleado, donde);

            QString mensaje;
            QList<double> valores;
            if (tecleado.contains(QString())) {
                mensaje = "Faltan datos";
            } else {
                for (int n = 2; n < 5; ++n)
                    if (EsNumero(tecleado[n].toStdString(), sep.toStdString()))
                        valores << QString(tecleado[n]).replace(sep, ".").trimmed().toDouble();
                if (valores.size() < 3)
                    mensaje = "La nota tiene que ser un NUMERO";
                else if (std::any_of(valores.begin(), valores.end(), [](double v) { return v < 0 || v > 10; }))
                    mensaje = "La nota tiene que ser menor o igual a 10 y mayor que 0";
            }

            const Aviso aviso = Pulsar();
            QVERIFY2(aviso.visto == !mensaje.isEmpty(), donde);
            QVERIFY2(aviso.texto == mensaje, donde);
            if (aviso.visto) {
                QVERIFY2(Cajas() == tecleado, donde);
            } else {
                filas << QStringList{QString::number(filas.size() + 1), tecleado[0], tecleado[1],
                                     texto(valores[0]), texto(valores[1]), texto(valores[2]),
                                     texto(((valores[0] + valores[1]) + valores[2]) / 3)};
                QVERIFY2(Cajas() == QStringList(5, QString()), donde);
                QVERIFY2(FilaDeLaRejilla(filas.size()) == filas.last(), donde);
            }
            QVERIFY2(Grid()->Rows() == filas.size() + 2, donde);
        }

        QVERIFY(filas.size() > 200);
        for (int f = 1; f <= filas.size(); ++f)
            QCOMPARE(FilaDeLaRejilla(f), filas[f - 1]);
        QCOMPARE(FilaDeLaRejilla(filas.size() + 1), (QStringList{QString::number(filas.size() + 1), "", "", "", "", "", ""}));
    }

    // Run under the C locale and under a Spanish one: grades are read and written with the
    // separator of the system's regional settings.
    void systemDecimalSeparator()
    {
        const QString sep = QLocale::system().decimalPoint();
        if (qEnvironmentVariable("LC_ALL").startsWith(u"es_"))
            QCOMPARE(sep, ",");
        Escribir({"Ana", "Ruiz", sep + "5", "8", "9"});
        QCOMPARE(Pulsar().visto, false);
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "Ana", "Ruiz", "0" + sep + "5", "8", "9", "5" + sep + "83333333333333"}));
        const QString otro = sep == "," ? "." : ",";
        Escribir({"Ana", "Ruiz", otro + "5", "8", "9"});
        QCOMPARE(Pulsar().texto, "La nota tiene que ser un NUMERO");
    }

    void aScreenReaderNamesTheBoxesAndReadsTheGrid()
    {
        auto nombre = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        const QStringList etiquetas{"Nombre:", "Apellido:", "Nota 1:", "Nota 2:", "Nota 3:"};
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(nombre(Caja(n)), etiquetas[n - 1]);
        QCOMPARE(nombre(Agregar()), "Agregar");

        Escribir({"Ana", "Ruiz", "7", "8", "9"});
        Pulsar();
        QAccessibleInterface* rejilla = QAccessible::queryAccessibleInterface(Grid());
        QCOMPARE(rejilla->text(QAccessible::Name), "Lista de estudiantes");
        QAccessibleTableInterface* tabla = rejilla->tableInterface();
        QVERIFY(tabla);
        QCOMPARE(tabla->rowCount(), 2);
        QCOMPARE(tabla->columnCount(), 6);
        const QStringList fila{"Ana", "Ruiz", "7", "8", "9", "8"};
        const QStringList encabezados{"Nombre", "Apellido", "Nota 1", "Nota 2", "Nota 3", "Promedio"};
        for (int c = 0; c < 6; ++c) {
            QAccessibleInterface* celda = tabla->cellAt(0, c);
            QCOMPARE(celda->text(QAccessible::Name), fila[c]);
            QAccessibleTableCellInterface* enTabla = celda->tableCellInterface();
            const auto deColumna = enTabla->columnHeaderCells();
            const auto deFila = enTabla->rowHeaderCells();
            // Qt 6.4 makes new header cells on each call and keeps none; the cache frees
            // them once registered.
            for (QAccessibleInterface* cabecera : deColumna + deFila)
                QAccessible::registerAccessibleInterface(cabecera);
            QCOMPARE(deColumna.value(0)->text(QAccessible::Name), encabezados[c]);
            QCOMPARE(deFila.value(0)->text(QAccessible::Name), "1");
        }
    }

    // At any scale the picture has one device pixel for each of the screen's: at twice the
    // scale, twice as many in each direction.
    void pictureIsSharpAtTheScreenScale()
    {
        const qreal escala = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
        QCOMPARE((*ventana_).devicePixelRatioF(), escala);
        const QPixmap foto = (*ventana_).grab();
        QCOMPARE(foto.devicePixelRatio(), escala);
        QCOMPARE(foto.size(), (*ventana_).size() * escala);
    }

    void layout()
    {
        QCOMPARE(ventana_->size(), QSize(726, 319));
        QCOMPARE(ventana_->minimumSize(), ventana_->maximumSize());
        const std::pair<const char*, QRect> controles[] = {
            {"Text1", {96, 32, 153, 25}},   {"Text2", {96, 72, 153, 25}},  {"Text3", {96, 112, 57, 25}},
            {"Text4", {96, 152, 57, 25}},   {"Text5", {96, 192, 57, 25}},  {"MSFlexGrid1", {264, 32, 449, 273}},
            {"Command1", {80, 248, 97, 41}}, {"Label1", {16, 32, 65, 17}}, {"Label2", {16, 72, 65, 17}},
            {"Label3", {24, 112, 57, 17}},  {"Label4", {24, 152, 57, 17}}, {"Label5", {24, 192, 57, 25}},
        };
        QWidget* anterior = nullptr;
        for (const auto& [nombre, geometria] : controles) {
            auto* w = ventana_->findChild<QWidget*>(nombre);
            QVERIFY2(w, nombre);
            QCOMPARE(w->geometry(), geometria);
            QCOMPARE(w->font().family(), "MS Sans Serif");
            QCOMPARE(w->font().pointSizeF(), w == Grid() ? 8.25 : 12.0);
            QCOMPARE(w->font().weight(), QFont::Normal);
            QVERIFY(!w->font().italic() && !w->font().underline() && !w->font().strikeOut());
            QCOMPARE(QFontInfo(w->font()).family(), "Carlito");
            if (qobject_cast<QLabel*>(w)) {
                QCOMPARE(w->focusPolicy(), Qt::NoFocus);
                continue;
            }
            // Focus order: the boxes, the grid, the button, and round again.
            if (anterior) {
                QWidget* siguiente = anterior->nextInFocusChain();
                while (siguiente->focusPolicy() == Qt::NoFocus || siguiente->parentWidget() != ventana_.get())
                    siguiente = siguiente->nextInFocusChain();
                QCOMPARE(siguiente, w);
            }
            anterior = w;
        }
        QWidget* vuelta = Agregar()->nextInFocusChain();
        while (vuelta->focusPolicy() == Qt::NoFocus)
            vuelta = vuelta->nextInFocusChain();
        QCOMPARE(vuelta, Caja(1));
        QCOMPARE(Caja(3)->maxLength(), 2);
        QVERIFY(!Agregar()->isDefault() && !Agregar()->autoDefault());
    }

    void everyTextFitsItsControl()
    {
        for (int n = 1; n <= 5; ++n) {
            const auto* etiqueta = ventana_->findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
            const QRect tinta = Tinta(etiqueta, etiqueta->text());
            QVERIFY2(QRect(QPoint(0, 0), etiqueta->size()).contains(tinta), qPrintable(QStringLiteral("%1: %2,%3 %4x%5").arg(etiqueta->text()).arg(tinta.x()).arg(tinta.y()).arg(tinta.width()).arg(tinta.height())));
        }

        QStyleOptionButton opcion;
        opcion.initFrom(Agregar());
        const QRect contenido = Agregar()->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, Agregar());
        QVERIFY(QFontMetrics(Agregar()->font()).boundingRect(Agregar()->text()).width() <= contenido.width());

        // Two characters in a grade box show whole: with the cursor after them, the first still shows.
        for (const char* nota : {"10", "00", "-0"}) {
            Caja(3)->setText(nota);
            QCOMPARE(Caja(3)->cursorPositionAt(QPoint(2, Caja(3)->height() / 2)), 0);
        }

        // The header texts, and the longest average, drawn without being cut short.
        const QFontMetrics medida(Grid()->font());
        const int margen = Grid()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Grid()->horizontalHeader());
        for (int c = 1; c <= 6; ++c) {
            const QString texto = Celda(0, c);
            QVERIFY2(medida.horizontalAdvance(texto) + 2 * margen <= Grid()->columnWidth(c - 1), qPrintable(texto));
        }
        // The header row is as high as the others, and high enough for its line.
        QCOMPARE(Grid()->horizontalHeader()->height(), Grid()->rowHeight(0));
        QVERIFY(medida.height() <= Grid()->rowHeight(0));
        Escribir({"Ana", "Ruiz", "1", "1", "0"});
        Pulsar();
        const QString promedio = Celda(1, 6);
        QCOMPARE(promedio.size(), 17);
        QStyleOptionViewItem celda;
        celda.initFrom(Grid());
        celda.font = Grid()->font();
        celda.rect = Grid()->visualRect(Grid()->model()->index(0, 5));
        celda.text = promedio;
        celda.features = QStyleOptionViewItem::HasDisplay;
        const QRect texto = Grid()->style()->subElementRect(QStyle::SE_ItemViewItemText, &celda, Grid());
        QCOMPARE(medida.elidedText(promedio, Qt::ElideRight, texto.width()), promedio);
    }
};

QTEST_MAIN(TestReg)
#include "test_reg.moc"
