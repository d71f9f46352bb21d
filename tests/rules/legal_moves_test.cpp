// The legal moves of the side to move: board order, the capture rule over the whole side, and the
// restriction to the jumping piece while a multi-jump is pending.
#include <gtest/gtest.h>

#include <limits>

#include "moves.hpp"

namespace checkers {
namespace {

using testing::from_picture;
using testing::jump;
using testing::kStartPicture;
using testing::step;

// One position and the whole list get_legal_moves() must return for it. A picture has row 0 on top
// and x counted from the left, so the r in the fourth row of the first capture case stands on
// (6,3).
struct LegalCase {
  const char* name;
  const char* picture;
  Color turn;
  // Square of the piece that must go on jumping, or nullopt when the whole side may move. It alone
  // picks the piece: in the colour case Red is to move, yet the Black king on (4,3) still gets its
  // jump to (2,5).
  std::optional<Square> jump_from;
  // Compared element by element, so the order counts. A multi-jump appears only as its first jump:
  // the man on (6,5) lands on (4,3) and could go on over (3,2), but that second jump is not
  // listed.
  std::vector<Move> moves;
};

// Board order is row by row, then by x: the man on (6,5), index 6 + 8*5 = 46, comes before the
// king on (1,6), index 49. One capture anywhere must remove the steps of the whole side, whether
// the scan met them earlier, as with (1,2) before the capture from (5,2), or later, as with the
// king on (4,5) after the capture from (1,2).
TEST(LegalMoves, BoardOrderCaptureRuleAndPendingJump) {
  const std::vector<LegalCase> cases = {
      {"start position, Black to move",
       kStartPicture,
       Color::Black,
       std::nullopt,
       {step(1, 2, 2, 3), step(1, 2, 0, 3), step(3, 2, 4, 3), step(3, 2, 2, 3), step(5, 2, 6, 3),
        step(5, 2, 4, 3), step(7, 2, 6, 3)}},
      {"start position, Red to move",
       kStartPicture,
       Color::Red,
       std::nullopt,
       {step(0, 5, 1, 4), step(2, 5, 1, 4), step(2, 5, 3, 4), step(4, 5, 3, 4), step(4, 5, 5, 4),
        step(6, 5, 5, 4), step(6, 5, 7, 4)}},
      {"a capture drops the steps found earlier in the scan",
       R"(
        . . . . . . . .
        . . . . . . . .
        . b . . . b . .
        . . . . . . r .
        . . . . . . . .
        r . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       std::nullopt,
       {jump(5, 2, 7, 4)}},
      {"every capture of every capturing piece, in board order",
       R"(
        . b . . . . . .
        . . r . . . . .
        . . . . . b . .
        . . . . r . r .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . r
        . . . . . . . .
  )",
       Color::Black,
       std::nullopt,
       {jump(1, 0, 3, 2), jump(5, 2, 7, 4), jump(5, 2, 3, 4)}},
      {"steps found after the first capture are discarded",
       R"(
        . . . . . . . .
        . . b . . . . .
        . r . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . R . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       std::nullopt,
       {jump(1, 2, 3, 0, true)}},
      {"no preference among captures: a man's capture that goes on and a king's single one",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . b . . . .
        . . . . . . . .
        . . . . . b . .
        . . b . . . r .
        . R . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       std::nullopt,
       {jump(6, 5, 4, 3), jump(1, 6, 3, 4)}},
      {"the other side's captures do not force the side to move",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . b . . . .
        . . . . r . . .
        . . . . . r . .
        . . . . . . . .
  )",
       Color::Black,
       std::nullopt,
       {step(3, 4, 2, 5)}},
      {"pending jump: only the jumping piece moves",
       R"(
        . . . . . . . .
        . . . . . . r .
        . . . . . . . .
        . . b . b . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       Square{3, 4},
       {jump(3, 4, 1, 2), jump(3, 4, 5, 2)}},
      {"pending jump: another piece's capture is not offered",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . . . . .
        . . . r . b . .
        . . . . . . r .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       Square{3, 4},
       {jump(3, 4, 1, 2)}},
      {"pending jump: the piece's colour is not compared with the side to move",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . B . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       Square{4, 3},
       {jump(4, 3, 2, 5)}},
      {"a side without pieces has no move",
       R"(
        . b . . . . . .
        . . . . . . . .
        . . . b . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       std::nullopt,
       {}},
      {"a side whose pieces are all blocked has no move",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . . . . .
        . b . b . . . .
        r . b . . . . .
        . r . . . . . .
        r . . . . . . .
  )",
       Color::Red,
       std::nullopt,
       {}},
  };
  for (const LegalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckersGame game = from_picture(c.picture, c.turn, c.jump_from);
    // Copied before the call, so that the last check can show that generating moves changed
    // neither the board, the turn nor the pending square.
    const CheckersGame before = game;
    const MoveList moves = game.get_legal_moves();
    EXPECT_EQ(testing::to_vector(moves), c.moves);
    // The list has to fit in its own inline storage; a heap allocation here would leave the moves
    // right but cost time in every search node.
    EXPECT_FALSE(moves.on_heap());
    EXPECT_EQ(game, before);
  }
}

