// Feeds the grade entry rules with arbitrary entries and checks every answer against the
// rules restated here: the order of the checks, the grammar of a number (gramatica.h), the
// value of each grade as strtod reads it, each grade and average cell character for character
// against printf's digits, the row texts, the row count and the answer of a full register.
//
// Input: the first line chooses the decimal separator (".", "," or U+066B; any other line
// picks one by its first byte); when it starts with "!", the rest of it does, and the register
// starts at row 32,760 instead of row 1, seven acceptances short of full. The lines after it,
// five at a time, are the entries of one call of Agregar on the same register.

#include "gramatica.h"
#include "registronotas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A first line that starts with this starts from a register whose next row is PrimeraFila.
constexpr std::string_view CasiLleno = "!";
constexpr std::int16_t PrimeraFila = 32760;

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

// The cell text of a grade or an average, formatted apart from the rules: glibc's printf
// gives the decimal exponent of the value rounded to 15 significant digits, then writes it in
// plain positional notation with as many decimals as those digits need, and below 0.1 with 15
// decimals; trailing zeros of the
// fraction are dropped, and the separator with them. The fuzzer runs in the C locale, so
// printf writes a full stop.
std::string TextoEsperado(double valor, const std::string& separador)
{
    if (valor == 0)
        return "0";
    char texto[400];
    std::snprintf(texto, sizeof texto, "%.14e", valor);
    const int exponente = std::atoi(std::strchr(texto, 'e') + 1);
    // Below 0.1, 15 decimals at most.
    std::snprintf(texto, sizeof texto, "%.*f", exponente < -1 ? 15 : std::max(0, 14 - exponente), valor);
    std::string numero = texto;
    if (numero.find('.') != std::string::npos) {
        numero.erase(numero.find_last_not_of('0') + 1);
        if (numero.back() == '.')
            numero.pop_back();
    }
    if (const auto punto = numero.find('.'); punto != std::string::npos)
        numero.replace(punto, 1, separador);
    return numero;
}

void ComprobarCelda(const std::string& celda, double valor, const std::string& separador)
{
    const std::string esperado = TextoEsperado(valor, separador);
    if (celda != esperado)
        std::fprintf(stderr, "celda \"%s\", se esperaba \"%s\" (%a)\n", celda.c_str(), esperado.c_str(), valor);
    Comprobar(celda == esperado, "una celda escribe su valor con 15 cifras significativas, o 15 decimales bajo 0,1");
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

RegistroNotas Llenar(const std::string& separador)
{
    RegistroNotas registro(separador);
    for (int fila = 1; fila < PrimeraFila; ++fila)
        registro.Agregar("Ana", "Ruiz", "7", "8", "9");
    Comprobar(registro.Fila() == PrimeraFila, "el registro casi lleno");
    return registro;
}

// Filling a register takes far longer than one input: each is filled once, when first asked
// for, and copied per input.
const RegistroNotas& CasiLlenos(std::size_t separador)
{
    static const std::array<RegistroNotas, 3> registros{Llenar(Separadores[0]), Llenar(Separadores[1]),
                                                        Llenar(Separadores[2])};
    return registros[separador];
}

void Entrada(RegistroNotas& registro, RegistroNotas& sonda, const std::array<std::string, 5>& textos,
             const std::string& separador)
{
    // Each grade text alone, beside two valid grades, against the grammar.
    std::array<bool, 3> numericas{};
    for (int i = 0; i < 3; ++i) {
        const std::string& nota = textos[2 + i];
        numericas[i] = EsNumero(nota, separador);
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

    std::string_view primera = lineas[0];
    const bool casiLleno = primera.starts_with(CasiLleno);
    if (casiLleno)
        primera.remove_prefix(CasiLleno.size());
    std::size_t elegido = std::find(Separadores.begin(), Separadores.end(), primera) - Separadores.begin();
    if (elegido == Separadores.size())
        elegido = primera.empty() ? 0 : static_cast<unsigned char>(primera[0]) % Separadores.size();

    RegistroNotas registro = casiLleno ? CasiLlenos(elegido) : RegistroNotas(Separadores[elegido]);
    RegistroNotas sonda(Separadores[elegido]);
    const std::string& separador = Separadores[elegido];
    for (std::size_t i = 1; i + 5 <= lineas.size(); i += 5)
        Entrada(registro, sonda, {lineas[i], lineas[i + 1], lineas[i + 2], lineas[i + 3], lineas[i + 4]}, separador);
    return 0;
}
