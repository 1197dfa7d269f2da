#pragma once

// Qt's own texts (an entry box's context menu, a message box's button) in Spanish like the rest
// of the windows, whatever the system's language: installs Qt's Spanish translation in the
// application, once. Without the file they stay English.
void TraducirQt();
