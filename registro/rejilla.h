#pragma once

#include <QTableView>

class ModeloRejilla;

// A table of text cells whose first row and first column are fixed: they stay in view and are
// drawn as headers. The program writes every cell, fixed ones included, through the current
// cell: set Row and Col, then Text.
class Rejilla : public QTableView {
    Q_OBJECT

public:
    Rejilla(int filas, int columnas, QWidget* parent = nullptr);

    int Rows() const;
    int Cols() const;
    static constexpr int FixedRows() { return 1; }
    static constexpr int FixedCols() { return 1; }

    int Row() const { return fila_; }
    int Col() const { return columna_; }
    void Row(int fila);
    void Col(int columna);
    QString Text() const;
    void Text(const QString& texto);
    void ColWidth(int columna, int twips);
    // Adds a row after the last one, with the text in its first cell and nothing in the others.
    void AddItem(const QString& texto);

private:
    void MostrarCeldaActual();

    ModeloRejilla* modelo_;
    int fila_ = 0;
    int columna_ = 0;
};
