// A square index of 64 or more stops the program with a bounds message naming the failing check,
// and a read and a write name different places so that a report tells which one failed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "moves.hpp"
#include "support/abort_report.hpp"

namespace checkers {
namespace {

constexpr std::string_view kBoundsMessage =
    "index out of bounds: the len is 64 but the index is 64\n";
constexpr std::string_view kFile = "src/checkers/checkers_game.cpp";

// The location that a failed bounds check in the rules reports after `message`.
std::string reported_location(const std::function<void()>& action,
                              std::string_view message = kBoundsMessage) {
  return testing::reported_location(action, message, kFile);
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
    EXPECT_EQ(reported_location(c.action), where);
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
    EXPECT_EQ(reported_location(c.action, message), where);
  }
}

}  // namespace
}  // namespace checkers
