#pragma once

#include <QLineEdit>

// A single-line entry box. Text pasted or dropped into it keeps no line break or tab, and a box
// with a limit takes at most that many characters as a reader counts them: a letter with its
// accents, or a character beyond the Basic Multilingual Plane, is one character, never split.
class Caja : public QLineEdit {
    Q_OBJECT

public:
    // limite 0: no limit.
    explicit Caja(int limite, QWidget* parent = nullptr);

    // The text in one line: breaks and tabs at its ends dropped, each run of them inside
    // turned into one space.
    static QString UnaLinea(const QString& texto);
    // The characters of a text as a reader counts them.
    static int Caracteres(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    QString Cabe(const QString& texto, const QString& antes, const QString& despues) const;
    void Pegar(const QString& texto);

    int limite_;
};
