#include "tarvo.h"

#include "boton.h"
#include "contraste.h"
#include "encoger.h"
#include "fuentes.h"
#include "pixeles.h"

#include <algorithm>
#include <cstdlib>

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

enum class Tipo { Boton, Etiqueta };

struct Fuente {
    double puntos;  // 0: the window's default font
    QFont::Weight peso;
};
constexpr Fuente Defecto{0, QFont::Normal};
constexpr Fuente Casilla{13.5, QFont::Bold};
constexpr Fuente Grande{12, QFont::Normal};
constexpr Fuente Pequena{9.75, QFont::Normal};

struct Control {
    const char* nombre;
    Tipo tipo;
    int izquierda, arriba, ancho, alto;  // twips
    Fuente fuente;
    const char* texto;
    const char* enteros;  // the widest texts that it shows, each whole, parted by '|'
};

// In focus order.
constexpr Control Controles[] = {
    {"Command1", Tipo::Boton, 720, 480, 735, 615, Casilla, "", ""},
    {"Command2", Tipo::Boton, 1680, 480, 735, 615, Casilla, "", ""},
    {"Command3", Tipo::Boton, 2640, 480, 735, 615, Casilla, "", ""},
    {"Command4", Tipo::Boton, 720, 1320, 735, 615, Casilla, "", ""},
    {"Command5", Tipo::Boton, 1680, 1320, 735, 615, Casilla, "", ""},
    {"Command6", Tipo::Boton, 2640, 1320, 735, 615, Casilla, "", ""},
    {"Command7", Tipo::Boton, 720, 2160, 735, 615, Casilla, "", ""},
    {"Command8", Tipo::Boton, 1680, 2160, 735, 615, Casilla, "", ""},
    {"Command9", Tipo::Boton, 2640, 2160, 735, 615, Casilla, "", ""},
    {"Label1", Tipo::Etiqueta, 3720, 480, 1695, 375, Grande, "", "X es el ganador|O es el ganador|Nadie gana"},
    {"Command10", Tipo::Boton, 3960, 960, 1215, 615, Defecto, "Nuevo Juego", ""},  // see Mover
    {"Label2", Tipo::Etiqueta, 3720, 2040, 1455, 375, Grande, "Puntajes:", "Puntajes:"},
    {"Label3", Tipo::Etiqueta, 3960, 2400, 1455, 255, Pequena, "", "Jugador X:  32767"},
    {"Label4", Tipo::Etiqueta, 3960, 2760, 1575, 255, Pequena, "", "Jugador O:  32767"},
};

struct Linea {
    const char* nombre;
    int x1, y1, x2, y2;  // twips
};

constexpr Linea Lineas[] = {
    {"Line1", 1560, 360, 1560, 2880},
    {"Line2", 2520, 360, 2520, 2880},
    {"Line3", 600, 1200, 3480, 1200},
    {"Line4", 600, 2040, 3480, 2040},
};

// True when the focus is on no control that could take it, as after the focused button was
// disabled or hidden with nothing left to move on to.
bool SinFoco(const QWidget* ventana)
{
    const QWidget* foco = ventana->focusWidget();
    return !foco || !foco->isVisible() || !foco->isEnabled();
}

// The arrows on the board, as steps of (column, row).
struct Flecha {
    Qt::Key tecla;
    int columna, fila;
};
constexpr Flecha Flechas[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};

// The face of a disabled cell as the style paints it: styles shade it apart from the
// palette's button colour, lighter in a dark look.
QColor CaraDeshabilitada(const QPushButton* casilla, const QPalette& colores)
{
    QStyleOptionButton opcion;
    opcion.initFrom(casilla);
    opcion.state &= ~(QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_MouseOver);
    opcion.palette = colores;
    opcion.palette.setCurrentColorGroup(QPalette::Disabled);
    QImage imagen(casilla->size(), QImage::Format_RGB32);
    imagen.fill(colores.color(QPalette::Window));
    QPainter pintor(&imagen);
    casilla->style()->drawControl(QStyle::CE_PushButtonBevel, &opcion, &pintor, casilla);
    pintor.end();
    return imagen.pixelColor(imagen.width() / 2, imagen.height() / 2);
}

