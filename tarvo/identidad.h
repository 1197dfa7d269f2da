#pragma once

// How the desktop knows Tarvo. One name, org.quelmo.Tarvo, is its menu entry's file name, its
// icon's, its AppStream id, its Wayland app id and its X11 window class, so that taskbars
// and software centres tie its window to its entry; people see "Tarvo" all the same. Call
// once, after the QApplication is made and before the first window.
void PonerIdentidad();
