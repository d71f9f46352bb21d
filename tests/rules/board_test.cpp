// The start position and the two square accessors.
#include <gtest/gtest.h>

#include <algorithm>

#include "moves.hpp"

namespace checkers {
namespace {

using testing::from_picture;
using testing::kStartPicture;
using testing::picture_of;

// The picture covers only the board, so the side to move and the absence of a pending jump are
// checked separately.
TEST(StartPosition, MatchesTheDrawnBoard) {
  const CheckersGame game;
  EXPECT_EQ(picture_of(game.board), kStartPicture);
  EXPECT_EQ(game.turn, Color::Black);
  EXPECT_FALSE(game.continue_jump_from.has_value());
}

// Checks the same position cell by cell against hand-written coordinates, without the picture
// helpers. A square in neither list must read as empty, so a stray piece fails as surely as a
// missing one.
TEST(StartPosition, ReadThroughGetChecker) {
  const CheckersGame game;
  const std::vector<Square> black = {{1, 0}, {3, 0}, {5, 0}, {7, 0}, {0, 1}, {2, 1},
                                     {4, 1}, {6, 1}, {1, 2}, {3, 2}, {5, 2}, {7, 2}};
  const std::vector<Square> red = {{0, 5}, {2, 5}, {4, 5}, {6, 5}, {1, 6}, {3, 6},
                                   {5, 6}, {7, 6}, {0, 7}, {2, 7}, {4, 7}, {6, 7}};
  int pieces = 0;
  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      const Cell cell = game.get_checker(x, y);
      const Square square{x, y};
      const bool is_black = std::find(black.begin(), black.end(), square) != black.end();
      const bool is_red = std::find(red.begin(), red.end(), square) != red.end();
      if (is_black) {
        EXPECT_EQ(cell, (Checker{Color::Black, false})) << "at (" << x << "," << y << ")";
      } else if (is_red) {
        EXPECT_EQ(cell, (Checker{Color::Red, false})) << "at (" << x << "," << y << ")";
      } else {
        EXPECT_FALSE(cell.has_value()) << "at (" << x << "," << y << ")";
      }
      pieces += cell.has_value() ? 1 : 0;
    }
  }
  // Counted from the cells themselves, not from the lists: 12 men a side.
  EXPECT_EQ(pieces, 24);
  // These corners pin the argument order. With x and y swapped, (0,7) would read Black and (7,0)
  // Red.
  EXPECT_FALSE(game.get_checker(0, 0).has_value());
  EXPECT_EQ(game.get_checker(0, 7), (Checker{Color::Red, false}));
  EXPECT_EQ(game.get_checker(7, 0), (Checker{Color::Black, false}));
}

TEST(Accessors, ReadAndWriteEveryKindOfCellAtTheCorners) {
  CheckersGame game = CheckersGame::empty(Color::Red);
  EXPECT_EQ(game.turn, Color::Red);
  // The empty cell must stay last: it clears each square before the next one, and the final
  // comparison with an empty board relies on that.
  const std::vector<Cell> contents = {Checker{Color::Black, false}, Checker{Color::Black, true},
                                      Checker{Color::Red, false}, Checker{Color::Red, true},
                                      std::nullopt};
  // (7,7) is the last cell, index 63; (0,0) the first.
  for (const Square square : {Square{7, 7}, Square{0, 0}, Square{3, 4}}) {
    for (const Cell& cell : contents) {
      game.set_checker(square.x, square.y, cell);
      EXPECT_EQ(game.get_checker(square.x, square.y), cell);
      // Reading the array directly ties both accessors to the row-by-row layout, which a matching
      // error in the two would otherwise hide. For (3,4) the index is 3 + 8 * 4 = 35.
      EXPECT_EQ(game.board[square.x + 8 * square.y], cell);
    }
  }
  EXPECT_EQ(game, CheckersGame::empty(Color::Red));
}

// Equality with a fresh empty game would expose a king flag left in the cleared cell.
TEST(Accessors, EmptyingAKingLeavesNoFlagBehind) {
  CheckersGame game = from_picture(R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . R . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
  )",
                                   Color::Red);
  game.set_checker(3, 4, std::nullopt);
  EXPECT_EQ(game, CheckersGame::empty(Color::Red));
  // A man written where the king stood must not come back as a king.
  game.set_checker(3, 4, Checker{Color::Black, false});
  EXPECT_EQ(game.get_checker(3, 4), (Checker{Color::Black, false}));
}

TEST(Accessors, WritingOneCellLeavesTheOthersAlone) {
  CheckersGame game;
  game.set_checker(3, 4, Checker{Color::Red, true});
  // Removes a man from the start position, so the top row of the picture below begins at (3,0).
  game.set_checker(1, 0, std::nullopt);
  CheckersGame expected = from_picture(R"(
    . . . b . b . b
    b . b . b . b .
    . b . b . b . b
    . . . . . . . .
    . . . R . . . .
    r . r . r . r .
    . r . r . r . r
    r . r . r . r .
  )",
                                       Color::Black);
  // Compares whole games, so a change to any other cell or to the turn would fail too.
  EXPECT_EQ(game, expected);
}

}  // namespace
}  // namespace checkers
