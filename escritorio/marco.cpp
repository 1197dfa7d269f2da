#include "marco.h"

#include <QEvent>
#include <QGuiApplication>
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

// Until the window manager has sized its frame, Qt may read a frame with negative margins off the
// X server: that one is no frame yet.
QMargins Margenes(QWidget* ventana)
{
    const QMargins margenes = ventana->windowHandle() ? ventana->windowHandle()->frameMargins() : QMargins();
    return margenes.left() < 0 || margenes.top() < 0 || margenes.right() < 0 || margenes.bottom() < 0 ? QMargins()
                                                                                                    : margenes;
}

void Colocar(QWidget* ventana, const QRect& sobre)
{
    const QMargins margenes = Margenes(ventana);
    const QSize marco = ventana->size().grownBy(margenes);
    const QPoint esquina(sobre.x() + (sobre.width() - marco.width()) / 2, sobre.y() + (sobre.height() - marco.height()) / 2);
    // QWidget::move places the client area by the frame that QWidget knows of: the client area's
    // place, less that frame's share, puts it where the frame now known asks.
    ventana->move(esquina + QPoint(margenes.left(), margenes.top()) - (ventana->geometry().topLeft() - ventana->pos()));
}

// Places the window when it is shown (and as it takes its size then: a message box sizes itself
// to its text when it is shown), and again as soon as its frame is known: mutter has framed a
// window by its first paint, KWin only about the time that it activates it.
class Centrado : public QObject {
public:
    Centrado(QWidget* ventana, std::function<QRect()> sobre) : QObject(ventana), sobre_(std::move(sobre))
    {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* ventana = static_cast<QWidget*>(objeto);
        switch (evento->type()) {
        case QEvent::Show:
            mostrada_ = true;
            Colocar(ventana);
            break;
        case QEvent::Resize:
            if (mostrada_ && !pintada_)
                Colocar(ventana);
            break;
        case QEvent::Paint:
            pintada_ = true;
            Volver(ventana);
            break;
        case QEvent::WindowActivate:
            Volver(ventana);
            // On X11 the frame may come later still, with nothing that Qt tells of it: looked for
            // a little longer.
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                Buscar(ventana, 50);
            break;
        case QEvent::Move:
            Volver(ventana);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Colocar(QWidget* ventana)
    {
        ::Colocar(ventana, sobre_());
        margenes_ = Margenes(ventana);
    }

    // At the next turn of the event loop, not in the middle of the event.
    void Volver(QWidget* ventana)
    {
        QTimer::singleShot(0, this, [this, ventana] {
            if (Margenes(ventana) == margenes_)
                return;
            Colocar(ventana);
            if (!margenes_.isNull())
                ventana->removeEventFilter(this);
        });
    }

    // Looks for the frame every 20 ms, as many times as told or until one is known.
    void Buscar(QWidget* ventana, int veces)
    {
        QTimer::singleShot(20, this, [this, ventana, veces] {
            if (margenes_.isNull() && Margenes(ventana).isNull() && veces > 1)
                Buscar(ventana, veces - 1);
            else
                Volver(ventana);
        });
    }

    std::function<QRect()> sobre_;
    QMargins margenes_;
    bool mostrada_ = false;
    bool pintada_ = false;
};

}  // namespace

void FijarTamano(QWidget* ventana)
{
    new Estado(ventana, Qt::WindowMaximized | Qt::WindowFullScreen, [](QWidget* w) {
        w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    });
}

QRect MarcoDe(QWidget* ventana)
{
    return ventana->geometry().marginsAdded(Margenes(ventana));
}

void Centrar(QWidget* ventana, std::function<QRect()> sobre)
{
    // A dialog then leaves its place to this, rather than guess at its frame when it is shown.
    ventana->setAttribute(Qt::WA_Moved);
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
