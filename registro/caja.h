#pragma once

#include <QLineEdit>

// A single-line entry box. Text pasted or dropped into it keeps no line break or tab, and a box
// with a limit takes at most that many characters as a reader counts them: a letter with its
// accents, or a character beyond the Basic Multilingual Plane, is one character, never split.
// What does not fit is refused whole, never cut to what fits (pasting 7,5 into a box of two
// must not leave 7,), and the box says so: Rechazado, for a typed character or for a paste.
class Caja : public QLineEdit {
    Q_OBJECT

public:
    // limite 0: no limit.
    explicit Caja(int limite, QWidget* parent = nullptr);

    int Limite() const { return limite_; }

    // The text in one line: breaks and tabs at its ends dropped, each run of them inside
    // turned into one space.
    static QString UnaLinea(const QString& texto);
    // The characters of a text as a reader counts them.
    static int Caracteres(const QString& texto);

signals:
    // A character typed into the full box, or a paste or drop that does not fit whole, was
    // refused; the box is as it was.
    void Rechazado(bool pegado);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    bool Cabe(const QString& texto, const QString& antes, const QString& despues) const;
    void Pegar(const QString& texto);

    int limite_;
};
