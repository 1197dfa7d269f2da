#pragma once

#include <functional>

class QObject;

// Runs accion once the first paint of a window is over, at the next turn of the event loop:
// of the window watched, or, watching the application, of the first window that it paints.
void TrasPrimeraPintura(QObject* vigilado, std::function<void()> accion);
