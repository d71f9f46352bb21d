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
# The program's folder as the build installs it: bin, or games where the build says so (the
# Debian package, debian/rules).
include(GNUInstallDirs)
add_test(NAME packaging.installed_tree
         COMMAND ${CMAKE_COMMAND}
                 -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DBINDIR=${CMAKE_INSTALL_BINDIR}
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/installed_tree
                 -DDESKTOP_FILE_VALIDATE=${DESKTOP_FILE_VALIDATE_PROGRAM}
                 -DAPPSTREAMCLI=${APPSTREAMCLI_PROGRAM}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/installed_tree_test.cmake)
# The Debian source package's files, where the tree has them (an upstream tarball has no debian/).
if(EXISTS ${PROJECT_SOURCE_DIR}/debian/changelog)
  add_test(NAME packaging.debian_agrees
           COMMAND ${CMAKE_COMMAND}
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DPROJECT_VERSION=${PROJECT_VERSION}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian_agrees_test.cmake)
endif()
