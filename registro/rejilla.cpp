#include "rejilla.h"

#include "pixeles.h"
#include "rejillaaccesible.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <numeric>
#include <cmath>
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
        if (!i.isValid() || rol != Qt::DisplayRole)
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

// The room left between a fixed cell's text and its edges, in pixels.
constexpr int Margen = 1;

// The room that the style leaves on each side of an ordinary cell's text.
int MargenDeCelda(const QWidget* vista)
{
    return vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
}

// A cell's whole text as its tooltip shows it: in lines no wider than sixty characters of the
// tooltip's face, nor than the screen, broken between words or, where a word is longer than a
// line, inside it; with no more lines than the screen holds, the last ending in "…" where the
// text goes on. As plain text, whatever it holds.
QString Consejo(const QString& texto, const QRect& pantalla)
{
    const QFont fuente = QToolTip::font();
    const QFontMetricsF medida(fuente);
    const qreal ancho = std::min(medida.averageCharWidth() * 60, pantalla.width() * 0.9);
    const int lineas = std::max(1, int(pantalla.height() * 0.9 / medida.lineSpacing()) - 1);
    // No more of the text than those lines can hold, at a pixel for a character.
    const QString principio = texto.left(qsizetype(lineas) * qsizetype(ancho));
    QTextLayout capa(principio, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    QStringList partes;
    capa.beginLayout();
    for (QTextLine linea = capa.createLine(); linea.isValid() && partes.size() < lineas; linea = capa.createLine()) {
        linea.setLineWidth(ancho);
        partes << principio.mid(linea.textStart(), linea.textLength());
    }
    capa.endLayout();
    const qsizetype dichos = std::accumulate(partes.begin(), partes.end(), qsizetype(0),
                                             [](qsizetype n, const QString& p) { return n + p.size(); });
    if (dichos < texto.size())
        partes.back() = medida.elidedText(partes.back() + texto.mid(dichos, 2), Qt::ElideRight, ancho);
    for (QString& parte : partes)
        parte = parte.toHtmlEscaped();
    return QStringLiteral("<p style=\"white-space:pre\">") + partes.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

// Ordinary cells are painted in the window background colour over the darker area beyond.
// Only the start of a long text is laid out: every paint lays out what it is given, and a
// name of 100,000 characters would take tens of milliseconds each time. A text cut short by
// its cell shows whole in the cell's tooltip.
class Celda : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
                   const QModelIndex& i) override
    {
        if (evento->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(evento, vista, opcion, i);
        QStyleOptionViewItem dibujada = opcion;
        initStyleOption(&dibujada, i);
        const int ancho = vista->style()->subElementRect(QStyle::SE_ItemViewItemText, &dibujada, vista).width()
                          - 2 * MargenDeCelda(vista);
        if (dibujada.fontMetrics.elidedText(dibujada.text, Qt::ElideRight, ancho) != dibujada.text)
            QToolTip::showText(evento->globalPos(), Consejo(i.data().toString(), vista->screen()->availableGeometry()),
                               vista->viewport(), opcion.rect);
        else
            QToolTip::hideText();
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, i);
        opcion->backgroundBrush = opcion->palette.base();
        if (opcion->text.size() > Visibles)
            opcion->text.truncate(opcion->text[Visibles - 1].isHighSurrogate() ? Visibles - 1 : Visibles);
    }
};

// While it lives, a new current cell does not scroll the view to itself: the view stays where
// the user had it.
class Quieta {
public:
    explicit Quieta(QAbstractItemView* vista) : vista_(vista), antes_(vista->hasAutoScroll())
    {
        vista->setAutoScroll(false);
    }
    ~Quieta() { vista_->setAutoScroll(antes_); }
    Quieta(const Quieta&) = delete;
    Quieta& operator=(const Quieta&) = delete;

private:
    QAbstractItemView* vista_;
    bool antes_;
};

// The fixed row and column are as large as the program sets them (the view takes the larger of
// this and the minimum size). Measuring the texts instead would cost every new row a walk over a
// couple of hundred row numbers. A click on a row's number or a column's header selects it where
// it stands.
class Cabecera : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

    QSize sizeHint() const override { return {0, 0}; }

