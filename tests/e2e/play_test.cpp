// A short game through the real window: the computer's opening move, selecting, dropping and
// playing a move with the mouse, the computer's reply, clicks beside the board, and closing.
#include <sys/wait.h>

#include <algorithm>
#include <bit>

#include "e2e/program_window.hpp"

namespace checkers::e2e {
namespace {

// Black thinks half a second per jump; a board that stays put longer than that is Red's turn.
constexpr auto kQuiet = 1200ms;

struct OffBoardPoint {
  int x;
  int y;
  const char* where;
};

// Window points outside the 8 × 8 squares; a left click there must never act.
constexpr OffBoardPoint kOffBoard[] = {
    {700, 300, "the cleared area right of the board"},
    {10, 10, "the frame's top-left corner"},
    {20, 352, "the frame left of column 0"},
    {31, 352, "the last frame pixel left of column 0"},
    {352, 31, "the last frame pixel above row 0"},
    {544, 352, "the first frame pixel right of column 7"},
    {352, 544, "the first frame pixel below row 7"},
    {560, 560, "the frame's bottom-right corner"},
    {300, 590, "the cleared area below the board"},
};

const CheckersGame* find_board(const std::vector<CheckersGame>& games, const Board& board) {
  const auto it = std::find_if(games.begin(), games.end(),
                               [&](const CheckersGame& g) { return g.board == board; });
  return it == games.end() ? nullptr : &*it;
}

Bitboard destinations(const MoveList& moves) {
  Bitboard set = 0;
  for (const Move& m : moves) set |= bit_of(m.to_x, m.to_y);
  return set;
}

// A Red piece whose moves all hand the turn to Black, preferring the one with the most
// destinations, so that the highlight shows more than one square when it can.
std::optional<Square> piece_to_play(const CheckersGame& game) {
  std::optional<Square> best;
  std::size_t best_count = 0;
  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      const MoveList moves = game.get_checker_legal_moves(x, y);
      const bool ends_turn = std::all_of(moves.begin(), moves.end(), [&](const Move& m) {
        CheckersGame next = game;
        next.make_move(m);
        return next.turn == Color::Black;
      });
      if (!moves.empty() && ends_turn && moves.size() > best_count) {
        best = Square{x, y};
        best_count = moves.size();
      }
    }
  }
  return best;
}

// A square with a Red piece other than `not_this`, for a right click that must not select.
Square other_red_piece(const CheckersGame& game, Square not_this) {
  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      const Cell cell = game.get_checker(x, y);
      if (cell && cell->color == Color::Red && !(Square{x, y} == not_this)) return {x, y};
    }
  }
  return not_this;
}

