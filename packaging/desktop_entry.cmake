# The desktop entry, written at install time: its Exec= names the installed program by its full
# path, so the menu entry works whether or not the install's bin/ is on PATH.
#
#   checkers_desktop_entry(TEMPLATE PROGRAM OUTPUT)
#
# The path comes from whoever installs (--prefix, DESTDIR-less prefixes of packagers), so it is
# quoted by the desktop entry's rules and can neither split into several arguments nor form a
# field code such as %f. A path with a control character cannot be written at all.

# PATH as one argument of an Exec= value, in `out`.
function(checkers_exec_argument path out)
  foreach(code RANGE 1 32)
    if(code EQUAL 32)
      set(code 127)
    endif()
    string(ASCII ${code} control)
    string(FIND "${path}" "${control}" at)
    if(at GREATER_EQUAL 0)
      message(FATAL_ERROR "The install path ${path} holds a control character, which a desktop "
                          "entry cannot name")
    endif()
  endforeach()
  set(arg "${path}")
  # Characters that the Exec key reserves: such an argument goes in double quotes, in which ",
  # `, $ and \ take a backslash.
  if(arg MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" arg "${arg}")
    string(REPLACE "\"" "\\\"" arg "${arg}")
    string(REPLACE "`" "\\`" arg "${arg}")
    string(REPLACE "$" "\\$" arg "${arg}")
    set(arg "\"${arg}\"")
  endif()
  # % starts a field code.
  string(REPLACE "%" "%%" arg "${arg}")
  # The value itself is a string, in which a backslash is written twice.
  string(REPLACE "\\" "\\\\" arg "${arg}")
  set(${out} "${arg}" PARENT_SCOPE)
endfunction()

function(checkers_desktop_entry template program output)
  checkers_exec_argument("${program}" CHECKERS_EXEC)
  configure_file("${template}" "${output}" @ONLY)
endfunction()
