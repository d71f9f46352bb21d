// The human's clicks, frame by frame, without a window: selecting, choosing, applying and
// dropping, and where a click lands on the board.
#include "human_input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/board_picture.hpp"
#include "support/printers.hpp"

namespace checkers {
namespace {

using testing::from_picture;

// The board starts 32 units in and each square is 64 wide, so square 0 runs from 32 to 96 with its
// centre at 64, and square 7 has its centre at 512.
constexpr float centre(std::uint64_t index) { return 64.0F + 64.0F * static_cast<float>(index); }

// The last two fields of the frame are the selecting click and the right button. Setting `right`
// puts both in one frame, which matters because the outcome depends on the state: from Idle
// nothing ends up selected, while on a destination of the selected piece the move is still
// applied.
FrameInput click(std::uint64_t x, std::uint64_t y, bool right = false) {
  return {centre(x), centre(y), true, right};
}
// Takes raw coordinates rather than a square, for clicks on a square's very edge or off the board.
FrameInput click_at(float x, float y) { return {x, y, true, false}; }

// Keeps the order of selected_moves, and has_state compares whole vectors, so the expected lists
// must be in that same order: the king on (1, 0) lists (2, 1) before (0, 1).
std::vector<Square> destinations(const HumanInput& input) {
  std::vector<Square> squares;
  for (const Move& m : input.selected_moves) squares.push_back({m.to_x, m.to_y});
  return squares;
}

// The whole input state, so that no stale field goes unnoticed.
::testing::AssertionResult has_state(const HumanInput& input, std::optional<Square> selected,
                                     const std::vector<Square>& expected_destinations) {
  // A frame that chooses a move must also apply it and clear this flag, so it may not be set after
  // any frame, whatever the selection.
  if (input.move_chosen) return ::testing::AssertionFailure() << "move_chosen left set";
  if (!selected) {
    // Idle means that all three fields are back to their defaults. A leftover origin or move list
    // fails here even when piece_selected is already false. The expected destinations are not
    // looked at in this branch.
    if (input.piece_selected || input.pending_move != Move{} || !input.selected_moves.empty()) {
      return ::testing::AssertionFailure()
             << "expected Idle, got piece_selected=" << input.piece_selected << " pending "
             << ::testing::PrintToString(input.pending_move) << " with "
             << input.selected_moves.size() << " moves";
    }
    return ::testing::AssertionSuccess();
  }
  if (!input.piece_selected) return ::testing::AssertionFailure() << "nothing selected";
  // While a piece is selected, the pending move holds just its origin; the destination and flags
  // must still have their default values. For the man on (2, 5) that is Move{2, 5}.
  if (input.pending_move != Move{selected->x, selected->y}) {
    return ::testing::AssertionFailure()
           << "pending move " << ::testing::PrintToString(input.pending_move);
  }
  // An empty list is a valid expectation here: a piece that cannot move may be selected and simply
  // offers no destinations.
  if (destinations(input) != expected_destinations) {
    return ::testing::AssertionFailure()
           << "destinations " << ::testing::PrintToString(destinations(input));
  }
  return ::testing::AssertionSuccess();
}

// Each square owns its lower edge but not its upper one: 95.9 is still in square 0, 96 is in
// square 1, and 544 is already past square 7. The huge, infinite and NaN inputs must be turned
// away before they can become an index.
TEST(SquareAt, MapsBothAxesOntoTheSquaresAndNothingElse) {
  struct Case {
    float coordinate;
    std::optional<std::uint64_t> index;
  };
  // Every ordered comparison with NaN is false, so a test that only rejects values below or above
  // the range would let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {31.9F, std::nullopt},
      {32.0F, 0},
      {95.9F, 0},
      {96.0F, 1},
      {543.9F, 7},
      {544.0F, std::nullopt},
      {-0.5F, std::nullopt},
      {1e30F, std::nullopt},
      {-inf, std::nullopt},
      {inf, std::nullopt},
      {nan, std::nullopt},
  };
  // The other axis stays on a valid square, so an empty result can only come from the coordinate
  // under test.
  const float row_3 = centre(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coordinate);
    // Each coordinate is tried as x and then as y, with the expected square mirrored, so that
    // swapped axes or a limit applied to one axis only would show.
    const std::optional<Square> on_x = square_at(c.coordinate, row_3);
    const std::optional<Square> on_y = square_at(row_3, c.coordinate);
    if (c.index) {
      EXPECT_EQ(on_x, (Square{*c.index, 3}));
      EXPECT_EQ(on_y, (Square{3, *c.index}));
    } else {
      EXPECT_EQ(on_x, std::nullopt);
      EXPECT_EQ(on_y, std::nullopt);
    }
  }
}

