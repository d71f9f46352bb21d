# Link-time optimisation and a profile of `checkers-bench bench`, for the program that players
# get. Two configurations of one build directory:
#   CHECKERS_PROFILE=generate  instrumented build; the target `checkers-profile` runs the bench
#                              and leaves the profile in CHECKERS_PROFILE_DIR;
#   CHECKERS_PROFILE=use       the build optimised with that profile.
# scripts/package.sh runs the steps. GCC and clang, each with its own profile format.
set(CHECKERS_PROFILE "" CACHE STRING "Profile-guided optimisation: empty (none), generate or use")
set_property(CACHE CHECKERS_PROFILE PROPERTY STRINGS "" generate use)
set(CHECKERS_PROFILE_DIR ${PROJECT_BINARY_DIR}/profile CACHE PATH
    "Where the profile of checkers-bench bench is written and read")
option(CHECKERS_LTO "Link-time optimisation" OFF)

if(NOT CHECKERS_PROFILE STREQUAL "" AND NOT CHECKERS_PROFILE MATCHES "^(generate|use)$")
  message(FATAL_ERROR "CHECKERS_PROFILE is \"${CHECKERS_PROFILE}\": it is empty, generate or use")
endif()

if(CHECKERS_LTO)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT checkers_lto_supported OUTPUT checkers_lto_output LANGUAGES CXX)
  if(NOT checkers_lto_supported)
    message(FATAL_ERROR "CHECKERS_LTO is on, but ${CMAKE_CXX_COMPILER} cannot link with it: "
                        "${checkers_lto_output}")
  endif()
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
endif()

if(CHECKERS_PROFILE STREQUAL "")
  return()
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC names each object's counts after the object's path, so both configurations must build
  # in the same directory.
  if(CHECKERS_PROFILE STREQUAL "generate")
    add_compile_options(-fprofile-generate=${CHECKERS_PROFILE_DIR})
    add_link_options(-fprofile-generate=${CHECKERS_PROFILE_DIR})
  else()
    # The window and the renderer take no part in the bench, so they have no counts.
    add_compile_options(-fprofile-use=${CHECKERS_PROFILE_DIR} -Wno-missing-profile)
  endif()
  set(checkers_profile_merge "")
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(checkers_profdata ${CHECKERS_PROFILE_DIR}/bench.profdata)
  if(CHECKERS_PROFILE STREQUAL "generate")
    add_compile_options(-fprofile-instr-generate=${CHECKERS_PROFILE_DIR}/bench.profraw)
    add_link_options(-fprofile-instr-generate=${CHECKERS_PROFILE_DIR}/bench.profraw)
  else()
    if(NOT EXISTS ${checkers_profdata})
      message(FATAL_ERROR "CHECKERS_PROFILE is use, but there is no profile at "
                          "${checkers_profdata}: build the target checkers-profile with "
                          "CHECKERS_PROFILE=generate first")
    endif()
    add_compile_options(-fprofile-instr-use=${checkers_profdata})
  endif()
  # The profdata tool of the compiler's own version: the raw format changes between versions.
  string(REGEX MATCH "^[0-9]+" checkers_clang_major ${CMAKE_CXX_COMPILER_VERSION})
  find_program(CHECKERS_LLVM_PROFDATA NAMES llvm-profdata-${checkers_clang_major} llvm-profdata
               HINTS ${CMAKE_CXX_COMPILER_DIR})
  if(CHECKERS_PROFILE STREQUAL "generate" AND NOT CHECKERS_LLVM_PROFDATA)
    message(FATAL_ERROR "CHECKERS_PROFILE=generate with clang needs llvm-profdata "
                        "(Debian: llvm-${checkers_clang_major})")
  endif()
  set(checkers_profile_merge
      COMMAND ${CHECKERS_LLVM_PROFDATA} merge -o ${checkers_profdata}
              ${CHECKERS_PROFILE_DIR}/bench.profraw)
else()
  message(FATAL_ERROR "CHECKERS_PROFILE needs GCC or clang, not ${CMAKE_CXX_COMPILER_ID}")
endif()

if(CHECKERS_PROFILE STREQUAL "generate")
  # A fresh profile from one run of the bench.
  add_custom_target(checkers-profile
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CHECKERS_PROFILE_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CHECKERS_PROFILE_DIR}
    COMMAND $<TARGET_FILE:checkers-bench> bench
    ${checkers_profile_merge}
    DEPENDS checkers-bench
    COMMENT "Profiling checkers-bench bench"
    VERBATIM)
endif()
