# The compilers the tree is built and tested with. Older ones fail somewhere in the middle of the
# build (clang 14 lacks std::source_location, for one), so they are refused here in one line.
set(checkers_compiler "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(checkers_compiler_needed 11)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(checkers_compiler_needed 16)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "AppleClang")
  # Xcode 15's compiler.
  set(checkers_compiler_needed 15)
else()
  message(FATAL_ERROR "Unsupported compiler ${checkers_compiler}: use g++ 11 or newer, clang 16 "
                      "or newer, or Xcode 15 or newer")
endif()
if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS checkers_compiler_needed)
  message(FATAL_ERROR "${checkers_compiler} is too old: version ${checkers_compiler_needed} or "
                      "newer is needed (g++ 11, clang 16, Xcode 15)")
endif()
