#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// A yes/no value stored as a 16-bit word: -1 (all bits set) for true, 0 for false.
class Bandera {
public:
    constexpr Bandera(bool valor = false) : valor_(valor ? -1 : 0) {}
    constexpr operator bool() const { return valor_ != 0; }
    constexpr std::int16_t Valor() const { return valor_; }

private:
    std::int16_t valor_;
};

// What a cell of the board holds.
enum Codigo : std::int16_t { CodigoO = 0, CodigoX = 1, Vacia = 3 };

// The state of a noughts-and-crosses match between X and O: the board, whose turn it is,
// whether the game is over, and the scores of all the games played so far.
class Partida {
public:
    // A new Partida is ready for its first game, both scores at 0.
    Partida() { NuevoJuego(); }

    // Starts a game: the board empty, X to move. The scores are kept.
    void NuevoJuego();
    // Places the mark of the player to move in cell n (1 to 9, row by row from the top-left),
    // hands the turn over, and returns the mark placed: "X" or "O".
    std::string Jugar(int n);
    // Judges the whole board: every completed line ends the game and adds 1 to its mark's
    // score; a full board with no line ends it too. Returns the message to show, or none
    // while the game goes on.
    std::optional<std::string> Ganador();

    Bandera TurnoX;
    Bandera TurnoO;
    std::array<std::int16_t, 9> Casilla;  // cell n is Casilla[n - 1]
    Bandera Terminado;
    std::int64_t PuntajeX = 0;
    std::int16_t PuntajeO = 0;  // stays at 32767 once it gets there
};
