#include "anuncio.h"

#include "accesible.h"

namespace {

// A reader speaks an object of the notification role when it shows.
const bool Presentado = (PresentarComo("Anuncio", QAccessible::Notification), true);

}  // namespace

Anuncio::Anuncio(QWidget* parent) : QWidget(parent)
{
    setGeometry(0, 0, 0, 0);
    hide();
}

void Anuncio::Decir(const QString& texto)
{
    hide();
    setAccessibleName(texto);
    show();
}

void Anuncio::Callar() { hide(); }
