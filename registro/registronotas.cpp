#include "registronotas.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>
#include <utility>

namespace {

constexpr std::string_view FaltanDatos = "Faltan datos";
constexpr std::string_view NoEsNumero = "La nota tiene que ser un NUMERO";
constexpr std::string_view FueraDeRango = "La nota tiene que ser menor o igual a 10 y mayor que 0";
constexpr std::string_view Lleno = "El registro está lleno";

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// A grade text is numeric when it reads: spaces, an optional sign, digits with at most one
// decimal separator before, among or after them, an optional exponent (E or e, an optional
// sign, digits), spaces. Anything else is not a number.
struct Numero {
    bool numerico = false;
    bool representable = false;  // false when it is beyond the largest double
    double valor = 0;
};

// Whether a number that from_chars finds out of range lies below the smallest double rather
// than above the largest: whether the order of its first significant digit, plus its
// exponent, is negative. forma is non-zero and reads [-]digits[.digits][e[-]digits].
bool Diminuto(std::string_view forma)
{
    const std::size_t e = std::min(forma.find('e'), forma.size());
    const std::string_view mantisa = forma.substr(0, e);
    const std::size_t punto = std::min(mantisa.find('.'), mantisa.size());
    const std::size_t primera = mantisa.find_first_not_of("-0.");
    const long long orden = primera < punto ? static_cast<long long>(punto - primera)
                                            : -static_cast<long long>(primera - punto);

    // Exponents too long for a long long are far beyond either end.
    constexpr long long Lejos = 1LL << 60;
    long long exponente = 0;
    if (e < forma.size()) {
        const char* desde = forma.data() + e + 1;
        if (std::from_chars(desde, forma.data() + forma.size(), exponente).ec != std::errc())
            exponente = *desde == '-' ? -Lejos : Lejos;
        exponente = std::clamp(exponente, -Lejos, Lejos);
    }
    return orden + exponente < 0;
}

Numero Leer(std::string_view texto, std::string_view separador)
{
    // The number is rewritten in the form that from_chars reads, whatever the separator.
    std::string forma;
    std::size_t i = 0;
    auto espacios = [&] { while (i < texto.size() && texto[i] == ' ') ++i; };
    auto digitos = [&] {
        const std::size_t desde = i;
        while (i < texto.size() && EsDigito(texto[i]))
            forma += texto[i++];
        return i - desde;
    };
    auto signo = [&] {
        if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
            if (texto[i] == '-')
                forma += '-';
            ++i;
        }
    };

    espacios();
    signo();
    std::size_t cifras = digitos();
    if (!separador.empty() && texto.substr(i).starts_with(separador)) {
        i += separador.size();
        forma += '.';
        cifras += digitos();
    }
    if (cifras == 0)
        return {};
    if (i < texto.size() && (texto[i] == 'E' || texto[i] == 'e')) {
        ++i;
        forma += 'e';
        signo();
        if (digitos() == 0)
            return {};
    }
    espacios();
    if (i != texto.size())
        return {};

    Numero numero{true, true, 0};
    const auto error = std::from_chars(forma.data(), forma.data() + forma.size(), numero.valor).ec;
    // from_chars refuses both ends of a double's range; below the smallest one the nearest
    // double is zero.
    if (error == std::errc::result_out_of_range)
        numero.representable = Diminuto(forma);
    return numero;
}

// Zero, or a value from 0 to 10, in plain positional notation, no sign, no exponent, no
// trailing zeros: from 0.1 on with at most 15 significant digits, below it with at most 15
// decimals, which is as many as 0.1 to 1 have. The grid's column then takes every value alike:
// an average of 0.2/3 reads 0.066666666666667, not a digit longer than 2/3's 0.666666666666667.
std::string TextoReal(double valor, std::string_view separador)
{
    if (valor == 0)
        return "0";  // minus zero too
    char buffer[32];
    const auto fin = std::to_chars(buffer, buffer + sizeof buffer, valor,
                                   std::chars_format::scientific, 14).ptr;
    // buffer holds d.dddddddddddddde±x
    const std::string_view cientifico(buffer, fin - buffer);
    const std::size_t e = cientifico.find('e');
    std::string cifras = std::string(cientifico.substr(0, 1)) + std::string(cientifico.substr(2, e - 2));
    int exponente = 0;
    std::from_chars(cientifico.data() + e + (cientifico[e + 1] == '+' ? 2 : 1), fin, exponente);
    if (exponente < -1) {
        // 0.0ddddddddddddd: the digits of the fifteenth decimal's rounding.
        char fijo[32];
        const std::string_view decimales(fijo, std::to_chars(fijo, fijo + sizeof fijo, valor, std::chars_format::fixed, 15).ptr - fijo);
        cifras = std::string(decimales.substr(2));  // after "0."
        cifras.erase(cifras.find_last_not_of('0') + 1);
        return cifras.empty() ? "0" : "0" + std::string(separador) + cifras;
    }
    cifras.erase(cifras.find_last_not_of('0') + 1);

    std::string entero;
    std::string fraccion;
    if (exponente < 0) {
        entero = "0";
        fraccion = std::string(-exponente - 1, '0') + cifras;
    } else {
        const std::size_t largo = exponente + 1;
        cifras.resize(std::max(cifras.size(), largo), '0');
        entero = cifras.substr(0, largo);
        fraccion = cifras.substr(largo);
    }
    return fraccion.empty() ? entero : entero + std::string(separador) + fraccion;
}

std::string TextoEntero(int numero)
{
    char buffer[16];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, numero).ptr);
}

ResultadoAgregar Rechazo(std::string_view mensaje)
{
    ResultadoAgregar resultado;
    resultado.Mensaje = mensaje;
    return resultado;
}

}  // namespace

RegistroNotas::RegistroNotas(std::string separador) : separador_(std::move(separador)) {}

std::string RegistroNotas::TextoFila() const { return TextoEntero(fila_); }

ResultadoAgregar RegistroNotas::Agregar(std::string_view nombre, std::string_view apellido,
                                        std::string_view nota1, std::string_view nota2,
                                        std::string_view nota3)
{
    for (std::string_view texto : {nombre, apellido, nota1, nota2, nota3})
        if (texto.empty())
            return Rechazo(FaltanDatos);

    const std::array<Numero, 3> notas{Leer(nota1, separador_), Leer(nota2, separador_),
                                      Leer(nota3, separador_)};
    for (const Numero& nota : notas)
        if (!nota.numerico)
            return Rechazo(NoEsNumero);
    for (const Numero& nota : notas)
        if (!nota.representable || nota.valor > 10 || nota.valor < 0)
            return Rechazo(FueraDeRango);

    // The row after the last one must still be numbered.
    if (fila_ == std::numeric_limits<std::int16_t>::max())
        return Rechazo(Lleno);

    nombre_ = nombre;
    apellido_ = apellido;
    nota1_ = notas[0].valor;
    nota2_ = notas[1].valor;
    nota3_ = notas[2].valor;
    promedio_ = ((nota1_ + nota2_) + nota3_) / 3;

    ResultadoAgregar resultado;
    resultado.Aceptado = true;
    resultado.NumeroFila = fila_;
    resultado.Celdas = {nombre_, apellido_, TextoReal(nota1_, separador_),
                        TextoReal(nota2_, separador_), TextoReal(nota3_, separador_),
                        TextoReal(promedio_, separador_)};
    ++fila_;
    resultado.SiguienteFila = TextoFila();
    return resultado;
}
