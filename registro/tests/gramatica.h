#pragma once

#include <array>
#include <string_view>

// Whether a grade text is a number, stated apart from the rules' own reader as a state machine
// that walks the text once: spaces, an optional sign, digits with at most one separator
// before, among or after them, an optional exponent (E or e, an optional sign, digits),
// spaces. The separator may be more than one byte; an empty one never matches.
inline bool EsNumero(std::string_view texto, std::string_view separador)
{
    enum Clase { Espacio, Signo, Cifra, Separador, Exponente, Otra, Clases };
    enum Estado {
        Inicio,        // spaces only so far
        ConSigno,      // a sign, no digit yet
        Entero,        // digits, no separator yet
        SoloSeparador, // a separator with no digit before it
        Fraccion,      // digits and a separator, in either order
        TrasE,         // the exponent's letter
        SignoE,        // the exponent's sign
        CifrasE,       // the exponent's digits
        Final,         // spaces after a whole number
        No,            // not a number, whatever follows
        Estados
    };
    // Next state by state and class, in the order of Clase.
    static constexpr std::array<std::array<Estado, Clases>, Estados> Siguiente{{
        /* Inicio        */ {Inicio, ConSigno, Entero, SoloSeparador, No, No},
        /* ConSigno      */ {No, No, Entero, SoloSeparador, No, No},
        /* Entero        */ {Final, No, Entero, Fraccion, TrasE, No},
        /* SoloSeparador */ {No, No, Fraccion, No, No, No},
        /* Fraccion      */ {Final, No, Fraccion, No, TrasE, No},
        /* TrasE         */ {No, SignoE, CifrasE, No, No, No},
        /* SignoE        */ {No, No, CifrasE, No, No, No},
        /* CifrasE       */ {Final, No, CifrasE, No, No, No},
        /* Final         */ {Final, No, No, No, No, No},
        /* No            */ {No, No, No, No, No, No},
    }};
    constexpr std::array<bool, Estados> Acepta{false, false, true, false, true, false, false, true, true, false};

    Estado estado = Inicio;
    for (std::size_t i = 0; i < texto.size() && estado != No;) {
        const char c = texto[i];
        Clase clase = Otra;
        std::size_t largo = 1;
        if (!separador.empty() && texto.compare(i, separador.size(), separador) == 0) {
            clase = Separador;
            largo = separador.size();
        } else if (c == ' ') {
            clase = Espacio;
        } else if (c == '+' || c == '-') {
            clase = Signo;
        } else if (c >= '0' && c <= '9') {
            clase = Cifra;
        } else if (c == 'E' || c == 'e') {
            clase = Exponente;
        }
        estado = Siguiente[estado][clase];
        i += largo;
    }
    return Acepta[estado];
}
