#pragma once

#include <QPushButton>

// A command button that the keyboard presses with Return and the keypad's Enter as well as with
// Space, as buttons on the desktop are pressed, once for each press however long the key is
// held. It is never a window's default button: Return in an entry box presses nothing.
class Boton : public QPushButton {
    Q_OBJECT

public:
    explicit Boton(const QString& texto, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
};
