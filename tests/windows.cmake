# The Windows program as shipped: it imports only DLLs that every Windows has, and carries its
# icon, version information and application manifest.
if(NOT WIN32)
  set(checkers_area_missing "it checks the Windows build")
  return()
endif()
if(NOT TARGET checkers)
  set(checkers_area_missing "the game is not built (CHECKERS_BUILD_GAME is off)")
  return()
endif()
# CMake finds the toolchain's objdump along with its other binary tools.
if(NOT CMAKE_OBJDUMP)
  set(checkers_area_missing "it needs the toolchain's objdump (binutils-mingw-w64-x86-64)")
  return()
endif()
find_program(XMLLINT_PROGRAM xmllint)
if(NOT XMLLINT_PROGRAM)
  set(checkers_area_missing "it needs xmllint (libxml2-utils) to read the program's manifest")
  return()
endif()

# Its icon, version resource and manifest, read back from the program with the toolchain's
# windres.
add_test(NAME windows.icon_version_and_manifest_resources
         COMMAND ${CMAKE_COMMAND} -DWINDRES=${CMAKE_RC_COMPILER} -DXMLLINT=${XMLLINT_PROGRAM}
                 -DPROGRAM=$<TARGET_FILE:checkers>
                 -DICON=${PROJECT_SOURCE_DIR}/packaging/icons/checkers.ico -DNAME=${PROJECT_NAME}
                 -DVERSION=${PROJECT_VERSION} "-DAUTHORS=${CHECKERS_AUTHORS}"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/resources_test.cmake)
add_test(NAME windows.system_imports_only
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:checkers>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/system_imports_test.cmake)
