// Thousands of seeded random games, checked after every move against the plain reference rules
// and against the invariants that every position reached in play keeps.
#include <gtest/gtest.h>

#include <random>

#include "checkers/position_text.hpp"
#include "moves.hpp"
#include "reference_rules.hpp"

namespace checkers {
namespace {

// Small enough a number of games to print one summary, yet large enough for the counters checked
// at the end of the test to rise above zero.
constexpr int kGames = 3000;
// Caps a game, since kings can step back and forth without end and the loop knows no draw; a game
// cut off here simply ends without a result.
constexpr int kMaxPlies = 300;

// The result indexes the two-element arrays, and `1 - side(c)` is used for the opponent, so the
// two colours must have the values 0 and 1.
int side(Color c) { return static_cast<int>(c); }
std::uint64_t crowning_row(Color c) { return c == Color::Black ? 7 : 0; }

struct Tally {
  int pieces[2] = {0, 0};
  int kings[2] = {0, 0};
  int on_light_squares = 0;
};

Tally tally(const CheckersGame& game) {
  Tally t;
  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      const Cell cell = game.get_checker(x, y);
      if (!cell) continue;
      // An even x + y is a light square: (0,0) is light, (1,0) is dark.
      if ((x + y) % 2 == 0) ++t.on_light_squares;
      ++t.pieces[side(cell->color)];
      if (cell->is_king) ++t.kings[side(cell->color)];
    }
  }
  return t;
}

// Pieces on random dark squares, at most 12 a side, no man on its own crowning row.
CheckersGame random_position(std::mt19937_64& rng) {
  CheckersGame game = CheckersGame::empty(rng() % 2 == 0 ? Color::Black : Color::Red);
  int count[2] = {0, 0};
  for (std::uint64_t y = 0; y < 8; ++y) {
    // Starts on the first dark square of the row: x = 1 when y = 0, x = 0 when y = 1.
    for (std::uint64_t x = (y + 1) % 2; x < 8; x += 2) {
      // Three of the five remainders skip the square, so about 13 of the 32 dark squares pass this
      // test, enough pieces to meet and enough gaps to jump into.
      if (rng() % 5 < 3) continue;
      // Braces evaluate their arguments from left to right, so the colour is drawn before the king
      // flag and a seed gives the same board everywhere.
      const Checker piece{rng() % 2 == 0 ? Color::Black : Color::Red, rng() % 4 == 0};
      if (count[side(piece.color)] == 12) continue;
      // position_fault is expected to find nothing in these boards, and it reports an uncrowned
      // man on this row.
      if (!piece.is_king && y == crowning_row(piece.color)) continue;
      ++count[side(piece.color)];
      game.set_checker(x, y, piece);
    }
  }
  return game;
}

// What the run went through, so that it can be seen to have reached the interesting cases.
struct Seen {
  int plies = 0;
  int captures = 0;
  int king_captures = 0;
  int multi_jump_continuations = 0;
  int crowned_mid_jump = 0;
  int crowned_by_step = 0;
  int sides_without_moves = 0;
  int most_moves = 0;
};

// What is wrong with `m` as a legal move of `game`, or nullptr.
const char* move_fault(const CheckersGame& game, const Move& m) {
  // The coordinates are unsigned, so a step below 0 shows up as a huge number and is caught here
  // too. This has to come before the board is read with them.
  if (m.from_x >= 8 || m.from_y >= 8 || m.to_x >= 8 || m.to_y >= 8) return "square off the board";
  const Cell piece = game.get_checker(m.from_x, m.from_y);
  if (!piece) return "no piece on the source square";
  if (piece->color != game.turn) return "a piece of the side not to move";
  if (game.continue_jump_from && !(Square{m.from_x, m.from_y} == *game.continue_jump_from)) {
    return "not the jumping piece";
  }
  // Both ends are converted before subtracting; an unsigned difference would wrap around for moves
  // to the left or up.
  const auto dx = static_cast<int>(m.to_x) - static_cast<int>(m.from_x);
  const auto dy = static_cast<int>(m.to_y) - static_cast<int>(m.from_y);
  const int reach = m.is_capture ? 2 : 1;
  if ((dx != reach && dx != -reach) || (dy != reach && dy != -reach)) return "not a diagonal move";
  // dy cannot be 0 after the test above, so its sign alone gives the direction. Red going from y =
  // 5 to y = 4 has dy = -1: both sides of the comparison are false and the move passes.
  if (!piece->is_king && (dy > 0) != (piece->color == Color::Black)) return "a man moving back";
  if (m.is_capture) {
    // The jumped square is the average of the two ends: from (2,5) to (4,3) it is (3,4).
    const Cell jumped = game.get_checker((m.from_x + m.to_x) / 2, (m.from_y + m.to_y) / 2);
    if (!jumped || jumped->color == piece->color) return "no opposing piece midway";
  }
  if (game.get_checker(m.to_x, m.to_y)) return "destination occupied";
  // The flag depends on the landing row alone, so a king that reaches that row carries it as well.
  if (m.promotes != (m.to_y == crowning_row(piece->color))) return "promotes flag wrong";
  return nullptr;
}

