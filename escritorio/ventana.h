#pragma once

#include <QWidget>

// A program's one window: its caption, a client area of fixed size in twips, and the name that
// tests and tools find it by. Screen readers present it as a window named by its caption. The
// layout's face has its stand-ins registered before any control of the window is made.
//
// Wherever the keyboard focus is, the window shows it, from the moment it opens and however the
// focus got there: a ring drawn around the control on the window's own surface, in the
// window's text colour, which stands out from its background in any look. Styles draw their
// own focus frames only after a Tab, and some faintly.
class Ventana : public QWidget {
    Q_OBJECT

public:
    Ventana(const char* nombre, const QString& titulo, int ancho, int alto, QWidget* parent = nullptr);
    ~Ventana() override;

    // Where the ring around a control lies, in the window: Grosor pixels wide, one pixel of
    // background apart from it.
    static constexpr int Grosor = 2;
    static QRect Anillo(const QWidget* control);
    // The colour of the ring in the window's look.
    QColor ColorDelAnillo() const;

protected:
    void changeEvent(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void RepintarAnillo(QWidget* control);

    QMetaObject::Connection foco_;
};
