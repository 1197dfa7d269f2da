#pragma once

#include <QAccessible>
#include <QTableView>

#include <utility>
#include <vector>

class ModeloRejilla;

// A table of text cells whose first row and first column are fixed: they stay in view and are
// drawn as headers. The program writes every cell, fixed ones included, through the current
// cell: set Row and Col, then Text. That current cell is the program's own: setting it moves
// neither the view's highlight nor a screen reader's attention, while the user's clicks and
// arrow keys move both.
//
// Screen readers meet the grid as a table of its own making (RejillaAccesible), whose current
// cell has the focus only while the grid has it. The view keeps a current cell only while it has
// the focus, and finds it again when the focus comes back. The view moves only when the user
// moves it (the wheel, the scroll bar, the keys) or the program scrolls it: a click, or the
// focus coming back, leaves it where it is. The keys act only on cells in view: a current cell
// that has scrolled out of view comes back into it first.
//
// Every column fits in the view beside its vertical scroll bar, so it never scrolls sideways:
// the columns whose width the program does not set share what the others leave.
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

    // Scrolls, never sideways, until rows desde to hasta are whole in view.
    void MostrarFilas(int desde, int hasta);
    // Lowers the grid's point size, a quarter of a point at a time, until each text fits whole
    // in a cell of its column: the texts are the longest that the program writes there.
    void Encoger(const std::vector<std::pair<int, QString>>& textos);
    // Puts the selected cells on the clipboard as lines of tab-separated texts.
    void Copiar() const;

protected:
    void changeEvent(QEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers teclas) override;

private:
    void Avisar(QAccessibleEvent& aviso, const QModelIndex& celda);
    void VolverACelda();
    std::pair<int, int> FilasEnVista() const;
    QModelIndex EnVista(const QModelIndex& celda) const;
    int AnchoNumeros() const;
    void RepartirAnchos();

    ModeloRejilla* modelo_;
    std::vector<int> anchos_;  // in twips as the program set them; 0 where it set none
    QPersistentModelIndex celdaDelUsuario_;  // the view's current cell while the focus is away
    int fila_ = 0;
    int columna_ = 0;
    bool celdaTrasLaRejilla_ = false;  // the grid has just taken the focus, and no cell since
};
