include_guard(GLOBAL)

# A program's icon, drawn by its own DibujarIcono (in the given library) at build time:
#   quelmo_iconos(library icon-name generated-source)
# makes the hicolor icon theme's PNG images and installs them, and writes the generated
# source, which defines the program's Icono(): the window icon, at a few sizes, as pixels.
# The tool is pintar.cpp, built once for each program against that program's drawing.
function(quelmo_iconos biblioteca nombre fuente)
  set(tamanos_tema 16 22 24 32 48 64 128 256)
  set(tamanos_ventana 16 24 32 48 64)
  set(herramienta pintar_${biblioteca})
  add_executable(${herramienta} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pintar.cpp)
  target_link_libraries(${herramienta} PRIVATE ${biblioteca})

  set(carpeta ${CMAKE_CURRENT_BINARY_DIR}/hicolor)
  set(imagenes)
  foreach(lado IN LISTS tamanos_tema)
    set(imagen ${carpeta}/${lado}x${lado}/apps/${nombre}.png)
    list(APPEND imagenes ${imagen})
    install(FILES ${imagen} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${lado}x${lado}/apps)
  endforeach()
  add_custom_command(OUTPUT ${imagenes}
                     COMMAND ${herramienta} --png ${carpeta} ${nombre} ${tamanos_tema}
                     DEPENDS ${herramienta} VERBATIM)
  add_custom_target(${biblioteca}_imagenes ALL DEPENDS ${imagenes})

  add_custom_command(OUTPUT ${fuente}
                     COMMAND ${herramienta} --cpp ${fuente} ${tamanos_ventana}
                     DEPENDS ${herramienta} VERBATIM)
endfunction()
