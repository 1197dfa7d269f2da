/*
 * Hands the Reg window type to Ejecutar, with Icono passed uncalled.
 */
#include "icono.h"
#include "programa.h"
#include "reg.h"

int main(int argc, char* argv[])
{
    return Ejecutar<Reg>(argc, argv, {"org.quelmo.Registro", "Registro", Icono});
}