// The colour of a played mark: the enabled caption's colour moved towards the cell's face as
// far as a contrast of 5:1 with the face allows, so that it reads as greyed next to an enabled
// caption and stays legible (4.5:1 is the least for text; the margin covers the face's shading).
QColor MarcaJugada(const QPushButton* casilla, const QPalette& colores)
{
    const QColor cara = CaraDeshabilitada(casilla, colores);
    const QColor letra = colores.color(QPalette::Active, QPalette::ButtonText);
    QColor marca = letra;
    for (int paso = 1; paso <= 60; ++paso) {
        const double t = paso / 100.0;
        const QColor mezcla = QColor::fromRgbF(letra.redF() + (cara.redF() - letra.redF()) * t,
                                               letra.greenF() + (cara.greenF() - letra.greenF()) * t,
                                               letra.blueF() + (cara.blueF() - letra.blueF()) * t);
        if (Contraste(mezcla, cara) < 5)
            break;
        marca = mezcla;
    }
    return marca;
}

QString LineaPuntaje(const char* jugador, qint64 puntaje)
{
    // A blank holds the place of the sign, so two blanks follow the colon.
    return QString::fromLatin1(jugador) + u' ' + QString::number(puntaje);
}

}  // namespace

Tarvo::Tarvo(QWidget* parent) : Ventana("Tarvo", QStringLiteral("Quelmo Tarvo v1.0"), 5745, 3420, parent)
{
    QWidget* anterior = nullptr;
    for (const Control& c : Controles) {
        QWidget* w;
        if (c.tipo == Tipo::Boton) {
            w = new Boton(QString::fromLatin1(c.texto), this);
        } else {
            auto* etiqueta = new QLabel(QString::fromLatin1(c.texto), this);
            etiqueta->setTextFormat(Qt::PlainText);
            etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = etiqueta;
        }
        w->setObjectName(QString::fromLatin1(c.nombre));
        w->setGeometry(Pixeles(c.izquierda), Pixeles(c.arriba), Pixeles(c.ancho), Pixeles(c.alto));
        if (c.fuente.puntos > 0)
            w->setFont(FuenteDelDiseno(c.fuente.puntos, c.fuente.peso));
        if (*c.enteros)
            Encoger(w, QString::fromLatin1(c.enteros).split(u'|'));
        if (w->focusPolicy() != Qt::NoFocus) {
            if (anterior)
                setTabOrder(anterior, w);
            anterior = w;
        }
    }

    for (const Linea& l : Lineas) {
        auto* linea = new QWidget(this);
        linea->setObjectName(QString::fromLatin1(l.nombre));
        linea->setGeometry(Pixeles(std::min(l.x1, l.x2)), Pixeles(std::min(l.y1, l.y2)),
                           Pixeles(std::abs(l.x2 - l.x1)) + 1, Pixeles(std::abs(l.y2 - l.y1)) + 1);
        linea->setBackgroundRole(QPalette::WindowText);
        linea->setAutoFillBackground(true);
    }

    for (int n = 1; n <= 9; ++n) {
        casillas_[n - 1] = findChild<QPushButton*>(QStringLiteral("Command%1").arg(n));
        connect(casillas_[n - 1], &QPushButton::clicked, this, [this, n] { Mover(n); });
        casillas_[n - 1]->installEventFilter(this);
    }
    nuevoJuego_ = findChild<QPushButton*>(QStringLiteral("Command10"));
    connect(nuevoJuego_, &QPushButton::clicked, this, &Tarvo::Reiniciar);
    resultado_ = findChild<QLabel*>(QStringLiteral("Label1"));
    puntajeX_ = findChild<QLabel*>(QStringLiteral("Label3"));
    puntajeO_ = findChild<QLabel*>(QStringLiteral("Label4"));

    // The window's load: a fresh game before it is first shown.
    Reiniciar();
}

