#include "rejilla.h"

#include "pixeles.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>

#include <vector>

// The cells of the grid. Its first row and column are the fixed ones, shown in the view's
// headers; the model's own rows and columns are the others.
class ModeloRejilla : public QAbstractTableModel {
public:
    ModeloRejilla(int filas, int columnas, QObject* padre)
        : QAbstractTableModel(padre), columnas_(columnas), celdas_(filas, std::vector<QString>(columnas)) {}

    int Filas() const { return int(celdas_.size()); }
    int Columnas() const { return columnas_; }
    const QString& Celda(int fila, int columna) const { return celdas_[fila][columna]; }

    void Escribir(int fila, int columna, const QString& texto)
    {
        celdas_[fila][columna] = texto;
        if (fila == 0)
            emit headerDataChanged(Qt::Horizontal, columna - 1, columna - 1);
        else if (columna == 0)
            emit headerDataChanged(Qt::Vertical, fila - 1, fila - 1);
        else
            emit dataChanged(index(fila - 1, columna - 1), index(fila - 1, columna - 1), {Qt::DisplayRole});
    }

    void Agregar(const QString& texto)
    {
        beginInsertRows({}, Filas() - 1, Filas() - 1);
        celdas_.emplace_back(columnas_);
        celdas_.back()[0] = texto;
        endInsertRows();
    }

    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : Filas() - 1; }
    int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : columnas_ - 1; }

    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (rol != Qt::DisplayRole || !i.isValid())
            return {};
        return Celda(i.row() + 1, i.column() + 1);
    }

    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override
    {
        if (rol != Qt::DisplayRole)
            return {};
        return orientacion == Qt::Horizontal ? Celda(0, seccion + 1) : Celda(seccion + 1, 0);
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    int columnas_;
    std::vector<std::vector<QString>> celdas_;
};

namespace {

// Far more characters than the widest cell shows, even at a pixel each.
constexpr qsizetype Visibles = 1000;

// Ordinary cells are painted in the window background colour over the darker area beyond.
// Only the start of a long text is laid out: every paint lays out what it is given, and a
// name of 100,000 characters would take tens of milliseconds each time.
class Celda : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, i);
        opcion->backgroundBrush = opcion->palette.base();
        if (opcion->text.size() > Visibles)
            opcion->text.truncate(opcion->text[Visibles - 1].isHighSurrogate() ? Visibles - 1 : Visibles);
    }
};

// Fixed cells are drawn as header sections parted by black lines.
class Cabecera : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

    // The fixed row and column are as large as the program sets them (the view takes the
    // larger of this and the minimum size). Measuring the texts instead would cost every new
    // row a walk over a couple of hundred row numbers, and the header row a bold face that
    // nothing shows.
    QSize sizeHint() const override { return {0, 0}; }

protected:
    void paintSection(QPainter* pintor, const QRect& rect, int seccion) const override
    {
        pintor->save();
        QHeaderView::paintSection(pintor, rect, seccion);
        pintor->restore();
        pintor->setPen(Qt::black);
        pintor->drawLine(rect.topRight(), rect.bottomRight());
        pintor->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
};

// The colour of the area beyond the last row and the last column.
const QColor Fuera(128, 128, 128);

// The lines between ordinary cells are light grey, and the headers' empty ends take the
// colour of the area beyond.
class Estilo : public QProxyStyle {
public:
    void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* pintor,
                     const QWidget* widget) const override
    {
        if (elemento == CE_HeaderEmptyArea)
            pintor->fillRect(opcion->rect, Fuera);
        else
            QProxyStyle::drawControl(elemento, opcion, pintor, widget);
    }

    int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* retorno) const override
    {
        if (pista == SH_Table_GridLineColor)
            return int(qRgb(192, 192, 192));
        return QProxyStyle::styleHint(pista, opcion, widget, retorno);
    }
};

}  // namespace

Rejilla::Rejilla(int filas, int columnas, QWidget* parent)
    : QTableView(parent), modelo_(new ModeloRejilla(filas, columnas, this))
{
    auto* estilo = new Estilo;
    estilo->setParent(this);
    setStyle(estilo);
    setHorizontalHeader(new Cabecera(Qt::Horizontal, this));
    setVerticalHeader(new Cabecera(Qt::Vertical, this));
    horizontalHeader()->setStyle(estilo);
    verticalHeader()->setStyle(estilo);
    setModel(modelo_);
    setItemDelegate(new Celda(this));

    QPalette fondo = viewport()->palette();
    fondo.setColor(QPalette::Base, Fuera);
    viewport()->setPalette(fondo);

    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);  // Tab leaves the grid for the next control
    setCornerButtonEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultSectionSize(Pixeles(960));
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(Pixeles(255));
    horizontalHeader()->setFixedHeight(Pixeles(255));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // The user's clicks and arrow keys move the current cell too.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (i.isValid()) {
            fila_ = i.row() + 1;
            columna_ = i.column() + 1;
        }
    });
}

int Rejilla::Rows() const { return modelo_->Filas(); }
int Rejilla::Cols() const { return modelo_->Columnas(); }

void Rejilla::Row(int fila)
{
    fila_ = fila;
    MostrarCeldaActual();
}

void Rejilla::Col(int columna)
{
    columna_ = columna;
    MostrarCeldaActual();
}

void Rejilla::MostrarCeldaActual()
{
    const QModelIndex i = modelo_->index(fila_ - 1, columna_ - 1);
    if (i.isValid())
        setCurrentIndex(i);
}

QString Rejilla::Text() const { return modelo_->Celda(fila_, columna_); }

void Rejilla::Text(const QString& texto) { modelo_->Escribir(fila_, columna_, texto); }

void Rejilla::ColWidth(int columna, int twips)
{
    if (columna == 0)
        verticalHeader()->setFixedWidth(Pixeles(twips));
    else
        setColumnWidth(columna - 1, Pixeles(twips));
}

void Rejilla::AddItem(const QString& texto) { modelo_->Agregar(texto); }
