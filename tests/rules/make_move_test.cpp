// Applying a move: the piece moves, a jumped piece goes, crowning, and whether the turn passes or
// the multi-jump goes on. Each case is a sequence of moves with the position after each.
#include <gtest/gtest.h>

#include "moves.hpp"

namespace checkers {
namespace {

using testing::from_picture;
using testing::jump;
using testing::kStartPicture;
using testing::step;

// One move and the complete state expected after it. The state is written out and not derived from
// the previous one, so an error shows at the move that caused it.
struct Ply {
  // Applied as given, with no check that it is legal: the last case steps from (3,4) to (4,3)
  // although the pending jump over (2,3) is available. Callers that need the rules kept must take
  // their moves from the generator.
  Move move;
  // Case matters: r and b are men, R and B kings, so the picture also checks crowning.
  const char* after;
  // Side to move after the ply. It stays with the mover only when a capture can be followed by
  // another capture of the same piece; a step always passes it.
  Color turn;
  // Landing square of a capture that must go on, and nullopt once the turn has passed. The two
  // change together: after (3,4) jumps to (5,2) with a Black man on (4,1) and (3,0) empty, Red
  // keeps the turn and this is (5,2).
  std::optional<Square> jump_from;
};

// A starting position and the moves played from it one after another on the same game, so later
// plies also depend on state left behind by earlier ones.
struct MakeMoveCase {
  const char* name;
  const char* picture;
  Color turn;
  // Jump already pending before the first ply. It is set where a case checks that a step or the
  // all-zero move clears it.
  std::optional<Square> jump_from;
  // The captured-king case needs several plies: the king on (4,3) is taken, the all-zero move
  // hands the turn back to Red, and a Red man steps onto (4,3). A king flag left there would show
  // up as R instead of r.
  std::vector<Ply> plies;
};

// Crowning has to happen before the search for a further capture. The man on (2,2) jumps to (4,0),
// becomes a king there, and only as a king can it go on backwards over (5,1) to (6,2). A search
// made with the piece still a man would find nothing and pass the turn too early.
TEST(MakeMove, StepsCapturesCrowningAndTheTurn) {
  // The pair starting from (1,2) differs only in the rank of the Black piece. After landing on
  // (3,4) the one remaining target, (4,3), lies behind it: the man's turn ends, while the king
  // goes on to (5,2). The all-zero move has (0,0) as both origin and target, so it needs handling
  // of its own: treated as an ordinary step it could lift or clear the piece on (0,0), which the
  // case with a king there rules out.
  const std::vector<MakeMoveCase> cases = {
      {"a step moves the piece and passes the turn",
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
       std::nullopt,
       {
           {step(3, 4, 2, 3),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . r . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
       }},
      {"a capture removes the jumped piece and passes the turn",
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
       std::nullopt,
       {
           {jump(3, 4, 5, 2),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . r . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
       }},
      {"a multi-jump keeps the turn, then crowns on its last capture and passes",
       R"(
        . . . . . . . .
        . . . . b . . .
        . . . . . . . .
        . . . . b . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       std::nullopt,
       {
           {jump(3, 4, 5, 2),
            R"(
          . . . . . . . .
          . . . . b . . .
          . . . . . r . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Red, Square{5, 2}},
           {jump(5, 2, 3, 0, true),
            R"(
          . . . R . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
       }},
      {"crowned mid-jump, the new king goes on jumping backwards",
       R"(
        . . . . . . . .
        . . . b . b . .
        . . r . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       std::nullopt,
       {
           {jump(2, 2, 4, 0, true),
            R"(
          . . . . R . . .
          . . . . . b . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Red, Square{4, 0}},
           {jump(4, 0, 6, 2),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . . R .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
       }},
      {"a man whose only further capture is backwards ends its turn",
       R"(
        . . . . . . . .
        . . . . . . . .
        . b . . . . . .
        . . r . r . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       std::nullopt,
       {
           {jump(1, 2, 3, 4),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . r . . .
          . . . b . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Red, std::nullopt},
       }},
      {"a king from the same square jumps on backwards",
       R"(
        . . . . . . . .
        . . . . . . . .
        . B . . . . . .
        . . r . r . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       std::nullopt,
       {
           {jump(1, 2, 3, 4),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . r . . .
          . . . B . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, Square{3, 4}},
           {jump(3, 4, 5, 2),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . B . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Red, std::nullopt},
       }},
      {"a Red step onto row 0 crowns and passes the turn",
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
       std::nullopt,
       {
           {step(2, 1, 1, 0, true),
            R"(
          . R . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
       }},
      {"a Black step onto row 7 crowns",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . . . . .
        . . . . . . . .
  )",
       Color::Black,
       std::nullopt,
       {
           {step(2, 6, 3, 7, true),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . B . . . .
  )",
            Color::Red, std::nullopt},
       }},
      {"promotes false never takes the crown away",
       R"(
        . . . . . . . .
        . . . . . . B .
        . . . . . . . .
        . . . . . . . .
        . . . R . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       std::nullopt,
       {
           {step(3, 4, 2, 5),
            R"(
          . . . . . . . .
          . . . . . . B .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . R . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
           {step(6, 1, 5, 2),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . B . .
          . . . . . . . .
          . . . . . . . .
          . . R . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Red, std::nullopt},
       }},
      {"a king's capture onto its own crowning row keeps it a king",
       R"(
        . . . . . . . .
        . . b . . . . .
        . R . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       std::nullopt,
       {
           {jump(1, 2, 3, 0, true),
            R"(
          . . . R . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
       }},
      {"the square of a captured king keeps no king flag",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . B . . .
        . . . r . r . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       std::nullopt,
       {
           {jump(3, 4, 5, 2),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . r . .
          . . . . . . . .
          . . . . . r . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
           {Move{},
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . r . .
          . . . . . . . .
          . . . . . r . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Red, std::nullopt},
           {step(5, 4, 4, 3),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . r . .
          . . . . r . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
       }},
      {"the all-zero move passes the turn and changes no square",
       kStartPicture,
       Color::Black,
       std::nullopt,
       {
           {Move{}, kStartPicture, Color::Red, std::nullopt},
           {Move{}, kStartPicture, Color::Black, std::nullopt},
       }},
      {"the all-zero move clears a pending jump",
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
       Square{3, 4},
       {
           {Move{},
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
            Color::Black, std::nullopt},
       }},
      {"the all-zero move leaves even a piece on (0,0) in place",
       R"(
        R . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Black,
       std::nullopt,
       {
           {Move{},
            R"(
          R . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Red, std::nullopt},
       }},
      {"a step while a jump is pending passes the turn and clears it",
       R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . b . . . . .
        . . . r . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
  )",
       Color::Red,
       Square{3, 4},
       {
           {step(3, 4, 4, 3),
            R"(
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . b . r . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
  )",
            Color::Black, std::nullopt},
       }},
  };
  for (const MakeMoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Not const and built once per case, because the plies below build on each other.
    CheckersGame game = from_picture(c.picture, c.turn, c.jump_from);
    for (std::size_t i = 0; i < c.plies.size(); ++i) {
      // This trace nests inside the case name, so a failure reports both. Moves are counted from 1
      // in the message, from 0 in the loop.
      SCOPED_TRACE(::testing::Message() << "after move " << i + 1);
      const Ply& ply = c.plies[i];
      // The turn and the pending square are updated by this call too; nothing else runs between
      // plies.
      game.make_move(ply.move);
      // Whole-record equality also sees a king flag left on an emptied square.
      EXPECT_EQ(game, from_picture(ply.after, ply.turn, ply.jump_from));
    }
  }
}

// Search code can try a move on a copy and drop the copy instead of undoing the move, which works
// only if a copy shares no changeable state with its source.
TEST(MakeMove, AppliedToACopyLeavesTheOriginalUnchanged) {
  const CheckersGame original = from_picture(R"(
    . . . . . . . .
    . . . . b . . .
    . . . . . . . .
    . . . . b . . .
    . . . r . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
  )",
                                             Color::Red);
  // Taken before any move is made, as the reference for the final comparison.
  const CheckersGame snapshot = original;
  CheckersGame copy = original;
  // Captures (4,3) and lands on (5,2), where the man on (4,1) can be taken next, so the copy now
  // differs in board and pending square.
  copy.make_move(jump(3, 4, 5, 2));
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(copy.continue_jump_from, (Square{5, 2}));
  // The second jump takes (4,1), crowns on (3,0) and finds nothing more to capture, so the turn
  // passes.
  copy.make_move(jump(5, 2, 3, 0, true));
  EXPECT_EQ(copy.turn, Color::Black);
  EXPECT_EQ(original, snapshot);
}

// The jumped square is found column by column and row by row. For a move that is not a diagonal
// jump the halved board index names another square, (6,1) here instead of (2,1).
TEST(MakeMove, TheCapturedSquareIsMidwayInEachCoordinate) {
  // Red men stand on both candidate squares, so removing the wrong one is visible. The jump from
  // (1,0) to (4,3) has its middle at x = (1 + 4) / 2 = 2 and y = (0 + 3) / 2 = 1, both rounded
  // down. Halving the indices gives (1 + 28) / 2 = 14, which is (6,1).
  const CheckersGame before = from_picture(R"(
    . b . . . . . .
    . . r . . . r .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
  )",
                                           Color::Black);
  // The man on (2,1) is gone and the one on (6,1) remains. From (4,3) the Black man has no Red
  // piece ahead of it, so the turn passes to Red with no jump pending.
  const CheckersGame expected = from_picture(R"(
    . . . . . . . .
    . . . . . . r .
    . . . . . . . .
    . . . . b . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
  )",
                                             Color::Red);
  CheckersGame by_move = before;
  // No generator would produce this move, as it spans three columns and three rows. On a real jump
  // the two ways agree: from (3,4) to (5,2) the indices 35 and 21 average to 28, which is (4,3),
  // so such a jump could not tell them apart.
  by_move.make_move(jump(1, 0, 4, 3));
  EXPECT_EQ(by_move, expected);
  CheckersGame by_packed = before;
  // The packed form names squares by index x + 8*y: (1,0) is 1 and (4,3) is 4 + 8*3 = 28. This
  // overload has to split the indices into coordinates before averaging, or it would remove (6,1).
  by_packed.make_move(PackedMove{1, 4 + 8 * 3, true, false});
  EXPECT_EQ(by_packed, expected);
}

}  // namespace
}  // namespace checkers
