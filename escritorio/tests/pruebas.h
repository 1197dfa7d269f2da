#pragma once

// What the tests of both programs share: where a label's text really falls, the layouts' face as
// the system resolves it, and how a small icon reads.

#include "icono.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

// What the window tells screen readers beside the focus while this lives, in order: each
// announcement (Qt 6.8 and later) and each notice that shows (before). Qt tells readers
// anything only while a reader's bus is up (a run with the accessibility bus): Oye() says
// whether this run can hear it. Only one lives at a time.
class Avisos {
public:
    Avisos()
    {
        textos_.clear();
        anterior_ = QAccessible::installUpdateHandler(Anotar);
    }
    ~Avisos() { QAccessible::installUpdateHandler(anterior_); }
    Avisos(const Avisos&) = delete;
    Avisos& operator=(const Avisos&) = delete;

    static bool Oye() { return QAccessible::isActive(); }
    QString Textos() const { return textos_.join(u" | "); }

private:
    static void Anotar(QAccessibleEvent* evento)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (evento->type() == QAccessible::Announcement)
            textos_ << static_cast<QAccessibleAnnouncementEvent*>(evento)->message();
#endif
        if (evento->type() == QAccessible::ObjectShow) {
            if (QAccessibleInterface* objeto = evento->accessibleInterface(); objeto && objeto->role() == QAccessible::Notification)
                textos_ << objeto->text(QAccessible::Name);
        }
    }

    static inline QStringList textos_;
    QAccessible::UpdateHandler anterior_;
};

// The window as the screen shows it. Qt's offscreen platform has no screen to read and grabs
// only part of a window at twice the scale: there the window draws itself instead.
inline QImage EnPantalla(QWidget& ventana)
{
    if (QGuiApplication::platformName() == "offscreen")
        return ventana.grab().toImage();
    return ventana.screen()->grabWindow(ventana.winId(), 0, 0, ventana.width(), ventana.height()).toImage();
}

