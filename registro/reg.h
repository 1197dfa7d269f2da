#pragma once

#include "registronotas.h"

#include <QPersistentModelIndex>
#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;
class Rejilla;

// The register window: five entry boxes, "Agregar", and the grid of accepted students.
class Reg : public QWidget {
    Q_OBJECT

public:
    explicit Reg(QWidget* parent = nullptr);

    // Registers the stand-ins for the layout's face on systems that lack it.
    static void RegistrarFuentes();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Agregar();
    void VaciarCajas();

    RegistroNotas registro_;
    std::array<QLineEdit*, 5> cajas_{};  // name, surname, grades 1 to 3
    Rejilla* rejilla_ = nullptr;
    QPersistentModelIndex celdaActual_;  // the grid's current cell while the focus is elsewhere
    QWidget* anuncio_ = nullptr;         // what a screen reader says after an accepted entry
};
