// Build tool: draws a program's icon (its DibujarIcono) at the sizes given, either as the
// hicolor icon theme's PNG images, FOLDER/SIZExSIZE/apps/NAME.png, or as a C++ source that
// defines the program's Icono() with those images' pixels, so that the window icon costs
// the program nothing to draw or to load.
//
// usage: pintar --png FOLDER NAME SIZE...
//        pintar --cpp FILE SIZE...

#include "icono.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The format must stay the one that Fuente writes into the generated QImage, since it copies these
// pixels word for word.
QImage Dibujar(int lado)
{
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory: without this, whatever the drawing leaves uncovered
    // would be garbage.
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    DibujarIcono(pintor, lado);
    return imagen;
}

bool Png(const QString& carpeta, const QString& nombre, int lado)
{
    // Both %2 take the size: 16 gives FOLDER/16x16/apps.
    const QString apps = QStringLiteral("%1/%2x%2/apps").arg(carpeta).arg(lado);
    return QDir().mkpath(apps) && Dibujar(lado).save(QStringLiteral("%1/%2.png").arg(apps, nombre));
}

// The arrays must come before Icono(), so its Agregar calls gather in a text of their own
// meanwhile. A size also names its array, so each may be given only once.
bool Fuente(const QString& archivo, char** lados, int cuantos)
{
    QByteArray texto = "// Made at build time by escritorio/pintar from DibujarIcono; not to be edited.\n"
                       "#include \"icono.h\"\n\n#include <QIcon>\n#include <QImage>\n#include <QPixmap>\n\n"
                       "namespace {\n\n";
    QByteArray agregar;
    for (int i = 0; i < cuantos; ++i) {
        const int lado = std::atoi(lados[i]);
        const QImage imagen = Dibujar(lado);
        texto += "// Premultiplied ARGB, row by row.\nconstexpr unsigned int Lado" + QByteArray::number(lado) + "[] = {";
        for (int y = 0; y < lado; ++y) {
            texto += '\n';
            const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
            // Padded to eight digits, so that a pixel of value a000000 is written as 0x0a000000.
            for (int x = 0; x < lado; ++x)
                texto += "0x" + QByteArray::number(fila[x], 16).rightJustified(8, '0') + ',';
        }
        texto += "\n};\n\n";
        agregar += "    Agregar(icono, Lado" + QByteArray::number(lado) + ", " + QByteArray::number(lado) + ");\n";
    }
    // The generated QImage reads the array in place, without a copy or a row length: that works
    // because the arrays are static and rows of 32-bit pixels have no padding.
    texto += "void Agregar(QIcon& icono, const unsigned int* pixeles, int lado)\n{\n"
             "    icono.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixeles), lado, lado,\n"
             "                                              QImage::Format_ARGB32_Premultiplied)));\n}\n\n"
             "}  // namespace\n\nQIcon Icono()\n{\n    QIcon icono;\n" +
             agregar + "    return icono;\n}\n";
    QFile salida(archivo);
    // The write may only fill QFile's buffer; the flush brings out a failure such as a full disk.
    return salida.open(QIODevice::WriteOnly) && salida.write(texto) == texto.size() && salida.flush();
}

}  // namespace

// Returns 2 for wrong arguments and 1 for a failed write. No QGuiApplication is made, so
// DibujarIcono must keep to what QPainter can do without one, which leaves out text.
int main(int argc, char* argv[])
{
    const bool png = argc >= 5 && std::strcmp(argv[1], "--png") == 0;
    const bool fuente = argc >= 4 && std::strcmp(argv[1], "--cpp") == 0;
    if (!png && !fuente) {
        std::fprintf(stderr, "usage: %s --png FOLDER NAME SIZE...\n       %s --cpp FILE SIZE...\n", argv[0], argv[0]);
        return 2;
    }
    // Every size is checked before anything is written. Text that does not start with a number
    // gives 0 in atoi and is refused.
    for (int i = png ? 4 : 3; i < argc; ++i) {
        if (std::atoi(argv[i]) <= 0) {
            std::fprintf(stderr, "%s: not a size: %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    const QString destino = QString::fromLocal8Bit(argv[2]);
    if (png) {
        // Stops at the first failure; images already written stay.
        for (int i = 4; i < argc; ++i) {
            if (!Png(destino, QString::fromLocal8Bit(argv[3]), std::atoi(argv[i]))) {
                std::fprintf(stderr, "%s: cannot write the %s image under %s\n", argv[0], argv[i], argv[2]);
                return 1;
            }
        }
    } else if (!Fuente(destino, argv + 3, argc - 3)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
