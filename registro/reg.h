#pragma once

#include "registronotas.h"
#include "anuncio.h"
#include "ventana.h"

#include <array>

class Caja;
class Rejilla;

// The register window: five entry boxes, "Agregar", and the grid of accepted students.
class Reg : public Ventana {
    Q_OBJECT

public:
    explicit Reg(QWidget* parent = nullptr);

private:
    void Agregar();
    void Rechazar(Caja* caja, const QString& nombre, bool pegado);
    void VaciarCajas();

    RegistroNotas registro_;
    std::array<Caja*, 5> cajas_{};  // name, surname, grades 1 to 3
    Rejilla* rejilla_ = nullptr;
    Anuncio anuncio_{this};  // what a screen reader says after an accepted entry
};
