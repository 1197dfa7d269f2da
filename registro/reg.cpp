#include "reg.h"

#include "boton.h"
#include "caja.h"
#include "encoger.h"
#include "fuentes.h"
#include "marco.h"
#include "pixeles.h"
#include "rejilla.h"
#include "traduccion.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

enum class Tipo { Etiqueta, Caja, Rejilla, Boton };

struct Control {
    const char* nombre;
    Tipo tipo;
    int izquierda, arriba, ancho, alto;  // twips
    const char* texto;
    int largoMaximo;  // 0: no limit
    int tabulacion;
};

constexpr Control Controles[] = {
    {"Label1", Tipo::Etiqueta, 240, 480, 975, 255, "Nombre:", 0, 1},
    {"Text1", Tipo::Caja, 1440, 480, 2295, 375, "", 0, 0},
    {"Label2", Tipo::Etiqueta, 240, 1080, 975, 255, "Apellido:", 0, 2},
    {"Text2", Tipo::Caja, 1440, 1080, 2295, 375, "", 0, 6},
    {"Label3", Tipo::Etiqueta, 360, 1680, 855, 255, "Nota 1:", 0, 3},
    {"Text3", Tipo::Caja, 1440, 1680, 855, 375, "", 2, 7},
    {"Label4", Tipo::Etiqueta, 360, 2280, 855, 255, "Nota 2:", 0, 4},
    {"Text4", Tipo::Caja, 1440, 2280, 855, 375, "", 2, 8},
    {"Label5", Tipo::Etiqueta, 360, 2880, 855, 375, "Nota 3:", 0, 5},
    {"Text5", Tipo::Caja, 1440, 2880, 855, 375, "", 2, 9},
    {"MSFlexGrid1", Tipo::Rejilla, 3960, 480, 6735, 4095, "", 0, 10},
    {"Command1", Tipo::Boton, 1200, 3720, 1455, 615, "Agregar", 0, 11},
};

constexpr const char* Encabezados[] = {"Nombre", "Apellido", "Nota 1", "Nota 2", "Nota 3", "Promedio"};

// The digit that the face draws widest: most faces give every digit one width, a few do not.
QString CifraMasAncha(const QFont& fuente)
{
    const QFontMetricsF medida(fuente);
    QChar mas = u'0';
    for (QChar c = u'1'; c <= u'9'; c = QChar(c.unicode() + 1))
        if (medida.horizontalAdvance(c) > medida.horizontalAdvance(mas))
            mas = c;
    return QString(mas);
}

// The room that window frames take from a title for their icon, their buttons and their
// margins: up to five buttons of 32 pixels. A message box is as wide as its text alone needs,
// and Qt leaves 50 pixels beside its title, so the frames of the shortest message cut the title.
constexpr int MarcoDelTitulo = 160;

// A message box at least as wide as its title needs, in the desktop's title face and bold as
// frames draw it, beside the frame's own share.
void AnchoDelTitulo(QMessageBox& aviso)
{
    QFont fuente = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    fuente.setBold(true);
    const int ancho = QFontMetrics(fuente).horizontalAdvance(aviso.windowTitle()) + MarcoDelTitulo;
    if (auto* rejilla = qobject_cast<QGridLayout*>(aviso.layout()))
        rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Fixed), rejilla->rowCount(), 0, 1, rejilla->columnCount());
}

// Whether Qt tells readers that the label labels the widget.
bool EtiquetaDe(QWidget* control, const QLabel* etiqueta)
{
    QAccessibleInterface* interfaz = QAccessible::queryAccessibleInterface(control);
    if (!etiqueta || !interfaz)
        return false;
    const auto relaciones = interfaz->relations(QAccessible::Label);
    return std::any_of(relaciones.begin(), relaciones.end(),
                       [etiqueta](const auto& r) { return r.first->object() == etiqueta; });
}

}  // namespace