// Expects a position that play can reach. A failed ASSERT leaves only this function, so the caller
// has to look at HasFailure() before it goes on.
void check_position(const CheckersGame& game, std::mt19937_64& rng, Seen& seen) {
  const Tally t = tally(game);
  EXPECT_LE(t.pieces[0], 12);
  EXPECT_LE(t.pieces[1], 12);
  EXPECT_EQ(t.on_light_squares, 0);

  bool must_capture = false;
  if (game.continue_jump_from) {
    const Square s = *game.continue_jump_from;
    const Cell jumper = game.get_checker(s.x, s.y);
    ASSERT_TRUE(jumper.has_value()) << "pending jump from an empty square";
    EXPECT_EQ(jumper->color, game.turn);
    EXPECT_TRUE(
        reference::piece_moves(game, static_cast<int>(s.x), static_cast<int>(s.y)).has_capture);
    must_capture = true;
  } else {
    must_capture = reference::side_has_capture(game, game.turn);
  }

  const MoveList moves = game.get_legal_moves();
  EXPECT_FALSE(moves.on_heap());
  EXPECT_EQ(testing::to_vector(moves), reference::legal_moves(game));
  // Without a capture to make, an empty list is valid: that side is blocked or has no pieces.
  if (must_capture) {
    EXPECT_FALSE(moves.empty());
  }
  for (const Move& m : moves) {
    // Captures are compulsory, so a list never mixes the two kinds: either every move captures or
    // none does.
    EXPECT_EQ(m.is_capture, must_capture);
    if (const char* fault = move_fault(game, m)) {
      ADD_FAILURE() << fault << ": " << ::testing::PrintToString(m);
    }
  }
  seen.most_moves = std::max(seen.most_moves, static_cast<int>(moves.size()));

  PackedMoveList packed;
  game.get_legal_moves(packed);
  ASSERT_EQ(packed.size(), moves.size());
  // The order must match too, because the playout uses one index to pick the same move from both
  // lists.
  for (std::size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(unpack(packed[i]), moves[i]);

  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      const Cell cell = game.get_checker(x, y);
      if (!cell) continue;
      // Asked for pieces of both colours, since this is compared with a reference that ignores
      // whose turn it is and any pending jump.
      const PieceMoves own = Checker::get_moves(game, x, y);
      const reference::PieceMoves expected =
          reference::piece_moves(game, static_cast<int>(x), static_cast<int>(y));
      EXPECT_FALSE(own.moves.on_heap());
      EXPECT_EQ(testing::to_vector(own.moves), expected.moves);
      EXPECT_EQ(own.has_capture, expected.has_capture);
      if (cell->color != game.turn) continue;
      const MoveList selected = game.get_checker_legal_moves(x, y);
      EXPECT_FALSE(selected.on_heap());
      // Stays empty for a piece that can only step while another must capture, or while another
      // piece is in the middle of a jump.
      std::vector<Move> wanted;
      for (const Move& m : moves) {
        if (m.from_x == x && m.from_y == y) wanted.push_back(m);
      }
      EXPECT_EQ(testing::to_vector(selected), wanted);
    }
  }
  // x falls in 8 to 15 and is off the board whatever y is; y may be on the board or off it.
  EXPECT_TRUE(game.get_checker_legal_moves(8 + rng() % 8, rng() % 16).empty());

  EXPECT_EQ(parse_position(format_position(game)), game);
  // A game kept by the page and read back is never dropped as a position that play cannot reach.
  EXPECT_EQ(position_fault(game), std::nullopt) << format_position(game);
  EXPECT_EQ(parse_game_record(format_game_record(game)), game);
}

