#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QTableView;

// A table view as screen readers meet it: a table named after the view, of as many rows and
// columns as its model, with header cells for its columns and its rows. A cell has the focus
// while the view has it and the cell is current, never while another control has the focus; the
// table offers no selection of its own to readers, which the cells' states tell, so that a reader
// that meets the table names it before it goes on to the cell.
//
// Its children follow the view's own numbering: row by row from the corner, the header row and
// the header column included.
class RejillaAccesible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit RejillaAccesible(QTableView* vista);
    ~RejillaAccesible() override;

    // The number of the cell (row, column) among the table's children, headers counted as -1.
    static int Indice(const QTableView* vista, int fila, int columna);

    QAccessibleInterface* child(int indice) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* hijo) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text tipo) const override;
    void* interface_cast(QAccessible::InterfaceType tipo) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int fila, int columna) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int columna) const override;
    QString rowDescription(int fila) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int columna) const override;
    bool isRowSelected(int fila) const override;
    // Readers select nothing: the user's own keys and clicks do.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* cambio) override;

private:
    QTableView* vista() const;
    void Olvidar();

    mutable QHash<int, QAccessible::Id> hijos_;  // the children made so far, by their number
};
