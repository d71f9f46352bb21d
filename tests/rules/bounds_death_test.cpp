// A square index of 64 or more stops the program with a bounds message naming the failing check,
// and a read and a write name different places so that a report tells which one failed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>
#include <string_view>

#include "moves.hpp"

namespace checkers {
namespace {

constexpr const char* kBoundsMessage = "index out of bounds: the len is 64 but the index is 64\n";
constexpr std::string_view kFile = "src/checkers/checkers_game.cpp:";

// Runs `action` in a child process and returns what it wrote on stderr before dying; fails the
// test unless the child aborted.
std::string stderr_of_abort(const std::function<void()>& action) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDERR_FILENO);
    action();
    _exit(0);
  }
  close(fds[1]);
  std::string output;
  char buffer[512];
  ssize_t n = 0;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "child did not abort";
  return output;
}

// The "file:line:column" that a failed bounds check reports.
std::string reported_location(const std::function<void()>& action) {
  const std::string output = stderr_of_abort(action);
  const std::size_t start = output.find(std::string("at ") + std::string(kFile));
  if (start == std::string::npos) {
    ADD_FAILURE() << "no location in: " << output;
    return "?";
  }
  const std::size_t begin = start + 3;
  const std::size_t end = output.find('\n', begin);
  return output.substr(begin, end - begin);
}

// The location as a death-test pattern.
std::string escaped(const std::string& location) {
  std::string pattern;
  for (const char c : location) {
    if (c == '.') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

void read_off_board() {
  const CheckersGame game;
  (void)game.get_checker(0, 8);
}

void write_off_board() {
  CheckersGame game;
  game.set_checker(0, 8, Checker{Color::Red, false});
}

TEST(BoundsDeathTest, AccessorsReportTheIndexAndTheirOwnLocations) {
  const std::string pattern =
      std::string(kBoundsMessage) + "at src/checkers/checkers_game\\.cpp:[0-9]+:[0-9]+";
  EXPECT_DEATH(read_off_board(), pattern);
  EXPECT_DEATH(write_off_board(), pattern);

  const std::string read_at = reported_location(read_off_board);
  const std::string write_at = reported_location(write_off_board);
  EXPECT_NE(read_at, write_at);
}

enum class Access { Read, Write };

struct DeathCase {
  const char* name;
  std::function<void()> action;
  Access reported_at;
};

TEST(BoundsDeathTest, OperationsFailAtTheAccessorThatTouchesTheBadSquare) {
  const std::string read_at = reported_location(read_off_board);
  const std::string write_at = reported_location(write_off_board);

  const std::vector<DeathCase> cases = {
      {"make_move from (0,8)",
       [] {
         CheckersGame game;
         game.make_move(testing::step(0, 8, 1, 7));
       },
       Access::Read},
      {"make_move to (0,8)",
       [] {
         CheckersGame game = CheckersGame::empty(Color::Black);
         game.set_checker(1, 7, Checker{Color::Black, false});
         game.make_move(testing::step(1, 7, 0, 8));
       },
       Access::Write},
      {"get_moves on (0,8)", [] { (void)Checker::get_moves(CheckersGame{}, 0, 8); }, Access::Read},
      {"get_legal_moves with a jump pending from (0,8)",
       [] {
         CheckersGame game;
         game.continue_jump_from = Square{0, 8};
         (void)game.get_legal_moves();
       },
       Access::Read},
  };
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& where = c.reported_at == Access::Read ? read_at : write_at;
    EXPECT_DEATH(c.action(), std::string(kBoundsMessage) + "at " + escaped(where) + "\n");
  }
}

// x + 8 * y past 2^64 would wrap to a square on the board; it must count as off the board.
TEST(BoundsDeathTest, AnIndexThatPassesTwoToTheSixtyFourIsOffTheBoard) {
  const std::string read_at = reported_location(read_off_board);
  const std::string write_at = reported_location(write_off_board);
  constexpr std::uint64_t kWrapsToEight = std::uint64_t{1} << 61;  // 8 + 8 * 2^61 = 2^64 + 8
  const std::string message =
      "index out of bounds: the len is 64 but the index is 18446744073709551615\n";

  const std::vector<DeathCase> cases = {
      {"get_checker", [] { (void)CheckersGame{}.get_checker(8, kWrapsToEight); }, Access::Read},
      {"set_checker", [] { CheckersGame{}.set_checker(8, kWrapsToEight, std::nullopt); },
       Access::Write},
      {"make_move from the wrapped square",
       [] { CheckersGame{}.make_move(testing::step(9, kWrapsToEight, 2, 3)); }, Access::Read},
      {"make_move to the wrapped square",
       [] { CheckersGame{}.make_move(testing::step(1, 2, 10, kWrapsToEight)); }, Access::Write},
  };
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& where = c.reported_at == Access::Read ? read_at : write_at;
    EXPECT_DEATH(c.action(), message + "at " + escaped(where) + "\n");
  }
}

}  // namespace
}  // namespace checkers
