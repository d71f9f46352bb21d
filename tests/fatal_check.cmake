# The fatal check of the rules and of the engine, on every target, WebAssembly included, where
# death tests cannot fork: a probe program runs one case and a script reads what it printed. The
# board's and the keys' indices are compared in 64 bits; a transposition table whose byte count
# does not fit the address space stops the program instead of wrapping to a small allocation.
# tests/CMakeLists.txt includes this with the rules or the engine area.
add_executable(fatal_probe ${CMAKE_CURRENT_SOURCE_DIR}/fatal_check/fatal_probe.cpp)
target_link_libraries(fatal_probe PRIVATE checkers_core)
if(EMSCRIPTEN)
  # A fixed memory, so that a table larger than it fails to allocate, and a malloc that returns
  # null then, as elsewhere, instead of aborting by itself.
  target_link_options(fatal_probe PRIVATE -sALLOW_MEMORY_GROWTH=0 -sABORTING_MALLOC=0)
endif()
set(past_32_bits "index out of bounds: the len is 64 but the index is 4294967301")
set(no_room "the transposition table does not fit the address space")
set(no_memory "the transposition table cannot be allocated")
set(fatal_cases
  "read-past-32-bits|${past_32_bits}|src/checkers/checkers_game.cpp"
  "write-past-32-bits|${past_32_bits}|src/checkers/checkers_game.cpp"
  "jump-key-past-32-bits|${past_32_bits}|src/checkers/checkers_bot/zobrist.hpp"
  "table-of-every-mib|${no_room}|src/checkers/checkers_bot/transposition_table.cpp"
)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # 4096 MiB is 2^32 bytes, which a 32-bit count wraps to 0, and 2^40 MiB does not fit either;
  # 1024 MiB fits the count but not the fixed memory.
  list(APPEND fatal_cases
    "table-of-4096-mib|${no_room}|src/checkers/checkers_bot/transposition_table.cpp"
    "table-beyond-memory|${no_room}|src/checkers/checkers_bot/transposition_table.cpp"
    "table-of-1024-mib|${no_memory}|src/checkers/checkers_bot/transposition_table.cpp")
else()
  # 2^60 bytes fit the count, but no machine has them.
  list(APPEND fatal_cases
    "table-beyond-memory|${no_memory}|src/checkers/checkers_bot/transposition_table.cpp")
endif()
foreach(fatal_case IN LISTS fatal_cases)
  string(REPLACE "|" ";" fields "${fatal_case}")
  list(GET fields 0 name)
  list(GET fields 1 message)
  list(GET fields 2 file)
  add_test(NAME FatalCheck.${name}
           COMMAND ${CMAKE_COMMAND} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
                   -DPROBE=$<TARGET_FILE:fatal_probe> -DCASE=${name} "-DMESSAGE=${message}"
                   -DFILE=${file}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/fatal_check/fatal_probe_test.cmake)
endforeach()
# Under the sanitizers the allocator would report the impossible allocation itself.
if(TEST FatalCheck.table-beyond-memory)
  set_tests_properties(FatalCheck.table-beyond-memory PROPERTIES
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1")
endif()