protected:
    void mousePressEvent(QMouseEvent* evento) override
    {
        const Quieta quieta(qobject_cast<QAbstractItemView*>(parentWidget()));
        QHeaderView::mousePressEvent(evento);
    }
};

// The colour of the area beyond the last row and the last column.
const QColor Fuera(128, 128, 128);

// Fixed cells are flat, in the button face colour, parted by black lines, with their text as
// wide as the cell allows; the lines between ordinary cells are light grey; the headers' empty
// ends take the colour of the area beyond.
class Estilo : public QProxyStyle {
public:
    void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* pintor,
                     const QWidget* widget) const override
    {
        switch (elemento) {
        case CE_HeaderEmptyArea:
            pintor->fillRect(opcion->rect, Fuera);
            break;
        case CE_HeaderSection: {
            const QRect& r = opcion->rect;
            pintor->fillRect(r, opcion->palette.button());
            pintor->fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
            pintor->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
            break;
        }
        case CE_HeaderLabel:
            if (const auto* cabecera = qstyleoption_cast<const QStyleOptionHeader*>(opcion)) {
                // Placed as the ordinary cells place their texts: the line centred by its ascent
                // and descent, the font's leading left out, so that a row's number and its cells
                // share a baseline.
                QTextLayout capa(cabecera->text, pintor->font());
                capa.beginLayout();
                QTextLine linea = capa.createLine();
                capa.endLayout();
                const QSize tamano(qCeil(linea.naturalTextWidth()), qRound(linea.height()));
                pintor->setPen(opcion->palette.color(QPalette::ButtonText));
                capa.draw(pintor, QStyle::alignedRect(Qt::LeftToRight, cabecera->textAlignment, tamano, opcion->rect).topLeft());
            }
            break;
        default:
            QProxyStyle::drawControl(elemento, opcion, pintor, widget);
        }
    }

    QRect subElementRect(SubElement elemento, const QStyleOption* opcion, const QWidget* widget) const override
    {
        if (elemento == SE_HeaderLabel)
            return opcion->rect.adjusted(Margen, 0, -Margen - 1, -1);  // inside the black lines
        return QProxyStyle::subElementRect(elemento, opcion, widget);
    }

    // Selected cells in the highlight colour itself, with no shading of the style's own. The
    // current cell of the grid with the focus is framed in its text's colour, however the focus
    // came, where styles frame it only after a Tab.
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* pintor,
                       const QWidget* widget) const override
    {
        if (const auto* foco = qstyleoption_cast<const QStyleOptionFocusRect*>(opcion);
            elemento == PE_FrameFocusRect && foco && qobject_cast<const QAbstractItemView*>(widget)) {
            const bool elegida = foco->backgroundColor == foco->palette.color(QPalette::Highlight);
            const QColor color = foco->palette.color(elegida ? QPalette::HighlightedText : QPalette::Text);
            const QRect& r = foco->rect;
            for (const QRect& lado : {QRect(r.left(), r.top(), r.width(), 1), QRect(r.left(), r.bottom(), r.width(), 1),
                                      QRect(r.left(), r.top(), 1, r.height()), QRect(r.right(), r.top(), 1, r.height())})
                pintor->fillRect(lado, color);
            return;
        }
        const auto* celda = qstyleoption_cast<const QStyleOptionViewItem*>(opcion);
        if (elemento != PE_PanelItemViewItem || !celda) {
            QProxyStyle::drawPrimitive(elemento, opcion, pintor, widget);
            return;
        }
        if (!(celda->state & State_Selected)) {
            pintor->fillRect(celda->rect, celda->backgroundBrush);
            return;
        }
        const QPalette::ColorGroup grupo = !(celda->state & State_Enabled) ? QPalette::Disabled
                                           : celda->state & State_Active  ? QPalette::Active
                                                                          : QPalette::Inactive;
        pintor->fillRect(celda->rect, celda->palette.brush(grupo, QPalette::Highlight));
    }

    // The sections are of fixed size: no edge of them is a handle that takes a click for itself.
    int pixelMetric(PixelMetric medida, const QStyleOption* opcion, const QWidget* widget) const override
    {
        if (medida == PM_HeaderGripMargin)
            return 0;
        return QProxyStyle::pixelMetric(medida, opcion, widget);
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

namespace {

// Readers meet each grid as a table of its own making.
QAccessibleInterface* ComoTabla(const QString& clase, QObject* objeto)
{
    if (clase == QLatin1String("Rejilla") && objeto->isWidgetType())
        return new RejillaAccesible(static_cast<Rejilla*>(objeto));
    return nullptr;
}

}  // namespace

Rejilla::Rejilla(int filas, int columnas, QWidget* parent)
    : QTableView(parent), modelo_(new ModeloRejilla(filas, columnas, this)), anchos_(columnas, 0)
{
    static const bool comoTabla = (QAccessible::installFactory(ComoTabla), true);
    Q_UNUSED(comoTabla);
    auto* estilo = new Estilo;
    estilo->setParent(this);
    setStyle(estilo);
    setHorizontalHeader(new Cabecera(Qt::Horizontal, this));
    setVerticalHeader(new Cabecera(Qt::Vertical, this));
    horizontalHeader()->setStyle(estilo);
    verticalHeader()->setStyle(estilo);
    // The corner cell is a button of the view's own, which takes the application's style.
    if (auto* esquina = findChild<QAbstractButton*>())
        esquina->setStyle(estilo);
    setModel(modelo_);
    setItemDelegate(new Celda(this));

    QPalette fondo = viewport()->palette();
    fondo.setColor(QPalette::Base, Fuera);
    viewport()->setPalette(fondo);

    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);  // Tab leaves the grid for the next control
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // every column fits
    for (QHeaderView* cabecera : {horizontalHeader(), verticalHeader()}) {
        cabecera->setHighlightSections(false);
        cabecera->setMinimumSectionSize(1);
        cabecera->setSectionResizeMode(QHeaderView::Fixed);
        cabecera->setDefaultAlignment(Qt::AlignCenter);
        // A click on a row's number or a column's header selects it and, as a click in a cell
        // does, brings the keys to the grid (for Ctrl+C): Qt gives them to the first widget up
        // from the header that takes the focus on a click.
        cabecera->setSectionsClickable(true);
    }
    verticalHeader()->setDefaultSectionSize(Pixeles(255));
    horizontalHeader()->setFixedHeight(Pixeles(255));
    RepartirAnchos();

    auto* copiar = new QAction(QStringLiteral("Copiar"), this);
    copiar->setShortcut(QKeySequence::Copy);
    copiar->setShortcutContext(Qt::WidgetShortcut);
    connect(copiar, &QAction::triggered, this, &Rejilla::Copiar);
    addAction(copiar);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

int Rejilla::Rows() const { return modelo_->Filas(); }
int Rejilla::Cols() const { return modelo_->Columnas(); }

void Rejilla::Row(int fila) { fila_ = fila; }
void Rejilla::Col(int columna) { columna_ = columna; }

QString Rejilla::Text() const { return modelo_->Celda(fila_, columna_); }

void Rejilla::Text(const QString& texto) { modelo_->Escribir(fila_, columna_, texto); }

// Tells screen readers of the cell, as a child of the grid's.
void Rejilla::Avisar(QAccessibleEvent& aviso, const QModelIndex& celda)
{
    aviso.setChild(RejillaAccesible::Indice(this, celda.row(), celda.column()));
    QAccessible::updateAccessibility(&aviso);
}

void Rejilla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior)
{
    // The user's clicks and arrow keys move the current cell too.
    if (actual.isValid()) {
        fila_ = actual.row() + 1;
        columna_ = actual.column() + 1;
    }
    // Not QTableView's own, which tells readers that the new current cell has the focus even
    // while another control has it: a cell has the focus only while the grid has it.
    QAbstractItemView::currentChanged(actual, anterior);
    if (!QAccessible::isActive() || !actual.isValid() || !hasFocus())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (celdaTrasLaRejilla_) {
        // Qt tells a new focus after the end of the last one, and a reader that has not yet
        // spoken the grid itself may take the grid's end for its last word and drop it: the
        // first cell after the grid took the focus is told as focused on its own, and the grid
        // has not lost the focus for the reader, who names the grid, then the cell. (Qt 6.4
        // tells no such change of a focus state.)
        celdaTrasLaRejilla_ = false;
        QAccessible::State foco;
        foco.focused = true;
        QAccessibleStateChangeEvent aviso(this, foco);
        Avisar(aviso, actual);
        return;
    }
#endif
    QAccessibleEvent aviso(this, QAccessible::Focus);
    Avisar(aviso, actual);
}

