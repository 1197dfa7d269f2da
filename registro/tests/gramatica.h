#pragma once

#include <regex>
#include <string>
#include <string_view>

// The grade texts that are numbers, stated as a regular expression apart from the rules' own
// reader: spaces, an optional sign, digits with at most one separator before, among or after
// them, an optional exponent (E or e, an optional sign, digits), spaces.
inline std::regex Gramatica(std::string_view separador)
{
    std::string s;
    for (char c : separador) {
        if (c > ' ' && c < 0x7f && !(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z'))
            s += '\\';
        s += c;
    }
    return std::regex("^ *[+-]?(" + s + "[0-9]+|[0-9]+(" + s + "[0-9]*)?)([Ee][+-]?[0-9]+)? *$");
}
