#include "gramatica.h"
#include "pruebas.h"
#include "reg.h"
#include "registronotas.h"
#include "rejilla.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <random>

namespace {

// What a message box showed before the test pressed its OK button.
struct Aviso {
    bool visto = false;
    QString texto;
    QString titulo;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QStringList botones;
    bool iconoEnBoton = false;
    QStringList leido;  // what a screen reader reads of it beside its title: its labels' texts, its description
};

// The pixels of an image that differ from its background, as one rectangle.
QRect Tinta(const QImage& imagen, const QRect& zona, QRgb fondo)
{
    QRect tinta;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x) {
            const QRgb p = imagen.pixel(x, y);
            if (std::abs(qGray(p) - qGray(fondo)) > 60)
                tinta |= QRect(x, y, 1, 1);
        }
    return tinta;
}

// The ink of a text drawn whole in the font, at the scale given: the reference that a cell's
// text is held against.
QRect TintaSuelta(const QFont& fuente, const QString& texto, qreal escala)
{
    const QSize tamano(QFontMetrics(fuente).horizontalAdvance(texto) + 40, 60);
    QImage imagen(tamano * escala, QImage::Format_RGB32);
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setFont(fuente);
    pintor.setPen(Qt::black);
    pintor.drawText(QPointF(20, 40), texto);
    pintor.end();
    return Tinta(imagen, imagen.rect(), qRgb(255, 255, 255));
}

// A rectangle of device-independent pixels in device pixels.
QRect Dispositivo(const QRect& r, qreal escala)
{
    return QRect((r.topLeft() * escala), r.size() * escala);
}

// Types the text into the widget a character at a time, as a keyboard would: a character
// beyond the Basic Multilingual Plane comes as one key.
void Teclear(QWidget* w, const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, texto.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// Counts the paint events that a widget receives.
class Pinturas : public QObject {
public:
    explicit Pinturas(QWidget* w) { w->installEventFilter(this); }
    int cuenta = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        cuenta += e->type() == QEvent::Paint;
        return false;
    }
};

// A style that gives the buttons of dialogs their icons, as some desktops' styles do.
class ConIconos : public QProxyStyle {
public:
    int styleHint(StyleHint pista, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override
    {
        return pista == SH_DialogButtonBox_ButtonsHaveIcons ? 1 : QProxyStyle::styleHint(pista, o, w, r);
    }
};

// The accessibility events of the windows, as a screen reader would receive them: the type,
// the object (to compare with, never to read: it may be gone by then, and Qt 6.11 sends
// ObjectDestroyed events whose object is gone already) and, read as the event came, the name
// of a focus event's object.
struct Evento {
    QAccessible::Event tipo;
    const QObject* objeto;
    QString nombre;
};
QList<Evento> eventos;
void Anotar(QAccessibleEvent* e)
{
    const bool foco = e->type() == QAccessible::Focus && e->object();
    eventos.append({e->type(), e->object(), foco ? e->object()->objectName() : QString()});
}

}  // namespace

class TestReg : public QObject {
    Q_OBJECT

    std::unique_ptr<Reg> ventana_;
    QTimer vigia_;
    QStringList inesperados_;  // message boxes that opened where no test looked for one
    bool esperando_ = false;

