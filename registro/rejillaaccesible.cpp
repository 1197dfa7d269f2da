/*
 * Gives screen readers a table view as numbered children, made on demand. A request for a cell or
 * header becomes one number; the child registered under it is returned, or a new Parte is built
 * and handed to Qt's accessibility cache, which owns it, while hijos_ keeps only its id. A Parte
 * stores the view and its place, and asks the model, headers and selection for the rest at each
 * call. The numbers depend on the column count, so a change of shape must reach modelChange()
 * before children are asked for again.
 */
#include "rejillaaccesible.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <QWindow>

namespace {

// One child of the table: a cell, the header cell of a column (row -1) or of a row (column -1),
// or the corner between the headers (both -1). It reads the view each time it is asked, so it
// never tells an old text or state.
class Parte : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    Parte(QTableView* vista, int fila, int columna) : vista_(vista), fila_(fila), columna_(columna) {}

    const QTableView* Vista() const { return vista_; }
    // Worked out from the model's present column count, so it matches the number in hijos_ only
    // while the shape is the one this part was made under.
    int Indice() const { return RejillaAccesible::Indice(vista_, fila_, columna_); }

    bool isValid() const override
    {
        // Only upper bounds are tested, because -1 is a proper place here: a header.
        return vista_ && vista_->model() && fila_ < vista_->model()->rowCount() && columna_ < vista_->model()->columnCount();
    }
    QObject* object() const override { return nullptr; }
    // The view is normally a child widget with no native window of its own, so its top-level
    // widget is asked.
    QWindow* window() const override { return vista_ ? vista_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(vista_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text tipo) const override
    {
        // The validity test has to come first: the branches below use the view and its model
        // unchecked.
        if (tipo != QAccessible::Name || !isValid())
            return {};
        if (EsCelda())
            return Celda().data().toString();
        if (fila_ < 0 && columna_ >= 0)
            return vista_->model()->headerData(columna_, Qt::Horizontal).toString();
        if (columna_ < 0 && fila_ >= 0)
            return vista_->model()->headerData(fila_, Qt::Vertical).toString();
        return {};
    }

    QAccessible::Role role() const override
    {
        if (EsCelda())
            return QAccessible::Cell;
        if (fila_ < 0 && columna_ >= 0)
            return QAccessible::ColumnHeader;
        if (columna_ < 0 && fila_ >= 0)
            return QAccessible::RowHeader;
        return QAccessible::Pane;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QHeaderView* columnas = vista_->horizontalHeader();
        const QHeaderView* filas = vista_->verticalHeader();
        QRect r;
        QPoint origen;
        // Each branch pairs a rectangle with the origin of the widget it is measured in: the
        // view's viewport for cells, the header's own viewport for header cells, the view itself
        // for the corner. Mixing them would shift the result by the header's size.
        if (EsCelda()) {
            r = vista_->visualRect(Celda());
            origen = vista_->viewport()->mapToGlobal(QPoint(0, 0));
        } else if (fila_ < 0 && columna_ >= 0) {
            r = QRect(columnas->sectionViewportPosition(columna_), 0, columnas->sectionSize(columna_), columnas->height());
            origen = columnas->viewport()->mapToGlobal(QPoint(0, 0));
        } else if (columna_ < 0 && fila_ >= 0) {
            r = QRect(0, filas->sectionViewportPosition(fila_), filas->width(), filas->sectionSize(fila_));
            origen = filas->viewport()->mapToGlobal(QPoint(0, 0));
        } else {
            r = QRect(filas->x(), columnas->y(), filas->width(), columnas->height());
            origen = vista_->mapToGlobal(QPoint(0, 0));
        }
        return r.translated(origen);
    }

    QAccessible::State state() const override
    {
        QAccessible::State estado;
        if (!isValid())
            return estado;
        // The whole view is the measure, not its viewport, since the header cells and the corner
        // lie outside the viewport.
        const QRect vista(vista_->mapToGlobal(QPoint(0, 0)), vista_->size());
        estado.invisible = !vista.intersects(rect());
        if (!EsCelda())
            return estado;
        const QModelIndex celda = Celda();
        const Qt::ItemFlags permite = celda.flags();
        estado.disabled = !(permite & Qt::ItemIsEnabled);
        if (permite & Qt::ItemIsSelectable) {
            estado.selectable = true;
            estado.focusable = true;
            estado.extSelectable = vista_->selectionMode() == QAbstractItemView::ExtendedSelection;
            estado.multiSelectable = vista_->selectionMode() == QAbstractItemView::MultiSelection;
        }
        estado.selected = isSelected();
        // Must stay the same test as in focusChild(), or a reader would be given a focused child
        // whose state denies it.
        estado.focused = vista_->hasFocus() && vista_->currentIndex() == celda;
        return estado;
    }

    void* interface_cast(QAccessible::InterfaceType tipo) override
    {
        // The cast matters: the cell interface is the second base, at another address than the
        // object's start, and a void pointer cannot be adjusted later.
        if (tipo == QAccessible::TableCellInterface && EsCelda())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && vista_->selectionModel()->isSelected(Celda()); }
    // With 6 columns, the cell (2, 3) is child 25; its column header (-1, 3) is child 4 and its
    // row header (2, -1) is child 21.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return Hermana(-1, columna_); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return Hermana(fila_, -1); }
    int columnIndex() const override { return columna_; }
    int rowIndex() const override { return fila_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool EsCelda() const { return fila_ >= 0 && columna_ >= 0; }
    // Uses the view unchecked, so callers test isValid() first.
    QModelIndex Celda() const { return vista_->model()->index(fila_, columna_, vista_->rootIndex()); }
    // The header cell of the column or the row, as a list of one.
    QList<QAccessibleInterface*> Hermana(int fila, int columna) const
    {
        if (!isValid())
            return {};
        // Asking the table by number gives the registered part; one built here would have no owner
        // to delete it.
        return {parent()->child(RejillaAccesible::Indice(vista_, fila, columna))};
    }

    // Becomes null when the view is destroyed, so a part that outlives it turns invalid instead of
    // holding a dangling pointer.
    QPointer<QTableView> vista_;
    int fila_;
    int columna_;
};

}  // namespace

RejillaAccesible::RejillaAccesible(QTableView* vista) : QAccessibleWidget(vista, QAccessible::Table) {}

// The parts belong to Qt's cache, not to this object, and would stay there after the table is
// gone.
RejillaAccesible::~RejillaAccesible() { Olvidar(); }

// The unchecked cast holds because the constructor accepts nothing but a QTableView.
QTableView* RejillaAccesible::vista() const { return static_cast<QTableView*>(widget()); }

int RejillaAccesible::Indice(const QTableView* vista, int fila, int columna)
{
    // Each row takes one number more than there are columns, for its header. With 6 columns the
    // corner is 0, the first column header 1, the first row header 7 and the cell (0, 0) is 8.
    return (fila + 1) * (vista->model()->columnCount() + 1) + columna + 1;
}

int RejillaAccesible::childCount() const
{
    const QAbstractItemModel* modelo = vista()->model();
    // 2 rows and 6 columns make 3 * 7 = 21 children, numbered 0 to 20. Without a model the count
    // is 0, so child() refuses every number before it touches the model.
    return modelo ? (modelo->rowCount() + 1) * (modelo->columnCount() + 1) : 0;
}

QAccessibleInterface* RejillaAccesible::child(int indice) const
{
    if (indice < 0 || indice >= childCount())
        return nullptr;
    // A number not made yet gives id 0, which stands for no interface, so a new part is built; the
    // same happens if Qt has dropped the id.
    if (QAccessibleInterface* hecha = QAccessible::accessibleInterface(hijos_.value(indice)))
        return hecha;
    const int columnas = vista()->model()->columnCount() + 1;
    // Undoes Indice(): with 7 numbers to a row, 25 / 7 - 1 is row 2 and 25 % 7 - 1 is column 3.
    auto* parte = new Parte(vista(), indice / columnas - 1, indice % columnas - 1);
    hijos_.insert(indice, QAccessible::registerAccessibleInterface(parte));
    return parte;
}

int RejillaAccesible::indexOfChild(const QAccessibleInterface* hijo) const
{
    const auto* parte = dynamic_cast<const Parte*>(hijo);
    // Null, a foreign interface or a part of another view gives -1.
    return parte && parte->Vista() == vista() ? parte->Indice() : -1;
}

QAccessibleInterface* RejillaAccesible::childAt(int x, int y) const
{
    const QPoint punto = vista()->viewport()->mapFromGlobal(QPoint(x, y));
    // Points outside the viewport are refused first, since indexAt() could answer a point over the
    // header with a row scrolled beneath it. Headers are therefore not found by position.
    const QModelIndex celda = vista()->viewport()->rect().contains(punto) ? vista()->indexAt(punto) : QModelIndex();
    return celda.isValid() ? cellAt(celda.row(), celda.column()) : nullptr;
}

QAccessibleInterface* RejillaAccesible::focusChild() const
{
    const QModelIndex actual = vista()->currentIndex();
    return vista()->hasFocus() && actual.isValid() ? cellAt(actual.row(), actual.column()) : nullptr;
}

// The view's name and description, and nothing else: not the name again as a help text, which
// some readers read after the table's size.
QString RejillaAccesible::text(QAccessible::Text tipo) const
{
    if (tipo == QAccessible::Name || tipo == QAccessible::Description)
        return QAccessibleWidget::text(tipo);
    return {};
}

void* RejillaAccesible::interface_cast(QAccessible::InterfaceType tipo)
{
    if (tipo == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(tipo);
}

QAccessibleInterface* RejillaAccesible::cellAt(int fila, int columna) const
{
    // Without the bounds a wrong column would name another child: with 6 columns, (0, 6) gives 14,
    // the header of row 1.
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount())
        return nullptr;
    return child(Indice(vista(), fila, columna));
}

int RejillaAccesible::selectedCellCount() const { return int(vista()->selectionModel()->selectedIndexes().size()); }

QList<QAccessibleInterface*> RejillaAccesible::selectedCells() const
{
    QList<QAccessibleInterface*> celdas;
    // Every selected cell without a part gets one registered here, so a large selection fills
    // hijos_ to match.
    for (const QModelIndex& celda : vista()->selectionModel()->selectedIndexes())
        celdas.append(cellAt(celda.row(), celda.column()));
    return celdas;
}

QString RejillaAccesible::columnDescription(int columna) const
{
    return vista()->model()->headerData(columna, Qt::Horizontal).toString();
}

QString RejillaAccesible::rowDescription(int fila) const
{
    return vista()->model()->headerData(fila, Qt::Vertical).toString();
}

int RejillaAccesible::selectedColumnCount() const { return int(selectedColumns().size()); }
int RejillaAccesible::selectedRowCount() const { return int(selectedRows().size()); }
int RejillaAccesible::columnCount() const { return vista()->model() ? vista()->model()->columnCount() : 0; }
int RejillaAccesible::rowCount() const { return vista()->model() ? vista()->model()->rowCount() : 0; }

QList<int> RejillaAccesible::selectedColumns() const
{
    QList<int> columnas;
    // The selection model lists a column only when all its rows are selected; a few selected cells
    // do not count. Rows work likewise below.
    for (const QModelIndex& columna : vista()->selectionModel()->selectedColumns())
        columnas.append(columna.column());
    return columnas;
}

QList<int> RejillaAccesible::selectedRows() const
{
    QList<int> filas;
    for (const QModelIndex& fila : vista()->selectionModel()->selectedRows())
        filas.append(fila.row());
    return filas;
}

bool RejillaAccesible::isColumnSelected(int columna) const
{
    return vista()->selectionModel()->isColumnSelected(columna, vista()->rootIndex());
}

bool RejillaAccesible::isRowSelected(int fila) const
{
    return vista()->selectionModel()->isRowSelected(fila, vista()->rootIndex());
}

// The children's numbers follow the rows and columns: new ones are made after any change of
// shape, and the old ones end, so that no reader keeps one at a place that it no longer holds.
void RejillaAccesible::modelChange(QAccessibleTableModelChangeEvent* cambio)
{
    // Changed data moves no number, and parts read their text afresh, so they can stay. A seventh
    // column, though, would move the cell (0, 0) from 8 to 9.
    if (cambio->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        Olvidar();
}

void RejillaAccesible::Olvidar()
{
    for (QAccessible::Id id : std::as_const(hijos_))
        QAccessible::deleteAccessibleInterface(id);
    hijos_.clear();
}