// WCAG 2's contrast ratio of two colours, from the relative luminance on sRGB's curve.
inline double ContrasteWcag(const QColor& a, const QColor& b)
{
    auto luz = [](const QColor& c) {
        auto lineal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lineal(c.redF()) + 0.7152 * lineal(c.greenF()) + 0.0722 * lineal(c.blueF());
    };
    const double la = luz(a), lb = luz(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a focus ring around a control shows in a picture of its window: the least contrast, over
// the middle of each of its four sides, between each of the two pixels that lie 2 and 3 pixels
// outside the control (where the ring is drawn) and the background on either side of them, 1
// and 5 pixels out. About 1 where no ring is drawn.
inline double ContrasteDelAnillo(const QImage& pantalla, const QWidget* control)
{
    const qreal e = pantalla.devicePixelRatio();
    const QRect r(control->mapTo(control->window(), QPoint(0, 0)), control->size());
    auto en = [&](int x, int y) { return pantalla.pixelColor(int((x + 0.5) * e), int((y + 0.5) * e)); };
    const struct { int x, y, dx, dy; } lados[] = {
        {r.center().x(), r.top(), 0, -1}, {r.center().x(), r.bottom(), 0, 1},
        {r.left(), r.center().y(), -1, 0}, {r.right(), r.center().y(), 1, 0}};
    double menor = 100;
    for (const auto& l : lados) {
        auto a = [&](int d) { return en(l.x + l.dx * d, l.y + l.dy * d); };
        for (const int anillo : {2, 3})
            for (const int fondo : {1, 5})
                menor = std::min(menor, ContrasteWcag(a(anillo), a(fondo)));
    }
    return menor;
}

// Whether the narrow stand-in for the layouts' face is installed; one run of each window's
// tests hides it.
inline bool ConCarlito()
{
    return QFontDatabase::families().contains("Carlito");
}

// Where the text's ink falls when the label draws it, were nothing clipped: every pixel that the
// text darkens.
inline QRect TintaDeEtiqueta(const QLabel* etiqueta, const QString& texto)
{
    const int borde = 100;
    QImage imagen(etiqueta->size() + QSize(2 * borde, 2 * borde), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setFont(etiqueta->font());
    pintor.setPen(Qt::black);
    // A left-aligned label starts its text after its indent.
    pintor.drawText(etiqueta->contentsRect().adjusted(std::max(etiqueta->indent(), 0), 0, 0, 0).translated(borde, borde),
                    int(etiqueta->alignment()) | Qt::TextDontClip, texto);
    pintor.end();
    QRect tinta;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) != qRgb(255, 255, 255))
                tinta |= QRect(x, y, 1, 1);
    return tinta.translated(-borde, -borde);
}

// A control's font is the layouts' face, of the weight given, plain: at the layout's size where
// Carlito stands in for the face; in a wider face at most that, as large as its texts allow.
inline void ComprobarFuente(const QWidget* w, double puntos, int peso)
{
    QCOMPARE(w->font().family(), "MS Sans Serif");
    if (ConCarlito())
        QCOMPARE(w->font().pointSizeF(), puntos);
    else
        QVERIFY(w->font().pointSizeF() <= puntos);
    QCOMPARE(w->font().weight(), peso);
    QVERIFY(!w->font().italic() && !w->font().underline() && !w->font().strikeOut());
    QCOMPARE(QFontInfo(w->font()).family() == "Carlito", ConCarlito());
}

// A program's icon drawn at a size, as the build draws it.
inline QImage IconoDibujado(int lado)
{
    QImage imagen(lado, lado, QImage::Format_ARGB32);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    DibujarIcono(pintor, lado);
    pintor.end();
    return imagen;
}

// The pixels of a small icon that are neither wholly transparent nor one of the drawing's own
// colours: where a stroke does not lie on whole pixels, the colours blend.
inline int Mezclados(const QImage& icono, const QList<QColor>& colores)
{
    int n = 0;
    for (int y = 0; y < icono.height(); ++y)
        for (int x = 0; x < icono.width(); ++x) {
            const QColor c = icono.pixelColor(x, y);
            n += c.alpha() != 0 && !(c.alpha() == 255 && colores.contains(c));
        }
    return n;
}

// The regions of one colour in an image, pixels that touch at a side or a corner making one.
inline int Regiones(const QImage& imagen, const QColor& color)
{
    const int ancho = imagen.width(), alto = imagen.height();
    std::vector<char> visto(std::size_t(ancho * alto), 0);
    int regiones = 0;
    for (int y0 = 0; y0 < alto; ++y0)
        for (int x0 = 0; x0 < ancho; ++x0) {
            if (visto[std::size_t(y0 * ancho + x0)] || imagen.pixelColor(x0, y0) != color)
                continue;
            ++regiones;
            std::vector<QPoint> pendientes{{x0, y0}};
            visto[std::size_t(y0 * ancho + x0)] = 1;
            while (!pendientes.empty()) {
                const QPoint p = pendientes.back();
                pendientes.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x() + dx, y = p.y() + dy;
                        if (x < 0 || y < 0 || x >= ancho || y >= alto || visto[std::size_t(y * ancho + x)]
                            || imagen.pixelColor(x, y) != color)
                            continue;
                        visto[std::size_t(y * ancho + x)] = 1;
                        pendientes.push_back({x, y});
                    }
            }
        }
    return regiones;
}

// Whether Qt itself presses a focused button at the key, as under some looks (GTK's presses
// at Return and Enter too): there a test of the programs' own handling of the key tells nothing.
inline bool QtPulsaCon(int tecla, int modificador)
{
    QPushButton prueba;
    bool pulsado = false;
    QObject::connect(&prueba, &QPushButton::clicked, [&] { pulsado = true; });
    QTest::keyClick(&prueba, Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
    return pulsado;
}

// The rows of a data-driven test of what presses a button: Space, Return and the keypad's
// Enter, as the key and its modifiers.
inline void FilasDeTeclasQuePulsan()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificador");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// The rows of a data-driven test of the small icon sizes: those of title bars, window lists
// and menus.
inline void FilasDeLadosPequenos()
{
    QTest::addColumn<int>("lado");
    for (int lado : {16, 22, 24, 32})
        QTest::addRow("%d px", lado) << lado;
}

// The rows of a data-driven test of the system's look and of a dark palette.
inline void FilasDeAspectos()
{
    QTest::addColumn<bool>("oscuro");
    QTest::newRow("system look") << false;
    QTest::newRow("dark palette") << true;
}
