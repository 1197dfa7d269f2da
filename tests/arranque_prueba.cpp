// A program that starts as the Quelmo programs do (the start-up checks, then a window that is
// watched until its first paint) and then meets, on purpose, what a program under a memory
// limit can meet, for test_arranque.py:
//
//   arranque_prueba pintura   the memory runs out while the window paints itself the first time
//   arranque_prueba hilos     it runs out in several threads at once, during that paint
//   arranque_prueba fallo     the program crashes, with memory to spare, before its window exists
//   arranque_prueba tarde     it ends by itself after its first paint and writes one more line
//
// Before anything else it writes a line on stderr as the libraries below Qt do, and Qt warns
// once before its platform is open.

#include "arranque.h"
#include "pintura.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <barrier>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

namespace {

void Escribir(const char* texto)
{
    [[maybe_unused]] const ssize_t escrito = write(STDERR_FILENO, texto, std::strlen(texto));
}

// Takes memory a mebibyte at a time until there is none: the start-up checks' handler for a
// failed allocation ends the program. Each block is touched only once, so that threads that
// take memory side by side run out within moments of each other.
void Agotar()
{
    std::vector<volatile char*> bloques;
    for (;;) {
        bloques.push_back(new char[1024 * 1024]);
        bloques.back()[0] = 1;
    }
}

class Ventana : public QWidget {
public:
    explicit Ventana(std::string_view caso) : caso_(caso) { resize(200, 100); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (caso_ == "pintura") {
            Agotar();
        } else if (caso_ == "hilos") {
            // All at once, as far as threads can be: they start together from a barrier.
            constexpr int Hilos = 8;
            std::barrier salida(Hilos);
            std::vector<std::jthread> hilos;
            for (int i = 0; i < Hilos; ++i)
                hilos.emplace_back([&] {
                    salida.arrive_and_wait();
                    Agotar();
                });
        }
    }

private:
    std::string_view caso_;
};

}  // namespace

int main(int argc, char* argv[])
{
    const std::string_view caso = argc > 1 ? argv[1] : "";
    PrepararArranque("Prueba");
    Escribir("Prueba: una biblioteca escribe en stderr al arrancar\n");
    qWarning("Prueba: Qt avisa antes de abrir su plataforma");
    if (caso == "fallo") {
        // Through a pointer whose value the compiler cannot know, so that it stays a bad access.
        int* volatile nada = nullptr;
        *nada = 1;
    }

    QApplication app(argc, argv);
    Ventana ventana(caso);
    VigilarArranque(&ventana);
    if (caso == "tarde")
        TrasPrimeraPintura(&ventana, [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    ventana.show();
    const int estado = app.exec();
    Escribir("Prueba: una línea al terminar\n");
    return estado;
}
