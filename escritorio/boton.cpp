#include "boton.h"

#include <QKeyEvent>

Boton::Boton(const QString& texto, QWidget* parent) : QPushButton(texto, parent)
{
    setAutoDefault(false);
}

void Boton::keyPressEvent(QKeyEvent* evento)
{
    const bool intro = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (!intro || (evento->modifiers() & ~Qt::KeypadModifier)) {
        QPushButton::keyPressEvent(evento);
        return;
    }
    // A held key presses once.
    if (!evento->isAutoRepeat())
        click();
    evento->accept();
}
