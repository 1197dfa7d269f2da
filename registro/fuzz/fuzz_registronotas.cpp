// Feeds the grade entry rules with arbitrary entries and checks every answer against the
// rules restated here: the order of the checks, the grammar of a number (gramatica.h), the
// value of each grade as strtod reads it, the row texts and the row count.
//
// Input: the first line chooses the decimal separator (".", "," or U+066B; any other line
// picks one by its first byte); the lines after it, five at a time, are the entries of one
// call of Agregar on the same register.

#include "gramatica.h"
#include "registronotas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string FaltanDatos = "Faltan datos";
const std::string NoEsNumero = "La nota tiene que ser un NUMERO";
const std::string FueraDeRango = "La nota tiene que ser menor o igual a 10 y mayor que 0";
const std::string Lleno = "El registro está lleno";

const std::array<std::string, 3> Separadores{".", ",", "\u066B"};

void Comprobar(bool cierto, const char* que)
{
    if (!cierto) {
        std::fprintf(stderr, "fallo: %s\n", que);
        std::abort();
    }
}

// The text with its separator written as a full stop, for strtod in the C locale (the fuzzer
// never changes the locale).
std::string ConPunto(std::string texto, const std::string& separador)
{
    if (const auto donde = texto.find(separador); donde != std::string::npos)
        texto.replace(donde, separador.size(), ".");
    return texto;
}

double Valor(const std::string& texto, const std::string& separador)
{
    return std::strtod(ConPunto(texto, separador).c_str(), nullptr);
}

// A grade or average cell: plain digits, at most one separator followed by digits that do
// not end in 0, no leading zero but the one before the separator, at most 15 significant
// digits, and a value from 0 to 10 close to the one it writes.
void ComprobarCelda(const std::string& celda, double valor, const std::string& separador)
{
    const std::string numero = ConPunto(celda, separador);
    Comprobar(!numero.empty() && numero.find_first_not_of("0123456789.") == std::string::npos,
              "una celda de nota tiene solo cifras y un separador");
    const std::size_t punto = numero.find('.');
    const std::string entero = numero.substr(0, punto);
    Comprobar(!entero.empty() && (entero == "0" || entero[0] != '0'), "una celda no empieza por ceros");
    if (punto != std::string::npos) {
        Comprobar(numero.find('.', punto + 1) == std::string::npos, "una celda tiene un separador a lo sumo");
        Comprobar(numero.size() > punto + 1 && numero.back() != '0', "una fracción no acaba en cero");
    }
    std::string cifras = numero;
    std::erase(cifras, '.');
    cifras.erase(0, std::min(cifras.find_first_not_of('0'), cifras.size()));
    Comprobar(cifras.size() <= 15, "una celda tiene 15 cifras significativas a lo sumo");

    const double leido = std::strtod(numero.c_str(), nullptr);
    Comprobar(leido >= 0 && leido <= 10, "una celda se lee de 0 a 10");
    const double tolerancia = std::max(1e-14 * std::abs(valor), 2 * std::numeric_limits<double>::denorm_min());
    Comprobar(std::abs(leido - valor) <= tolerancia, "una celda escribe su valor");
}

struct Estado {
    std::int16_t fila;
    std::string nombre, apellido;
    std::array<double, 4> valores;  // the three grades and the average
};

Estado Guardar(const RegistroNotas& r)
{
    return {r.Fila(), r.Nombre(), r.Apellido(), {r.Nota1(), r.Nota2(), r.Nota3(), r.Promedio()}};
}

bool operator==(const Estado& a, const Estado& b)
{
    return a.fila == b.fila && a.nombre == b.nombre && a.apellido == b.apellido && a.valores == b.valores;
}

