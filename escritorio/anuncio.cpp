/*
 * Passes a text to screen readers as an event on the window or, before Qt 6.8, as the accessible
 * name of a child widget that is shown anew for each text.
 */
#include "anuncio.h"

#include "accesible.h"

#include <QAccessible>
#include <QWidget>

namespace {

// A reader speaks an object of the notification role when it shows.
class Aviso : public QWidget {
    Q_OBJECT

public:
    explicit Aviso(QWidget* parent) : QWidget(parent)
    {
        setGeometry(0, 0, 0, 0);
        hide();
    }
};

const bool Presentado = (PresentarComo("Aviso", QAccessible::Notification), true);

}  // namespace

Anuncio::Anuncio(QWidget* ventana) : ventana_(ventana)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    aviso_ = new Aviso(ventana);
#endif
}

void Anuncio::Decir(const QString& texto)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent anuncio(ventana_, texto);
    QAccessible::updateAccessibility(&anuncio);
#else
    // Hidden first: show() on a notice already visible would send no new show event.
    aviso_->hide();
    aviso_->setAccessibleName(texto);
    aviso_->show();
#endif
}

void Anuncio::Callar()
{
    if (aviso_)
        aviso_->hide();
}

#include "anuncio.moc"
