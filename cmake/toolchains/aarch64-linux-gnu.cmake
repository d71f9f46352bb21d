# 64-bit Arm Linux with Debian's cross compilers (g++-aarch64-linux-gnu); the programs run here
# under qemu-user, with the cross compilers' root as the dynamic loader's (the arm64 preset).
#
# CHECKERS_AARCH64_PREFIXES: prefixes of libraries built for arm64 outside that root (GoogleTest,
# built by scripts/test-arm64.sh); packages are looked up only in the roots, so they are added as
# roots.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu ${CHECKERS_AARCH64_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
