# 64-bit Windows with Debian's mingw-w64 cross compilers (the posix-threads variant, which
# std::thread needs).
#
# CHECKERS_MINGW_PREFIXES: prefixes of libraries built for Windows outside the compiler's own
# root (SDL2 and GoogleTest, built by scripts/test-windows.sh); packages are looked up only in
# the roots, so they are added as roots.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CHECKERS_MINGW_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config, if it is asked, must answer from those prefixes, not with this system's libraries.
set(checkers_pkg_config_dirs "")
foreach(checkers_prefix IN LISTS CHECKERS_MINGW_PREFIXES)
  list(APPEND checkers_pkg_config_dirs "${checkers_prefix}/lib/pkgconfig")
endforeach()
string(REPLACE ";" ":" checkers_pkg_config_dirs "${checkers_pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${checkers_pkg_config_dirs}")