    QLineEdit* Caja(int n) { return ventana_->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n)); }
    QPushButton* Agregar() { return ventana_->findChild<QPushButton*>(QStringLiteral("Command1")); }
    Rejilla* Grid() { return ventana_->findChild<Rejilla*>(QStringLiteral("MSFlexGrid1")); }
    qreal Escala() const { return ventana_->devicePixelRatioF(); }

    // A cell as the grid holds it: row 0 and column 0 are its headers.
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
            Caja(n)->setText(QString());
            Teclear(Caja(n), textos[n - 1]);
        }
    }

    // Clicks "Agregar" (with the keys given held) and answers the message box, if one opens.
    Aviso Pulsar(Qt::KeyboardModifiers teclas = Qt::NoModifier)
    {
        Aviso aviso;
        esperando_ = true;
        QTimer::singleShot(0, this, [&aviso] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            aviso = {true, caja->text(), caja->windowTitle(), caja->icon(), {}, false, {}};
            QAccessibleInterface* lectura = QAccessible::queryAccessibleInterface(caja);
            for (const auto& [etiqueta, relacion] : lectura->relations(QAccessible::Label))
                aviso.leido << etiqueta->text(QAccessible::Name);
            if (const QString descripcion = lectura->text(QAccessible::Description); !descripcion.isEmpty())
                aviso.leido << descripcion;
            for (QAbstractButton* boton : caja->buttons()) {
                aviso.botones << QString(boton->text()).remove(u'&');  // GNOME's look marks a key
                aviso.iconoEnBoton |= !boton->icon().isNull();
            }
            caja->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(Agregar(), Qt::LeftButton, teclas);
        QTest::qWait(0);  // lets the timer run when no box held the click
        esperando_ = false;
        return aviso;
    }

    // Fills the register with students through the window, as fast as the handler goes.
    void Llenar(int alumnos)
    {
        for (int i = 0; i < alumnos; ++i) {
            const int fila = Grid()->Rows() - 1;
            Caja(1)->setText(QStringLiteral("Alumno %1").arg(fila));
            Caja(2)->setText(QStringLiteral("Apellido"));
            Caja(3)->setText(QString::number(fila % 11));
            Caja(4)->setText(QStringLiteral("7"));
            Caja(5)->setText(QStringLiteral("8"));
            Agregar()->click();
        }
    }

    // Whether a grid row (1 for the first student) shows whole in the view.
    bool FilaEnVista(int fila)
    {
        const QRect r = Grid()->visualRect(Grid()->model()->index(fila - 1, 0));
        return r.isValid() && Grid()->viewport()->rect().contains(r);
    }

    // The grid as it draws itself now, in device pixels.
    QImage Foto() { return Grid()->grab().toImage(); }

    // The part of the picture that shows a cell's text: inside its grid lines.
    QRect InteriorDeCelda(int fila, int columna)
    {
        QRect r = Grid()->visualRect(Grid()->model()->index(fila - 1, columna - 1));
        r.translate(Grid()->viewport()->mapTo(Grid(), QPoint(0, 0)));
        return Dispositivo(r.adjusted(0, 0, -1, -1), Escala());
    }

private slots:
    void initTestCase()
    {
        connect(&vigia_, &QTimer::timeout, this, [this] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || esperando_)
                return;
            inesperados_ << caja->text();
            caja->button(QMessageBox::Ok)->click();
        });
        vigia_.start(50);
    }

    void init()
    {
        ventana_ = std::make_unique<Reg>();
        ventana_->show();
        QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
    }

    void cleanup()
    {
        QToolTip::hideText();
        ventana_.reset();
        QVERIFY2(inesperados_.isEmpty(), qPrintable("unexpected message box: " + inesperados_.join(" | ")));
    }

    void opensEmptyWithTheHeaderAndRowOne()
    {
        QCOMPARE(ventana_->windowTitle(), "Quelmo Registro v1.0");
        QCOMPARE(Cajas(), QStringList(5, QString()));
        QCOMPARE(QApplication::focusWidget(), Caja(1));
        QCOMPARE(Grid()->Rows(), 2);
        QCOMPARE(Grid()->Cols(), 7);
        QCOMPARE(FilaDeLaRejilla(0), (QStringList{"", "Nombre", "Apellido", "Nota 1", "Nota 2", "Nota 3", "Promedio"}));
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "", "", "", "", "", ""}));
        QCOMPARE(Grid()->verticalHeader()->width(), 20);
        QCOMPARE(Grid()->columnWidth(5), 103);
        for (int c = 1; c < 5; ++c)
            QCOMPARE(Grid()->columnWidth(c), Grid()->columnWidth(0));
        // Centred on the screen, frame and all, where the screen is large enough to hold it: the
        // frame is the window manager's, and comes once the window is shown.
        const QRect pantalla = ventana_->screen()->availableGeometry();
        if (pantalla.width() >= ventana_->frameGeometry().width() && pantalla.height() >= ventana_->frameGeometry().height())
            QTRY_VERIFY2_WITH_TIMEOUT((ventana_->frameGeometry().center() - pantalla.center()).manhattanLength() <= 1,
                                      qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5,%6 %7x%8").arg(ventana_->frameGeometry().x())
                                                     .arg(ventana_->frameGeometry().y()).arg(ventana_->frameGeometry().width())
                                                     .arg(ventana_->frameGeometry().height()).arg(pantalla.x()).arg(pantalla.y())
                                                     .arg(pantalla.width()).arg(pantalla.height())), 30000);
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

    // A reader hears the result of an entry where the keys stay: the student, the row it went
    // to and the average in the grid's own words, once for each entry, and nothing for a refusal.
    void anAcceptedEntryIsToldWithItsRowAndAverage()
    {
        if (!Avisos::Oye())
            QSKIP("readers are told nothing without their bus: the run on X11 hears it");
        const QString sep = QLocale::system().decimalPoint();
        const struct {
            QStringList cajas;
            QString dicho;
        } entradas[] = {
            {{"Ana", "García", "7", "8", "10"}, "Agregado: Ana García, fila 1, promedio 8" + sep + "33333333333333"},
            {{"José", "Muñoz Peña", "10", "10", "10"}, "Agregado: José Muñoz Peña, fila 2, promedio 10"},
            {{"Luis", "Pérez", sep + "1", sep + "1", "0"}, "Agregado: Luis Pérez, fila 3, promedio 0" + sep + "066666666666667"},
        };
        for (const auto& [cajas, dicho] : entradas) {
            Escribir(cajas);
            const Avisos avisos;
            QCOMPARE(Pulsar().visto, false);
            QCOMPARE(avisos.Textos(), dicho);
            const int fila = Grid()->Rows() - 2;
            QVERIFY2(dicho.endsWith(", fila " + QString::number(fila) + ", promedio " + Celda(fila, 6)),
                     qPrintable(Celda(fila, 6)));
        }
        const Avisos avisos;
        QCOMPARE(Pulsar().texto, "Faltan datos");
        QCOMPARE(avisos.Textos(), "");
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
        // Qt's own text for the button, in Spanish like the rest of the window.
        QCOMPARE(aviso.botones, QStringList{"Aceptar"});
        QVERIFY(!aviso.iconoEnBoton);
        // Readers get the text once: as what labels the box, or else as its description.
        QCOMPARE(aviso.leido, QStringList{mensaje});

        QCOMPARE(Cajas(), entradas);
        QCOMPARE(Grid()->Rows(), 3);
        QCOMPARE(FilaDeLaRejilla(1), filaUno);
        QCOMPARE(FilaDeLaRejilla(2), (QStringList{"2", "", "", "", "", "", ""}));
        QCOMPARE(ventana_->focusWidget(), Agregar());
    }

    // Some desktop styles put an icon on every dialog button; the message box's OK has none.
    void theMessageBoxButtonHasNoIconUnderAnyStyle()
    {
        const QString antes = QApplication::style()->name();
        QApplication::setStyle(new ConIconos);
        Escribir({"Ana", "Ruiz", "ab", "5", "5"});
        const Aviso aviso = Pulsar();
        QApplication::setStyle(antes);
        QVERIFY(aviso.visto);
        QCOMPARE(aviso.botones, QStringList{"Aceptar"});
        QVERIFY(!aviso.iconoEnBoton);
    }

    void theBoxesContextMenuIsSpanish()
    {
        std::unique_ptr<QMenu> menu(Caja(1)->createStandardContextMenu());
        QStringList textos;
        for (QAction* accion : menu->actions())
            if (!accion->isSeparator())
                textos << accion->text().section(u'\t', 0, 0);
        QCOMPARE(textos, (QStringList{"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Borrar", "Seleccionar todo"}));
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

    // The program's writes leave the grid's highlight where the user put it, send a screen
    // reader no focus event, and leave the keyboard focus on the button: whatever key is held.
    // While the focus is away the grid claims no current cell, and it finds the user's again
    // when the focus comes back.
    void anEntryLeavesTheHighlightAndTheFocusAlone()
    {
        Escribir({"Ana", "Ruiz", "7", "8", "9"});
        Pulsar();
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                          Grid()->visualRect(Grid()->model()->index(0, 1)).center());
        const QModelIndex actual = Grid()->currentIndex();
        const QModelIndexList seleccion = Grid()->selectionModel()->selectedIndexes();
        QCOMPARE(seleccion, QModelIndexList{actual});

        QAccessible::setActive(true);
        const auto anterior = QAccessible::installUpdateHandler(Anotar);
        const Qt::KeyboardModifiers todas[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                               Qt::ShiftModifier | Qt::ControlModifier};
        for (Qt::KeyboardModifiers teclas : todas) {
            eventos.clear();
            Escribir({"Luis", "Pérez", "1", "2", "3"});
            QCOMPARE(Pulsar(teclas).visto, false);
            QCOMPARE(QApplication::focusWidget(), Agregar());
            QVERIFY(!Grid()->currentIndex().isValid());
            QCOMPARE(Grid()->selectionModel()->selectedIndexes(), seleccion);
            for (const auto& [tipo, objeto, nombre] : std::as_const(eventos))
                QVERIFY2(tipo != QAccessible::Focus || objeto == Agregar(),
                         qPrintable(QStringLiteral("focus event for %1").arg(nombre)));
            // Qt tells readers anything only with a reader's bus up; there the entry is told.
            if (QAccessible::isActive())
                QVERIFY2(!eventos.isEmpty(), "no event for readers at all, where the bus is up");
        }
        QAccessible::installUpdateHandler(anterior);
        QAccessible::setActive(false);
        QCOMPARE(Grid()->Rows(), 7);
        QCOMPARE(Celda(5, 1), "Luis");
        // Back in the grid, the user's cell is current again, once the grid has the focus.
        QTest::keyClick(Agregar(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), Grid());
        QTRY_COMPARE(Grid()->currentIndex(), actual);
        QCOMPARE(Grid()->selectionModel()->selectedIndexes(), seleccion);
    }

    // Tab into the grid: a screen reader hears of the grid first, then of its current cell (as
    // a focus, or from Qt 6.8 on as the cell's focused state, which leaves the grid's focus
    // standing).
    void aReaderHearsOfTheGridBeforeItsCell()
    {
        if (!QAccessible::isActive())
            QSKIP("Qt tells readers of the focus only with a reader's bus up");
        Llenar(3);
        static QList<int> focos;  // the child told with each focus event for the grid: -1 for the grid itself
        focos.clear();
        const auto anterior = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
            const bool foco = e->type() == QAccessible::Focus
                              || (e->type() == QAccessible::StateChanged
                                  && static_cast<QAccessibleStateChangeEvent*>(e)->changedStates().focused && e->child() >= 0);
            if (foco && e->object() && e->object()->objectName() == "MSFlexGrid1")
                focos << e->child();
        });
        Caja(5)->setFocus();
        QTest::keyClick(Caja(5), Qt::Key_Tab);
        QTRY_VERIFY(Grid()->currentIndex().isValid());
        QAccessible::installUpdateHandler(anterior);
        QVERIFY2(!focos.isEmpty() && focos.first() == -1 && focos.size() >= 2 && focos.last() >= 0,
                 qPrintable(QStringLiteral("focus events for the grid, by child: %1").arg(
                     [] { QStringList t; for (int c : focos) t << QString::number(c); return t.join(u' '); }())));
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

    // A grade box takes two characters as a person counts them: a character beyond the Basic
    // Multilingual Plane, or a letter with a combining accent, is one and is never cut in half.
    // Typed, the characters beyond the second stay out; pasted, the whole text does, and what
    // fits goes in whole.
    void gradeBoxesTakeTwoCharacters_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("queda");
        QTest::newRow("digits") << "123" << "12";
        QTest::newRow("beyond the BMP") << "1😀2" << "1😀";
        QTest::newRow("two beyond the BMP") << "😀😀😀" << "😀😀";
        QTest::newRow("a combining accent") << "5e\u0301x" << "5e\u0301";
    }

    void gradeBoxesTakeTwoCharacters()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, queda);
        for (int n = 3; n <= 5; ++n) {
            Teclear(Caja(n), tecleado);
            QCOMPARE(Caja(n)->text(), queda);
            Caja(n)->setText(QString());
            QGuiApplication::clipboard()->setText(tecleado);
            QTest::keyClick(Caja(n), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(Caja(n)->text(), QString());
            QGuiApplication::clipboard()->setText(queda);
            QTest::keyClick(Caja(n), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(Caja(n)->text(), queda);
        }
    }

    // A grade box never turns what the user gave into another grade: a paste or a drop that does
    // not fit whole is refused whole, as a key that the full box refuses is, and each refusal is
    // told, in a note beside the box and to screen readers, naming the box.
    void aGradeBoxRefusesWhatDoesNotFitAndSaysSo_data()
    {
        QTest::addColumn<int>("manera");  // 0: typed, 1: Ctrl+V, 2: Shift+Insert, 3: "Pegar", 4: a drop
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("dado");
        QTest::addColumn<QString>("aviso");
        const QString s = QLocale::system().decimalPoint();
        QTest::newRow("a 5 typed after 8" + s.toUtf8()) << 0 << 3 << "8" + s << "5" << "Nota 1 admite solo 2 caracteres";
        QTest::newRow("a letter typed into a full box") << 0 << 5 << "10" << "a" << "Nota 3 admite solo 2 caracteres";
        const char* maneras[] = {"Ctrl+V", "Shift+Insert", "Pegar", "a drop"};
        for (int m = 1; m <= 4; ++m) {
            QTest::addRow("%s, 7%s5 into an empty box", maneras[m - 1], qPrintable(s))
                << m << 3 << "" << "7" + s + "5" << "Nota 1 admite solo 2 caracteres: no se pegó nada";
            QTest::addRow("%s, 0%s5 after a 1", maneras[m - 1], qPrintable(s))
                << m << 4 << "1" << "0" + s + "5" << "Nota 2 admite solo 2 caracteres: no se pegó nada";
            QTest::addRow("%s, 12 before a 5", maneras[m - 1])
                << m << 5 << "5" << "12" << "Nota 3 admite solo 2 caracteres: no se pegó nada";
        }
    }

    void aGradeBoxRefusesWhatDoesNotFitAndSaysSo()
    {
        QFETCH(int, manera);
        QFETCH(int, caja);
        QFETCH(QString, antes);
        QFETCH(QString, dado);
        QLineEdit* destino = Caja(caja);
        destino->setText(antes);
        destino->setFocus();
        if (dado == "12")
            destino->setCursorPosition(0);
        QGuiApplication::clipboard()->setText(dado);
        const Avisos avisos;
        if (manera == 0) {
            Teclear(destino, dado);
        } else if (manera == 1) {
            QTest::keyClick(destino, Qt::Key_V, Qt::ControlModifier);
        } else if (manera == 2) {
            QTest::keyClick(destino, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (manera == 3) {
            QContextMenuEvent clic(QContextMenuEvent::Mouse, destino->rect().center(), destino->mapToGlobal(destino->rect().center()));
            QApplication::sendEvent(destino, &clic);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // As a menu does when an entry is picked: it closes, then the entry acts.
            menu->close();
            for (QAction* accion : menu->actions())
                if (accion->text().startsWith("&Pegar"))
                    accion->trigger();
        } else {
            QMimeData datos;
            datos.setText(dado);
            QDragEnterEvent entra(destino->rect().center(), Qt::CopyAction, &datos, Qt::LeftButton, {});
            QApplication::sendEvent(destino, &entra);
            QDropEvent suelta(QPointF(destino->rect().center()), Qt::CopyAction, &datos, Qt::LeftButton, {});
            QApplication::sendEvent(destino, &suelta);
        }
        QCOMPARE(destino->text(), antes);
        if (Avisos::Oye())
            QTEST(avisos.Textos(), "aviso");
        // Offscreen, a menu that closes takes every tooltip after it with it.
        if (manera == 3 && QGuiApplication::platformName() == "offscreen")
            return;
        QTRY_VERIFY(QToolTip::isVisible());
        QTEST(QToolTip::text(), "aviso");
        // The note stands beside the box, over no other box.
        QWidget* nota = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() == Qt::ToolTip)
                nota = w;
        QVERIFY(nota);
        const QRect donde = nota->frameGeometry();
        const QRect junto(destino->mapToGlobal(QPoint(0, 0)), destino->size());
        QVERIFY2(donde.left() > junto.right() && donde.top() < junto.bottom() && donde.bottom() > junto.top(),
                 qPrintable(QStringLiteral("note at %1,%2 %3x%4").arg(donde.x()).arg(donde.y()).arg(donde.width()).arg(donde.height())));
        for (int n = 1; n <= 5; ++n)
            QVERIFY(!donde.intersects(QRect(Caja(n)->mapToGlobal(QPoint(0, 0)), Caja(n)->size())));
        QToolTip::hideText();
    }

    // Keys that type nothing (Escape, Ctrl+A, the arrows, Home) are no refusal in a full box.
    void aFullGradeBoxRefusesNoKeyThatTypesNothing()
    {
        QTRY_VERIFY(!QToolTip::isVisible());
        Caja(3)->setText("10");
        Caja(3)->setFocus();
        const Avisos avisos;
        const std::pair<Qt::Key, Qt::KeyboardModifiers> teclas[] = {
            {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_Home, Qt::NoModifier}, {Qt::Key_End, Qt::NoModifier}};
        for (const auto& [tecla, mod] : teclas)
            QTest::keyClick(Caja(3), tecla, mod);
        QTest::qWait(0);  // a note would show at the next turn
        QCOMPARE(Caja(3)->text(), "10");
        QCOMPARE(avisos.Textos(), QString());
        QVERIFY(!QToolTip::isVisible());
        // And a character that the full box refuses is one.
        Caja(3)->deselect();
        QTest::keyClick(Caja(3), Qt::Key_5);
        QTRY_VERIFY(QToolTip::isVisible());
        QToolTip::hideText();
    }

    void nameBoxesTakeAnyLength()
    {
        const QString largo(40000, u'a');
        for (int n = 1; n <= 2; ++n) {
            Caja(n)->setText(largo);
            QCOMPARE(Caja(n)->text(), largo);
            Caja(n)->setText(QString());
            QGuiApplication::clipboard()->setText(largo + largo);
            QTest::keyClick(Caja(n), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(Caja(n)->text(), largo + largo);
        }
    }

    // Text pasted, dropped or picked from the context menu keeps no line break or tab: those at
    // its ends go, and each run of them inside becomes one space.
    void pastedBreaksAndTabsAreGone_data()
    {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("queda");
        QTest::newRow("a grade and a line break") << 3 << "5\n" << "5";
        QTest::newRow("a grade after a tab") << 4 << "\t7" << "7";
        QTest::newRow("a name on two lines") << 1 << "María\r\nJosé" << "María José";
        QTest::newRow("breaks and tabs inside and around") << 2 << "\n\t García \t\v\f López\u2029" << " García   López";
        QTest::newRow("nothing but breaks") << 1 << "\n\r\n\t" << "";
    }

    void pastedBreaksAndTabsAreGone()
    {
        QFETCH(int, caja);
        QFETCH(QString, pegado);
        QFETCH(QString, queda);
        QLineEdit* destino = Caja(caja);

        QGuiApplication::clipboard()->setText(pegado);
        QTest::keyClick(destino, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(destino->text(), queda);

        destino->setText(QString());
        // The menu a right click opens is the one built here, with the box's own paste.
        QContextMenuEvent clic(QContextMenuEvent::Mouse, destino->rect().center(), destino->mapToGlobal(destino->rect().center()));
        QApplication::sendEvent(destino, &clic);
        auto* abierto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(abierto);
        for (QAction* accion : abierto->actions())
            if (accion->text().startsWith("&Pegar"))
                accion->trigger();
        abierto->close();
        QCOMPARE(destino->text(), queda);

        destino->setText(QString());
        QMimeData datos;
        datos.setText(pegado);
        QDragEnterEvent entra(destino->rect().center(), Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(destino, &entra);
        QDropEvent suelta(QPointF(destino->rect().center()), Qt::CopyAction, &datos, Qt::LeftButton, {});
        QApplication::sendEvent(destino, &suelta);
        QCOMPARE(destino->text(), queda);
    }

    void aPastedGradeWithABreakIsAccepted()
    {
        Escribir({"Ana", "Ruiz", "", "8", "9"});
        QGuiApplication::clipboard()->setText("5\n");
        QTest::keyClick(Caja(3), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Pulsar().visto, false);
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "Ana", "Ruiz", "5", "8", "9", "7.33333333333333"}));
    }

    // After an accepted entry the emptied boxes start afresh: undo cannot bring back the
    // student just added.
    void undoDoesNotBringBackThePreviousStudent()
    {
        Escribir({"Ana", "Ruiz", "7", "8", "9"});
        Pulsar();
        for (int n = 1; n <= 5; ++n) {
            QTest::keyClick(Caja(n), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(Caja(n)->text(), QString());
        }
        // Within one student undo still works.
        Teclear(Caja(1), "Luis");
        QTest::keyClick(Caja(1), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Caja(1)->text(), QString());
    }

    // Return and the keypad's Enter press "Agregar" as Space does; a held key presses it once.
    void agregarTakesSpaceReturnAndEnter_data() { FilasDeTeclasQuePulsan(); }

    void agregarTakesSpaceReturnAndEnter()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        if (tecla != Qt::Key_Space && QtPulsaCon(tecla, modificador))
            QSKIP("Qt's look presses a focused button at this key itself: the program's own press goes untold here");
        Escribir({"Ana", "Ruiz", "7", "8", "9"});
        Agregar()->setFocus();
        QTest::keyClick(Agregar(), Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "Ana", "Ruiz", "7", "8", "9", "8"}));
        QCOMPARE(Cajas(), QStringList(5, QString()));
        // With the boxes empty, one more press would be refused with a message box.
        QKeyEvent repetida(QEvent::KeyPress, tecla, Qt::KeyboardModifiers(modificador), QString(), true);
        QApplication::sendEvent(Agregar(), &repetida);
        QTest::qWait(0);
        QCOMPARE(Grid()->Rows(), 3);
    }

    // Every way of pasting puts the clean text in once, at the cursor, in place of the selection.
    void everyPasteGoesInOnceAtTheCursor_data()
    {
        QTest::addColumn<int>("manera");  // 0: Ctrl+V, 1: Shift+Insert, 2: the context menu's "Pegar"
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("desde");  // the selection, or the cursor where it is empty
        QTest::addColumn<int>("hasta");
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("queda");
        const char* maneras[] = {"Ctrl+V", "Shift+Insert", "Pegar"};
        for (int m = 0; m < 3; ++m) {
            QTest::addRow("%s, a name", maneras[m]) << m << 1 << "" << 0 << 0 << "Ana" << "Ana";
            QTest::addRow("%s, before a text", maneras[m]) << m << 1 << "Ruiz" << 0 << 0 << "Ana " << "Ana Ruiz";
            QTest::addRow("%s, over a selection", maneras[m]) << m << 2 << "Luis Ruiz" << 5 << 9 << "Pérez" << "Luis Pérez";
            QTest::addRow("%s, a grade", maneras[m]) << m << 3 << "" << 0 << 0 << "7" << "7";
            QTest::addRow("%s, before a digit", maneras[m]) << m << 4 << "5" << 0 << 0 << "1" << "15";
            QTest::addRow("%s, over a full box", maneras[m]) << m << 5 << "10" << 0 << 2 << "8" << "8";
            QTest::addRow("%s, what does not fit", maneras[m]) << m << 5 << "1" << 1 << 1 << "05" << "1";
        }
    }

    void everyPasteGoesInOnceAtTheCursor()
    {
        QFETCH(int, manera);
        QFETCH(int, caja);
        QFETCH(QString, antes);
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(QString, pegado);
        QLineEdit* destino = Caja(caja);
        destino->setText(antes);
        destino->setFocus();
        destino->setSelection(desde, hasta - desde);
        if (desde == hasta)
            destino->setCursorPosition(desde);
        QGuiApplication::clipboard()->setText(pegado);
        if (manera == 0) {
            QTest::keyClick(destino, Qt::Key_V, Qt::ControlModifier);
        } else if (manera == 1) {
            QTest::keyClick(destino, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            QContextMenuEvent clic(QContextMenuEvent::Mouse, destino->rect().center(), destino->mapToGlobal(destino->rect().center()));
            QApplication::sendEvent(destino, &clic);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* accion : menu->actions())
                if (accion->text().startsWith("&Pegar"))
                    accion->trigger();
            menu->close();
        }
        QTEST(destino->text(), "queda");
    }

    // A click in the grid selects the cell or the row under the pointer and leaves the view where
    // the user had it, whatever had the focus and whichever cell the user had chosen before.
    void aClickSelectsWhatIsUnderThePointer()
    {
        Llenar(40);
        auto centro = [&](int fila, int columna) { return Grid()->visualRect(Grid()->model()->index(fila - 1, columna - 1)).center(); };
        Grid()->verticalScrollBar()->setValue(0);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, centro(2, 1));
        QTest::mouseClick(Caja(1), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), Caja(1));
        Grid()->verticalScrollBar()->setValue(6);
        const int vista = Grid()->verticalScrollBar()->value();
        QCOMPARE(Grid()->rowAt(0), 6);

        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, centro(20, 1));
        QCOMPARE(QApplication::focusWidget(), Grid());
        QCOMPARE(Grid()->verticalScrollBar()->value(), vista);
        QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(19, 0));
        QCOMPARE(Grid()->selectionModel()->selectedIndexes(), QModelIndexList{Grid()->model()->index(19, 0)});
        QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), "Alumno 20\n");

        // The last row in view, by its number near its lower edge, from a box.
        QTest::mouseClick(Caja(2), Qt::LeftButton);
        const QHeaderView* lado = Grid()->verticalHeader();
        const int abajo = lado->logicalIndexAt(lado->viewport()->height() - 2);
        QTest::mouseClick(lado->viewport(), Qt::LeftButton, {}, QPoint(5, lado->viewport()->height() - 2));
        QCOMPARE(QApplication::focusWidget(), Grid());
        QCOMPARE(Grid()->verticalScrollBar()->value(), vista);
        QVERIFY(Grid()->selectionModel()->isRowSelected(abajo, {}));
        QCOMPARE(Grid()->selectionModel()->selectedRows().size(), 1);
    }

    // Tab into the grid and out again leaves its view alone. The first time the current cell is
    // the first one in view, after that the user's own.
    void aTabThroughTheGridLeavesItsView()
    {
        Llenar(30);
        Grid()->verticalScrollBar()->setValue(10);
        const int vista = Grid()->verticalScrollBar()->value();
        Caja(5)->setFocus();
        QTest::keyClick(Caja(5), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Grid());
        QTRY_COMPARE(Grid()->currentIndex(), Grid()->model()->index(Grid()->rowAt(0), 0));
        QCOMPARE(Grid()->verticalScrollBar()->value(), vista);
        // With nothing selected, the cell is: what the keys copy is what the user sees.
        QCOMPARE(Grid()->selectionModel()->selectedIndexes(), QModelIndexList{Grid()->currentIndex()});
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Agregar());
        QCOMPARE(Grid()->verticalScrollBar()->value(), vista);

        Grid()->verticalScrollBar()->setValue(0);
        // In and out again at once, before the cell has come back: the grid still knows it.
        QTest::keyClick(Agregar(), Qt::Key_Backtab);
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Agregar());
        QTest::keyClick(Agregar(), Qt::Key_Backtab);
        QTRY_COMPARE(Grid()->currentIndex(), Grid()->model()->index(10, 0));
        QCOMPARE(Grid()->verticalScrollBar()->value(), 0);
        // The arrows move the view with the cell.
        for (int i = 0; i < 25; ++i)
            QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(Grid()->currentIndex().row(), 30);
        QVERIFY(FilaEnVista(31));
        QVERIFY(Grid()->verticalScrollBar()->value() > 0);
        // The user takes the selection away (Ctrl+Space); back in the grid, the cell is selected.
        QTest::keyClick(Grid(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(!Grid()->selectionModel()->hasSelection());
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QTest::keyClick(Agregar(), Qt::Key_Backtab);
        QTRY_COMPARE(Grid()->currentIndex(), Grid()->model()->index(30, 0));
        QCOMPARE(Grid()->selectionModel()->selectedIndexes(), QModelIndexList{Grid()->currentIndex()});
    }

    // Keys act only on cells that the user can see. Coming back into the grid, the user's cell
    // is current again where it still shows; where it has scrolled out of view, the cell of its
    // column in the row in view nearest to it is current and selected instead, and the view stays
    // where it is. A key that moves the current cell after the wheel took it out of view brings
    // it into view first.
    void keysInTheGridActOnCellsInView()
    {
        Llenar(1);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(Grid()->model()->index(0, 0)).center());
        QTest::keyClick(Grid(), Qt::Key_Tab);
        Llenar(39);  // the view follows the newest rows: row 1 is out of view
        QVERIFY(!FilaEnVista(1) && FilaEnVista(40));
        const int vista = Grid()->verticalScrollBar()->value();
        QTest::keyClick(Agregar(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), Grid());
        QTRY_VERIFY(Grid()->currentIndex().isValid());
        int arriba = Grid()->rowAt(0) + 1;
        if (!FilaEnVista(arriba))
            ++arriba;  // only partly in view
        const QModelIndex primera = Grid()->model()->index(arriba - 1, 0);
        QCOMPARE(Grid()->currentIndex(), primera);
        QVERIFY(FilaEnVista(arriba));
        QCOMPARE(Grid()->selectionModel()->selectedIndexes(), QModelIndexList{primera});
        QCOMPARE(Grid()->verticalScrollBar()->value(), vista);
        QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Alumno %1\n").arg(primera.row() + 1));

        // The wheel takes the cell out of view; Down brings it into view, to the row nearest it,
        // the last in view, and the view stays.
        Grid()->verticalScrollBar()->setValue(0);
        QVERIFY(!FilaEnVista(primera.row() + 1));
        QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(Grid()->verticalScrollBar()->value(), 0);
        const int fila = Grid()->currentIndex().row() + 1;
        QVERIFY2(FilaEnVista(fila), qPrintable(QString::number(fila)));
        QVERIFY(Grid()->rowViewportPosition(fila) + Grid()->rowHeight(fila) > Grid()->viewport()->height());
        QCOMPARE(Grid()->currentIndex().column(), 0);
        // From there on the keys move it as ever.
        QTest::keyClick(Grid(), Qt::Key_Up);
        QCOMPARE(Grid()->currentIndex().row() + 1, fila - 1);
        QCOMPARE(Grid()->verticalScrollBar()->value(), 0);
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
        esperando_ = true;
        QTest::keyClick(Agregar(), Qt::Key_Space);
        esperando_ = false;
        QCOMPARE(FilaDeLaRejilla(1), (QStringList{"1", "Ana", "Ruiz", "7", "8", "9", "8"}));
        QTest::keyClick(Agregar(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Caja(1));
    }

    // After every entry the newest student's row and the open row show whole, however far the
    // user scrolled away; the view never slides sideways.
    void theNewestAndTheOpenRowStayInView_data()
    {
        QTest::addColumn<int>("alumnos");
        for (int n : {14, 20, 100})
            QTest::addRow("%d students", n) << n;
    }

    void theNewestAndTheOpenRowStayInView()
    {
        QFETCH(int, alumnos);
        for (int i = 1; i <= alumnos; ++i) {
            if (i % 7 == 0)
                Grid()->verticalScrollBar()->setValue(0);  // the user looks back
            Escribir({QStringLiteral("Alumno %1").arg(i), "Ruiz", "7", "8", "9"});
            QCOMPARE(Pulsar().visto, false);
            QVERIFY2(FilaEnVista(i) && FilaEnVista(i + 1), qPrintable(QString::number(i)));
            QCOMPARE(Grid()->horizontalScrollBar()->value(), 0);
        }
        QCOMPARE(Grid()->verticalScrollBar()->isVisible(), alumnos >= 14);
        QVERIFY(!Grid()->horizontalScrollBar()->isVisible());
        // The fixed row and column stay in view: the header at the top, each row's number beside it.
        QCOMPARE(Grid()->horizontalHeader()->geometry().top(), Grid()->frameWidth());
        const int primera = Grid()->rowAt(0);
        QCOMPARE(Grid()->verticalHeader()->logicalIndexAt(0), primera);
        QCOMPARE(Celda(primera + 1, 0), QString::number(primera + 1));
    }

    // Every column fits beside the vertical scroll bar, at any scale: columns 1 to 5 share one
    // width, and the view's left edge is column 0's.
    void everyColumnFitsBesideTheScrollBar()
    {
        Llenar(30);
        QVERIFY(Grid()->verticalScrollBar()->isVisible());
        QVERIFY(!Grid()->horizontalScrollBar()->isVisible());
        int ancho = 0;
        for (int c = 0; c < 6; ++c)
            ancho += Grid()->columnWidth(c);
        QVERIFY2(ancho <= Grid()->viewport()->width(), qPrintable(QStringLiteral("%1 in %2").arg(ancho).arg(Grid()->viewport()->width())));
        QCOMPARE(Grid()->verticalHeader()->width(), 20);
        for (int c = 1; c < 5; ++c)
            QCOMPARE(Grid()->columnWidth(c), Grid()->columnWidth(0));
        // Walking to the last column with the keyboard does not slide the view.
        Grid()->setFocus();
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(Grid(), Qt::Key_Right);
        QCOMPARE(Grid()->currentIndex().column(), 5);
        QCOMPARE(Grid()->horizontalScrollBar()->value(), 0);
        QCOMPARE(Grid()->columnViewportPosition(0), 0);
    }

    // The colours of the grid as it draws itself, with the system's colours and with a dark
    // palette: ordinary cells, fixed cells, the selection, both kinds of lines and the area
    // beyond the last row.
    void theGridsColours_data() { FilasDeAspectos(); }

    void theGridsColours()
    {
        QFETCH(bool, oscuro);
        const QPalette antes = QApplication::palette();
        if (oscuro) {
            QPalette p = antes;
            p.setColor(QPalette::Base, QColor(30, 30, 30));
            p.setColor(QPalette::Text, QColor(230, 230, 230));
            p.setColor(QPalette::Button, QColor(50, 52, 56));
            p.setColor(QPalette::ButtonText, QColor(255, 200, 80));
            p.setColor(QPalette::Highlight, QColor(20, 90, 160));
            p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
            QApplication::setPalette(p);
        }
        Escribir({"Ana", "Ruiz", "7", "8", "9"});
        Pulsar();
        // The user selects grades 1 to 3 of the first student; the current cell is the last one.
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                          Grid()->visualRect(Grid()->model()->index(0, 2)).center());
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          Grid()->visualRect(Grid()->model()->index(0, 4)).center());
        const QPalette& colores = Grid()->palette();
        const QImage foto = Foto();
        const qreal e = Escala();
        auto en = [&](int x, int y) { return QColor(foto.pixel(int(x * e), int(y * e))).name(); };
        auto celda = [&](int fila, int columna) {
            QRect r = Grid()->visualRect(Grid()->model()->index(fila - 1, columna - 1));
            return r.translated(Grid()->viewport()->mapTo(Grid(), QPoint(0, 0)));
        };

        const QRect vacia = celda(2, 3);      // the open row's cell: nothing written
        QCOMPARE(en(vacia.left() + 3, vacia.top() + 2), colores.color(QPalette::Base).name());
        const QRect elegida = celda(1, 4);    // selected, and not the current cell
        QCOMPARE(en(elegida.right() - 6, elegida.center().y()), colores.color(QPalette::Highlight).name());
        QVERIFY(Tinta(foto, Dispositivo(elegida.adjusted(0, 0, -1, -1), e), colores.color(QPalette::Highlight).rgb()).isValid());
        // Light grey under and beside an ordinary cell.
        QCOMPARE(en(vacia.left() + 3, vacia.bottom() + 1), QString("#c0c0c0"));
        QCOMPARE(en(vacia.right() + 1, vacia.top() + 3), QString("#c0c0c0"));

        // Fixed cells: the header over column 2 and the number of row 2, parted by black lines.
        const QHeaderView* arriba = Grid()->horizontalHeader();
        const QPoint a = arriba->mapTo(Grid(), QPoint(arriba->sectionViewportPosition(1), 0));
        const int fin = arriba->sectionSize(1) - 1;
        QCOMPARE(en(a.x() + 1, a.y() + 1), colores.color(QPalette::Button).name());
        QCOMPARE(en(a.x() + fin, a.y() + 3), QString("#000000"));
        QCOMPARE(en(a.x() + 3, a.y() + arriba->height() - 1), QString("#000000"));
        const QHeaderView* lado = Grid()->verticalHeader();
        const QPoint l = lado->mapTo(Grid(), QPoint(0, lado->sectionViewportPosition(1)));
        QCOMPARE(en(l.x() + 1, l.y() + 1), colores.color(QPalette::Button).name());
        QCOMPARE(en(l.x() + lado->width() - 1, l.y() + 3), QString("#000000"));
        QCOMPARE(en(l.x() + 3, l.y() + lado->sectionSize(1) - 1), QString("#000000"));
        // The corner cell is a fixed cell too.
        QCOMPARE(en(l.x() + 2, a.y() + 2), colores.color(QPalette::Button).name());
        // The header's text in the button text colour, that of fixed cells (the dark palette gives
        // it a hue of its own).
        if (oscuro) {
            const QRect cabecera(a, QSize(arriba->sectionSize(1) - 1, arriba->height() - 1));
            const QRect letras = Tinta(foto, Dispositivo(cabecera, e), colores.color(QPalette::Button).rgb());
            QVERIFY(letras.isValid());
            const QColor debida = colores.color(QPalette::ButtonText);
            bool suya = false;
            for (int y = letras.top(); y <= letras.bottom(); ++y)
                for (int x = letras.left(); x <= letras.right(); ++x) {
                    const QColor c = foto.pixelColor(x, y);
                    suya |= std::abs(c.red() - debida.red()) + std::abs(c.green() - debida.green()) + std::abs(c.blue() - debida.blue()) < 60;
                }
            QVERIFY2(suya, qPrintable("no pixel of the header's text near " + debida.name()));
        }

        // Below the open row, in the grid and beside it.
        QCOMPARE(en(vacia.left() + 3, vacia.bottom() + 10), QString("#808080"));
        QCOMPARE(en(l.x() + 3, vacia.bottom() + 10), QString("#808080"));
        // The texts take the colours that go with their backgrounds.
        const QRgb letra = colores.color(QPalette::Text).rgb();
        const QRect texto = Tinta(foto, InteriorDeCelda(1, 1), colores.color(QPalette::Base).rgb());
        QVERIFY(texto.isValid());
        bool conColor = false;
        for (int y = texto.top(); y <= texto.bottom(); ++y)
            for (int x = texto.left(); x <= texto.right(); ++x)
                conColor |= std::abs(qGray(foto.pixel(x, y)) - qGray(letra)) < 30;
        QVERIFY(conColor);
        QApplication::setPalette(antes);
    }

    // What the cells draw: a long average whole, a long name cut short with an ellipsis and
    // whole in its tooltip, a short name with no tooltip.
    void cellTextsAsDrawn()
    {
        const QString nombre = "Maximiliana Hermenegilda de la Santísima Trinidad";
        Escribir({nombre, "Ruiz", "1", "1", "0"});
        Pulsar();
        QCOMPARE(Celda(1, 6), "0.666666666666667");
        const QImage foto = Foto();
        const QRgb blanco = Grid()->palette().color(QPalette::Base).rgb();
        const qreal e = Escala();

        const QRect promedio = Tinta(foto, InteriorDeCelda(1, 6), blanco);
        const QRect entero = TintaSuelta(Grid()->font(), Celda(1, 6).replace(u'.', QLocale::system().decimalPoint()), e);
        QVERIFY2(std::abs(promedio.width() - entero.width()) <= 2,
                 qPrintable(QStringLiteral("%1 drawn, %2 whole").arg(promedio.width()).arg(entero.width())));
        QVERIFY(InteriorDeCelda(1, 6).contains(promedio));

        // The name reaches the end of its cell, ends in the three dots of an ellipsis (ink near
        // the baseline only), and is far shorter than the whole name.
        const QRect interior = InteriorDeCelda(1, 1);
        const QRect largo = Tinta(foto, interior, blanco);
        QVERIFY(largo.right() >= interior.right() - 12 * e);
        QVERIFY(largo.width() < TintaSuelta(Grid()->font(), nombre, e).width() / 2);
        const QRect puntos = TintaSuelta(Grid()->font(), QStringLiteral("…"), e);
        const QRect cola = Tinta(foto, QRect(largo.right() - puntos.width() + 1, interior.top(), puntos.width(), interior.height()), blanco);
        QVERIFY2(cola.height() <= puntos.height() + 1 && cola.bottom() == largo.bottom(),
                 qPrintable(QStringLiteral("end of the text %1 px high, an ellipsis %2").arg(cola.height()).arg(puntos.height())));

        auto consejo = [&](int columna) {
            const QRect r = Grid()->visualRect(Grid()->model()->index(0, columna - 1));
            QHelpEvent ayuda(QEvent::ToolTip, r.center(), Grid()->viewport()->mapToGlobal(r.center()));
            QApplication::sendEvent(Grid()->viewport(), &ayuda);
            return QToolTip::text();
        };
        // The tooltip's lines, as plain text.
        auto lineas = [](const QString& consejo) {
            return QTextDocumentFragment::fromHtml(consejo).toPlainText().replace(QChar::LineSeparator, u'\n').split(u'\n');
        };
        QCOMPARE(lineas(consejo(1)), QStringList{nombre});
        consejo(2);
        QTRY_VERIFY(!QToolTip::isVisible());
        QCOMPARE(Celda(1, 1), nombre);

        // A name that the cell would hold but for the room that the style keeps beside its text:
        // it is cut short, so its tooltip shows it.
        const int celda = Grid()->visualRect(Grid()->model()->index(0, 0)).width();
        QString justo = "M";
        while (Grid()->fontMetrics().horizontalAdvance(justo + "i") <= celda - 1)
            justo += "i";
        QVERIFY(Grid()->fontMetrics().horizontalAdvance(justo) > celda - 2 * (Grid()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid()) + 1));
        Grid()->Row(1);
        Grid()->Col(1);
        Grid()->Text(justo);
        QCOMPARE(lineas(consejo(1)), QStringList{justo});
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());

        // Long names wrap within the screen, between words or inside a word too long for a line,
        // as typed (markup too); one too long for the screen ends in an ellipsis.
        const QString palabras = QStringList(40, "<b>Maximiliana</b> & Hermenegilda").join(u' ');
        const QString seguido(100000, u'a');
        for (const QString& largo : {palabras, seguido}) {
            Grid()->Row(1);
            Grid()->Col(1);
            Grid()->Text(largo);
            const QStringList partes = lineas(consejo(1));
            QVERIFY(partes.size() > 1);
            QTRY_VERIFY(QToolTip::isVisible());
            QWidget* ventanita = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() == Qt::ToolTip)
                    ventanita = w;
            QVERIFY(ventanita);
            QVERIFY2(ventanita->screen()->availableGeometry().contains(ventanita->frameGeometry()),
                     qPrintable(QStringLiteral("%1 lines, %2x%3 at %4,%5").arg(partes.size()).arg(ventanita->width())
                                    .arg(ventanita->height()).arg(ventanita->x()).arg(ventanita->y())));
            if (largo == palabras) {
                QCOMPARE(partes.join(QString()), palabras);
            } else {
                QVERIFY(partes.last().endsWith(u'…'));
                QVERIFY(seguido.startsWith(partes.join(QString()).chopped(1)));
            }
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
        }
    }

    // Every grade and average that the register can write shows whole in its column: every
    // grade that a box of two characters takes, every average of three of them, as the rules
    // write them, measured in the grid's face; and as the grid draws them, the averages below
    // 0.1 and the longest above it.
    void everyGradeAndAverageShowsWhole()
    {
        const QString s = QLocale::system().decimalPoint();
        QStringList notas;
        for (int n = 0; n <= 10; ++n)
            notas << QString::number(n);
        for (int d = 1; d <= 9; ++d)
            notas << s + QString::number(d);
        RegistroNotas reglas(s.toStdString());
        // The room that a cell's text has: the cell, less the margin that the style keeps on each
        // side of a text.
        auto sitio = [&](int columna) {
            const int margen = Grid()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid()) + 1;
            return Grid()->visualRect(Grid()->model()->index(0, columna - 1)).width() - 2 * margen;
        };
        const QFontMetrics medida(Grid()->font());
        QSet<QString> vistos;
        for (const QString& a : notas)
            for (const QString& b : notas)
                for (const QString& c : notas) {
                    const auto r = reglas.Agregar("A", "B", a.toStdString(), b.toStdString(), c.toStdString());
                    QVERIFY(r.Aceptado);
                    for (int columna = 3; columna <= 6; ++columna) {
                        const QString celda = QString::fromStdString(r.Celdas[columna - 1]);
                        if (vistos.contains(QString::number(columna) + celda))
                            continue;
                        vistos << QString::number(columna) + celda;
                        QVERIFY2(medida.horizontalAdvance(celda) <= sitio(columna),
                                 qPrintable(QStringLiteral("%1: %2 px in %3").arg(celda).arg(medida.horizontalAdvance(celda)).arg(sitio(columna))));
                    }
                }

        const QStringList entradas[] = {{s + "1", s + "1", "0"}, {"0", "0", s + "1"}, {"1", "1", "0"}};
        for (const QStringList& tres : entradas) {
            Escribir(QStringList{"Ana", "Ruiz"} + tres);
            QCOMPARE(Pulsar().visto, false);
        }
        const QImage foto = Foto();
        for (int fila = 1; fila <= 3; ++fila) {
            const QRect dibujado = Tinta(foto, InteriorDeCelda(fila, 6), Grid()->palette().color(QPalette::Base).rgb());
            const QRect entero = TintaSuelta(Grid()->font(), Celda(fila, 6), Escala());
            QVERIFY2(std::abs(dibujado.width() - entero.width()) <= 2 && InteriorDeCelda(fila, 6).contains(dibujado),
                     qPrintable(QStringLiteral("%1: %2 px drawn, %3 whole").arg(Celda(fila, 6)).arg(dibujado.width()).arg(entero.width())));
        }
        QCOMPARE(Celda(1, 6), "0" + s + "066666666666667");
        QCOMPARE(Celda(2, 6), "0" + s + "033333333333333");
        QVERIFY(vistos.contains("60" + s + "033333333333333") && vistos.contains("60" + s + "066666666666667"));
    }

    // A cell written through Row, Col and Text shows its new text on screen, with nothing else
    // changed to make the view repaint.
    void aWrittenCellIsRepainted()
    {
        if (QGuiApplication::platformName() == "offscreen" && Escala() != 1)
            QSKIP("Qt's offscreen platform grabs only part of a window at twice the scale");
        Escribir({"Ana", "Ruiz", "7", "8", "9"});
        Pulsar();
        Pinturas pinturas(Grid()->viewport());
        QTest::qWait(50);
        pinturas.cuenta = 0;
        Grid()->Row(1);
        Grid()->Col(2);
        Grid()->Text("Fernández-Villaverde");
        QVERIFY(QTest::qWaitFor([&] { return pinturas.cuenta > 0; }, 2000));
        QTest::qWait(0);

        const QPoint desde = Grid()->mapTo(ventana_.get(), QPoint(0, 0));
        const QImage pantalla = ventana_->screen()->grabWindow(ventana_->winId(), desde.x(), desde.y(),
                                                               Grid()->width(), Grid()->height()).toImage();
        const QRect tinta = Tinta(pantalla, InteriorDeCelda(1, 2), Grid()->palette().color(QPalette::Base).rgb());
        const QRect antes = TintaSuelta(Grid()->font(), "Ruiz", Escala());
        QVERIFY2(tinta.width() > antes.width() + 10 * Escala(), qPrintable(QString::number(tinta.width())));
    }

    // Row numbers draw in the grid's own face, whole, within column 0's 300 twips up to 999;
    // from 1,000 on column 0 grows just enough and columns 1 to 5 give up the room.
    void rowNumbersShowWhole()
    {
        QCOMPARE(QFontInfo(Grid()->verticalHeader()->font()).family(), QFontInfo(Grid()->font()).family());
        QCOMPARE(Grid()->verticalHeader()->font().pointSizeF(), Grid()->font().pointSizeF());
        const int columnas = Grid()->columnWidth(0);

        auto revisar = [&](int fila) {
            Grid()->MostrarFilas(fila, fila);
            const QImage foto = Foto();
            const QHeaderView* lado = Grid()->verticalHeader();
            QRect seccion(lado->mapTo(Grid(), QPoint(0, lado->sectionViewportPosition(fila - 1))),
                          QSize(lado->width() - 1, lado->sectionSize(fila - 1) - 1));
            const QRect tinta = Tinta(foto, Dispositivo(seccion, Escala()), Grid()->palette().color(QPalette::Button).rgb());
            const QRect entero = TintaSuelta(lado->font(), QString::number(fila), Escala());
            const QString donde = QStringLiteral("row %1: %2 px of %3, in %4").arg(fila).arg(tinta.width()).arg(entero.width()).arg(lado->width());
            QVERIFY2(std::abs(tinta.width() - entero.width()) <= 1, qPrintable(donde));
            QVERIFY2(Dispositivo(seccion, Escala()).contains(tinta), qPrintable(donde));
        };

        Llenar(998);
        for (int fila : {1, 8, 100, 555, 888, 999})
            revisar(fila);
        // In a wider face than Carlito column 0 may have grown already.
        const int hasta999 = Grid()->verticalHeader()->width();
        if (ConCarlito()) {
            QCOMPARE(hasta999, 20);
            QCOMPARE(Grid()->columnWidth(0), columnas);
        }

        Llenar(2);
        revisar(1000);
        QVERIFY(Grid()->verticalHeader()->width() > hasta999);
        QVERIFY(Grid()->columnWidth(0) < columnas);
        for (int c = 1; c < 5; ++c)
            QCOMPARE(Grid()->columnWidth(c), Grid()->columnWidth(0));
        QCOMPARE(Grid()->columnWidth(5), 103);
    }

    // A full register: 32,766 students, every row in its place, the last ones in view, every
    // number whole, nothing sideways, and a clear answer to one more.
    void aFullRegister()
    {
        Llenar(32766);
        QCOMPARE(Grid()->Rows(), 32768);
        QCOMPARE(FilaDeLaRejilla(32766), (QStringList{"32766", "Alumno 32766", "Apellido", "8", "7", "8", "7.66666666666667"}));
        QCOMPARE(FilaDeLaRejilla(32767), (QStringList{"32767", "", "", "", "", "", ""}));
        QVERIFY(FilaEnVista(32766) && FilaEnVista(32767));
        QVERIFY(!Grid()->horizontalScrollBar()->isVisible());
        int ancho = 0;
        for (int c = 0; c < 6; ++c)
            ancho += Grid()->columnWidth(c);
        QVERIFY(ancho <= Grid()->viewport()->width());

        const QImage foto = Foto();
        const QHeaderView* lado = Grid()->verticalHeader();
        for (int fila : {32766, 32767}) {
            QRect seccion(lado->mapTo(Grid(), QPoint(0, lado->sectionViewportPosition(fila - 1))),
                          QSize(lado->width() - 1, lado->sectionSize(fila - 1) - 1));
            const QRect tinta = Tinta(foto, Dispositivo(seccion, Escala()), Grid()->palette().color(QPalette::Button).rgb());
            QVERIFY(std::abs(tinta.width() - TintaSuelta(lado->font(), QString::number(fila), Escala()).width()) <= 1);
        }

        Escribir({"Uno", "Más", "5", "5", "5"});
        const Aviso aviso = Pulsar();
        QVERIFY(aviso.visto);
        QCOMPARE(aviso.texto, "El registro está lleno");
        QCOMPARE(Cajas(), (QStringList{"Uno", "Más", "5", "5", "5"}));
        QCOMPARE(Grid()->Rows(), 32768);
    }

    // Selected cells or rows go to the clipboard as tab-separated lines, as the cells show them.
    void copyingTheSelection()
    {
        const QString s = QLocale::system().decimalPoint();
        for (const QStringList& alumno : {QStringList{"Ana", "Ruiz", "7", s + "5", "10"}, QStringList{"Luis", "Pérez", "10", "10", "0"},
                                          QStringList{"Eva", "Sanz", "1", "1", "0"}}) {
            Escribir(alumno);
            QCOMPARE(Pulsar().visto, false);
        }
        QGuiApplication::clipboard()->clear();

        // Rows 1 and 2 by their numbers, which give the grid the keys, then Ctrl+C.
        const QHeaderView* lado = Grid()->verticalHeader();
        Caja(1)->setFocus();
        QTest::mouseClick(lado->viewport(), Qt::LeftButton, {}, QPoint(5, lado->sectionViewportPosition(0) + 5));
        QTest::mouseClick(lado->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, lado->sectionViewportPosition(1) + 5));
        QCOMPARE(QApplication::focusWidget(), Grid());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        const QString filas = "Ana\tRuiz\t7\t0" + s + "5\t10\t5" + s + "83333333333333\n"
                              "Luis\tPérez\t10\t10\t0\t6" + s + "66666666666667\n";
        QCOMPARE(QGuiApplication::clipboard()->text(), filas);

        // Ctrl+C copies what has the focus: nothing on "Agregar", a box's selected text in it.
        QGuiApplication::clipboard()->setText("antes");
        Agregar()->setFocus();
        QTest::keyClick(Agregar(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), "antes");
        Caja(2)->setText("Ruiz");
        Caja(2)->setFocus();
        Caja(2)->selectAll();
        QTest::keyClick(Caja(2), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), "Ruiz");
        Caja(2)->setText(QString());

        // Two scattered cells, with the context menu's "Copiar".
        auto punto = [&](int f, int c) { return Grid()->visualRect(Grid()->model()->index(f, c)).center(); };
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, punto(0, 1));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, punto(2, 5));
        QAction* copiar = nullptr;
        for (QAction* accion : Grid()->actions())
            if (accion->text() == "Copiar")
                copiar = accion;
        QVERIFY(copiar);
        QCOMPARE(Grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
        copiar->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), "Ruiz\t\t\t\t\n\t\t\t\t0" + s + "666666666666667\n");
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
        // 15 significant digits, but below 0.1 15 decimals at most.
        auto texto = [&](double valor) {
            QString t = valor == 0 ? QString("0") : QString::number(valor, 'g', 15);
            if (t.startsWith("0.0")) {
                t = QString::number(valor, 'f', 15);
                while (t.endsWith(u'0'))
                    t.chop(1);
            }
            return t.replace(u'.', sep);
        };

        QList<QStringList> filas;
        for (int entrada = 0; entrada < 2000; ++entrada) {
            const QByteArray donde = "entry " + QByteArray::number(entrada);
            QStringList tecleado{nombre(), nombre()};
            for (int n = 1; n <= 2; ++n)
                Caja(n)->setText(tecleado[n - 1]);  // as pasted
            for (int n = 3; n <= 5; ++n) {
                Caja(n)->setText(QString());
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
            // Header cells that the table keeps are in the cache already; any others the
            // cache frees once it has them.
            for (QAccessibleInterface* cabecera : deColumna + deFila)
                QAccessible::uniqueId(cabecera);
            QCOMPARE(deColumna.value(0)->text(QAccessible::Name), encabezados[c]);
            QCOMPARE(deFila.value(0)->text(QAccessible::Name), "1");
        }
    }

    // Wherever the keyboard focus is, a ring shows it, standing out by 3:1 at least from what
    // lies around it, on every control from the first box on, and around no other; in the grid,
    // its current cell is framed too, by 3:1 at least against the cell. In the system's look (a
    // dark one too, where the desktop gives one) and in a dark palette, read off the screen.
    void theFocusIsSeenWhereverItIs_data() { FilasDeAspectos(); }

    void theFocusIsSeenWhereverItIs()
    {
        QFETCH(bool, oscuro);
        const QPalette antes = QApplication::palette();
        if (oscuro) {
            QPalette p = antes;
            p.setColor(QPalette::Window, QColor(45, 45, 48));
            p.setColor(QPalette::WindowText, QColor(235, 235, 235));
            p.setColor(QPalette::Base, QColor(30, 30, 30));
            p.setColor(QPalette::Text, QColor(230, 230, 230));
            p.setColor(QPalette::Button, QColor(50, 52, 56));
            p.setColor(QPalette::ButtonText, QColor(220, 220, 220));
            QApplication::setPalette(p);
        }
        Llenar(3);
        Caja(1)->setFocus();
        const QList<QWidget*> controles{Caja(1), Caja(2), Caja(3), Caja(4), Caja(5), Grid(), Agregar()};
        for (QWidget* foco : controles) {
            QCOMPARE(QApplication::focusWidget(), foco);
            if (foco == Grid())
                QTRY_VERIFY(Grid()->currentIndex().isValid());
            QImage pantalla;
            const bool pintado = QTest::qWaitFor([&] { return ContrasteDelAnillo(pantalla = EnPantalla(*ventana_), foco) >= 3; }, 5000);
            Q_UNUSED(pintado);  // the rings are judged below
            for (QWidget* otro : controles) {
                const double contraste = ContrasteDelAnillo(pantalla, otro);
                const QString donde = QStringLiteral("focus on %1, around %2: %3").arg(foco->objectName(), otro->objectName()).arg(contraste);
                QVERIFY2(otro == foco ? contraste >= 3 : contraste < 1.5, qPrintable(donde));
            }
            if (foco == Grid()) {
                // The cell's frame against the cell, on its left edge, halfway down.
                const qreal e = pantalla.devicePixelRatio();
                const QRect celda = Grid()->visualRect(Grid()->currentIndex()).translated(Grid()->viewport()->mapTo(ventana_.get(), QPoint(0, 0)));
                const QColor marco = pantalla.pixelColor(int((celda.left() + 0.5) * e), int((celda.center().y() + 0.5) * e));
                const QColor fondo = pantalla.pixelColor(int((celda.left() + 3.5) * e), int((celda.top() + 1.5) * e));
                QVERIFY2(ContrasteWcag(marco, fondo) >= 3, qPrintable(QStringLiteral("cell frame %1 on %2").arg(marco.name(), fondo.name())));
            }
            QTest::keyClick(foco, Qt::Key_Tab);
        }
        QApplication::setPalette(antes);
    }

    void layout()
    {
        // A screen reader meets a window named by the caption.
        QCOMPARE(QAccessible::queryAccessibleInterface(ventana_.get())->role(), QAccessible::Window);
        QCOMPARE(QAccessible::queryAccessibleInterface(ventana_.get())->text(QAccessible::Name), "Quelmo Registro v1.0");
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
            ComprobarFuente(w, w == Grid() ? 8.25 : 12.0, QFont::Normal);
            if (QTest::currentTestFailed())
                return;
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
        QVERIFY(!Agregar()->isDefault() && !Agregar()->autoDefault());
    }

    // A label shows its text from its top, as the layout's labels do: where the face's line
    // fits in the label, its ink stands just where a label of that font aligned to its top
    // puts it. A label lower than the line centres it instead (everyTextFitsItsControl).
    void labelsShowTheirTextsFromTheirTop()
    {
        int arriba = 0;
        for (int n = 1; n <= 5; ++n) {
            auto* etiqueta = ventana_->findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
            if (etiqueta->fontMetrics().height() > etiqueta->height())
                continue;
            ++arriba;
            QLabel modelo(etiqueta->text(), ventana_.get());
            modelo.setGeometry(etiqueta->geometry());
            modelo.setFont(etiqueta->font());
            modelo.setIndent(etiqueta->indent());
            modelo.setAlignment(Qt::AlignLeft | Qt::AlignTop);
            const QRgb fondo = ventana_->palette().color(QPalette::Window).rgb();
            const QImage foto = etiqueta->grab().toImage(), esperada = modelo.grab().toImage();
            const QRect tinta = Tinta(foto, foto.rect(), fondo), alto = Tinta(esperada, esperada.rect(), fondo);
            QVERIFY2(tinta.isValid() && tinta == alto,
                     qPrintable(QStringLiteral("%1 in %2 px: ink from %3 to %4, not from %5 to %6").arg(etiqueta->text())
                                    .arg(etiqueta->height()).arg(tinta.top()).arg(tinta.bottom()).arg(alto.top()).arg(alto.bottom())));
        }
        // The label of "Nota 3:", 25 px high, holds the line of any face at 12 points.
        QVERIFY(arriba > 0);
    }

    void everyTextFitsItsControl()
    {
        for (int n = 1; n <= 5; ++n) {
            const auto* etiqueta = ventana_->findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
            const QRect tinta = TintaDeEtiqueta(etiqueta, etiqueta->text());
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

        // The header texts drawn whole in their cells, and the header row as high as the others.
        const QImage foto = Foto();
        const QHeaderView* arriba = Grid()->horizontalHeader();
        for (int c = 1; c <= 6; ++c) {
            const QRect seccion(arriba->mapTo(Grid(), QPoint(arriba->sectionViewportPosition(c - 1), 0)),
                                QSize(arriba->sectionSize(c - 1) - 1, arriba->height() - 1));
            const QRect tinta = Tinta(foto, Dispositivo(seccion, Escala()), Grid()->palette().color(QPalette::Button).rgb());
            QVERIFY2(std::abs(tinta.width() - TintaSuelta(arriba->font(), Celda(0, c), Escala()).width()) <= 1, qPrintable(Celda(0, c)));
        }
        QCOMPARE(arriba->height(), Grid()->rowHeight(0));
        QVERIFY(QFontMetrics(Grid()->font()).height() <= Grid()->rowHeight(0));
    }
};

QTEST_MAIN(TestReg)
#include "test_reg.moc"