// Red to move, no capture anywhere. Rows from the top; Red moves up the picture.
constexpr const char* kPosition = R"(
  . R . . . . . .
  . . . . r . . .
  . . . . . b . .
  . . . . . . . .
  . . . . . . . .
  r . r . . . . .
  . . . . . . . r
  . . r . . . . .
)";

// One row of the transition table: the state before, a single frame, and the state after. Without
// `applied` the game must come out unchanged. `destinations_after` counts only when
// `selected_after` is set, since an Idle result must have no moves at all.
struct TransitionCase {
  std::string name;
  std::optional<Square> selected_before;  // none: Idle
  FrameInput frame;
  std::optional<Square> selected_after;
  std::vector<Square> destinations_after;
  std::optional<Move> applied;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class Transition : public ::testing::TestWithParam<TransitionCase> {};

// Brings a fresh input to the starting state, runs the one frame under test, then compares both
// the input's state and the whole game with what the case expects.
TEST_P(Transition, OneFrame) {
  const TransitionCase& c = GetParam();
  const CheckersGame before = from_picture(kPosition, Color::Red);
  CheckersGame game = before;
  HumanInput input;
  if (c.selected_before) {
    // The selection is made by a real click rather than by setting fields, so the frame under test
    // starts from a state that run_frame itself produces. Selecting must leave the game alone, and
    // the case stops here if it does not.
    input.run_frame(game, click(c.selected_before->x, c.selected_before->y));
    ASSERT_TRUE(input.piece_selected);
    ASSERT_EQ(game, before);
  }

  input.run_frame(game, c.frame);

  EXPECT_TRUE(has_state(input, c.selected_after, c.destinations_after));
  CheckersGame expected = before;
  // The expected game comes from applying the move to a copy through the rules, so the comparison
  // covers the side to move and any pending jump as well as the pieces. For the promoting case,
  // the man on (4, 1) must arrive on (3, 0) as a king.
  if (c.applied) expected.make_move(*c.applied);
  EXPECT_EQ(game, expected) << testing::picture_of(game.board);
}

const Square kMan{2, 5};
// Red moves towards row 0, so the man on (2, 5) steps to row 4, and both squares there are empty.
const std::vector<Square> kManMoves = {{1, 4}, {3, 4}};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    HumanInput, Transition,
    ::testing::Values(
        // Idle.
        TransitionCase{"IdleSelectsRedMan", std::nullopt, click(2, 5), kMan, kManMoves, {}},
        TransitionCase{"IdleSelectsRedKing", std::nullopt, click(1, 0), Square{1, 0},
                       {{2, 1}, {0, 1}}, {}},
        TransitionCase{"IdleSelectsBlackWithNoMoves", std::nullopt, click(5, 2), Square{5, 2},
                       {}, {}},
        TransitionCase{"IdleEmptyDarkSquare", std::nullopt, click(3, 4), {}, {}, {}},
        TransitionCase{"IdleEmptyLightSquare", std::nullopt, click(1, 5), {}, {}, {}},
        TransitionCase{"IdleFrameLeftOfBoard", std::nullopt, click_at(31.9F, centre(5)), {}, {},
                       {}},
        TransitionCase{"IdleLeftEdgeOfColumn0", std::nullopt, click_at(32.0F, centre(5)),
                       Square{0, 5}, {{1, 4}}, {}},
        TransitionCase{"IdleRightEdgeOfColumn0", std::nullopt, click_at(95.9F, centre(5)),
                       Square{0, 5}, {{1, 4}}, {}},
        TransitionCase{"IdleLeftEdgeOfColumn1", std::nullopt, click_at(96.0F, centre(5)), {},
                       {}, {}},
        TransitionCase{"IdleFrameAboveBoard", std::nullopt, click_at(centre(1), 31.9F), {}, {},
                       {}},
        TransitionCase{"IdleTopEdgeOfRow0", std::nullopt, click_at(centre(1), 32.0F),
                       Square{1, 0}, {{2, 1}, {0, 1}}, {}},
        TransitionCase{"IdleRightEdgeOfColumn7", std::nullopt, click_at(543.9F, centre(6)),
                       Square{7, 6}, {{6, 5}}, {}},
        TransitionCase{"IdleFrameRightOfBoard", std::nullopt, click_at(544.0F, centre(6)), {},
                       {}, {}},
        TransitionCase{"IdleBottomEdgeOfRow7", std::nullopt, click_at(centre(2), 543.9F),
                       Square{2, 7}, {{1, 6}, {3, 6}}, {}},
        TransitionCase{"IdleFrameBelowBoard", std::nullopt, click_at(centre(2), 544.0F), {}, {},
                       {}},
        TransitionCase{"IdlePointerOverPieceWithoutClick", std::nullopt,
                       FrameInput{centre(2), centre(5), false, false}, {}, {}, {}},
        TransitionCase{"IdleRightButton", std::nullopt,
                       FrameInput{centre(2), centre(5), false, true}, {}, {}, {}},
        TransitionCase{"IdleSelectAndRightInOneFrame", std::nullopt, click(2, 5, true), {}, {},
                       {}},
        // Selected: a destination.
        TransitionCase{"SelectedFirstDestination", kMan, click(1, 4), {}, {},
                       Move{2, 5, 1, 4, false, false}},
        TransitionCase{"SelectedSecondDestination", kMan, click(3, 4), {}, {},
                       Move{2, 5, 3, 4, false, false}},
        TransitionCase{"SelectedDestinationWithRight", kMan, click(3, 4, true), {}, {},
                       Move{2, 5, 3, 4, false, false}},
        TransitionCase{"SelectedPromotingMove", Square{4, 1}, click(3, 0), {}, {},
                       Move{4, 1, 3, 0, false, true}},
        // Selected: any other square on the board drops the selection.
        TransitionCase{"SelectedSameSquare", kMan, click(2, 5), {}, {}, {}},
        TransitionCase{"SelectedOtherRedPiece", kMan, click(0, 5), {}, {}, {}},
        TransitionCase{"SelectedBlackPiece", kMan, click(5, 2), {}, {}, {}},
        TransitionCase{"SelectedEmptyDarkSquare", kMan, click(5, 4), {}, {}, {}},
        TransitionCase{"SelectedEmptyLightSquare", kMan, click(2, 4), {}, {}, {}},
        TransitionCase{"SelectedBlackPieceThenItsOwnStep", Square{5, 2}, click(4, 3), {}, {},
                       {}},
        // Selected: off the board, nothing changes.
        TransitionCase{"SelectedFrameLeftOfBoard", kMan, click_at(31.9F, centre(5)), kMan,
                       kManMoves, {}},
        TransitionCase{"SelectedFrameAboveBoard", kMan, click_at(centre(3), 31.9F), kMan,
                       kManMoves, {}},
        TransitionCase{"SelectedFrameRightOfBoard", kMan, click_at(544.0F, centre(4)), kMan,
                       kManMoves, {}},
        TransitionCase{"SelectedFrameBelowBoard", kMan, click_at(centre(3), 544.0F), kMan,
                       kManMoves, {}},
        TransitionCase{"SelectedWindowBesideBoard", kMan, click_at(700.0F, 300.0F), kMan,
                       kManMoves, {}},
        TransitionCase{"SelectedNegativePointer", kMan, click_at(-5.0F, -5.0F), kMan, kManMoves,
                       {}},
        TransitionCase{"SelectedNoClick", kMan, FrameInput{centre(3), centre(4), false, false},
                       kMan, kManMoves, {}},
        TransitionCase{"SelectedRightButton", kMan,
                       FrameInput{centre(3), centre(4), false, true}, {}, {}, {}}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return info.param.name; });
