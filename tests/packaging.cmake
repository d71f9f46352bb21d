# The installed desktop application: what an install puts where, the desktop entry and the
# metainfo as their validators read them, and the quoting of the program's path in Exec=.
if(NOT TARGET checkers)
  set(checkers_area_missing "the game is not built (CHECKERS_BUILD_GAME is off)")
  return()
endif()
if(APPLE)
  set(checkers_area_missing "the desktop entry and the metainfo are for Linux desktops")
  return()
endif()
find_program(DESKTOP_FILE_VALIDATE_PROGRAM desktop-file-validate)
find_program(APPSTREAMCLI_PROGRAM appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE_PROGRAM OR NOT APPSTREAMCLI_PROGRAM)
  set(checkers_area_missing "it needs desktop-file-validate (desktop-file-utils) and appstreamcli "
                            "(appstream)")
  return()
endif()

add_test(NAME packaging.exec_argument
         COMMAND ${CMAKE_COMMAND}
                 -DSCRIPT=${PROJECT_SOURCE_DIR}/packaging/desktop_entry.cmake
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/exec_argument_test.cmake)
add_test(NAME packaging.installed_tree
         COMMAND ${CMAKE_COMMAND}
                 -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/installed_tree
                 -DBINDIR=${CMAKE_INSTALL_BINDIR}
                 -DDESKTOP_FILE_VALIDATE=${DESKTOP_FILE_VALIDATE_PROGRAM}
                 -DAPPSTREAMCLI=${APPSTREAMCLI_PROGRAM}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/installed_tree_test.cmake)
