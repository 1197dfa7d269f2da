// One window started as its program starts it, that says when it has first been painted: it
// writes a byte to its standard output and ends. Built three times: as Tarvo, as Registro,
// and as a bare Qt window for comparison, of the width and height given as arguments, showing
// one word in Qt's default font when a third argument says "texto", and that word and a stock
// table of 2 rows and 7 columns, where Registro has its grid, when it says "tabla".

#include "pintura.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#if VENTANA_TARVO || VENTANA_REGISTRO
#include "icono.h"
#include "programa.h"
#endif
#if VENTANA_TARVO
#include "tarvo.h"
#elif VENTANA_REGISTRO
#include "reg.h"
#endif

namespace {

// Says that the first window has been painted: writes a byte to standard output and ends.
void Pintada()
{
    const char listo = '1';
    if (write(STDOUT_FILENO, &listo, 1) != 1)
        _exit(1);
    QCoreApplication::quit();
}

// Watches every object of the application from the moment it exists.
void Vigilar() { TrasPrimeraPintura(QCoreApplication::instance(), Pintada); }

}  // namespace

int main(int argc, char* argv[])
{
    qAddPreRoutine(Vigilar);
#if VENTANA_TARVO
    return Ejecutar<Tarvo>(argc, argv, {"org.quelmo.Tarvo", "Tarvo", Icono});
#elif VENTANA_REGISTRO
    return Ejecutar<Reg>(argc, argv, {"org.quelmo.Registro", "Registro", Icono});
#else
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Qt"));
    ventana.setFixedSize(argc > 2 ? std::atoi(argv[1]) : 100, argc > 2 ? std::atoi(argv[2]) : 100);
    if (argc > 3)
        new QLabel(QStringLiteral("Qt"), &ventana);
    if (argc > 3 && std::strcmp(argv[3], "tabla") == 0)
        (new QTableWidget(2, 7, &ventana))->setGeometry(264, 32, 449, 273);
    ventana.show();
    return app.exec();
#endif
}
