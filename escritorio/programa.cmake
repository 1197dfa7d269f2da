include_guard(GLOBAL)

# A program of the desktop, in the folder of the CMakeLists that calls this:
#   quelmo_programa(Program id window-library manual-section [bindir])
# - the executable Program, from main.cpp, linked to its window's library;
# - its icon, drawn in code by icono.cpp (its DibujarIcono, in the library <program>_dibujo):
#   the build tool pintar.cpp, built against that drawing, draws it as the hicolor icon theme's
#   PNG images (the target <program>_imagenes) and as a generated source that defines the
#   program's Icono(), the window icon at a few sizes as pixels (the library <program>_icono);
# - what installs with it, named after its id: the program, its menu entry, its AppStream
#   metainfo, its icons and its manual pages, Program.<section> and in Spanish Program.es.<section>;
#   the program goes into bindir under the prefix (CMAKE_INSTALL_BINDIR unless told), and the
#   entry's Exec line names it there.
set(QUELMO_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where the game installs under the prefix (Debian puts games in games)")
function(quelmo_programa programa id ventana seccion)
  set(bindir ${CMAKE_INSTALL_BINDIR})
  if(ARGC GREATER 4)
    set(bindir ${ARGV4})
  endif()
  string(TOLOWER ${programa} base)
  set(dibujo ${base}_dibujo)
  add_library(${dibujo} STATIC icono.cpp)
  target_link_libraries(${dibujo} PUBLIC escritorio)

  set(herramienta pintar_${base})
  add_executable(${herramienta} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pintar.cpp)
  target_link_libraries(${herramienta} PRIVATE ${dibujo})

  set(tamanos_tema 16 22 24 32 48 64 128 256)
  set(tamanos_ventana 16 24 32 48 64)
  set(carpeta ${CMAKE_CURRENT_BINARY_DIR}/hicolor)
  set(imagenes)
  foreach(lado IN LISTS tamanos_tema)
    set(imagen ${carpeta}/${lado}x${lado}/apps/${id}.png)
    list(APPEND imagenes ${imagen})
    install(FILES ${imagen} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lado}x${lado}/apps)
  endforeach()
  add_custom_command(OUTPUT ${imagenes}
                     COMMAND ${herramienta} --png ${carpeta} ${id} ${tamanos_tema}
                     DEPENDS ${herramienta} VERBATIM)
  add_custom_target(${base}_imagenes ALL DEPENDS ${imagenes})

  set(fuente ${CMAKE_CURRENT_BINARY_DIR}/icono_imagenes.cpp)
  add_custom_command(OUTPUT ${fuente}
                     COMMAND ${herramienta} --cpp ${fuente} ${tamanos_ventana}
                     DEPENDS ${herramienta} VERBATIM)
  add_library(${base}_icono STATIC ${fuente})
  target_link_libraries(${base}_icono PUBLIC ${dibujo})

  qt_add_executable(${programa} main.cpp)
  target_link_libraries(${programa} PRIVATE ${ventana} ${base}_icono)

  install(TARGETS ${programa} RUNTIME DESTINATION ${bindir})
  install(CODE "set(QUELMO_ENTRADA \"${CMAKE_CURRENT_SOURCE_DIR}/${id}.desktop\")
    set(QUELMO_PROGRAMA \"${bindir}/${programa}\")
    set(QUELMO_DESTINO \"${CMAKE_INSTALL_DATADIR}/applications\")
    set(QUELMO_CARPETA \"${CMAKE_CURRENT_BINARY_DIR}\")
    include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/entrada.cmake\")")
  install(FILES ${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${programa}.${seccion} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${seccion})
  install(FILES ${programa}.es.${seccion} DESTINATION ${CMAKE_INSTALL_MANDIR}/es/man${seccion}
          RENAME ${programa}.${seccion})
endfunction()
