#pragma once

class QString;
class QWidget;

// What a screen reader says of a change that the focus does not show, such as a move or an
// accepted entry, while the keys stay where they are. Qt 6.8 and later tell it as an
// announcement of the window's; earlier, through a notice of the window's own that takes no room,
// draws nothing and holds no Tab stop, which a reader speaks each time it shows.
class Anuncio {
public:
    explicit Anuncio(QWidget* ventana);

    void Decir(const QString& texto);
    // Tells nothing any more: a reader that looks finds no notice.
    void Callar();

private:
    QWidget* ventana_;
    QWidget* aviso_ = nullptr;  // the notice, before Qt 6.8
};
