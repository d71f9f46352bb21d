# The compilers the tree is built and tested with. Older ones fail somewhere in the middle of the
# build (clang 14 lacks std::source_location, for one), so they are refused here in one line.
# The oldest accepted, g++ 11 and clang 16 with libc++ 16, build the whole tree in CI
# (scripts/test-minimum.sh), so that what is accepted here stays true.
#
# Emscripten's toolchain file reports its own clang ("Clang 14.0.6" for Emscripten 3.1.6), whose
# version says little about its libc++ and runtime, so Emscripten is judged by its own version
# instead: 3.1.6 (Debian 12's) is the oldest the tree is built and tested with. Its libc++ has no
# <source_location>; checkers/check.hpp has the fallback for that.
set(checkers_compiler "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
if(EMSCRIPTEN)
  set(checkers_emscripten_needed 3.1.6)
  if(NOT EMSCRIPTEN_VERSION)
    message(FATAL_ERROR "Emscripten's toolchain file set no EMSCRIPTEN_VERSION: configure with "
                        "emcmake or its cmake/Modules/Platform/Emscripten.cmake")
  endif()
  if(EMSCRIPTEN_VERSION VERSION_LESS checkers_emscripten_needed)
    message(FATAL_ERROR "Emscripten ${EMSCRIPTEN_VERSION} (${checkers_compiler}) is too old: "
                        "version ${checkers_emscripten_needed} or newer is needed")
  endif()
  return()
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(checkers_compiler_needed 11)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(checkers_compiler_needed 16)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "AppleClang")
  # Xcode 15's compiler.
  set(checkers_compiler_needed 15)
else()
  message(FATAL_ERROR "Unsupported compiler ${checkers_compiler}: use g++ 11 or newer, clang 16 "
                      "or newer, Xcode 15 or newer, or Emscripten 3.1.6 or newer")
endif()
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS checkers_compiler_needed)
  message(FATAL_ERROR "${checkers_compiler} is too old: version ${checkers_compiler_needed} or "
                      "newer is needed (g++ 11, clang 16, Xcode 15)")
endif()
