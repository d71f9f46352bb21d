# The program's path as it is written into Exec=: one argument, whatever it holds, with no field
# code; a path that an entry cannot hold is refused.
include(${SCRIPT})

set(failures 0)
# Each case: the path, then the Exec= value expected for it, separated by "=>". (A ";" would
# split the case in two, so none appears.)
set(cases
  "/usr/bin/checkers=>/usr/bin/checkers"
  "/opt/checkers-1.0/bin/checkers=>/opt/checkers-1.0/bin/checkers"
  "/home/a b/bin/checkers=>\"/home/a b/bin/checkers\""
  "/srv/100%/checkers=>/srv/100%%/checkers"
  "/srv/%f %u/checkers=>\"/srv/%%f %%u/checkers\""
  "/srv/$HOME/checkers=>\"/srv/\\\\$HOME/checkers\""
  "/srv/a\"b/checkers=>\"/srv/a\\\\\"b/checkers\""
  "/srv/`id`/checkers=>\"/srv/\\\\`id\\\\`/checkers\""
  "/srv/a\\b/checkers=>\"/srv/a\\\\\\\\b/checkers\""
  "/srv/it's/checkers=>\"/srv/it's/checkers\""
  "/srv/a|b&c>d/checkers=>\"/srv/a|b&c>d/checkers\""
)
foreach(case IN LISTS cases)
  string(FIND "${case}" "=>" split)
  string(SUBSTRING "${case}" 0 ${split} path)
  math(EXPR rest "${split} + 2")
  string(SUBSTRING "${case}" ${rest} -1 expected)
  checkers_exec_argument("${path}" got)
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "${path}: Exec=${got}, expected Exec=${expected}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# A newline would start a new key of the entry; any control character is refused.
foreach(code 9 10 13 127)
  string(ASCII ${code} control)
  execute_process(
    COMMAND ${CMAKE_COMMAND} "-DSCRIPT=${SCRIPT}" "-DPATH=/srv/a${control}b"
            -P ${CMAKE_CURRENT_LIST_DIR}/exec_argument_refused.cmake
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
  if(status EQUAL 0 OR NOT error MATCHES "control character")
    message(SEND_ERROR "a path with character ${code} was not refused")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failed")
endif()
