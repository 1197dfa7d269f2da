/*
 * Copies the start-up id to the variable Qt reads, unless that already holds a token.
 */
#include "lanzamiento.h"

#include <QByteArray>

void TomarLanzamiento()
{
    if (qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN") && !qEnvironmentVariableIsEmpty("DESKTOP_STARTUP_ID"))
        qputenv("XDG_ACTIVATION_TOKEN", qgetenv("DESKTOP_STARTUP_ID"));
}
