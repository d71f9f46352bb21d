# The Debian source package says what the tree says: debian/changelog's upstream version is the
# project's version (CMakeLists.txt), and debian/rules builds the test areas of a desktop build
# (scripts/lib/common.sh's native_test_areas).
set(failures 0)
macro(fail)
  message(SEND_ERROR ${ARGN})
  math(EXPR failures "${failures} + 1")
endmacro()

# A Debian version's upstream part: without the epoch ("N:") and the revision (after the last
# "-", when there is one).
function(upstream_version version out)
  string(REGEX REPLACE "^[0-9]+:" "" version "${version}")
  string(REGEX REPLACE "-[^-]*$" "" version "${version}")
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Each case: a Debian version, then its upstream part, separated by "=>".
set(version_cases
  "1.0-1=>1.0"
  "1.0=>1.0"
  "2:1.0-1=>1.0"
  "1.0-1+deb12u1=>1.0"
  "1.0.1-0ubuntu1=>1.0.1"
  "1.0~rc1-2=>1.0~rc1"
  "1.0-beta-3=>1.0-beta"
  "10:2.5=>2.5"
)
foreach(case IN LISTS version_cases)
  string(REPLACE "=>" ";" case "${case}")
  list(GET case 0 version)
  list(GET case 1 expected)
  upstream_version("${version}" got)
  if(NOT got STREQUAL expected)
    fail("the upstream part of ${version} is ${expected}, not ${got}")
  endif()
endforeach()

# The newest entry's version, from its first line: "checkers (VERSION) DISTRIBUTION; ...".
file(STRINGS "${SOURCE_DIR}/debian/changelog" top LIMIT_COUNT 1)
if(NOT top MATCHES "^checkers \\(([^ ()]+)\\) ")
  message(FATAL_ERROR "debian/changelog begins \"${top}\", not \"checkers (VERSION) ...\"")
endif()
upstream_version("${CMAKE_MATCH_1}" changelog_version)

file(STRINGS "${SOURCE_DIR}/debian/rules" rules_areas REGEX "^test_areas = ")
string(REGEX REPLACE "^test_areas = " "" rules_areas "${rules_areas}")
file(STRINGS "${SOURCE_DIR}/scripts/lib/common.sh" native_areas REGEX "^native_test_areas=")
string(REGEX REPLACE "^native_test_areas=\"([^\"]*)\"$" "\\1" native_areas "${native_areas}")

# Each case: what the Debian package says, and what the tree says. (Lists hold ";", so each
# pair is two variables' names.)
set(agreements
  "changelog_version PROJECT_VERSION"
  "rules_areas native_areas"
)
set(changelog_version_what "debian/changelog's upstream version")
set(PROJECT_VERSION_what "the project's version in CMakeLists.txt")
set(rules_areas_what "debian/rules' test_areas")
set(native_areas_what "scripts/lib/common.sh's native_test_areas")
foreach(pair IN LISTS agreements)
  string(REPLACE " " ";" pair "${pair}")
  list(GET pair 0 debian)
  list(GET pair 1 tree)
  if("${${debian}}" STREQUAL "" OR NOT "${${debian}}" STREQUAL "${${tree}}")
    fail("${${debian}_what} is \"${${debian}}\", ${${tree}_what} is \"${${tree}}\"")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failed")
endif()
