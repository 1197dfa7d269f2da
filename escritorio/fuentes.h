#pragma once

#include <QFont>

// The face that the layouts name, at the point size and weight given.
QFont FuenteDelDiseno(double puntos, QFont::Weight peso = QFont::Normal);

// Registers the stand-ins for the layouts' face on systems that lack it: a face narrow enough
// for every text that the layouts were drawn for.
void RegistrarFuentes();