void Entrada(RegistroNotas& registro, RegistroNotas& sonda, const std::array<std::string, 5>& textos,
             const std::string& separador)
{
    static const std::array<std::regex, 3> Gramaticas{Gramatica(Separadores[0]), Gramatica(Separadores[1]),
                                                      Gramatica(Separadores[2])};
    const std::regex& gramatica =
        Gramaticas[std::find(Separadores.begin(), Separadores.end(), separador) - Separadores.begin()];

    // Each grade text alone, beside two valid grades, against the grammar.
    std::array<bool, 3> numericas{};
    for (int i = 0; i < 3; ++i) {
        const std::string& nota = textos[2 + i];
        numericas[i] = std::regex_match(nota, gramatica);
        if (nota.empty() || sonda.Fila() == std::numeric_limits<std::int16_t>::max())
            continue;
        const bool noEsNumero = sonda.Agregar("a", "b", nota, "0", "0").Mensaje == NoEsNumero;
        Comprobar(noEsNumero != numericas[i], "el número sigue la gramática");
    }

    std::string esperado;
    std::array<double, 3> notas{};
    if (std::any_of(textos.begin(), textos.end(), [](const std::string& t) { return t.empty(); })) {
        esperado = FaltanDatos;
    } else if (std::find(numericas.begin(), numericas.end(), false) != numericas.end()) {
        esperado = NoEsNumero;
    } else {
        for (int i = 0; i < 3; ++i)
            notas[i] = Valor(textos[2 + i], separador);
        if (std::any_of(notas.begin(), notas.end(), [](double v) { return !(v >= 0 && v <= 10); }))
            esperado = FueraDeRango;
        else if (registro.Fila() == std::numeric_limits<std::int16_t>::max())
            esperado = Lleno;
    }

    const Estado antes = Guardar(registro);
    const ResultadoAgregar r = registro.Agregar(textos[0], textos[1], textos[2], textos[3], textos[4]);
    Comprobar(r.Mensaje == esperado, "el mensaje es el de la primera comprobación fallida");
    Comprobar(r.Aceptado == esperado.empty(), "se acepta solo sin mensaje");

    if (!r.Aceptado) {
        Comprobar(Guardar(registro) == antes, "un rechazo no cambia nada");
        Comprobar(registro.Agregar(textos[0], textos[1], textos[2], textos[3], textos[4]).Mensaje == esperado,
                  "los mismos textos dan el mismo mensaje");
        return;
    }

    Comprobar(r.NumeroFila == antes.fila && registro.Fila() == antes.fila + 1, "la fila avanza en uno");
    Comprobar(r.SiguienteFila == std::to_string(registro.Fila()) && registro.TextoFila() == r.SiguienteFila,
              "el texto de la fila siguiente");
    Comprobar(r.Celdas[0] == textos[0] && r.Celdas[1] == textos[1], "nombre y apellido tal como se escribieron");
    const double promedio = ((notas[0] + notas[1]) + notas[2]) / 3;
    const std::array<double, 4> valores{notas[0], notas[1], notas[2], promedio};
    Comprobar(Guardar(registro).valores == valores, "las notas son los valores más cercanos");
    for (int i = 0; i < 4; ++i)
        ComprobarCelda(r.Celdas[2 + i], valores[i], separador);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    const std::string_view entrada(reinterpret_cast<const char*>(datos), largo);
    std::vector<std::string> lineas;
    for (std::size_t desde = 0; desde <= entrada.size();) {
        const std::size_t fin = std::min(entrada.find('\n', desde), entrada.size());
        lineas.emplace_back(entrada.substr(desde, fin - desde));
        desde = fin + 1;
    }

    const std::string& primera = lineas[0];
    auto elegido = std::find(Separadores.begin(), Separadores.end(), primera);
    if (elegido == Separadores.end())
        elegido = Separadores.begin() + (primera.empty() ? 0 : static_cast<unsigned char>(primera[0]) % 3);

    RegistroNotas registro(*elegido);
    RegistroNotas sonda(*elegido);
    for (std::size_t i = 1; i + 5 <= lineas.size(); i += 5)
        Entrada(registro, sonda, {lineas[i], lineas[i + 1], lineas[i + 2], lineas[i + 3], lineas[i + 4]}, *elegido);
    return 0;
}
