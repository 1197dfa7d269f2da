#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// What Agregar answers: the refusal's message, or the grid row to fill with its texts.
struct ResultadoAgregar {
    bool Aceptado = false;
    std::string Mensaje;                 // on refusal
    std::int16_t NumeroFila = 0;         // on acceptance: the row to fill
    std::array<std::string, 6> Celdas;   // name, surname, the three grades, the average
    std::string SiguienteFila;           // number text of the row that follows
};

// The grade register's rules: checks one student's five entries, computes the average and
// numbers the rows. Texts are UTF-8; grades are read and written with the decimal separator
// given at creation, and with no other.
class RegistroNotas {
public:
    explicit RegistroNotas(std::string separador);

    // The entries exactly as typed. Changes the register only when it accepts them.
    ResultadoAgregar Agregar(std::string_view nombre, std::string_view apellido,
                             std::string_view nota1, std::string_view nota2,
                             std::string_view nota3);

    std::int16_t Fila() const { return fila_; }
    std::string TextoFila() const;

    // The last accepted student.
    const std::string& Nombre() const { return nombre_; }
    const std::string& Apellido() const { return apellido_; }
    double Nota1() const { return nota1_; }
    double Nota2() const { return nota2_; }
    double Nota3() const { return nota3_; }
    double Promedio() const { return promedio_; }

private:
    std::string separador_;
    std::int16_t fila_ = 1;
    std::string nombre_;
    std::string apellido_;
    double nota1_ = 0;
    double nota2_ = 0;
    double nota3_ = 0;
    double promedio_ = 0;
};
