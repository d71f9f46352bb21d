# Fails unless PROGRAM (a Windows executable) carries the game's icon, with every image of ICON,
# and a version resource that names the game, its version and its authors, as `WINDRES` reads
# them back from the program's resources. Explorer shows both, and a program without them looks
# like anybody's.
#
#   cmake -DWINDRES=x86_64-w64-mingw32-windres -DPROGRAM=checkers.exe -DICON=checkers.ico
#         -DNAME=Checkers -DVERSION=1.0 -DAUTHORS="The Checkers authors" -P resources_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var WINDRES PROGRAM ICON NAME VERSION AUTHORS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "resources_test.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${WINDRES} -J coff -i ${PROGRAM} -O rc OUTPUT_VARIABLE rc
                ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WINDRES} could not read the resources of ${PROGRAM} (${status}): ${errors}")
endif()
set(faults "")

# The icon: one group whose images have the sizes of the .ico file's images, in its order.
file(READ ${ICON} ico HEX)
string(SUBSTRING "${ico}" 8 4 count_hex)  # the image count, little-endian, after two words
string(SUBSTRING "${count_hex}" 2 2 high)
string(SUBSTRING "${count_hex}" 0 2 low)
math(EXPR ico_count "0x${high}${low}")
set(ico_sizes "")
foreach(i RANGE 1 ${ico_count})
  # Each 16-byte directory entry holds the image's size in bytes at offset 8.
  math(EXPR at "(6 + 16 * (${i} - 1) + 8) * 2")
  string(SUBSTRING "${ico}" ${at} 8 size_hex)
  set(size "")
  foreach(byte 6 4 2 0)
    string(SUBSTRING "${size_hex}" ${byte} 2 part)
    string(APPEND size "${part}")
  endforeach()
  math(EXPR size "0x${size}")
  list(APPEND ico_sizes ${size})
endforeach()
if(NOT rc MATCHES "RT_GROUP_ICON")
  list(APPEND faults "no icon")
else()
  string(REGEX MATCHALL "\"[^\"\n]*\", 1, [0-9]+, 0x[0-9a-fA-F]+L" elements "${rc}")
  set(exe_sizes "")
  foreach(element IN LISTS elements)
    string(REGEX REPLACE ".*, 0x([0-9a-fA-F]+)L$" "\\1" size "${element}")
    math(EXPR size "0x${size}")
    list(APPEND exe_sizes ${size})
  endforeach()
  if(NOT exe_sizes STREQUAL ico_sizes)
    list(APPEND faults "the icon's images are of ${exe_sizes} bytes, not ${ico_sizes} as in ${ICON}")
  endif()
endif()

# The version resource.
if(NOT rc MATCHES "VERSIONINFO")
  list(APPEND faults "no version resource")
else()
  string(REPLACE "." ", " numbers "${VERSION}")
  foreach(field FILEVERSION PRODUCTVERSION)
    if(NOT rc MATCHES "${field} ${numbers}, 0")
      list(APPEND faults "${field} is not ${VERSION}")
    endif()
  endforeach()
  foreach(pair "ProductName=${NAME}" "FileDescription=${NAME}" "FileVersion=${VERSION}"
               "ProductVersion=${VERSION}" "CompanyName=${AUTHORS}")
    string(REGEX REPLACE "=.*" "" key "${pair}")
    string(REGEX REPLACE "^[^=]*=" "" value "${pair}")
    string(FIND "${rc}" "VALUE \"${key}\", \"${value}\"" found)
    if(found EQUAL -1)
      list(APPEND faults "${key} is not \"${value}\"")
    endif()
  endforeach()
endif()

if(faults)
  list(JOIN faults "; " text)
  message(FATAL_ERROR "${PROGRAM}: ${text}")
endif()
list(LENGTH ico_sizes images)
message(STATUS "${PROGRAM}: the icon (${images} images) and the version resource of ${NAME} "
               "${VERSION} by ${AUTHORS}")
