// Fills a register window to its last row through its own "Agregar" handler, twice: once with
// the texts set in the boxes by the program, and once typed into them key by key as a user
// would. For each way it prints the time per entry at the start and at the end, apart for the
// handler and for the painting that follows it, and the memory that each row costs.

#include "reg.h"
#include "rejilla.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

long ResidenteKiB()
{
    std::ifstream estado("/proc/self/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.rfind("VmRSS:", 0) == 0)
            return std::stol(linea.substr(6));
    return 0;
}

void Teclear(QLineEdit* caja, const QString& texto)
{
    for (QChar c : texto) {
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(caja, &pulsa);
        QCoreApplication::sendEvent(caja, &suelta);
    }
}

int Llenar(int argc, char* argv[], bool tecleando)
{
    QApplication app(argc, argv);
    Reg ventana;
    ventana.show();
    app.processEvents();

    std::array<QLineEdit*, 5> cajas{};
    for (int n = 1; n <= 5; ++n)
        cajas[n - 1] = ventana.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n));
    auto* agregar = ventana.findChild<QPushButton*>(QStringLiteral("Command1"));
    auto* rejilla = ventana.findChild<Rejilla*>(QStringLiteral("MSFlexGrid1"));

    constexpr int Tramo = 1000;
    constexpr int Ultima = 32766;  // the last row that an entry can fill
    using Reloj = std::chrono::steady_clock;
    // Microseconds per entry in the handler and in painting, over the first and the last stretch.
    double manejo[2] = {0, 0};
    double pintura[2] = {0, 0};
    const long antes = ResidenteKiB();
    for (int fila = 1; fila <= Ultima; ++fila) {
        const QString textos[] = {QStringLiteral("María José"), QStringLiteral("Fernández"),
                                  QString::number(fila % 11), QStringLiteral("7"), QStringLiteral("8")};
        for (int n = 0; n < 5; ++n) {
            if (tecleando)
                Teclear(cajas[n], textos[n]);
            else
                cajas[n]->setText(textos[n]);
        }
        const auto t0 = Reloj::now();
        agregar->click();
        const auto t1 = Reloj::now();
        app.processEvents();  // paints the new row, as the event loop would after a click
        const auto t2 = Reloj::now();
        const int tramo = fila <= Tramo ? 0 : fila > Ultima - Tramo ? 1 : -1;
        if (tramo >= 0) {
            manejo[tramo] += std::chrono::duration<double, std::micro>(t1 - t0).count() / Tramo;
            pintura[tramo] += std::chrono::duration<double, std::micro>(t2 - t1).count() / Tramo;
        }
    }
    const long despues = ResidenteKiB();

    std::printf("%s: rows filled: %d (grid rows: %d)\n", tecleando ? "typed" : "set by the program", Ultima,
                rejilla->Rows());
    std::printf("  rows 1 to %d: handler %.1f us, painting %.1f us per entry\n", Tramo, manejo[0], pintura[0]);
    std::printf("  rows %d to %d: handler %.1f us, painting %.1f us per entry\n", Ultima - Tramo + 1, Ultima,
                manejo[1], pintura[1]);
    std::printf("  memory per row: %.0f bytes\n", (despues - antes) * 1024.0 / Ultima);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each way in a process of its own, so that neither inherits the other's memory.
    for (bool tecleando : {false, true}) {
        const pid_t hijo = fork();
        if (hijo == 0)
            return Llenar(argc, argv, tecleando);
        int estado = 0;
        if (hijo < 0 || waitpid(hijo, &estado, 0) < 0 || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
            return 1;
    }
    return 0;
}
