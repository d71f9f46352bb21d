# Sets the CHECKERS_MIN_ variables from cmake/minimums.txt, where the scripts read them too, and
# checks that CMakeLists.txt's cmake_minimum_required, which must be a literal, CMakePresets.json's
# cmakeMinimumRequired and the cmake_minimum_required of the scripts in cmake/ and tests/ name the
# same CMake.
include_guard(GLOBAL)
set(checkers_minimums_file ${CMAKE_CURRENT_LIST_DIR}/minimums.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                            ${checkers_minimums_file})
file(STRINGS ${checkers_minimums_file} checkers_minimums REGEX "^CHECKERS_MIN_[A-Z0-9_]+=")
foreach(line IN LISTS checkers_minimums)
  string(REGEX MATCH "^(CHECKERS_MIN_[A-Z0-9_]+)=([0-9.]+)$" matched "${line}")
  if(NOT matched)
    message(FATAL_ERROR "${checkers_minimums_file}: \"${line}\" is not NAME=VERSION")
  endif()
  set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
foreach(name CMAKE SDL2 SDL2_IMAGE GXX CLANG APPLECLANG EMSCRIPTEN)
  if(NOT DEFINED CHECKERS_MIN_${name})
    message(FATAL_ERROR "${checkers_minimums_file} names no CHECKERS_MIN_${name}")
  endif()
endforeach()
if(NOT CMAKE_MINIMUM_REQUIRED_VERSION STREQUAL CHECKERS_MIN_CMAKE)
  message(FATAL_ERROR "CMakeLists.txt's cmake_minimum_required names CMake "
                      "${CMAKE_MINIMUM_REQUIRED_VERSION}, and ${checkers_minimums_file} "
                      "${CHECKERS_MIN_CMAKE}: make them the same")
endif()
set(checkers_presets_file ${CMAKE_SOURCE_DIR}/CMakePresets.json)
if(EXISTS ${checkers_presets_file})
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                              ${checkers_presets_file})
  file(READ ${checkers_presets_file} checkers_presets)
  string(JSON checkers_presets_major GET "${checkers_presets}" cmakeMinimumRequired major)
  string(JSON checkers_presets_minor GET "${checkers_presets}" cmakeMinimumRequired minor)
  string(JSON checkers_presets_patch GET "${checkers_presets}" cmakeMinimumRequired patch)
  set(checkers_presets_cmake
      "${checkers_presets_major}.${checkers_presets_minor}.${checkers_presets_patch}")
  if(NOT checkers_presets_cmake VERSION_EQUAL CHECKERS_MIN_CMAKE)
    message(FATAL_ERROR "CMakePresets.json's cmakeMinimumRequired names CMake "
                        "${checkers_presets_cmake}, and ${checkers_minimums_file} "
                        "${CHECKERS_MIN_CMAKE}: make them the same")
  endif()
endif()
# The scripts that CMake runs on their own (cmake -P) name their CMake too, as a literal.
file(GLOB_RECURSE checkers_cmake_scripts ${CMAKE_SOURCE_DIR}/cmake/*.cmake
     ${CMAKE_SOURCE_DIR}/tests/*.cmake)
string(REPLACE "." "\\." checkers_min_cmake_pattern "${CHECKERS_MIN_CMAKE}")
foreach(script IN LISTS checkers_cmake_scripts)
  file(STRINGS ${script} checkers_required REGEX "^cmake_minimum_required\\(")
  foreach(line IN LISTS checkers_required)
    if(NOT line MATCHES "^cmake_minimum_required\\(VERSION ${checkers_min_cmake_pattern}\\)$")
      message(FATAL_ERROR "${script}: \"${line}\", and ${checkers_minimums_file} "
                          "${CHECKERS_MIN_CMAKE}: make them the same")
    endif()
  endforeach()
endforeach()