void check_move(const CheckersGame& before, const Move& m, const CheckersGame& after, Seen& seen) {
  const Color mover = before.turn;
  const Checker piece = *before.get_checker(m.from_x, m.from_y);
  const Tally tb = tally(before);
  const Tally ta = tally(after);
  bool king_taken = false;
  if (m.is_capture) {
    king_taken = before.get_checker((m.from_x + m.to_x) / 2, (m.from_y + m.to_y) / 2)->is_king;
  }
  // A king landing on the far row has `promotes` set but is not crowned again, so the flag alone
  // would count too many.
  const bool crowned = !piece.is_king && m.promotes;
  EXPECT_EQ(ta.pieces[side(mover)], tb.pieces[side(mover)]);
  // With 9 opposing pieces before, a capture must leave 8 and a step 9, even in a long jump,
  // because each ply takes one piece at most.
  EXPECT_EQ(ta.pieces[1 - side(mover)], tb.pieces[1 - side(mover)] - (m.is_capture ? 1 : 0));
  EXPECT_EQ(ta.kings[side(mover)], tb.kings[side(mover)] + (crowned ? 1 : 0));
  EXPECT_EQ(ta.kings[1 - side(mover)], tb.kings[1 - side(mover)] - (king_taken ? 1 : 0));
  // Compares the whole game, so the side to move and the pending jump are checked along with the
  // board.
  EXPECT_EQ(after, reference::after(before, m));

  ++seen.plies;
  seen.captures += m.is_capture ? 1 : 0;
  seen.king_captures += m.is_capture && piece.is_king ? 1 : 0;
  seen.crowned_by_step += crowned && !m.is_capture ? 1 : 0;
  // The field is set only while the same side must go on jumping. A man crowned by this ply may go
  // on as a king, which the second counter records.
  if (after.continue_jump_from) {
    ++seen.multi_jump_continuations;
    seen.crowned_mid_jump += crowned ? 1 : 0;
  }
}

TEST(RandomPlayout, EveryPositionAndMoveKeepsTheRules) {
  // The seed is fixed and the standard defines the engine's output, so a game and ply number named
  // in a failure can be played again.
  std::mt19937_64 rng(0x5eed'c0de'2024ULL);
  Seen seen;
  for (int g = 0; g < kGames; ++g) {
    // Most games from the start; every third from a scattered position with kings anywhere.
    CheckersGame game = g % 3 == 2 ? random_position(rng) : CheckersGame{};
    for (int ply = 0; ply < kMaxPlies; ++ply) {
      check_position(game, rng, seen);
      // Stops the whole test at the first bad position, as playing on from it would bury the cause
      // under later failures.
      if (HasFailure()) {
        ADD_FAILURE() << "game " << g << ", ply " << ply << ": " << format_position(game)
                      << ::testing::PrintToString(game);
        return;
      }
      const MoveList moves = game.get_legal_moves();
      if (moves.empty()) {
        ++seen.sides_without_moves;
        CheckersGame passed = game;
        // With no legal move, making a default Move must hand the turn over and change nothing
        // else.
        passed.make_move(Move{});
        CheckersGame expected = game;
        expected.turn = opponent(game.turn);
        EXPECT_EQ(passed, expected);
        break;
      }
      const std::size_t pick = rng() % moves.size();
      const CheckersGame snapshot = game;
      CheckersGame next = game;
      next.make_move(moves[pick]);
      // The move was made on a copy, so a difference here would mean that copies share state.
      EXPECT_EQ(game, snapshot);

      PackedMoveList packed;
      game.get_legal_moves(packed);
      CheckersGame via_packed = game;
      via_packed.make_move(packed[pick]);
      EXPECT_EQ(via_packed, next);

      check_move(game, moves[pick], next, seen);
      if (HasFailure()) {
        ADD_FAILURE() << "game " << g << ", ply " << ply << ", move "
                      << ::testing::PrintToString(moves[pick]) << " from " << format_position(game)
                      << ::testing::PrintToString(game);
        return;
      }
      game = next;
    }
  }
  // The run is only worth something if it went through these.
  EXPECT_GT(seen.captures, 0);
  EXPECT_GT(seen.king_captures, 0);
  EXPECT_GT(seen.multi_jump_continuations, 0);
  EXPECT_GT(seen.crowned_mid_jump, 0);
  EXPECT_GT(seen.crowned_by_step, 0);
  EXPECT_GT(seen.sides_without_moves, 0);
  RecordProperty("plies", seen.plies);
  std::printf(
      "%d plies, %d captures (%d by kings), %d multi-jump continuations (%d after crowning), "
      "%d steps crowning, %d sides left without a move, at most %d legal moves\n",
      seen.plies, seen.captures, seen.king_captures, seen.multi_jump_continuations,
      seen.crowned_mid_jump, seen.crowned_by_step, seen.sides_without_moves, seen.most_moves);
}

}  // namespace
}  // namespace checkers