TEST_F(ProgramWindowTest, PlaysMovesWithTheMouseAgainstTheComputer) {
  const BoardView first = wait_for_first_frame();
  ASSERT_TRUE(first.faults.empty());
  note("first frame ", startup_time.count(), " ms after start:\n", describe(first));

  // Black moves before the first frame is shown: the screen starts one Black move in.
  const std::vector<CheckersGame> openings = complete_turns(CheckersGame{});
  const CheckersGame* opening = find_board(openings, first.board);
  ASSERT_NE(opening, nullptr) << "the first frame is not one Black move from the start:"
                              << ::testing::PrintToString(first);
  EXPECT_EQ(first.highlighted, 0U);
  EXPECT_EQ(first.ringed, 0U);
  CheckersGame game = *opening;
  ASSERT_EQ(game.turn, Color::Red);

  std::optional<Square> piece = piece_to_play(game);
  ASSERT_TRUE(piece);
  MoveList moves = game.get_checker_legal_moves(piece->x, piece->y);
  auto selected = [&](const BoardView& v) {
    return v.faults.empty() && v.board == game.board && v.ringed == bit_of(piece->x, piece->y) &&
           v.highlighted == destinations(moves);
  };
  auto idle = [&](const BoardView& v) {
    return v.faults.empty() && v.board == game.board && v.ringed == 0 && v.highlighted == 0;
  };

  // Select with a click on the square's top-left pixel, the first one that belongs to it.
  BoardView view;
  click({{32 + 64 * static_cast<int>(piece->x), 32 + 64 * static_cast<int>(piece->y)}});
  ASSERT_TRUE(wait_until(selected, 5s, view))
      << "expected a ring on (" << piece->x << ", " << piece->y << ") and its " << moves.size()
      << " destinations highlighted; seen:" << ::testing::PrintToString(view);
  note("selected (", piece->x, ", ", piece->y, "):\n", describe(view));

  // The right button drops the selection, and does not select the piece it lands on.
  const Square other = other_red_piece(game, *piece);
  click_square(other.x, other.y, Button::Right);
  ASSERT_TRUE(wait_until(idle, 5s, view))
      << "the right button left a selection:" << ::testing::PrintToString(view);

  for (const OffBoardPoint& point : kOffBoard) {
    click({{point.x, point.y}});
    ASSERT_TRUE(wait_for_frames(2, 5s)) << "no frame drawn after a click on " << point.where;
    view = look();
    EXPECT_TRUE(idle(view)) << "a click on " << point.where
                            << " changed the idle board:" << ::testing::PrintToString(view);
  }

  // Select again, this time with the square's bottom-right pixel, the last one that belongs to it.
  click({{95 + 64 * static_cast<int>(piece->x), 95 + 64 * static_cast<int>(piece->y)}});
  ASSERT_TRUE(wait_until(selected, 5s, view))
      << "the selection did not come back:" << ::testing::PrintToString(view);
  for (const OffBoardPoint& point : kOffBoard) {
    click({{point.x, point.y}});
    ASSERT_TRUE(wait_for_frames(2, 5s)) << "no frame drawn after a click on " << point.where;
    view = look();
    EXPECT_TRUE(selected(view)) << "a click on " << point.where
                                << " changed the selection:" << ::testing::PrintToString(view);
  }

  // Two moves against the computer: the piece selected above, then a fresh pick.
  for (int round = 0; round < 2; ++round) {
    if (round > 0) {
      piece = piece_to_play(game);
      ASSERT_TRUE(piece) << "Red has no move that ends its turn:\n" << describe(game.board);
      moves = game.get_checker_legal_moves(piece->x, piece->y);
      click_square(piece->x, piece->y);
      ASSERT_TRUE(wait_until(selected, 5s, view))
          << "round " << round << ": no selection:" << ::testing::PrintToString(view);
    }
    const Move move = moves[moves.size() - 1];
    CheckersGame after = game;
    after.make_move(move);

    // The move is drawn in the frame of the click, before the computer starts thinking.
    click_square(move.to_x, move.to_y);
    const auto clicked = Clock::now();
    ASSERT_TRUE(wait_until(
        [&](const BoardView& v) {
          return v.faults.empty() && v.board == after.board && v.ringed == 0 && v.highlighted == 0;
        },
        5s, view))
        << "round " << round << ": the move (" << move.from_x << ", " << move.from_y << ") -> ("
        << move.to_x << ", " << move.to_y << ") is not on screen; expected\n"
        << describe(after.board) << "seen:" << ::testing::PrintToString(view);

    const std::vector<CheckersGame> replies = complete_turns(after);
    const std::optional<CheckersGame> reply = wait_for_one_of(replies, kQuiet, 30s, view);
    ASSERT_TRUE(reply) << "round " << round << ": no complete Black turn on screen after\n"
                       << describe(after.board) << "seen:" << ::testing::PrintToString(view);
    EXPECT_EQ(view.ringed, 0U);
    EXPECT_EQ(view.highlighted, 0U);
    const auto reply_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clicked - kQuiet);
    note("round ", round, ": Black replied within ", reply_ms.count(), " ms (one of ",
         replies.size(), " possible turns):\n", describe(view));
    game = *reply;
  }

  const std::optional<int> status = close_window(10s);
  ASSERT_TRUE(status) << "the program still runs 10 s after the close request";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_wait_status(*status);
}

}  // namespace
}  // namespace checkers::e2e
