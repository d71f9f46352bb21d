/*
 * Both kinds of failure end in fatal, which reports, runs the hook and aborts.
 */
#include "checkers/check.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace checkers {

namespace {
FatalHook fatal_hook = nullptr;
}  // namespace

void set_fatal_hook(FatalHook hook) { fatal_hook = hook; }

void fatal(std::string_view what, SourceLocation where) {
  // The precision bounds the print, since a string_view need not end in a null.
  std::fprintf(stderr, "%.*s\nat %s:%u:%u\n", static_cast<int>(what.size()), what.data(),
               where.file_name(), static_cast<unsigned>(where.line()),
               static_cast<unsigned>(where.column()));
  std::fflush(stderr);
  if (fatal_hook != nullptr) fatal_hook(what, where);
  std::abort();
}

void fatal_index(std::uint64_t index, std::uint64_t len, SourceLocation where) {
  // Room for the longest message: 50 characters of text, two 20-digit numbers and the terminator
  // make 91.
  char what[96];
  std::snprintf(what, sizeof what,
                "index out of bounds: the len is %" PRIu64 " but the index is %" PRIu64, len,
                index);
  fatal(what, where);
}

}  // namespace checkers
