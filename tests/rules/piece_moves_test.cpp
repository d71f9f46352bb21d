// The moves of one piece: direction order, captures replacing steps, no backward captures by men,
// the board's edges, and the promotes flag.
#include <gtest/gtest.h>

#include "moves.hpp"

namespace checkers {
namespace {

using testing::jump;
using testing::step;

// One piece in a position, with the moves it has by itself. The rules that look at the whole side
// are left out here, so a case needs only the pieces around the one being asked about.
struct PieceCase {
  const char* name;
  const char* picture;
  // Passed on to the game but without effect on the result: in the last case Black is to move and
  // the Red man on (3,4) still gets its capture. The piece's own colour decides its directions and
  // its opponents.
  Color turn;
  // Column and row of the piece asked about; each case has a piece standing there.
  std::uint64_t x;
  std::uint64_t y;
  // Exact sequence expected, since the order of the directions is part of what is checked. Empty
  // when the piece is blocked everywhere.
  std::vector<Move> moves;
  // Tells whether the list holds captures or steps; the two are never mixed. It is false for an
  // empty list, so a blocked piece does not look like one that must capture.
  bool has_capture;
};

// A king tries up-left, up-right, down-right, down-left, going round clockwise, whatever its
// colour. A Red man uses the first two of these and a Black man the last two, in the same order,
// which is why Black's right step comes before its left one. Changing the order changes the order
// of the side's whole move list as well.
TEST(PieceMoves, DirectionOrderCapturesEdgesAndCrowning) {
  // The edge cases are placed so that plain index arithmetic would go wrong. From (6,1) over (7,2)
  // the landing square would be (8,3), index 8 + 8*3 = 32, which is the empty square (0,4) on the
  // next row. From (1,4) over (0,3) it would be (-1,2), index 15, the empty square (7,1). Each
  // column therefore has to be checked before an index is formed. The promotes flag follows from
  // colour and target row alone: a Black king stepping to row 7 gets it although already crowned,
  // a Red king stepping there does not.
  const std::vector<PieceCase> cases = {
      {"Red man steps forward, left then right",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {step(3, 4, 2, 3), step(3, 4, 4, 3)},
       false},
      {"Black man steps forward, right then left",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . b . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       4,
       3,
       {step(4, 3, 5, 4), step(4, 3, 3, 4)},
       false},
      {"Red king steps in the king's direction order",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . R . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {step(3, 4, 2, 3), step(3, 4, 4, 3), step(3, 4, 4, 5), step(3, 4, 2, 5)},
       false},
      {"Black king steps in the same order",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . B . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       4,
       3,
       {step(4, 3, 3, 2), step(4, 3, 5, 2), step(4, 3, 5, 4), step(4, 3, 3, 4)},
       false},
      {"capture drops the step found before it",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . b . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {jump(3, 4, 5, 2)},
       true},
      {"king capture in the last direction drops three steps",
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
       Color::Black,
       4,
       3,
       {jump(4, 3, 2, 5)},
       true},
      {"two captures in direction order",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . b . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {jump(3, 4, 1, 2), jump(3, 4, 5, 2)},
       true},
      {"king captures in all four directions",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . b . . .
        . . . R . . . .
        . . B . B . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {jump(3, 4, 1, 2), jump(3, 4, 5, 2), jump(3, 4, 5, 6), jump(3, 4, 1, 6)},
       true},
      {"Red man cannot capture backwards",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . r . . . .
        . . . . b . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {step(3, 4, 2, 3), step(3, 4, 4, 3)},
       false},
      {"Black man cannot capture backwards",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . r . . . .
        . . . . b . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       4,
       3,
       {step(4, 3, 5, 4), step(4, 3, 3, 4)},
       false},
      {"Red king captures backwards",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . R . . . .
        . . . . b . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {jump(3, 4, 5, 6)},
       true},
      {"no capture onto an occupied landing square",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . b . .
        . . . . b . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {step(3, 4, 2, 3)},
       false},
      {"no capture onto an occupied landing square of the mover's colour",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . r . .
        . . . . b . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {step(3, 4, 2, 3)},
       false},
      {"no capture off the left edge",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        b . . . . . . .
        . r . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       1,
       4,
       {step(1, 4, 2, 3)},
       false},
      {"no capture off the right edge, no wrap to the next row",
       R"(
        . . . . . . . .
        . . . . . . b .
        . . . . . . . r
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       6,
       1,
       {step(6, 1, 5, 2)},
       false},
      {"king: no capture off the edges; row 7 does not promote Red",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        b . . . . . . .
        . R . . . . . .
        b . . . . . . .
  )",
       Color::Red,
       1,
       6,
       {step(1, 6, 2, 5), step(1, 6, 2, 7)},
       false},
      {"no step off the right edge",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . b
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       7,
       2,
       {step(7, 2, 6, 3)},
       false},
      {"man on the left edge has a single step",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        r . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       0,
       5,
       {step(0, 5, 1, 4)},
       false},
      {"no step or capture over the mover's own pieces",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . r . r . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {},
       false},
      {"own piece blocks one direction only",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . r . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {step(3, 4, 2, 3)},
       false},
      {"blocked by opponents with occupied landing squares",
       R"(
        . . . . . . . .
        . . . . . . . .
        . b . . . b . .
        . . b . b . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       3,
       4,
       {},
       false},
      {"Red steps to row 0 promote",
       R"(
        . . . . . . . .
        . . r . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       2,
       1,
       {step(2, 1, 1, 0, true), step(2, 1, 3, 0, true)},
       false},
      {"Red capture to row 0 promotes",
       R"(
        . . . . . . . .
        . . . b . . . .
        . . r . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       2,
       2,
       {jump(2, 2, 4, 0, true)},
       true},
      {"Black capture to row 7 promotes",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . . . . .
        . . . r . . . .
        . . . . . . . .
  )",
       Color::Black,
       2,
       5,
       {jump(2, 5, 4, 7, true)},
       true},
      {"Black king: promotes marks row 7 only",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . B . . . . .
        . . . . . . . .
  )",
       Color::Black,
       2,
       6,
       {step(2, 6, 1, 5), step(2, 6, 3, 5), step(2, 6, 3, 7, true), step(2, 6, 1, 7, true)},
       false},
      {"side to move is not consulted",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . b . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       3,
       4,
       {jump(3, 4, 5, 2)},
       true},
  };
  // The checks do not stop the test on failure, so one run reports every case that is wrong.
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No pending square is passed, as a piece's own moves are worked out without one.
    const CheckersGame game = testing::from_picture(c.picture, c.turn);
    // A capture found late must empty what was collected before it. For the Black king on (4,3)
    // the steps to (3,2), (5,2) and (5,4) come first; then the jump over (3,4) to (2,5) replaces
    // all three, and steps found after a capture are not added.
    const PieceMoves result = Checker::get_moves(game, c.x, c.y);
    EXPECT_EQ(testing::to_vector(result.moves), c.moves);
    // Checked apart from the list, because a caller that merges the moves of several pieces can
    // use the flag to decide whether steps must be dropped without looking through the moves.
    EXPECT_EQ(result.has_capture, c.has_capture);
    // A piece has four directions at most and one move in each, so four entries are enough and the
    // list should not need to allocate.
    EXPECT_FALSE(result.moves.on_heap());
  }
}

}  // namespace
}  // namespace checkers
