// Fatal checks for programming errors: the program has no recoverable errors, so a failed check
// prints what failed and where, then aborts.
#pragma once

#include <cstddef>
#include <source_location>
#include <string_view>

namespace checkers {

// Prints "<what>" and "at <file>:<line>:<column>" on stderr and aborts.
[[noreturn]] void fatal(std::string_view what, std::source_location where);

// Prints "index out of bounds: the len is <len> but the index is <index>" and aborts.
[[noreturn]] void fatal_index(std::size_t index, std::size_t len, std::source_location where);

// The location defaults to the caller's, so every call site reports its own line.
inline void check_index(std::size_t index, std::size_t len,
                        std::source_location where = std::source_location::current()) {
  if (index >= len) [[unlikely]] {
    fatal_index(index, len, where);
  }
}

inline void check(bool condition, std::string_view what,
                  std::source_location where = std::source_location::current()) {
  if (!condition) [[unlikely]] {
    fatal(what, where);
  }
}

}  // namespace checkers
