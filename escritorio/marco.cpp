#include "marco.h"

#include "pintura.h"

#include <QEvent>
#include <QPointer>
#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Watches a window's changes of state, and answers those that it names at the next turn of
// the event loop, once Qt has finished with the change.
class Estado : public QObject {
public:
    Estado(QWidget* ventana, Qt::WindowStates prohibidos, std::function<void(QWidget*)> respuesta)
        : QObject(ventana), prohibidos_(prohibidos), respuesta_(std::move(respuesta))
    {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* ventana = static_cast<QWidget*>(objeto);
        if (evento->type() == QEvent::WindowStateChange && (ventana->windowState() & prohibidos_))
            QTimer::singleShot(0, this, [this, ventana] {
                if (ventana->windowState() & prohibidos_)
                    respuesta_(ventana);
            });
        return false;
    }

private:
    Qt::WindowStates prohibidos_;
    std::function<void(QWidget*)> respuesta_;
};

// By the frame as the platform knows it now: QWidget's frame geometry keeps what it first learnt,
// before the window manager had framed the window.
void Colocar(QWidget* ventana, const QRect& sobre)
{
    QWindow* ventanaQt = ventana->windowHandle();
    const QMargins margenes = ventanaQt ? ventanaQt->frameMargins() : QMargins();
    const QSize marco = ventana->size().grownBy(margenes);
    const QPoint esquina(sobre.x() + (sobre.width() - marco.width()) / 2, sobre.y() + (sobre.height() - marco.height()) / 2);
    if (ventanaQt)
        ventanaQt->setPosition(esquina + QPoint(margenes.left(), margenes.top()));
    else
        ventana->move(esquina);
}

class Centrado : public QObject {
public:
    Centrado(QWidget* ventana, std::function<QRect()> sobre) : QObject(ventana), sobre_(std::move(sobre))
    {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show) {
            auto* ventana = static_cast<QWidget*>(objeto);
            ventana->removeEventFilter(this);
            Colocar(ventana, sobre_());
            QPointer<QWidget> vigilada = ventana;
            TrasPrimeraPintura(ventana, [vigilada, sobre = sobre_] {
                if (vigilada)
                    Colocar(vigilada, sobre());
            });
        }
        return false;
    }

private:
    std::function<QRect()> sobre_;
};

}  // namespace

void FijarTamano(QWidget* ventana)
{
    new Estado(ventana, Qt::WindowMaximized | Qt::WindowFullScreen, [](QWidget* w) {
        w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    });
}

void Centrar(QWidget* ventana, std::function<QRect()> sobre)
{
    new Centrado(ventana, std::move(sobre));
}

void SinMinimizar(QWidget* ventana)
{
    new Estado(ventana, Qt::WindowMinimized, [](QWidget* w) {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
        w->raise();
        w->activateWindow();
    });
}
