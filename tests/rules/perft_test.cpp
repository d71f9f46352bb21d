// Perft: the number of move sequences of a given length, which pins down the whole move generator
// and move application at once.
#include "checkers/perft.hpp"

#include <gtest/gtest.h>

#include "checkers/position_text.hpp"
#include "moves.hpp"
#include "reference_rules.hpp"

namespace checkers {
namespace {

struct PerftCase {
  unsigned depth;
  std::uint64_t count;
};

TEST(Perft, TurnsFromTheStart) {
  const std::vector<PerftCase> cases = {
      {1, 7},     {2, 49},     {3, 302},    {4, 1469},    {5, 7361},
      {6, 36768}, {7, 179740}, {8, 845931}, {9, 3963629}, {10, 18391602},
  };
  const CheckersGame start;
  for (const PerftCase& c : cases) {
    EXPECT_EQ(perft_turns(start, c.depth), c.count) << "depth " << c.depth;
  }
}

TEST(Perft, PliesFromTheStart) {
  // Equal to the turn counts until multi-jumps appear, from depth 7 on.
  const std::vector<PerftCase> cases = {
      {1, 7}, {2, 49}, {3, 302}, {4, 1469}, {5, 7361}, {6, 36768}, {7, 179255}, {8, 838248},
  };
  const CheckersGame start;
  for (const PerftCase& c : cases) {
    EXPECT_EQ(perft_plies(start, c.depth), c.count) << "depth " << c.depth;
  }
}

TEST(Perft, DoubleJumpCountedByHand) {
  // Red's only move is (1,6)x(2,5) to (3,4), which must go on over (2,3) or over (4,3): one ply,
  // then two. Either way the turn ends and the remaining Black man has two steps, then the Red
  // man two steps: plies 1, 2, 4, 8; turns 2, 4, 8.
  const CheckersGame game = testing::from_picture(R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . b . b . . .
    . . . . . . . .
    . . b . . . . .
    . r . . . . . .
    . . . . . . . .
  )",
                                                  Color::Red);
  const std::vector<PerftCase> plies = {{1, 1}, {2, 2}, {3, 4}, {4, 8}};
  for (const PerftCase& c : plies) EXPECT_EQ(perft_plies(game, c.depth), c.count) << c.depth;
  const std::vector<PerftCase> turns = {{1, 2}, {2, 4}, {3, 8}};
  for (const PerftCase& c : turns) EXPECT_EQ(perft_turns(game, c.depth), c.count) << c.depth;
}

TEST(Perft, AgreesWithTheReferenceRulesOnPositionsWithKingsAndJumps) {
  // Positions from engine self-play, and one in the middle of a multi-jump.
  std::vector<CheckersGame> games;
  for (const char* text : {
           "..bbbb.bb.bb..r..r..r...r..r.rrr B",  // no kings
           ".b.bbb.brbbbr.bbr..rrr.r....rrrr B",  // a capture at once
           "...b.R...bbb.bb.....b......rrrrr B",  // one king
           ".R.b..b..bb...b....rr..r.b.rB.B. R",  // three kings
           "RRb.b.....br.r.............b.BBB R",  // five kings
       }) {
    games.push_back(testing::from_text(text));
  }
  games.push_back(testing::from_picture(R"(
    . b . . . . . .
    . . . . b . b .
    . . . . . r . .
    b . b . . . . .
    . . . . . . . .
    r . . . . . R .
    . . . r . . . .
    . . . . . . . .
  )",
                                        Color::Red, Square{5, 2}));
  for (const CheckersGame& game : games) {
    SCOPED_TRACE(format_position(game));
    for (unsigned depth = 1; depth <= 5; ++depth) {
      EXPECT_EQ(perft_plies(game, depth), reference::count_plies(game, depth)) << "plies " << depth;
    }
    for (unsigned depth = 1; depth <= 4; ++depth) {
      EXPECT_EQ(perft_turns(game, depth), reference::count_turns(game, depth)) << "turns " << depth;
    }
  }
}

}  // namespace
}  // namespace checkers
