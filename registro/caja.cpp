#include "caja.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

bool EsSalto(QChar c)
{
    switch (c.unicode()) {
    case u'\t': case u'\n': case u'\v': case u'\f': case u'\r':
    case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// Whatever way text comes in (typed, composed, or a path that Caja does not clean), the box
// refuses a change that would leave a break or a tab in it, or more characters than it takes.
class Regla : public QValidator {
public:
    Regla(int limite, QObject* padre) : QValidator(padre), limite_(limite) {}

    State validate(QString& texto, int&) const override
    {
        if (std::any_of(texto.cbegin(), texto.cend(), EsSalto))
            return Invalid;
        return limite_ && Caja::Caracteres(texto) > limite_ ? Invalid : Acceptable;
    }

private:
    int limite_;
};

}  // namespace

Caja::Caja(int limite, QWidget* parent) : QLineEdit(parent), limite_(limite)
{
    setMaxLength(std::numeric_limits<int>::max());  // Qt's own limit counts UTF-16 units
    setValidator(new Regla(limite, this));
}

QString Caja::UnaLinea(const QString& texto)
{
    QString linea;
    linea.reserve(texto.size());
    bool salto = false;
    for (QChar c : texto) {
        if (EsSalto(c)) {
            salto = true;
            continue;
        }
        if (salto && !linea.isEmpty())
            linea += u' ';
        salto = false;
        linea += c;
    }
    return linea;
}

int Caja::Caracteres(const QString& texto)
{
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    int n = 0;
    while (limites.toNextBoundary() > 0)
        ++n;
    return n;
}

// Whether the text fits whole between antes and despues.
bool Caja::Cabe(const QString& texto, const QString& antes, const QString& despues) const
{
    return !limite_ || Caracteres(antes + texto + despues) <= limite_;
}

void Caja::Pegar(const QString& texto)
{
    if (isReadOnly())
        return;
    const QString actual = text();
    const int desde = hasSelectedText() ? selectionStart() : cursorPosition();
    const int hasta = desde + selectionLength();
    const QString limpio = UnaLinea(texto);
    if (!Cabe(limpio, actual.left(desde), actual.mid(hasta))) {
        emit Rechazado(true);
        return;
    }
    insert(limpio);
}

void Caja::keyPressEvent(QKeyEvent* evento)
{
    if (evento->matches(QKeySequence::Paste)) {
        Pegar(QGuiApplication::clipboard()->text());
        evento->accept();
        return;
    }
    const QString antes = text();
    const bool lleno = limite_ && !hasSelectedText() && Caracteres(antes) >= limite_;
    QLineEdit::keyPressEvent(evento);
    // A character that a full box refused, told so that neither the eye nor the ear takes it for
    // typed; once for a held key.
    const bool orden = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (lleno && !isReadOnly() && text() == antes && !evento->isAutoRepeat() && !orden && !evento->text().isEmpty()
        && evento->text().front().isPrint())
        emit Rechazado(false);
}

void Caja::contextMenuEvent(QContextMenuEvent* evento)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt names its paste entry by its translated text alone.
    const QString pegar = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* accion : menu->actions()) {
        if (accion->text().section(u'\t', 0, 0) == pegar) {
            // Qt's own paste is connected by name: every tie of the entry to the box goes.
            disconnect(accion, nullptr, this, nullptr);
            connect(accion, &QAction::triggered, this, [this] { Pegar(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(evento->globalPos());
}

void Caja::mouseReleaseEvent(QMouseEvent* evento)
{
    // The middle button pastes the X11 selection, at the pointer: its press has put the cursor
    // there, and taken the box's own selection away.
    if (evento->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        Pegar(QGuiApplication::clipboard()->text(QClipboard::Selection));
        evento->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(evento);
}

void Caja::dropEvent(QDropEvent* evento)
{
    // Text dragged within the box is already clean, and the same length.
    if (!evento->mimeData()->hasText() || evento->source() == this) {
        QLineEdit::dropEvent(evento);
        return;
    }
    const int donde = cursorPositionAt(evento->position().toPoint());
    const QString limpio = UnaLinea(evento->mimeData()->text());
    if (!Cabe(limpio, text().left(donde), text().mid(donde))) {
        evento->ignore();
        emit Rechazado(true);
        return;
    }
    QMimeData datos;
    datos.setText(limpio);
    QDropEvent copia(evento->position(), evento->possibleActions(), &datos, evento->buttons(),
                     evento->modifiers(), evento->type());
    copia.setDropAction(evento->dropAction());
    QLineEdit::dropEvent(&copia);
    evento->setDropAction(copia.dropAction());
    evento->setAccepted(copia.isAccepted());
}
