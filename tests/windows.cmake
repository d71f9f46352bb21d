# The Windows program as shipped: it imports only DLLs that every Windows has, and carries its
# icon and version information.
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

# Its icon and version resource, read back from the program with the toolchain's windres.
add_test(NAME windows.icon_and_version_resource
         COMMAND ${CMAKE_COMMAND} -DWINDRES=${CMAKE_RC_COMPILER} -DPROGRAM=$<TARGET_FILE:checkers>
                 -DICON=${PROJECT_SOURCE_DIR}/packaging/icons/checkers.ico -DNAME=${PROJECT_NAME}
                 -DVERSION=${PROJECT_VERSION} "-DAUTHORS=${CHECKERS_AUTHORS}"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/resources_test.cmake)
add_test(NAME windows.system_imports_only
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:checkers>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/system_imports_test.cmake)
