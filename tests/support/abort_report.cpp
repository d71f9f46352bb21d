#include "support/abort_report.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace checkers::testing {

namespace {

bool is_number(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

#if GTEST_HAS_DEATH_TEST

// How abort() ends a process: by SIGABRT, or on Windows with exit code 3.
bool aborted(int status) {
#if defined(_WIN32)
  return ::testing::ExitedWithCode(3)(status);
#else
  return ::testing::KilledBySignal(SIGABRT)(status);
#endif
}

// A death test's "matcher" that keeps the child's stderr for the test to read, and takes any.
class KeepsText : public ::testing::MatcherInterface<const std::string&> {
 public:
  explicit KeepsText(std::string* text) : text_(text) {}
  bool MatchAndExplain(const std::string& text, ::testing::MatchResultListener*) const override {
    *text_ = text;
    return true;
  }
  void DescribeTo(std::ostream* out) const override { *out << "any text"; }

 private:
  std::string* text_;
};

#endif

}  // namespace

#if GTEST_HAS_DEATH_TEST
std::string stderr_of_abort(const std::function<void()>& action) {
  std::string text;
  EXPECT_EXIT(action(), aborted, ::testing::MakeMatcher(new KeepsText(&text)))
      << "the child did not abort";
  std::erase(text, '\r');
  return text;
}

#else
// Without fork() (WebAssembly) there is no child to die: the test is reported as skipped, and the
// fatal check is tested by running a program instead (tests/fatal_check/fatal_probe.cpp).
std::string stderr_of_abort(const std::function<void()>& /*action*/) {
  [] { GTEST_SKIP() << "no death tests on this target"; }();
  return "";
}
#endif

std::string reported_location(const std::function<void()>& action, std::string_view message,
                              std::string_view file) {
  const std::string output = stderr_of_abort(action);
  if (::testing::Test::IsSkipped()) return "?";
  const std::string head = std::string(message) + "at ";
  const std::size_t start = output.find(head + std::string(file));
  const std::size_t begin = start + head.size();
  const std::size_t end = start == std::string::npos ? start : output.find('\n', begin);
  if (end == std::string::npos) {
    ADD_FAILURE() << "no \"" << head << file << "...:LINE:COLUMN\" line in: " << output;
    return "?";
  }
  const std::string location = output.substr(begin, end - begin);
  const std::size_t line_end = location.rfind(':');
  const std::size_t line_start = line_end == std::string::npos || line_end == 0
                                     ? std::string::npos
                                     : location.rfind(':', line_end - 1);
  if (line_start == std::string::npos ||
      !is_number(std::string_view(location).substr(line_start + 1, line_end - line_start - 1)) ||
      !is_number(std::string_view(location).substr(line_end + 1))) {
    ADD_FAILURE() << "not FILE:LINE:COLUMN: " << location;
  }
  return location;
}

}  // namespace checkers::testing
