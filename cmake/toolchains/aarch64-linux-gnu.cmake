# 64-bit Arm Linux with Debian's cross compilers (g++-aarch64-linux-gnu); the programs run here
# under qemu-user (the arm64 preset).
#
# Libraries come from two roots: the cross compilers' own (/usr/aarch64-linux-gnu) and the
# system's, where Debian's multiarch puts the arm64 packages (libsdl2-dev:arm64 and the like) in
# /usr/lib/aarch64-linux-gnu, beside the host's. CMAKE_LIBRARY_ARCHITECTURE keeps every search
# in the system's root to those arm64 directories, so no host library is found.
#
# CHECKERS_AARCH64_PREFIXES: prefixes of libraries built for arm64 outside those roots
# (GoogleTest, built by scripts/test-arm64.sh); packages are looked up only in the roots, so
# they are added as roots.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${CHECKERS_AARCH64_PREFIXES} /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's wrapper reads only the arm64 .pc files, for the pkg-config fallback of cmake/sdl.cmake.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
