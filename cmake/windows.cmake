# The Windows build (cross-compiled with cmake/mingw-w64-x86_64.cmake; scripts/build-windows).
# Its programs run at build time (the asset pack drawing Resource.zip and the icon) through
# CMAKE_CROSSCOMPILING_EMULATOR, which scripts/build-windows sets to scripts/wine-run.

# mingw's math.h defines M_PI and friends only on request under strict C++.
add_compile_definitions(_USE_MATH_DEFINES)

# libgcc, libstdc++ and winpthread are linked in whole (-static reaches only libraries named by
# -l; SDL's and the others' import libraries are named by path), so the programs need no
# compiler DLLs beside them.
foreach(program tollvane tollvane-headless tollvane-pack tollvane-assetpack tollvane-bare-window
                tollvane-shotdiff)
  if(TARGET ${program})
    target_link_options(${program} PRIVATE -static)
  endif()
endforeach()
# A main.cpp that includes SDL.h has its main renamed SDL_main; SDL2main then supplies the entry
# point Windows starts (WinMain for the game's window program, main for the console ones).
foreach(program tollvane tollvane-headless tollvane-bare-window tollvane-shotdiff)
  if(TARGET ${program})
    target_link_libraries(${program} PRIVATE SDL2::SDL2main)
  endif()
endforeach()
# A cabinet shows the game alone: no console window beside it.
set_target_properties(tollvane PROPERTIES WIN32_EXECUTABLE ON)
# The process's own figures (core/proc: the peak working set).
target_link_libraries(tollvane_game PUBLIC psapi)

# The game's icon as resource 1 of tollvane.exe: the asset pack's emblem at the sizes Windows
# asks for, gathered into one .ico by icotool (icoutils) and compiled in by windres.
find_program(TV_ICOTOOL icotool REQUIRED)
set(TV_WIN_ICON_SIZES 16 24 32 48 64 256)
set(TV_WIN_ICON_PNGS)
foreach(size ${TV_WIN_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/winicon/tollvane-${size}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/winicon
    COMMAND tollvane-assetpack --icon ${png} ${size}
    DEPENDS tollvane-assetpack
    COMMENT "Drawing the ${size}x${size} Windows icon")
  list(APPEND TV_WIN_ICON_PNGS ${png})
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/winicon/tollvane.ico
  COMMAND ${TV_ICOTOOL} --create --output=${CMAKE_BINARY_DIR}/winicon/tollvane.ico ${TV_WIN_ICON_PNGS}
  DEPENDS ${TV_WIN_ICON_PNGS}
  COMMENT "Gathering the Windows icon")
file(WRITE ${CMAKE_BINARY_DIR}/winicon/tollvane.rc "1 ICON \"tollvane.ico\"\n")
set_source_files_properties(${CMAKE_BINARY_DIR}/winicon/tollvane.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_BINARY_DIR}/winicon/tollvane.ico)
target_sources(tollvane PRIVATE ${CMAKE_BINARY_DIR}/winicon/tollvane.rc)
