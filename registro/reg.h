#pragma once

#include "registronotas.h"

#include <QWidget>

#include <array>

class Caja;
class Rejilla;

// The register window: five entry boxes, "Agregar", and the grid of accepted students.
class Reg : public QWidget {
    Q_OBJECT

public:
    explicit Reg(QWidget* parent = nullptr);

    // Registers the stand-ins for the layout's face on systems that lack it.
    static void RegistrarFuentes();
    // Installs Qt's Spanish translation in the application, once.
    static void CargarTraduccion();

private:
    void Agregar();
    void VaciarCajas();

    RegistroNotas registro_;
    std::array<Caja*, 5> cajas_{};  // name, surname, grades 1 to 3
    Rejilla* rejilla_ = nullptr;
    QWidget* anuncio_ = nullptr;  // what a screen reader says after an accepted entry
};
