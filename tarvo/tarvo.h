#pragma once

#include "partida.h"
#include "anuncio.h"
#include "ventana.h"

#include <array>

class QLabel;
class QPushButton;

// The game window: a board of nine buttons, the result, "Nuevo Juego" and the two scores.
// Everything it shows is copied from its Partida after each click.
class Tarvo : public Ventana {
    Q_OBJECT

public:
    explicit Tarvo(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* evento) override;
    // The arrow keys on the board.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void PintarMarcas();
    void Reiniciar();
    void Mover(int n);
    void MostrarCasilla(int n, const QString& marca);
    void MostrarPuntajes();

    Partida partida_;
    std::array<QPushButton*, 9> casillas_{};
    QPushButton* nuevoJuego_ = nullptr;
    QLabel* resultado_ = nullptr;
    QLabel* puntajeX_ = nullptr;
    QLabel* puntajeO_ = nullptr;
    Anuncio anuncio_{this};  // what a screen reader says after each move
    bool jugado_ = false;  // a mark has been played since the window opened
};
