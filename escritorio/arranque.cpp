#include "arranque.h"

#include "pintura.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThreadPool>
#include <QWidget>

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

namespace {

constexpr rlim_t MiB = 1024 * 1024;

// The memory that the window still needs once Qt has opened its platform: fonts, the
// accessibility bridge, Qt's helper threads, the window's buffers and the first paint.
// Measured at 4 to 6 MiB of address space on X11, Wayland and offscreen, and up to 10 MiB at
// twice the scale, where the buffers are four times as large; this leaves room for three
// times the scale.
constexpr rlim_t Necesario = 32 * MiB;

// The limits that can leave a program short of memory, with the name that the message gives
// each.
struct Limite {
    int recurso;
    const char* nombre;
};
constexpr Limite MemoriaVirtual{RLIMIT_AS, " MiB de memoria virtual (ulimit -v).\n"};
constexpr Limite MemoriaDatos{RLIMIT_DATA, " MiB de memoria de datos (ulimit -d).\n"};

// Qt's helper threads (X events, D-Bus, drawing) use little stack; Qt runs them with 1 MiB
// on other systems. Each would otherwise reserve as much as the main thread may use, 8 MiB as
// a rule.
constexpr std::size_t PilaHilo = 1 * MiB;

const char* Programa = "";
QtMessageHandler Anterior = nullptr;

// Under a limit, whatever the libraries below Qt write on stderr while the program starts (GLib
// says "failed to allocate" before it aborts) is held back in memory: shown once the window has
// been painted, dropped when the program stops for want of memory. Salida is the real stderr.
int Salida = STDERR_FILENO;
int Retenida = -1;

// Only the first thread that stops the program writes its line; others wait for the end.
std::atomic_flag Deteniendo = ATOMIC_FLAG_INIT;
std::terminate_handler TerminarAnterior = nullptr;

struct Retenido {
    QtMsgType tipo;
    QByteArray categoria;
    QString texto;
};

// Qt's messages from before its platform is open are held back: shown once it has opened,
// replaced by one line if it cannot. Not when Qt is told to abort on a warning: a message held
// back then would never be shown.
QMutex Cerrojo;
bool Abriendo = true;
bool Retener = true;
std::vector<Retenido> Retenidos;

rlim_t Valor(const Limite& limite)
{
    rlimit valor{};
    return getrlimit(limite.recurso, &valor) == 0 ? valor.rlim_cur : RLIM_INFINITY;
}

bool HayLimite()
{
    return Valor(MemoriaVirtual) != RLIM_INFINITY || Valor(MemoriaDatos) != RLIM_INFINITY;
}

// Whether Necesario bytes more would fit, tried with a mapping that takes no memory: one that
// cannot be written counts against the address space alone, one that can against the data
// segment too. System calls only, so that it can run in a signal handler.
bool Cabe(int proteccion)
{
    void* const prueba =
        mmap(nullptr, Necesario, proteccion, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (prueba == MAP_FAILED)
        return false;
    munmap(prueba, Necesario);
    return true;
}

// The limit that leaves the program less room than it needs, if any.
const Limite* Escaso()
{
    if (!Cabe(PROT_NONE))
        return &MemoriaVirtual;
    if (!Cabe(PROT_READ | PROT_WRITE))
        return &MemoriaDatos;
    return nullptr;
}

bool MemoriaEscasa() { return Escaso() != nullptr; }

enum class Motivo { Sesion, Memoria, Hilos };

void Escribir(int fd, const char* texto, std::size_t largo)
{
    while (largo > 0) {
        const ssize_t escrito = write(fd, texto, largo);
        if (escrito <= 0)
            return;
        texto += escrito;
        largo -= std::size_t(escrito);
    }
}

// What stderr held back goes out, and stderr is itself again. System calls only. preadv rather
// than pread: with the block's size known when compiling, a fortified build calls the plain
// pread, and lintian takes a program with no fortified call for one built without fortifying.
void Soltar()
{
    if (Retenida < 0)
        return;
    char bloque[4096];
    iovec pieza = {bloque, sizeof bloque};
    for (off_t desde = 0;;) {
        const ssize_t leido = preadv(Retenida, &pieza, 1, desde);
        if (leido <= 0)
            break;
        Escribir(Salida, bloque, std::size_t(leido));
        desde += leido;
    }
    dup2(Salida, STDERR_FILENO);
    close(Retenida);
    Retenida = -1;
}

// Writes the line in one piece and ends the program at once: it can be called from deep inside
// Qt, where running the exit handlers would only crash, from a signal handler, and while memory
// is short, so it makes system calls only and allocates nothing.
[[noreturn]] void Detener(Motivo motivo)
{
    if (Deteniendo.test_and_set())
        for (;;)
            pause();
    char linea[256];
    std::size_t largo = 0;
    const auto agregar = [&](const char* texto) {
        const std::size_t n = std::min(std::strlen(texto), sizeof linea - largo);
        std::memcpy(linea + largo, texto, n);
        largo += n;
    };
    agregar(Programa);
    switch (motivo) {
    case Motivo::Sesion:
        agregar(" necesita una sesión gráfica (X11 o Wayland) para abrir su ventana.\n");
        break;
    case Motivo::Memoria:
        if (const Limite* limite = Escaso(); limite && Valor(*limite) != RLIM_INFINITY) {
            char cifras[24] = {};
            std::to_chars(cifras, cifras + sizeof cifras - 1, Valor(*limite) / MiB);
            agregar(" no tiene memoria suficiente para funcionar con un límite de ");
            agregar(cifras);
            agregar(limite->nombre);
        } else {
            agregar(" no tiene memoria suficiente para funcionar.\n");
        }
        break;
    case Motivo::Hilos:
        agregar(" no puede funcionar: el sistema no le deja crear los hilos que necesita.\n");
        break;
    }
    Escribir(Salida, linea, largo);
    std::_Exit(1);
}

void Mensaje(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    bool abriendo;
    {
        QMutexLocker cerrojo(&Cerrojo);
        abriendo = Abriendo;
    }
    if (tipo == QtFatalMsg) {
        if (MemoriaEscasa())
            Detener(Motivo::Memoria);
        // The only fatal error while Qt opens its platform is that none could be opened.
        if (abriendo)
            Detener(Motivo::Sesion);
    }
    // Qt waits without end for the work that it gave to a thread that did not start.
    if (texto.startsWith(u"QThread::start: Thread creation error"))
        Detener(MemoriaEscasa() ? Motivo::Memoria : Motivo::Hilos);
    // A window buffer that could not be allocated: Qt would draw nothing, or crash.
    if ((texto.startsWith(u"QPainter::begin: Paint device returned engine == 0")
         || texto.startsWith(u"QWaylandShmBuffer: mmap failed"))
        && MemoriaEscasa())
        Detener(Motivo::Memoria);
    if (abriendo && Retener) {
        QMutexLocker cerrojo(&Cerrojo);
        Retenidos.push_back({tipo, contexto.category, texto});
        return;
    }
    Anterior(tipo, contexto, texto);
}

// Several libraries under Qt (fontconfig, xkbcommon) do not check what malloc returns and crash
// when it fails, others (GLib) abort. With memory nearly used up to a limit that is what
// happened; otherwise the signal takes its usual course once the handler returns, with what
// stderr held back shown first. Raised again, so that one sent by another process (kill -ABRT
// for a core dump) ends the program too, not only one that a fault will raise anew.
void Senal(int senal)
{
    if (MemoriaEscasa())
        Detener(Motivo::Memoria);
    Soltar();
    struct sigaction accion = {};
    accion.sa_handler = SIG_DFL;
    sigaction(senal, &accion, nullptr);
    raise(senal);
}

// Runs inside the QApplication's constructor, once Qt has opened its platform.
void PlataformaAbierta()
{
    if (HayLimite()) {
        if (MemoriaEscasa())
            Detener(Motivo::Memoria);
        // Drawing threads that stay once started cannot fail to start again later.
        QThreadPool::globalInstance()->setExpiryTimeout(-1);
    }
    std::vector<Retenido> retenidos;
    {
        QMutexLocker cerrojo(&Cerrojo);
        Abriendo = false;
        retenidos.swap(Retenidos);
    }
    for (const Retenido& m : retenidos)
        Anterior(m.tipo, QMessageLogContext(nullptr, 0, nullptr, m.categoria.constData()), m.texto);
}

}  // namespace

void PrepararArranque(const char* programa)
{
    Programa = programa;
    Retener = !qEnvironmentVariableIsSet("QT_FATAL_WARNINGS") && !qEnvironmentVariableIsSet("QT_FATAL_CRITICALS");
    Anterior = qInstallMessageHandler(Mensaje);
    qAddPreRoutine(PlataformaAbierta);
    std::set_new_handler([] { Detener(Motivo::Memoria); });
    TerminarAnterior = std::set_terminate([] {
        if (const std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::bad_alloc&) {
                Detener(Motivo::Memoria);
            } catch (...) {
            }
        }
        TerminarAnterior();
    });

