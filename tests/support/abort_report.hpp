// Test fixture: what a failed check reports when it stops the program, read from a child process
// by GoogleTest's death tests, on POSIX systems and on Windows alike (line ends, no fork).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace checkers::testing {

// Runs `action` in a child process and returns what it wrote on stderr before it died, with
// Windows' line ends as "\n"; fails the test unless the child aborted. Where there are no death
// tests, the test is skipped instead and the text is empty.
std::string stderr_of_abort(const std::function<void()>& action);

// Runs `action` in a child process, which must abort with `message` and then "at FILE:LINE:COLUMN"
// on its own line, FILE starting with `file`; returns "FILE:LINE:COLUMN", or "?" after a test
// failure.
std::string reported_location(const std::function<void()>& action, std::string_view message,
                              std::string_view file);

}  // namespace checkers::testing
