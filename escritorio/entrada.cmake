# Installs a program's menu entry with its Exec line naming the program by the path that it is
# installed at, so that the desktop starts it whatever the session's PATH holds (/usr/games,
# where Debian puts games, is missing from many). Run at install time, when the prefix is
# known, with QUELMO_ENTRADA (the entry), QUELMO_PROGRAMA (the program's path under the
# prefix), QUELMO_DESTINO (the entries' folder under the prefix) and QUELMO_CARPETA (a folder
# for the rewritten entry).
file(READ "${QUELMO_ENTRADA}" texto)
string(REGEX REPLACE "(^|\n)Exec=[^ \n]*" "\\1Exec=${CMAKE_INSTALL_PREFIX}/${QUELMO_PROGRAMA}" texto "${texto}")
get_filename_component(nombre "${QUELMO_ENTRADA}" NAME)
file(WRITE "${QUELMO_CARPETA}/${nombre}" "${texto}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUELMO_DESTINO}" TYPE FILE FILES "${QUELMO_CARPETA}/${nombre}")
