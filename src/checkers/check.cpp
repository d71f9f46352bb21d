#include "checkers/check.hpp"

#include <cstdio>
#include <cstdlib>

namespace checkers {

void fatal(std::string_view what, std::source_location where) {
  std::fprintf(stderr, "%.*s\nat %s:%u:%u\n", static_cast<int>(what.size()), what.data(),
               where.file_name(), static_cast<unsigned>(where.line()),
               static_cast<unsigned>(where.column()));
  std::fflush(stderr);
  std::abort();
}

void fatal_index(std::size_t index, std::size_t len, std::source_location where) {
  char what[96];
  std::snprintf(what, sizeof what, "index out of bounds: the len is %zu but the index is %zu", len,
                index);
  fatal(what, where);
}

}  // namespace checkers