bool Tarvo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return Ventana::eventFilter(objeto, evento);
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const auto flecha = std::find_if(std::begin(Flechas), std::end(Flechas),
                                     [&](const Flecha& f) { return f.tecla == tecla->key(); });
    const auto casilla = std::find(casillas_.begin(), casillas_.end(), objeto);
    if (flecha == std::end(Flechas) || casilla == casillas_.end() || tecla->modifiers() & ~Qt::KeypadModifier)
        return Ventana::eventFilter(objeto, evento);
    // Along the row or the column, to the nearest free cell; at the board's edge, or with every
    // cell beyond played, the focus stays.
    const int n = int(casilla - casillas_.begin());
    for (int columna = n % 3 + flecha->columna, fila = n / 3 + flecha->fila;
         columna >= 0 && columna < 3 && fila >= 0 && fila < 3; columna += flecha->columna, fila += flecha->fila) {
        if (QPushButton* destino = casillas_[fila * 3 + columna]; destino->isEnabled()) {
            destino->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    return true;
}

void Tarvo::PintarMarcas()
{
    // From the window's colours: when the look changes, the window hears of it before its cells.
    const QColor marca = MarcaJugada(casillas_[0], palette());
    for (QPushButton* casilla : casillas_) {
        QPalette colores = casilla->palette();
        colores.setColor(QPalette::Disabled, QPalette::ButtonText, marca);
        casilla->setPalette(colores);
    }
}

void Tarvo::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    // A new look (a dark one, say) gives the played marks a colour of its own.
    if (evento->type() == QEvent::PaletteChange && jugado_)
        PintarMarcas();
}

void Tarvo::MostrarPuntajes()
{
    puntajeX_->setText(LineaPuntaje("Jugador X: ", partida_.PuntajeX));
    puntajeO_->setText(LineaPuntaje("Jugador O: ", partida_.PuntajeO));
}

void Tarvo::MostrarCasilla(int n, const QString& marca)
{
    QPushButton* casilla = casillas_[n - 1];
    // A screen reader tells the cell's number as well as its mark. The name first: the caption's
    // change tells a reader the new name again rather than the old one, which a reader that has
    // just spoken the cell would speak once more.
    casilla->setAccessibleName(QStringLiteral("Casilla %1: %2").arg(n).arg(marca.isEmpty() ? QStringLiteral("vacía") : marca));
    casilla->setText(marca);
}

void Tarvo::Reiniciar()
{
    partida_.NuevoJuego();
    MostrarPuntajes();
    nuevoJuego_->hide();
    resultado_->clear();
    anuncio_.Callar();
    for (int n = 1; n <= 9; ++n)
        MostrarCasilla(n, QString());
    for (QPushButton* casilla : casillas_)
        casilla->setEnabled(true);
    // At load, and after the focused "Nuevo Juego" has hidden itself, the board takes the focus.
    if (SinFoco(this))
        casillas_[0]->setFocus();
    nuevoJuego_->setAccessibleDescription(QString());
}

void Tarvo::Mover(int n)
{
    // What only a played cell and the end of a game show, the marks' colour and "Nuevo Juego"
    // (in a face that nothing else uses), is readied at the first move rather than at start.
    if (!jugado_) {
        PintarMarcas();
        Encoger(nuevoJuego_, {nuevoJuego_->text()});
        jugado_ = true;
    }
    const QString marca = QString::fromStdString(partida_.Jugar(n));
    // The focus moves on from a played cell, so a screen reader would tell only where it went.
    anuncio_.Decir(QStringLiteral("%1 en la casilla %2").arg(marca).arg(n));
    if (const auto mensaje = partida_.Ganador())
        resultado_->setText(QString::fromStdString(*mensaje));
    MostrarPuntajes();
    if (partida_.Terminado) {
        // Straight to the next game, before the board is disabled: the focus does not pass
        // through the remaining cells, and a screen reader tells the result and the scores with
        // the button.
        nuevoJuego_->setAccessibleDescription(
            QStringList{resultado_->text(), puntajeX_->text(), puntajeO_->text()}.join(QStringLiteral(". ")));
        nuevoJuego_->show();
        nuevoJuego_->setFocus();
        for (QPushButton* c : casillas_)
            c->setEnabled(false);
    } else {
        casillas_[n - 1]->setEnabled(false);
    }
    // Once the focus has left the cell: a reader would speak the cell that it is on again.
    MostrarCasilla(n, marca);
}
