/*
 * Hands Ejecutar the window type with its identifier, name and icon.
 */
#include "icono.h"
#include "programa.h"
#include "tarvo.h"

int main(int argc, char* argv[])
{
    return Ejecutar<Tarvo>(argc, argv, {"org.quelmo.Tarvo", "Tarvo", Icono});
}
