#include "partida.h"

#include <limits>

namespace {

// The eight lines of the board, by cell number. Each is tested first for X, then for O.
constexpr std::array<std::array<int, 3>, 8> Lineas{{
    {1, 2, 3},  // top row
    {4, 5, 6},  // middle row
    {7, 8, 9},  // bottom row
    {1, 4, 7},  // left column
    {2, 5, 8},  // middle column
    {3, 6, 9},  // right column
    {1, 5, 9},  // diagonal from the top-left corner
    {3, 5, 7},  // diagonal from the top-right corner
}};

}  // namespace

void Partida::NuevoJuego()
{
    TurnoX = true;
    TurnoO = false;
    Terminado = false;
    Casilla.fill(Vacia);
}

std::string Partida::Jugar(int n)
{
    if (TurnoX) {
        Casilla[n - 1] = CodigoX;
        TurnoX = false;
        TurnoO = true;
        return "X";
    }
    Casilla[n - 1] = CodigoO;
    TurnoX = true;
    TurnoO = false;
    return "O";
}

std::optional<std::string> Partida::Ganador()
{
    struct Marca { Codigo codigo; const char* mensaje; };
    constexpr Marca Marcas[] = {{CodigoX, "X es el ganador"}, {CodigoO, "O es el ganador"}};

    std::optional<std::string> mensaje;
    for (const Marca& marca : Marcas) {
        for (const auto& linea : Lineas) {
            bool completa = true;
            for (int n : linea)
                completa = completa && Casilla[n - 1] == marca.codigo;
            if (!completa)
                continue;
            mensaje = marca.mensaje;
            Terminado = true;
            if (marca.codigo == CodigoX)
                ++PuntajeX;
            else if (PuntajeO < std::numeric_limits<std::int16_t>::max())
                ++PuntajeO;
        }
    }

    bool llena = true;
    for (std::int16_t codigo : Casilla)
        llena = llena && codigo != Vacia;
    if (!mensaje && llena) {
        mensaje = "Nadie gana";
        Terminado = true;
    }
    return mensaje;
}
