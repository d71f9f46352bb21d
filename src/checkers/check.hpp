// Fatal checks for programming errors: the program has no recoverable errors, so a failed check
// prints what failed and where, then aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#if __has_include(<source_location>)
#include <source_location>
#endif

namespace checkers {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// The same for a library without <source_location> (Emscripten 3.1.6's libc++): the compiler's
// builtins, which gcc and clang both have, give the caller's place as default arguments.
class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          std::uint_least32_t line = __builtin_LINE(),
                                          std::uint_least32_t column = __builtin_COLUMN()) {
    return SourceLocation(file, line, column);
  }
  [[nodiscard]] constexpr const char* file_name() const { return file_; }
  [[nodiscard]] constexpr std::uint_least32_t line() const { return line_; }
  [[nodiscard]] constexpr std::uint_least32_t column() const { return column_; }

 private:
  constexpr SourceLocation(const char* file, std::uint_least32_t line, std::uint_least32_t column)
      : file_(file), line_(line), column_(column) {}

  const char* file_;
  std::uint_least32_t line_;
  std::uint_least32_t column_;
};
#endif

// Prints "<what>" and "at <file>:<line>:<column>" on stderr, calls the fatal hook if one is set,
// and aborts.
[[noreturn]] void fatal(std::string_view what, SourceLocation where);

// Told what failed and where, before the abort: for a platform whose player sees no stderr (a
// browser page). The hook must not return into the failed code, only tell and return.
using FatalHook = void (*)(std::string_view what, const SourceLocation& where);
// Replaces the hook; null (the default) for none.
void set_fatal_hook(FatalHook hook);

// Prints "index out of bounds: the len is <len> but the index is <index>" and aborts.
[[noreturn]] void fatal_index(std::uint64_t index, std::uint64_t len, SourceLocation where);

// The location defaults to the caller's, so every call site reports its own line. The index is
// compared in 64 bits on every target: board and key indices are 64-bit, and a 32-bit size_t
// would cut off their high bits before the comparison.
inline void check_index(std::uint64_t index, std::uint64_t len,
                        SourceLocation where = SourceLocation::current()) {
  if (index >= len) [[unlikely]] {
    fatal_index(index, len, where);
  }
}

inline void check(bool condition, std::string_view what,
                  SourceLocation where = SourceLocation::current()) {
  if (!condition) [[unlikely]] {
    fatal(what, where);
  }
}

}  // namespace checkers