void Rejilla::ColWidth(int columna, int twips)
{
    anchos_[columna] = twips;
    RepartirAnchos();
}

void Rejilla::AddItem(const QString& texto)
{
    modelo_->Agregar(texto);
    if (AnchoNumeros() > verticalHeader()->width())
        RepartirAnchos();
    // Qt tells screen readers of the new row as a row inserted, and nothing of the texts of the
    // row just filled: some readers keep the old row count, and the old names of the cells that
    // they have read. The cells are made anew for them, and the new row is told as new children
    // of the grid's.
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent nuevas(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&nuevas);
        QAccessibleEvent creada(this, QAccessible::ObjectCreated);
        Avisar(creada, modelo_->index(Rows() - 2, 0));
    }
}

// The width that the last row's number needs in column 0: row numbers only grow.
int Rejilla::AnchoNumeros() const
{
    const QFontMetricsF medida(verticalHeader()->font());
    return int(std::ceil(medida.horizontalAdvance(modelo_->Celda(Rows() - 1, 0)))) + 2 * Margen + 1;
}

// Column 0 takes the width the program set, or more when its numbers need it; the columns of
// no set width share the rest of the view, which holds the vertical scroll bar too.
void Rejilla::RepartirAnchos()
{
    const int numeros = AnchoNumeros();
    auto fijado = [&](int c) { return c == 0 ? std::max(Pixeles(anchos_[0]), numeros) : Pixeles(anchos_[c]); };
    int libre = contentsRect().width() - verticalScrollBar()->sizeHint().width();
    int comunes = 0;
    for (int c = 0; c < Cols(); ++c) {
        if (anchos_[c])
            libre -= fijado(c);
        else
            ++comunes;
    }
    const int comun = comunes ? std::max(1, libre / comunes) : 0;
    verticalHeader()->setFixedWidth(anchos_[0] ? fijado(0) : std::max(comun, numeros));
    for (int c = 1; c < Cols(); ++c)
        horizontalHeader()->resizeSection(c - 1, anchos_[c] ? fijado(c) : comun);
}

