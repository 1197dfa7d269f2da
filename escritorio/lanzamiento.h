#pragma once

// What a desktop's launcher hands the program that it starts: the id of its start-up
// notification, which the desktop shows (a busy pointer, a spinner in the top bar) until the
// program's first window tells it that the program is up. GNOME's shell gives it as
// DESKTOP_STARTUP_ID, X11's name for it, on Wayland as well, where Qt 6.4 reads only
// XDG_ACTIVATION_TOKEN, the Wayland protocol's: without it the spinner turns for ten seconds
// after the window has shown. Call first in main, before the QApplication exists.
void TomarLanzamiento();
