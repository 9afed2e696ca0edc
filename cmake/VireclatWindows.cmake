# Windows resources for a program: the project's icon, the application manifest and a version resource
# from the one version source. The icon is drawn from the SVG at build time (rsvg-convert, icotool).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(VIRECLAT_ICO ${PROJECT_BINARY_DIR}/packaging/windows/vireclat.ico)
set(VIRECLAT_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/vireclat.manifest)
set(_sizes 16 24 32 48 64 256)
set(_pngs)
foreach(size ${_sizes})
  list(APPEND _pngs ${PROJECT_BINARY_DIR}/packaging/windows/icon-${size}.png)
endforeach()
set(_commands)
foreach(size ${_sizes})
  list(APPEND _commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size}
       ${PROJECT_SOURCE_DIR}/packaging/org.vireclat.Vireclat.svg -o icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${VIRECLAT_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/windows
  ${_commands}
  # The 256-pixel image stays PNG-compressed inside the icon, as Windows expects.
  COMMAND ${ICOTOOL} -c -o ${VIRECLAT_ICO} icon-16.png icon-24.png icon-32.png icon-48.png icon-64.png
          -r icon-256.png
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/org.vireclat.Vireclat.svg
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/packaging/windows)
add_custom_target(vireclat_ico DEPENDS ${VIRECLAT_ICO})

function(vireclat_windows_resources target description)
  set(VIRECLAT_RC_NAME ${target})
  set(VIRECLAT_RC_DESCRIPTION ${description})
  set(rc ${PROJECT_BINARY_DIR}/packaging/windows/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/vireclat.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${VIRECLAT_ICO};${VIRECLAT_MANIFEST}")
  add_dependencies(${target} vireclat_ico)
endfunction()
