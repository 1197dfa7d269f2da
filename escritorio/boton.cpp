#include "boton.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <map>

namespace {

// The keys that press a button: Space, Return and the keypad's Enter, and Select, which some
// looks add.
bool Pulsa(int tecla)
{
    return tecla == Qt::Key_Space || tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Select;
}

// A key held down presses a button once, however the system repeats it: with the repeat flag
// set, as presses with no release between them, or, on X11 at times, as a release and a press
// of the same moment with no flag at all. Its repeats reach no button, whichever has the focus
// by then: the press may have passed the focus on to the next button, or opened a message box.
// Each key event from the system reaches the window first, once, and is judged there; a
// repeat that would reach a button stops there. Text boxes still take repeated keys.
//
// It must see each event before Qt's accessibility bridge does: with a screen reader's bus up,
// the bridge holds every key event back, asks the bus whether the reader wants it, and then
// sends a copy that no longer tells its moment. So it places itself first again each time the
// bridge comes on (application filters run from the last installed).
class UnaPulsacion : public QObject, public QAccessible::ActivationObserver {
public:
    explicit UnaPulsacion(QObject* padre) : QObject(padre)
    {
        Ponerse();
        QAccessible::installActivationObserver(this);
    }
    ~UnaPulsacion() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool) override
    {
        // Once the bridge has placed its own filter.
        QTimer::singleShot(0, this, &UnaPulsacion::Ponerse);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if ((evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease)
            || !evento->spontaneous() || !qobject_cast<QWindow*>(objeto))
            return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (!Pulsa(tecla->key()))
            return false;
        Estado& estado = estados_[tecla->key()];
        bool repetida = tecla->isAutoRepeat();
        if (evento->type() == QEvent::KeyPress) {
            repetida = repetida || estado.abajo || (tecla->timestamp() != 0 && tecla->timestamp() == estado.soltada);
            estado.abajo = true;
        } else if (!repetida) {
            estado.abajo = false;
            estado.soltada = tecla->timestamp();
        }
        return repetida && qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    }

private:
    void Ponerse()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }

    struct Estado {
        bool abajo = false;       // pressed, and not released since
        quint64 soltada = 0;      // the time of its last release
    };
    std::map<int, Estado> estados_;
};

}  // namespace

Boton::Boton(const QString& texto, QWidget* parent) : QPushButton(texto, parent)
{
    setAutoDefault(false);
    static const bool vigilado = [] {
        new UnaPulsacion(QCoreApplication::instance());
        return true;
    }();
    Q_UNUSED(vigilado);
}

void Boton::keyPressEvent(QKeyEvent* evento)
{
    const bool intro = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (!intro || (evento->modifiers() & ~Qt::KeypadModifier)) {
        QPushButton::keyPressEvent(evento);
        return;
    }
    if (!evento->isAutoRepeat())
        click();
    evento->accept();
}
