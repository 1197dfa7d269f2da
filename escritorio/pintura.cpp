/*
 * Waits in an event filter for a window's first paint, then runs an action once. The watched
 * object owns the filter, which deletes itself afterwards.
 */
#include "pintura.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class PrimeraPintura : public QObject {
public:
    PrimeraPintura(QObject* vigilado, std::function<void()> accion) : QObject(vigilado), accion_(std::move(accion))
    {
        vigilado->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow()) {
            // Removed at once, so that another paint cannot queue the action twice.
            parent()->removeEventFilter(this);
            // The filter sees the event before the window does; the zero timer lets the painting
            // finish first.
            QTimer::singleShot(0, this, [this] {
                accion_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> accion_;
};

}  // namespace

void TrasPrimeraPintura(QObject* vigilado, std::function<void()> accion)
{
    new PrimeraPintura(vigilado, std::move(accion));
}