    if (HayLimite()) {
        struct sigaction accion = {};
        accion.sa_handler = Senal;
        for (const int senal : {SIGSEGV, SIGBUS, SIGABRT})
            sigaction(senal, &accion, nullptr);

        if (const int memoria = memfd_create("stderr", MFD_CLOEXEC); memoria >= 0) {
            Salida = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
            if (Salida >= 0 && dup2(memoria, STDERR_FILENO) >= 0) {
                Retenida = memoria;
            } else {
                close(memoria);
                Salida = STDERR_FILENO;
            }
        }

        // Under a limit, Qt's helper threads reserve no more than they use: they share the main
        // malloc arena instead of reserving 64 MiB each for one of their own, and take small stacks.
        mallopt(M_ARENA_MAX, 1);
        pthread_attr_t atributos;
        if (pthread_getattr_default_np(&atributos) == 0) {
            std::size_t pila = 0;
            if (pthread_attr_getstacksize(&atributos, &pila) == 0 && pila > PilaHilo
                && pthread_attr_setstacksize(&atributos, PilaHilo) == 0)
                pthread_setattr_default_np(&atributos);
            pthread_attr_destroy(&atributos);
        }
    }
}

void VigilarArranque(QWidget* ventana)
{
    if (Retenida >= 0)
        TrasPrimeraPintura(ventana, Soltar);
}
