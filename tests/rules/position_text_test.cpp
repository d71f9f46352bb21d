// The one-line text form of a position: 32 dark squares, the side to move, an optional pending
// jump.
#include "checkers/position_text.hpp"

#include <gtest/gtest.h>

#include "moves.hpp"

namespace checkers {
namespace {

// Four squares a row, from the top: 12 Black men fill rows 0 to 2, 8 empty squares are rows 3 and
// 4, and 12 Red men fill rows 5 to 7.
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
  // Besides ordinary boards this covers an empty one and two with a pending jump. In the first of
  // those, the 11th character is the Red man on (5,2), hence "52"; in the second, the last
  // character is the Black king on (6,7), hence "67".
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
    // An ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(format_position(*game), text);
    EXPECT_EQ(parse_position(format_position(*game)), game);
  }
}

TEST(PositionText, PiecesOnLightSquaresAreLeftOut) {
  CheckersGame game = CheckersGame::empty(Color::Black);
  // (0,0) is a light square, and the text has a place for the 32 dark ones only. The piece is
  // dropped without an error, so such a game does not survive a round trip through text.
  game.set_checker(0, 0, Checker{Color::Red, true});
  EXPECT_EQ(format_position(game), "................................ B");
}

TEST(PositionText, RejectsMalformedText) {
  // Apart from the first two, each text departs from a well-formed one in a single way, so a
  // failure points at one rule. Letters are case-sensitive for the side, and after it may come
  // only a space and exactly two digits from 0 to 7: "80" fails on x, "08" on y.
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

// Each fault that a position kept outside the program may have, on a board otherwise fit for
// play, and the same board without it.
TEST(PositionFault, NamesWhatPlayCannotReach) {
  // The expected fault is matched as a part of the reason, so the wording around it may change
  // without breaking a case.
  struct Case {
    const char* name;
    CheckersGame game;
    const char* fault;  // a part of the reason, or nullptr for none
  };
  // In the pictures the top line is y = 0 and x grows to the right. Several cases differ by one
  // detail from a board that passes. The pending jump from (3,6) is fine because the Black man on
  // (2,5) can be jumped to (1,4); the same board fails with the jump on the empty (5,6), or with
  // Black to move. In the backwards case a Red king on (3,4) could take the piece on (4,5), but a
  // Red man only moves towards y = 0. A light square has an even x + y, such as (3,3).
  const Case cases[] = {
      {"the start", CheckersGame{}, nullptr},
      {"thirteen Black pieces",
       testing::from_picture(R"(
        . b . b . b . b
        b . b . b . b .
        . b . b . b . b
        b . . . . . . .
        . . . . . . . .
        r . r . r . r .
        . r . r . r . r
        r . r . r . r .
      )",
                             Color::Red),
       "Black has more than 12"},
      {"thirteen Red pieces",
       testing::from_picture(R"(
        . b . b . b . b
        b . b . b . b .
        . b . b . b . b
        . . . . . . . .
        . . . . . . . r
        r . r . r . r .
        . r . r . r . r
        r . r . r . r .
      )",
                             Color::Black),
       "Red has more than 12"},
      {"twelve a side, kings among them",
       testing::from_picture(R"(
        . B . b . b . b
        b . b . b . b .
        . b . b . b . b
        . . . . . . . .
        . . . . . . . .
        r . r . r . r .
        . r . r . r . r
        R . r . r . r .
      )",
                             Color::Black),
       nullptr},
      {"a Red man on the top row",
       testing::from_picture(R"(
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . b . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
      )",
                             Color::Black),
       "crowned"},
      {"a Black man on the bottom row",
       testing::from_picture(R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . r . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        b . . . . . . .
      )",
                             Color::Red),
       "crowned"},
      {"kings on both far rows, men on their own first rows",
       testing::from_picture(R"(
        . R . b . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        B . r . . . . .
      )",
                             Color::Red),
       nullptr},
      {"a piece on a light square",
       testing::from_picture(R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . b .
        . . . . . . . .
        . . . . . . . .
      )",
                             Color::Red),
       "light square"},
      {"a pending jump that can go on",
       testing::from_picture(R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . . . . .
        . . . r . . . .
        . . . . . . . .
      )",
                             Color::Red, Square{3, 6}),
       nullptr},
      {"a pending jump of a piece that has only steps",
       testing::from_picture(R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . r . . . .
        . . . . . . . .
      )",
                             Color::Red, Square{3, 6}),
       "no capture"},
      {"a pending jump of a man that could capture only backwards",
       testing::from_picture(R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . r . . . .
        . . . . b . . .
        . . . . . . . .
        . . . . . . . .
      )",
                             Color::Red, Square{3, 4}),
       "no capture"},
      {"a pending jump from an empty square",
       testing::from_picture(R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . . . . .
        . . . r . . . .
        . . . . . . . .
      )",
                             Color::Red, Square{5, 6}),
       "not on a piece of the side to move"},
      {"a pending jump of the side not to move",
       testing::from_picture(R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . . . . .
        . . . r . . . .
        . . . . . . . .
      )",
                             Color::Black, Square{3, 6}),
       "not on a piece of the side to move"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string_view> fault = position_fault(c.game);
    // The boards without a fault matter as much as the others: they catch a rule that is too
    // strict, such as one that rejects kings on the far rows.
    if (c.fault == nullptr) {
      EXPECT_EQ(fault, std::nullopt);
    } else {
      // Guards the dereference below. A failure here ends the test, so the cases after it are not
      // run.
      ASSERT_TRUE(fault.has_value());
      EXPECT_NE(fault->find(c.fault), std::string_view::npos) << *fault;
    }
  }
}

