// The one-line text form of a position: 32 dark squares, the side to move, an optional pending
// jump.
#include "checkers/position_text.hpp"

#include <gtest/gtest.h>

#include "moves.hpp"

namespace checkers {
namespace {

constexpr const char* kStart = "bbbbbbbbbbbb........rrrrrrrrrrrr B";

TEST(PositionText, StartPositionBothWays) {
  EXPECT_EQ(format_position(CheckersGame{}), kStart);
  EXPECT_EQ(parse_position(kStart), CheckersGame{});
}

TEST(PositionText, ReadsSquaresInIndexOrderWithKingsSideAndJump) {
  // Dark square 1 is (1,0), 5 is (0,1), 32 is (6,7).
  const std::optional<CheckersGame> game = parse_position("B...r..........................R R 01");
  ASSERT_TRUE(game.has_value());
  EXPECT_EQ(*game, testing::from_picture(R"(
    . B . . . . . .
    r . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . R .
  )",
                                         Color::Red, Square{0, 1}));
}

TEST(PositionText, FormatThenParseRoundTrips) {
  for (const char* text : {
           kStart,
           "bbbbbbbbbbbb........rrrrrrrrrrrr R",
           "RRb.b.....br.r.............b.BBB R",
           ".R.b..b..bb...b....rr..r.b.rB.B. B",
           "................................ B",
           ".b......b.r.........r........... R 52",
           "...............................B B 67",
       }) {
    SCOPED_TRACE(text);
    const std::optional<CheckersGame> game = parse_position(text);
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(format_position(*game), text);
    EXPECT_EQ(parse_position(format_position(*game)), game);
  }
}

TEST(PositionText, PiecesOnLightSquaresAreLeftOut) {
  CheckersGame game = CheckersGame::empty(Color::Black);
  game.set_checker(0, 0, Checker{Color::Red, true});
  EXPECT_EQ(format_position(game), "................................ B");
}

TEST(PositionText, RejectsMalformedText) {
  for (const char* text : {
           "",
           "B",
           "bbbbbbbbbbbb........rrrrrrrrrrr B",    // 31 squares
           "bbbbbbbbbbbb........rrrrrrrrrrrrr B",  // 33 squares
           "bbbbbbbbbbbb........rrrrrrrrrrrr",     // no side
           "bbbbbbbbbbbb........rrrrrrrrrrrrB",    // no space before the side
           "bbbbbbbbbbbb....x...rrrrrrrrrrrr B",   // unknown piece
           "bbbbbbbbbbbb....k...rrrrrrrrrrrr B",
           "bbbbbbbbbbbb........rrrrrrrrrrrr W",  // unknown side
           "bbbbbbbbbbbb........rrrrrrrrrrrr b",
           "bbbbbbbbbbbb........rrrrrrrrrrrr BR",
           "bbbbbbbbbbbb........rrrrrrrrrrrr B 8",   // one jump digit
           "bbbbbbbbbbbb........rrrrrrrrrrrr B 80",  // jump off the board
           "bbbbbbbbbbbb........rrrrrrrrrrrr B 08",
           "bbbbbbbbbbbb........rrrrrrrrrrrr B 3a",
           "bbbbbbbbbbbb........rrrrrrrrrrrr B 345",
           "bbbbbbbbbbbb........rrrrrrrrrrrr B 3 4",
       }) {
    EXPECT_FALSE(parse_position(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace checkers
