# The compilers the tree is built and tested with, of the versions in cmake/minimums.txt. Older
# ones fail somewhere in the middle of the build (clang 14 lacks std::source_location, for one),
# so they are refused here in one line. The oldest accepted g++ and clang (with libc++) build the
# tree in CI (scripts/test-minimum.sh), so that what is accepted here stays true.
#
# Emscripten's toolchain file reports its own clang ("Clang 14.0.6" for Emscripten 3.1.6), whose
# version says little about its libc++ and runtime, so Emscripten is judged by its own version
# instead. Debian 12's 3.1.6 has no <source_location> in its libc++; checkers/check.hpp has the
# fallback for that.
set(checkers_compiler "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
if(EMSCRIPTEN)
  set(checkers_emscripten_needed ${CHECKERS_MIN_EMSCRIPTEN})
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
  set(checkers_compiler_needed ${CHECKERS_MIN_GXX})
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(checkers_compiler_needed ${CHECKERS_MIN_CLANG})
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "AppleClang")
  # Xcode's compiler, which has Xcode's version.
  set(checkers_compiler_needed ${CHECKERS_MIN_APPLECLANG})
else()
  message(FATAL_ERROR "Unsupported compiler ${checkers_compiler}: use g++ ${CHECKERS_MIN_GXX} or "
                      "newer, clang ${CHECKERS_MIN_CLANG} or newer, Xcode "
                      "${CHECKERS_MIN_APPLECLANG} or newer, or Emscripten "
                      "${CHECKERS_MIN_EMSCRIPTEN} or newer")
endif()
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS checkers_compiler_needed)
  message(FATAL_ERROR "${checkers_compiler} is too old: version ${checkers_compiler_needed} or "
                      "newer is needed (g++ ${CHECKERS_MIN_GXX}, clang ${CHECKERS_MIN_CLANG}, "
                      "Xcode ${CHECKERS_MIN_APPLECLANG})")
endif()
