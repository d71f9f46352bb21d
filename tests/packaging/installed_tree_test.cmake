# Installs the build into a fresh prefix, one with a space and a % in its path, and checks what
# a desktop sees there: exactly the program, its menu entry, its icons, its metainfo and its
# manual page (the Debian package's copyright and changelog are debhelper's); the entry
# starting the installed program by its path and naming an installed icon; both files accepted
# by their validators.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/a b%c/usr")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(id org.checkers.Checkers)
set(expected
  ${BINDIR}/checkers
  share/applications/${id}.desktop
  share/icons/hicolor/128x128/apps/${id}.png
  share/icons/hicolor/256x256/apps/${id}.png
  share/metainfo/${id}.metainfo.xml
  share/man/man6/checkers.6.gz
)
file(GLOB_RECURSE installed RELATIVE "${prefix}" "${prefix}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()

set(desktop "${prefix}/share/applications/${id}.desktop")
file(STRINGS "${desktop}" exec_lines REGEX "^Exec=")
file(STRINGS "${desktop}" icon_lines REGEX "^Icon=")
string(REPLACE "%" "%%" quoted_prefix "${prefix}")
if(NOT exec_lines STREQUAL "Exec=\"${quoted_prefix}/${BINDIR}/checkers\"")
  message(FATAL_ERROR "${desktop}: ${exec_lines}")
endif()
if(NOT icon_lines STREQUAL "Icon=${id}")
  message(FATAL_ERROR "${desktop}: ${icon_lines}, the icons are named ${id}")
endif()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${desktop}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${desktop}: ${status}\n${out}")
endif()

set(metainfo "${prefix}/share/metainfo/${id}.metainfo.xml")
# The project has no public web address yet, so the missing homepage is the one warning taken;
# AppStream 1.0 fails the file on it, older validators do not report it. Any other warning or
# error fails, whatever the validator's exit status.
set(accepted_warning url-homepage-missing)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --no-color "${metainfo}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" problems "${out}")
set(other_problems "")
foreach(problem IN LISTS problems)
  string(STRIP "${problem}" problem)
  if(NOT problem MATCHES "^W: [^ ]+: ${accepted_warning}$")
    list(APPEND other_problems "${problem}")
  endif()
endforeach()
if(other_problems OR (NOT status EQUAL 0 AND NOT problems))
  message(FATAL_ERROR "appstreamcli validate ${metainfo}: ${status}\n${out}")
endif()
file(STRINGS "${metainfo}" launchable REGEX "<launchable ")
if(NOT launchable MATCHES ">${id}.desktop</launchable>")
  message(FATAL_ERROR "${metainfo} launches ${launchable}, the entry is ${id}.desktop")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
