#pragma once

#include <QWidget>

// A program's one window: its caption, a client area of fixed size in twips that no maximise
// changes, and the name that tests and tools find it by. Screen readers present it as a window named by its caption. The
// layout's face has its stand-ins registered before any control of the window is made.
class Ventana : public QWidget {
    Q_OBJECT

public:
    Ventana(const char* nombre, const QString& titulo, int ancho, int alto, QWidget* parent = nullptr);
};