TEST(GameRecord, IsTheTaggedPositionAndReadsBack) {
  // The record is the tag, one space and the same text that format_position gives.
  EXPECT_EQ(format_game_record(CheckersGame{}), std::string("checkers-1 ") + kStart);
  // The 22nd character is the Black man on (2,5) and the 26th the Red man on (3,6), who can jump
  // to (1,4). The pending jump "36" is therefore one that play can reach.
  const CheckersGame jumping = testing::from_text(".....................b...r...... R 36");
  // Checked first because a record with a faulty position is dropped, and the round trip below
  // would then fail for a reason that has nothing to do with the format.
  ASSERT_EQ(position_fault(jumping), std::nullopt);
  EXPECT_EQ(format_game_record(jumping), "checkers-1 .....................b...r...... R 36");
  EXPECT_EQ(parse_game_record(format_game_record(jumping)), jumping);
}

// Whatever was kept, only a record of this version holding a position without a fault is played
// on.
TEST(GameRecord, DropsRecordsThatAreNoGame) {
  // Three layers are tried in turn. First come bad tags and bad text; "checkers-10" shows that the
  // tag has to be followed by its space, not merely be a prefix. From the 13 Black men on, the
  // text is well formed and the position itself is at fault. In "R 16" the piece on (1,6) is Red's
  // own, but both squares ahead of it, (0,5) and (2,5), hold Red men, so it has no capture to go
  // on with.
  for (const char* record : {
           "", "checkers-1", "checkers-1 ", "checkers-1 not a position",
           "checkers-1 bbbbbbbbbbbb........rrrrrrrrrrr B",   // 31 squares
           "checkers-1bbbbbbbbbbbb........rrrrrrrrrrrr B",   // no space after the tag
           "checkers-2 bbbbbbbbbbbb........rrrrrrrrrrrr B",  // another version
           "checkers-10 bbbbbbbbbbbb........rrrrrrrrrrrr B",
           "bbbbbbbbbbbb........rrrrrrrrrrrr B",  // no tag
           "Checkers-1 bbbbbbbbbbbb........rrrrrrrrrrrr B",
           "checkers-1 bbbbbbbbbbbbb.......rrrrrrrrrrrr B",     // 13 Black men
           "checkers-1 bbbbbbbbbbbb.......rrrrrrrrrrrrr R",     // 13 Red men
           "checkers-1 r............b.................. B",     // a Red man on the top row
           "checkers-1 .................b............b. R",     // a Black man on the bottom row
           "checkers-1 bbbbbbbbbbbb........rrrrrrrrrrrr R 16",  // a pending jump with no capture
           "checkers-1 bbbbbbbbbbbb........rrrrrrrrrrrr R 00",  // on a light, empty square
           "checkers-1 bbbbbbbbbbbb........rrrrrrrrrrrr B 16",  // on the other side's piece
       }) {
    EXPECT_EQ(parse_game_record(record), std::nullopt) << '"' << record << '"';
  }
  // What the page keeps of a game under way is played on.
  EXPECT_EQ(parse_game_record(std::string("checkers-1 ") + kStart), CheckersGame{});
  // A board from the middle of a game, with a Red king on the top row and Black kings on the
  // bottom one, so that acceptance is not tested on the start alone.
  EXPECT_TRUE(parse_game_record("checkers-1 .R.b..b..bb...b....rr..r.b.rB.B. B").has_value());
}

}  // namespace
}  // namespace checkers
