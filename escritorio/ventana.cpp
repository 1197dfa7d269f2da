#include "ventana.h"

#include "accesible.h"
#include "fuentes.h"
#include "marco.h"
#include "pixeles.h"

namespace {

const bool Presentada = (PresentarComo("Ventana", QAccessible::Window), true);

}  // namespace

Ventana::Ventana(const char* nombre, const QString& titulo, int ancho, int alto, QWidget* parent)
    : QWidget(parent)
{
    RegistrarFuentes();
    setObjectName(QString::fromLatin1(nombre));
    setWindowTitle(titulo);
    setFixedSize(Pixeles(ancho), Pixeles(alto));
    FijarTamano(this);
}