Reg::Reg(QWidget* parent)
    : Ventana("Reg", QStringLiteral("Quelmo Registro v1.0"), 10890, 4785, parent),
      registro_(QLocale::system().decimalPoint().toStdString())
{
    TraducirQt();

    std::vector<std::pair<int, QWidget*>> enfocables;
    for (const Control& c : Controles) {
        const QString texto = QString::fromUtf8(c.texto);
        QWidget* w = nullptr;
        switch (c.tipo) {
        case Tipo::Etiqueta: {
            auto* etiqueta = new QLabel(texto, this);
            etiqueta->setTextFormat(Qt::PlainText);
            etiqueta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = etiqueta;
            break;
        }
        case Tipo::Caja:
            w = new Caja(c.largoMaximo, this);
            break;
        case Tipo::Rejilla:
            w = rejilla_ = new Rejilla(2, 7, this);
            break;
        case Tipo::Boton: {
            auto* boton = new Boton(texto, this);
            connect(boton, &QPushButton::clicked, this, &Reg::Agregar);
            w = boton;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(c.nombre));
        w->setGeometry(Pixeles(c.izquierda), Pixeles(c.arriba), Pixeles(c.ancho), Pixeles(c.alto));
        w->setFont(FuenteDelDiseno(c.tipo == Tipo::Rejilla ? 8.25 : 12));
        if (c.tipo == Tipo::Etiqueta || c.tipo == Tipo::Boton)
            Encoger(w, {texto});
        if (w->focusPolicy() != Qt::NoFocus)
            enfocables.emplace_back(c.tabulacion, w);
    }
    std::sort(enfocables.begin(), enfocables.end());
    for (std::size_t i = 1; i < enfocables.size(); ++i)
        setTabOrder(enfocables[i - 1].second, enfocables[i].second);
    for (int n = 1; n <= 5; ++n) {
        Caja* caja = cajas_[n - 1] = findChild<Caja*>(QStringLiteral("Text%1").arg(n));
        // A screen reader names each box after its label.
        auto* etiqueta = findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
        etiqueta->setBuddy(caja);
        const QString nombre = etiqueta->text().chopped(etiqueta->text().endsWith(u':'));
        connect(caja, &Caja::Rechazado, this, [this, caja, nombre](bool pegado) { Rechazar(caja, nombre, pegado); });
    }
    rejilla_->setAccessibleName(QStringLiteral("Lista de estudiantes"));

    // The window's load.
    VaciarCajas();
    rejilla_->Row(0);
    for (int c = 1; c <= 6; ++c) {
        rejilla_->Col(c);
        rejilla_->Text(QString::fromLatin1(Encabezados[c - 1]));
    }
    rejilla_->Col(0);
    rejilla_->Row(1);
    rejilla_->Text(QString::fromStdString(registro_.TextoFila()));
    rejilla_->ColWidth(6, 1550);
    rejilla_->ColWidth(0, 300);
    // The widest texts that the columns show: the headers; a grade of a digit and a tenth, or
    // 10; an average of 17 characters (0,666666666666667 or 0,066666666666667), each digit
    // as wide as the face's widest.
    const QString coma = QLocale::system().decimalPoint();
    const QString cifra = CifraMasAncha(rejilla_->font());
    std::vector<std::pair<int, QString>> largos{{6, cifra + coma + cifra.repeated(15)}};
    for (int c = 3; c <= 5; ++c)
        largos.insert(largos.end(), {{c, cifra + coma + cifra}, {c, QStringLiteral("10")}});
    for (int c = 1; c <= 6; ++c)
        largos.emplace_back(c, QString::fromLatin1(Encabezados[c - 1]));
    rejilla_->Encoger(largos);
    cajas_[0]->setFocus();

    Centrar(this, [this] { return screen()->availableGeometry(); });
}

// What a grade box refused is told to the eye, to the ear and to a screen reader alike, on any
// desktop: the desktop's bell where it has one, a note beside the box, and the same words as a
// notice, naming the box after its label.
void Reg::Rechazar(Caja* caja, const QString& nombre, bool pegado)
{
    QString texto = QStringLiteral("%1 admite solo %2 caracteres").arg(nombre).arg(caja->Limite());
    if (pegado)
        texto += QStringLiteral(": no se pegó nada");
    QApplication::beep();
    anuncio_.Decir(texto);
    // Beside the box, where it covers no other box (a tooltip stands 16 pixels below the point
    // that it is given); once the paste's menu, if any, has closed: a closing popup takes
    // tooltips with it.
    QTimer::singleShot(0, caja, [caja, texto] { QToolTip::showText(caja->mapToGlobal(QPoint(caja->width() + 4, -12)), texto, caja); });
}

// Each box starts afresh, with no undo history that could bring the last student back.
void Reg::VaciarCajas()
{
    for (Caja* caja : cajas_)
        caja->setText(QString());
}

void Reg::Agregar()
{
    const auto r = registro_.Agregar(cajas_[0]->text().toStdString(), cajas_[1]->text().toStdString(),
                                     cajas_[2]->text().toStdString(), cajas_[3]->text().toStdString(),
                                     cajas_[4]->text().toStdString());
    if (!r.Aceptado) {
        QMessageBox aviso(QMessageBox::NoIcon, QStringLiteral("Registro"),
                          QString::fromStdString(r.Mensaje), QMessageBox::Ok, this);
        aviso.setTextFormat(Qt::PlainText);
        // Readers hear the text once. Its label is the box's buddy, so that no reader takes it
        // for a stray label to read besides; where Qt tells readers that it labels the box, the
        // label carries the text, elsewhere the box's description does.
        auto* texto = aviso.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (texto)
            texto->setBuddy(&aviso);
        if (!EtiquetaDe(&aviso, texto))
            aviso.setAccessibleDescription(aviso.text());
        aviso.button(QMessageBox::Ok)->setIcon(QIcon());  // some styles give it one
        // Over the register, which it holds up until it is closed; so it is never minimised
        // out of sight.
        Centrar(&aviso, [this] { return MarcoDe(this); });
        SinMinimizar(&aviso);
        AnchoDelTitulo(aviso);
        aviso.exec();
        return;
    }
    rejilla_->Row(r.NumeroFila);
    for (int c = 1; c <= 6; ++c) {
        rejilla_->Col(c);
        rejilla_->Text(QString::fromStdString(r.Celdas[c - 1]));
    }
    rejilla_->AddItem(QString::fromStdString(r.SiguienteFila));
    rejilla_->MostrarFilas(r.NumeroFila, r.NumeroFila + 1);
    VaciarCajas();
    // Told where the user is, the focus staying on "Agregar": the student, the new row's number
    // and the average as the grid shows them, so that the result needs no visit to the grid.
    anuncio_.Decir(QStringLiteral("Agregado: %1 %2, fila %3, promedio %4")
                       .arg(QString::fromStdString(r.Celdas[0]), QString::fromStdString(r.Celdas[1]),
                            QString::number(r.NumeroFila), QString::fromStdString(r.Celdas[5])));
}
