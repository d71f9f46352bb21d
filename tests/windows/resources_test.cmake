# Fails unless PROGRAM (a Windows executable) carries the game's icon, with every image of ICON,
# a version resource that names the game, its version and its authors, and an application
# manifest with the settings below, as `WINDRES` reads them back from the program's resources.
# Explorer shows the first two, and a program without them looks like anybody's; Windows reads
# the manifest when it starts the program, and without it stretches the window on a screen of
# another scale. `XMLLINT` reads the manifest: Windows refuses to start a program whose manifest
# is not well-formed XML.
#
#   cmake -DWINDRES=x86_64-w64-mingw32-windres -DXMLLINT=xmllint -DPROGRAM=checkers.exe
#         -DICON=checkers.ico -DNAME=Checkers -DVERSION=1.0 -DAUTHORS="The Checkers authors"
#         -P resources_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var WINDRES XMLLINT PROGRAM ICON NAME VERSION AUTHORS)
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

# The application manifest: resource 1 of type 24 (RT_MANIFEST), the one Windows reads when it
# starts the program. windres writes it as one string per line, with quotes doubled.
string(REGEX MATCHALL "[0-9]+ 24 /\\* RT_MANIFEST \\*/" manifests "${rc}")
if(NOT manifests STREQUAL "1 24 /* RT_MANIFEST */")
  list(APPEND faults "not one application manifest as resource 1 of type 24: [${manifests}]")
else()
  string(FIND "${rc}" "1 24 /* RT_MANIFEST */" at)
  string(SUBSTRING "${rc}" ${at} -1 manifest)
  string(FIND "${manifest}" "\nBEGIN\n" begin)
  string(FIND "${manifest}" "\nEND" end)
  math(EXPR begin "${begin} + 7")
  math(EXPR length "${end} - ${begin}")
  string(SUBSTRING "${manifest}" ${begin} ${length} manifest)
  string(REGEX REPLACE "(^|\n)[ \t]*\"" "\\1" manifest "${manifest}")
  string(REGEX REPLACE "(\\\\n)?\"(\n|$)" "\\2" manifest "${manifest}")
  string(REPLACE "\"\"" "\"" manifest "${manifest}")
  set(xml ${CMAKE_CURRENT_BINARY_DIR}/checkers-manifest-read-back.xml)
  file(WRITE ${xml} "${manifest}\n")

  execute_process(COMMAND ${XMLLINT} --noout ${xml} ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND faults "the manifest is not well-formed XML: ${errors}")
  else()
    # Each setting as an XPath expression over the manifest (elements by name and namespace),
    # and the value it must have.
    set(v1 "namespace-uri()='urn:schemas-microsoft-com:asm.v1'")
    set(v3 "namespace-uri()='urn:schemas-microsoft-com:asm.v3'")
    set(root "/*[local-name()='assembly' and ${v1}]")
    set(identity "${root}/*[local-name()='assemblyIdentity' and ${v1}]")
    string(CONCAT privileges "${root}/*[local-name()='trustInfo' and ${v3}]"
                  "/*[local-name()='security']/*[local-name()='requestedPrivileges']")
    string(CONCAT os "${root}/*[local-name()='compatibility' and "
                  "namespace-uri()='urn:schemas-microsoft-com:compatibility.v1']"
                  "/*[local-name()='application']/*[local-name()='supportedOS' and @Id=")
    string(CONCAT settings "${root}/*[local-name()='application' and ${v3}]"
                  "/*[local-name()='windowsSettings' and ${v3}]")
    set(smi "http://schemas.microsoft.com/SMI")
    set(windows_10 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
    set(windows_8_1 "{1f676c76-80e1-4239-95bb-83d0f6d0da78}")
    set(windows_8 "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}")
    set(windows_7 "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}")
    set(checks
      "manifestVersion|${root}/@manifestVersion|1.0"
      "the identity's type|${identity}/@type|win32"
      "the version|${identity}/@version|${VERSION}.0.0"
      "the execution level|${privileges}/*[local-name()='requestedExecutionLevel']/@level|asInvoker"
      "the Id of Windows 10 and 11|${os}'${windows_10}']/@Id|${windows_10}"
      "the Id of Windows 8.1|${os}'${windows_8_1}']/@Id|${windows_8_1}"
      "the Id of Windows 8|${os}'${windows_8}']/@Id|${windows_8}"
      "the Id of Windows 7|${os}'${windows_7}']/@Id|${windows_7}"
      "the DPI awareness|${settings}/*[local-name()='dpiAwareness' and namespace-uri()='${smi}/2016/WindowsSettings']|PerMonitorV2, PerMonitor"
      "the DPI awareness before Windows 10|${settings}/*[local-name()='dpiAware' and namespace-uri()='${smi}/2005/WindowsSettings']|true/pm"
    )
    foreach(check IN LISTS checks)
      string(REGEX MATCH "^([^|]*)\\|([^|]*)\\|(.*)$" parts "${check}")
      set(what "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
      set(want "${CMAKE_MATCH_3}")
      execute_process(COMMAND ${XMLLINT} --xpath "string(${path})" ${xml}
                      OUTPUT_VARIABLE seen ERROR_VARIABLE errors RESULT_VARIABLE status)
      string(STRIP "${seen}" seen)
      if(NOT status EQUAL 0 OR NOT seen STREQUAL want)
        list(APPEND faults "the manifest gives ${what} as \"${seen}\", not \"${want}\" ${errors}")
      endif()
    endforeach()
  endif()
endif()

if(faults)
  list(JOIN faults "; " text)
  message(FATAL_ERROR "${PROGRAM}: ${text}")
endif()
list(LENGTH ico_sizes images)
list(LENGTH checks settings)
message(STATUS "${PROGRAM}: the icon (${images} images), the version resource of ${NAME} "
               "${VERSION} by ${AUTHORS}, and the manifest's ${settings} settings")
