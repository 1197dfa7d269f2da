#pragma once

#include <QAccessible>

// Screen readers meet every widget of the class (or of a class derived from it) as an object of
// the role given. Call before any such widget exists: Qt keeps the first interface that it makes
// for an object.
void PresentarComo(const char* clase, QAccessible::Role rol);
