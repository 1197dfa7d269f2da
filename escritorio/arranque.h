#pragma once

class QWidget;

// Makes the ways in which Qt fails on an unusual machine end in one line on stderr and exit
// status 1: no graphical session to open the window on, too little memory under a limit
// (ulimit -v or -d), a helper thread of Qt's that cannot start. Without it Qt
// aborts with a core dump, crashes, or waits for ever for a thread that never ran.
// Call it first in main, before the QApplication exists.
void PrepararArranque(const char* programa);

// The program's window, before it is shown: once it has been painted, what stderr held back
// under a limit goes out.
void VigilarArranque(QWidget* ventana);
