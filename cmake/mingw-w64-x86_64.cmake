# Cross-compiling for 64-bit Windows on Debian with the mingw-w64 -posix compilers (their thread
# model is the one std::thread and friends need). Used by scripts/install-deps-windows for the
# libraries and by scripts/build-windows for the game.
#
# TV_WIN_PREFIX is the folder the cross-built libraries are installed into (default: the cache
# folder scripts/install-deps-windows uses, or the TV_WIN_PREFIX environment variable).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TV_MINGW_TRIPLE}-windres)

if(NOT TV_WIN_PREFIX)
  if(DEFINED ENV{TV_WIN_PREFIX})
    set(TV_WIN_PREFIX "$ENV{TV_WIN_PREFIX}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TV_WIN_PREFIX "$ENV{XDG_CACHE_HOME}/tollvane/win64/prefix")
  else()
    set(TV_WIN_PREFIX "$ENV{HOME}/.cache/tollvane/win64/prefix")
  endif()
endif()
set(TV_WIN_PREFIX "${TV_WIN_PREFIX}" CACHE PATH "Cross-built Windows libraries")
# try_compile projects read this file again; they need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TV_WIN_PREFIX)

# Headers, libraries and CMake packages come only from the mingw-w64 tree and the prefix;
# programs (pkg-config, windres) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TV_MINGW_TRIPLE} ${TV_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${TV_WIN_PREFIX}/lib/pkgconfig:/usr/${TV_MINGW_TRIPLE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