// clang-format on

TEST(HumanInput, MultiJumpContinuesOnlyWithTheCapturingPiece) {
  // The man on (1, 6) can jump (2, 5) to land on (3, 4), and from there jump (4, 3) to land on (5,
  // 2). The man on (7, 6) has nothing to capture.
  CheckersGame game = from_picture(R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . b . . .
    . . . . . . . .
    . . b . . . . .
    . r . . . . . r
    . . . . . . . .
  )",
                                   Color::Red);
  HumanInput input;

  // Capture is compulsory: the other man can be selected but offers nothing.
  input.run_frame(game, click(7, 6));
  EXPECT_TRUE(has_state(input, Square{7, 6}, {}));
  // (6, 5) would be this man's ordinary step. As it is not on offer, the click counts as one on
  // any other square and drops the selection.
  input.run_frame(game, click(6, 5));
  EXPECT_TRUE(has_state(input, std::nullopt, {}));

  input.run_frame(game, click(1, 6));
  // Only the first landing square is offered, not the end of the whole chain.
  ASSERT_TRUE(has_state(input, Square{1, 6}, {{3, 4}}));
  input.run_frame(game, click(3, 4));
  EXPECT_TRUE(has_state(input, std::nullopt, {}));
  // After the first jump the captured man on (2, 5) is gone and it is still Red's turn, with the
  // jump pending from (3, 4). The selection has been cleared, so the player has to pick the piece
  // again to go on.
  EXPECT_EQ(game, from_picture(R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . b . . .
    . . . r . . . .
    . . . . . . . .
    . . . . . . . r
    . . . . . . . .
  )",
                               Color::Red, Square{3, 4}));

  // The pending jump does not stop the other man from being selected, but it still offers no
  // destinations.
  input.run_frame(game, click(7, 6));
  EXPECT_TRUE(has_state(input, Square{7, 6}, {}));
  // The right button drops the selection wherever the pointer is. This one is off the board, where
  // a selecting click would have changed nothing.
  input.run_frame(game, FrameInput{0.0F, 0.0F, false, true});
  EXPECT_TRUE(has_state(input, std::nullopt, {}));

  input.run_frame(game, click(3, 4));
  ASSERT_TRUE(has_state(input, Square{3, 4}, {{5, 2}}));
  input.run_frame(game, click(5, 2));
  EXPECT_TRUE(has_state(input, std::nullopt, {}));
  // With no further capture from (5, 2) the pending jump is cleared, and only now does the turn
  // pass to Black.
  EXPECT_EQ(game, from_picture(R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . r . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . r
    . . . . . . . .
  )",
                               Color::Black));
}

TEST(HumanInput, RedWithoutLegalMovesNeverMoves) {
  // The only Red man is blocked: its step square is taken and the jump lands on a piece.
  const CheckersGame before = from_picture(R"(
    . . . . . . . .
    . . b . . . . .
    . b . . . . . .
    r . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
  )",
                                           Color::Red);
  CheckersGame game = before;
  HumanInput input;
  // Tries all 64 * 64 = 4096 ordered pairs of clicks. The input is not reset between pairs, so a
  // piece selected by one pair's second click is still selected when the next pair begins.
  for (std::uint64_t first = 0; first < 64; ++first) {
    for (std::uint64_t second = 0; second < 64; ++second) {
      // The square number is split into column and row: 24 becomes (0, 3), the blocked man.
      input.run_frame(game, click(first % 8, first / 8));
      EXPECT_TRUE(input.selected_moves.empty());
      input.run_frame(game, click(second % 8, second / 8));
      // Stops at the first change, because every later pair would start from a game that is
      // already wrong.
      ASSERT_EQ(game, before) << "after clicks on " << first << " and " << second;
      ASSERT_TRUE(input.selected_moves.empty());
    }
  }
}

}  // namespace
}  // namespace checkers