void Rejilla::Encoger(const std::vector<std::pair<int, QString>>& textos)
{
    // A cell's text keeps the style's margin on each side and the grid line on the right.
    const int margen = 2 * MargenDeCelda(this) + 1;
    auto caben = [&](const QFont& fuente) {
        const QFontMetricsF medida(fuente);
        return medida.height() <= rowHeight(0)
               && std::all_of(textos.begin(), textos.end(), [&](const auto& texto) {
                      return medida.horizontalAdvance(texto.second) + margen <= columnWidth(texto.first - 1);
                  });
    };
    QFont fuente = font();
    while (fuente.pointSizeF() > 6 && !caben(fuente))
        fuente.setPointSizeF(fuente.pointSizeF() - 0.25);
    if (fuente.pointSizeF() != font().pointSizeF())
        setFont(fuente);
}

void Rejilla::MostrarFilas(int desde, int hasta)
{
    executeDelayedItemsLayout();  // the scroll range must already count the new rows
    scrollTo(modelo_->index(hasta - 1, 0));
    scrollTo(modelo_->index(desde - 1, 0));
}

void Rejilla::Copiar() const
{
    const QItemSelectionModel* seleccion = selectionModel();
    int izquierda = Cols(), derecha = -1;
    std::vector<char> filas(Rows(), 0);
    for (const QItemSelectionRange& tramo : seleccion->selection()) {
        izquierda = std::min(izquierda, tramo.left());
        derecha = std::max(derecha, tramo.right());
        std::fill(filas.begin() + tramo.top(), filas.begin() + tramo.bottom() + 1, 1);
    }
    QString texto;
    for (int f = 0; f < int(filas.size()); ++f) {
        if (!filas[f])
            continue;
        for (int c = izquierda; c <= derecha; ++c) {
            if (c > izquierda)
                texto += u'\t';
            if (seleccion->isSelected(modelo_->index(f, c)))
                texto += modelo_->Celda(f + 1, c + 1);
        }
        texto += u'\n';
    }
    if (!texto.isEmpty())
        QGuiApplication::clipboard()->setText(texto);
}

