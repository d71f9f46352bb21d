# Runs `fatal_probe CASE` (through EMULATOR when set, e.g. Node for WebAssembly) and passes when
# the program stopped with a failure status after printing MESSAGE and then "at FILE:line:column".
#   cmake -DPROBE=... [-DEMULATOR=...] -DCASE=... -DMESSAGE=... -DFILE=... -P fatal_probe_test.cmake
execute_process(COMMAND ${EMULATOR} ${PROBE} ${CASE}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "${CASE}: the program went on (exit status 0):\n${out}${err}")
endif()
string(REPLACE "." "\\." file_pattern "${FILE}")
string(REGEX MATCH "(^|\n)${MESSAGE}\nat ${file_pattern}:[0-9]+:[0-9]+\n" found "${err}")
if(NOT found)
  message(FATAL_ERROR "${CASE}: expected \"${MESSAGE}\" at ${FILE}, status ${result}; "
                      "stderr was:\n${err}")
endif()
message(STATUS "${CASE}: stopped (${result}) with \"${MESSAGE}\"")