// The coordinates are full 64-bit values, not a Square known to be on the board, so a case can ask
// about squares that do not exist.
struct CheckerCase {
  std::uint64_t x;
  std::uint64_t y;
  std::vector<Move> moves;
};

// The query for one square must give that piece's share of the side's legal moves, not the moves
// the piece would have alone, so the capture rule and a pending jump still apply. A square with
// nothing to offer gives an empty list, not an error.
TEST(CheckerLegalMoves, SelectsOnePiecesLegalMovesAndAcceptsAnySquare) {
  // Adding 1 to this value wraps to 0, so a bounds check made on a sum could mistake it for a
  // square on the board.
  constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();
  const CheckersGame pending = from_picture(R"(
    . . . . . . . .
    . . . . . . r .
    . . . . . . . .
    . . b . b . . .
    . . . r . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
  )",
                                            Color::Red, Square{3, 4});
  const std::vector<CheckerCase> pending_cases = {
      {3, 4, {jump(3, 4, 1, 2), jump(3, 4, 5, 2)}},
      {6, 1, {}},  // has steps of its own, but the jump is pending
      {2, 3, {}},  // a piece of the other side
      {0, 0, {}},  // an empty square
      {9, 9, {}},  // off the board: only compared, never read
      {kHuge, kHuge, {}},
  };
  for (const CheckerCase& c : pending_cases) {
    // The leading :: is needed because plain testing means checkers::testing inside this
    // namespace. The cases have no names, so the square identifies a failure.
    SCOPED_TRACE(::testing::Message() << "pending jump, square (" << c.x << "," << c.y << ")");
    const MoveList moves = pending.get_checker_legal_moves(c.x, c.y);
    EXPECT_EQ(testing::to_vector(moves), c.moves);
    EXPECT_FALSE(moves.on_heap());
  }

  const CheckersGame captures = from_picture(R"(
    . b . . . . . .
    . . r . . . . .
    . . . . . b . .
    . . . . r . r .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . r
    . . . . . . . .
  )",
                                             Color::Black);
  // Two pieces can capture, and each query must return only its own jumps. The man on (5,2) lists
  // x = 7 before x = 3, the direction order of a Black man.
  const std::vector<CheckerCase> capture_cases = {
      {1, 0, {jump(1, 0, 3, 2)}},
      {5, 2, {jump(5, 2, 7, 4), jump(5, 2, 3, 4)}},
      {2, 1, {}},  // Red is not to move
  };
  for (const CheckerCase& c : capture_cases) {
    SCOPED_TRACE(::testing::Message() << "captures, square (" << c.x << "," << c.y << ")");
    EXPECT_EQ(testing::to_vector(captures.get_checker_legal_moves(c.x, c.y)), c.moves);
  }

  // A default-constructed game is the start position with Black to move and no jump pending.
  const CheckersGame start;
  // Both coordinates must match the origin of a move: comparing x alone would give (1,0) the two
  // steps of (1,2). The man on (7,2) has one step, as x = 8 is off the board.
  const std::vector<CheckerCase> start_cases = {
      {1, 2, {step(1, 2, 2, 3), step(1, 2, 0, 3)}},
      {7, 2, {step(7, 2, 6, 3)}},
      {0, 1, {}},  // a Black man hemmed in by its own side
      {1, 0, {}},  // hemmed in too, in the column of (1,2), which moves
      {0, 5, {}},  // Red is not to move
  };
  for (const CheckerCase& c : start_cases) {
    SCOPED_TRACE(::testing::Message() << "start, square (" << c.x << "," << c.y << ")");
    EXPECT_EQ(testing::to_vector(start.get_checker_legal_moves(c.x, c.y)), c.moves);
  }
}

}  // namespace
}  // namespace checkers