void Rejilla::focusOutEvent(QFocusEvent* evento)
{
    if (currentIndex().isValid())
        celdaDelUsuario_ = currentIndex();
    celdaTrasLaRejilla_ = false;
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QTableView::focusOutEvent(evento);
}

void Rejilla::focusInEvent(QFocusEvent* evento)
{
    // Not the view's own choice of a first cell, made before a screen reader hears of the grid:
    // the cell comes once the grid has the focus, so that a reader tells it after the grid. A
    // click makes the cell under the pointer current instead.
    QAbstractScrollArea::focusInEvent(evento);
    celdaTrasLaRejilla_ = true;
    if (evento->reason() != Qt::MouseFocusReason)
        QTimer::singleShot(0, this, &Rejilla::VolverACelda);
}

// The rows whole in the view, grid lines included, first and last: the keys move among them
// without scrolling.
std::pair<int, int> Rejilla::FilasEnVista() const
{
    const int alto = viewport()->height();
    int primera = std::max(rowAt(0), 0);
    int ultima = rowAt(alto - 1);
    if (ultima < 0)
        ultima = modelo_->rowCount() - 1;
    if (rowViewportPosition(primera) < 0)
        ++primera;
    if (rowViewportPosition(ultima) + rowHeight(ultima) > alto)
        --ultima;
    return {primera, std::max(primera, ultima)};
}

// The cell itself when it shows whole; otherwise the one of its column in the row in view
// nearest to it; with no cell, the first one in view.
QModelIndex Rejilla::EnVista(const QModelIndex& celda) const
{
    const auto [primera, ultima] = FilasEnVista();
    if (!celda.isValid())
        return modelo_->index(primera, std::max(columnAt(0), 0));
    return modelo_->index(std::clamp(celda.row(), primera, ultima), celda.column());
}

void Rejilla::VolverACelda()
{
    if (!hasFocus() || currentIndex().isValid())
        return;
    // The user's cell, where the user can see it, with the selection as it was; where it has
    // scrolled out of view, a cell in view, selected as the keys select it: no key acts on, nor
    // copies, what the user cannot see. Where nothing is selected, the cell is.
    const QModelIndex celda = EnVista(celdaDelUsuario_);
    const bool seleccionar = celda != celdaDelUsuario_ || !selectionModel()->hasSelection();
    const Quieta quieta(this);
    selectionModel()->setCurrentIndex(celda, seleccionar ? QItemSelectionModel::ClearAndSelect
                                                         : QItemSelectionModel::NoUpdate);
}

QModelIndex Rejilla::moveCursor(CursorAction accion, Qt::KeyboardModifiers teclas)
{
    // A key that moves the current cell after the user scrolled it out of view brings it back
    // into view first, where the user is looking, rather than the view back to it.
    const QModelIndex actual = currentIndex();
    if (actual.isValid() && EnVista(actual) != actual)
        return EnVista(actual);
    return QTableView::moveCursor(accion, teclas);
}

void Rejilla::mousePressEvent(QMouseEvent* evento)
{
    const Quieta quieta(this);
    QTableView::mousePressEvent(evento);
}

void Rejilla::changeEvent(QEvent* evento)
{
    QTableView::changeEvent(evento);
    // The headers draw in the grid's own face, which the application may not give them.
    if (evento->type() == QEvent::FontChange) {
        horizontalHeader()->setFont(font());
        verticalHeader()->setFont(font());
    }
    if ((evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange) && model())
        RepartirAnchos();
}
