// Starts a window's program and bare Qt windows of the same size in turn, and prints the
// medians of the time from process start to the window's first paint and of the peak
// memory, with the ratio and the difference between the window and each bare one. The
// first bare window shows nothing; the second shows one word, and so pays for what Qt
// does once for the first text of any window: loading the font database and a face; for
// Registro a third shows that word and a stock table widget where the grid stands, the
// floor of any window with a table. Not a test: figures for the README.
//
// usage: medir_arranque Tarvo|Registro [runs]   (on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Medida {
    double milisegundos;
    double mib;  // peak resident memory
};

// Runs the program until it reports its first paint and ends; false if it failed.
bool Medir(const std::vector<std::string>& orden, Medida& medida)
{
    const std::string& programa = orden[0];
    int tubo[2];
    if (pipe(tubo) != 0)
        return false;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    posix_spawn_file_actions_addclose(&acciones, tubo[1]);
    // Qt's warnings would come once a run; the program's failure is reported all the same.
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& palabra : orden)
        argv.push_back(const_cast<char*>(palabra.c_str()));
    argv.push_back(nullptr);

    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid;
    const int error = posix_spawn(&pid, programa.c_str(), &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    close(tubo[1]);
    if (error != 0) {
        close(tubo[0]);
        return false;
    }
    char listo = 0;
    const bool pintado = read(tubo[0], &listo, 1) == 1;
    const auto fin = std::chrono::steady_clock::now();
    close(tubo[0]);

    int estado = 0;
    rusage uso{};
    if (wait4(pid, &estado, 0, &uso) != pid || !pintado || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return false;
    medida.milisegundos = std::chrono::duration<double, std::milli>(fin - inicio).count();
    medida.mib = uso.ru_maxrss / 1024.0;  // ru_maxrss is in KiB
    return true;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::string ventana = argc > 1 ? argv[1] : "";
    if (ventana != "Tarvo" && ventana != "Registro") {
        std::fprintf(stderr, "usage: %s Tarvo|Registro [runs]\n", argv[0]);
        return 2;
    }
    const int corridas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 41;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // The bare windows have the same size as the one they are held against: the size of the
    // image it is drawn in counts in the memory.
    const auto aqui = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const bool tarvo = ventana == "Tarvo";
    const std::string ancho = tarvo ? "383" : "726", alto = tarvo ? "228" : "319";
    const std::vector<std::string> programas[] = {
        {aqui / (tarvo ? "arranque_tarvo" : "arranque_registro")},
        {aqui / "arranque_vacia", ancho, alto},
        {aqui / "arranque_vacia", ancho, alto, "texto"},
        {aqui / "arranque_vacia", ancho, alto, "tabla"}};
    const int Programas = tarvo ? 3 : 4;
    std::vector<double> tiempos[4], memorias[4];
    constexpr int Calentamiento = 3;  // runs left out: the first ones fill the disk cache
    for (int i = 0; i < Calentamiento + corridas; ++i) {
        // The order turns, so that none always runs first.
        for (int k = 0; k < Programas; ++k) {
            const int cual = (i + k) % Programas;
            Medida m;
            if (!Medir(programas[cual], m)) {
                std::fprintf(stderr, "%s did not start and paint; run it alone to see why\n",
                             programas[cual][0].c_str());
                return 1;
            }
            if (i >= Calentamiento) {
                tiempos[cual].push_back(m.milisegundos);
                memorias[cual].push_back(m.mib);
            }
        }
    }

    double t[4], mem[4];
    for (int k = 0; k < Programas; ++k) {
        t[k] = Mediana(tiempos[k]);
        mem[k] = Mediana(memorias[k]);
    }
    std::printf("%s, %d runs each, platform %s (medians)\n", ventana.c_str(), corridas,
                std::getenv("QT_QPA_PLATFORM"));
    std::printf("  %-52s %10s %13s\n", "", "to paint", "peak memory");
    const std::string nombres[] = {ventana, "bare window", "bare window with one word",
                                   "bare window with one word and a table"};
    for (int k = 1; k <= Programas; ++k)
        std::printf("  %-52s %7.1f ms %9.1f MiB\n", nombres[k % Programas].c_str(), t[k % Programas], mem[k % Programas]);
    for (int k = 1; k < Programas; ++k)
        std::printf("  %-52s %7.2f x  %+9.1f MiB\n", (ventana + " / " + nombres[k]).c_str(), t[0] / t[k],
                    mem[0] - mem[k]);
    return 0;
}
