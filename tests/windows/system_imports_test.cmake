# Fails unless PROGRAM (a Windows executable) imports only DLLs that come with Windows 10 and 11,
# as `OBJDUMP -p` lists them. A DLL of the compiler's runtime or of SDL would make the program
# fail to start on a machine that lacks it.
#
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAM=checkers.exe -P system_imports_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var OBJDUMP PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "system_imports_test.cmake: ${var} is not set")
  endif()
endforeach()

# Windows' own libraries that SDL and the C runtime use; compared without case, as Windows does.
set(system_dlls advapi32 cfgmgr32 comdlg32 gdi32 hid imm32 kernel32 msvcrt ole32 oleaut32
                setupapi shell32 user32 version winmm)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump ERROR_VARIABLE errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed (${status}): ${errors}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "${OBJDUMP} lists no imported DLL in ${PROGRAM}: not a Windows program?")
endif()

set(imports "")
set(foreign "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  list(APPEND imports ${dll})
  string(TOLOWER "${dll}" name)
  string(REGEX REPLACE "\\.dll$" "" name "${name}")
  if(NOT name IN_LIST system_dlls)
    list(APPEND foreign ${dll})
  endif()
endforeach()
list(JOIN imports ", " imports_text)
message(STATUS "${PROGRAM} imports ${imports_text}")
if(foreign)
  list(JOIN foreign ", " foreign_text)
  message(FATAL_ERROR "${PROGRAM} imports DLLs that are not part of Windows: ${foreign_text}")
endif()
