/*
 * Paints a ring on the window's surface around the control that has the focus. A focus change asks
 * for a repaint around the old control and the new one; paintEvent then finds the current focus
 * again and draws its ring, or none. Both take their rectangle from Anillo, so the area repainted
 * is the area that a ring covers.
 */
#include "ventana.h"

#include "accesible.h"
#include "contraste.h"
#include "fuentes.h"
#include "pixeles.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>

namespace {

// Initialised before main, for the sake of the call; the comma only gives the constant a value.
const bool Presentada = (PresentarComo("Ventana", QAccessible::Window), true);

// The least contrast of the ring with the background around it.
constexpr double ContrasteMinimo = 3;

}  // namespace

Ventana::Ventana(const char* nombre, const QString& titulo, int ancho, int alto, QWidget* parent)
    : QWidget(parent)
{
    RegistrarFuentes();
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(titulo);
    setFixedSize(Pixeles(ancho), Pixeles(alto));
    foco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        RepintarAnillo(antes);
        RepintarAnillo(ahora);
    });
}

// Before the controls go, which moves the focus: the window is no longer one by then.
Ventana::~Ventana()
{
    disconnect(foco_);
}

QRect Ventana::Anillo(const QWidget* control)
{
    const int fuera = Grosor + 1;
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size())
        .adjusted(-fuera, -fuera, fuera, fuera);
}

QColor Ventana::ColorDelAnillo() const
{
    const QColor fondo = palette().color(QPalette::Window);
    const QColor texto = palette().color(QPalette::WindowText);
    if (Contraste(texto, fondo) >= ContrasteMinimo)
        return texto;
    // Whichever of the two stands out more, when the look's own text is too faint.
    return Contraste(Qt::black, fondo) >= Contraste(Qt::white, fondo) ? QColor(Qt::black) : QColor(Qt::white);
}

void Ventana::RepintarAnillo(QWidget* control)
{
    // Either end of a focus change may be null or lie in another window.
    if (control && control != this && control->window() == this)
        update(Anillo(control));
}

void Ventana::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    // focusWidget() keeps its control while the window is inactive, but paintEvent draws the ring
    // only in an active one, so it must be redrawn here.
    if (evento->type() == QEvent::ActivationChange)
        RepintarAnillo(focusWidget());
}

void Ventana::paintEvent(QPaintEvent* evento)
{
    QWidget::paintEvent(evento);
    QWidget* foco = focusWidget();
    if (!foco || foco == this || !foco->isVisible() || !isActiveWindow())
        return;
    const QRect fuera = Anillo(foco);
    // For a control over x 10 to 29, fuera spans 7 to 32 and dentro 9 to 30: the sides fill 7-8
    // and 31-32, leaving 9 and 30 as background.
    const QRect dentro = fuera.adjusted(Grosor, Grosor, -Grosor, -Grosor);
    QPainter pintor(this);
    const QColor color = ColorDelAnillo();
    pintor.fillRect(QRect(fuera.topLeft(), QSize(fuera.width(), Grosor)), color);
    pintor.fillRect(QRect(QPoint(fuera.left(), dentro.bottom() + 1), QSize(fuera.width(), Grosor)), color);
    pintor.fillRect(QRect(QPoint(fuera.left(), dentro.top()), QSize(Grosor, dentro.height())), color);
    pintor.fillRect(QRect(QPoint(dentro.right() + 1, dentro.top()), QSize(Grosor, dentro.height())), color);
}
