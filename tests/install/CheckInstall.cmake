# Installs the build into a fresh prefix, checks that the desktop finds what it needs there, and
# runs the installed program (headless) for a few frames: it must find its resources installed.
#   cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
foreach(file bin/bramsel-lines share/applications/bramsel-lines.desktop
    share/icons/hicolor/48x48/apps/bramsel-lines.png share/icons/hicolor/256x256/apps/bramsel-lines.png
    "share/bramsel-lines/fonts/[z] Arista.ttf" share/bramsel-lines/images/menu/menu-assets@2x.png
    share/bramsel-lines/audio/menu.mp3)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/bramsel-lines/desktop)
  message(FATAL_ERROR "the icons' sources went into the resources")
endif()
file(READ ${PREFIX}/share/applications/bramsel-lines.desktop entry)
foreach(line "Exec=bramsel-lines" "Icon=bramsel-lines" "Type=Application")
  string(FIND "${entry}" "${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
  endif()
endforeach()
# Moved away from the build tree, the program has nothing but the installed resources to read.
file(MAKE_DIRECTORY ${PREFIX}/home)
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${PREFIX}/home XDG_DATA_HOME=${PREFIX}/home
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ${PREFIX}/bin/bramsel-lines --frames 200
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "screenSize:\t1024\t768")
  message(FATAL_ERROR "the installed program failed (${status}):\n${output}")
endif()
file(REMOVE_RECURSE ${PREFIX})
