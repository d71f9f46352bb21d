#include "checkers/checkers_game.hpp"

#include <array>
#include <bit>
#include <cassert>

#include "checkers/check.hpp"

namespace checkers {

namespace {

// The four diagonal directions in the king's order: (-1,-1), (+1,-1), (+1,+1), (-1,+1). A man
// uses a prefix or suffix of it (Red the first two, Black the last two), in the same order.
struct Direction {
  int dx;
  int dy;
  int delta;  // index offset dx + 8 * dy
};
constexpr std::array<Direction, 4> kDirections{{{-1, -1, -9}, {1, -1, -7}, {1, 1, 9}, {-1, 1, 7}}};

// Squares from which `reach` steps along a direction stay on the board.
constexpr Bitboard from_mask(const Direction& d, int reach) {
  Bitboard mask = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int tx = x + reach * d.dx;
      const int ty = y + reach * d.dy;
      if (tx >= 0 && tx < 8 && ty >= 0 && ty < 8) mask |= Bitboard{1} << (x + 8 * y);
    }
  }
  return mask;
}

constexpr std::array<Bitboard, 4> masks_for(int reach) {
  std::array<Bitboard, 4> masks{};
  for (std::size_t d = 0; d < 4; ++d) masks[d] = from_mask(kDirections[d], reach);
  return masks;
}

constexpr std::array<Bitboard, 4> kStepFrom = masks_for(1);
constexpr std::array<Bitboard, 4> kJumpFrom = masks_for(2);

// Moves the bit of square s + delta to square s.
constexpr Bitboard pull(Bitboard b, int delta) { return delta > 0 ? b >> delta : b << -delta; }

constexpr std::uint64_t crowning_row(Color c) { return c == Color::Black ? 7 : 0; }

// Pieces of one side that may move along each direction: men forwards only, kings every way.
struct Movers {
  std::array<Bitboard, 4> by_direction;
};

constexpr Movers movers_of(const Board& board, Bitboard own, Color side) {
  const Bitboard kings = own & board.kings;
  if (side == Color::Red) return {{own, own, kings, kings}};
  return {{kings, kings, own, own}};
}

// Per direction, the pieces of `movers` that can capture (jump == true) or step along it.
template <bool jump>
constexpr std::array<Bitboard, 4> targets(const Movers& movers, Bitboard opp, Bitboard empty) {
  std::array<Bitboard, 4> result{};
  for (std::size_t d = 0; d < 4; ++d) {
    const int delta = kDirections[d].delta;
    if constexpr (jump) {
      result[d] = movers.by_direction[d] & kJumpFrom[d] & pull(opp, delta) & pull(empty, 2 * delta);
    } else {
      result[d] = movers.by_direction[d] & kStepFrom[d] & pull(empty, delta);
    }
  }
  return result;
}

constexpr Bitboard any_of(const std::array<Bitboard, 4>& per_direction) {
  return per_direction[0] | per_direction[1] | per_direction[2] | per_direction[3];
}

// Every move a piece of one side could make from each square along each direction, by reach
// (1 for a step, 2 for a jump), so emitting a move is one table read.
using MoveTable = std::array<std::array<std::array<PackedMove, 4>, 64>, 2>;

constexpr MoveTable move_table(Color side) {
  MoveTable table{};
  const std::uint64_t crown = crowning_row(side);
  for (int reach = 1; reach <= 2; ++reach) {
    for (int from = 0; from < 64; ++from) {
      for (std::size_t d = 0; d < 4; ++d) {
        const int to = (from + reach * kDirections[d].delta) & 63;
        table[reach - 1][from][d] =
            PackedMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), reach == 2,
                       static_cast<std::uint64_t>(to / 8) == crown};
      }
    }
  }
  return table;
}

constexpr std::array<MoveTable, 2> kMoveTables{move_table(Color::Black), move_table(Color::Red)};

template <class T>
constexpr T convert(PackedMove m) {
  if constexpr (std::is_same_v<T, Move>) {
    return unpack(m);
  } else {
    return m;
  }
}

// Appends the moves along directions First to Last - 1 of the pieces in `sources`.
template <std::size_t First, std::size_t Last, class List>
void emit_directions(List& out, const std::array<Bitboard, 4>& per_direction,
                     const std::array<std::array<PackedMove, 4>, 64>& moves_from,
                     Bitboard sources) {
  using T = typename List::value_type;
  // Room for a move along each direction a piece, so that every direction's record can be
  // written without a branch and kept only when the piece moves that way. Twelve pieces fit the
  // inline storage.
  const std::size_t start = out.size();
  T* slots = out.append((Last - First) * static_cast<std::size_t>(count_bits(sources)));
  std::size_t written = 0;
  while (sources != 0) {
    const auto from = static_cast<unsigned>(std::countr_zero(sources));
    sources &= sources - 1;
    const auto& candidates = moves_from[from];
    for (std::size_t d = First; d < Last; ++d) {
      slots[written] = convert<T>(candidates[d]);
      written += (per_direction[d] >> from) & 1U;
    }
  }
  out.truncate(start + written);
}

// Appends the moves of `per_direction` (pieces of `side`) in board index order, each piece's
// moves in direction order. `per_direction[d]` holds the pieces that move along direction d.
// Men move along two directions only, so without a king among the movers only those two are
// visited.
template <class List>
void emit_all(List& out, const std::array<Bitboard, 4>& per_direction, int reach, Color side) {
  const auto& moves_from = kMoveTables[static_cast<std::size_t>(side)][reach - 1];
  const Bitboard first_two = per_direction[0] | per_direction[1];
  const Bitboard last_two = per_direction[2] | per_direction[3];
  if (first_two == 0) {
    emit_directions<2, 4>(out, per_direction, moves_from, last_two);
  } else if (last_two == 0) {
    emit_directions<0, 2>(out, per_direction, moves_from, first_two);
  } else {
    emit_directions<0, 4>(out, per_direction, moves_from, first_two | last_two);
  }
}

// The moves of the pieces in `only` (all of one colour): captures if any of them has one,
// otherwise steps. For one piece this is exactly that piece's own move list.
template <class List>
bool generate_for(const Board& board, Color side, Bitboard only, List& out) {
  const Bitboard own = board.pieces(side);
  const Bitboard opp = board.pieces(opponent(side));
  const Bitboard empty = ~(own | opp);
  const Movers movers = movers_of(board, own & only, side);
  const auto jumps = targets<true>(movers, opp, empty);
  const Bitboard jumpers = any_of(jumps);
  if (jumpers != 0) {
    emit_all(out, jumps, 2, side);
    return true;
  }
  const auto steps = targets<false>(movers, opp, empty);
  emit_all(out, steps, 1, side);
  return false;
}

template <class List>
void generate_legal(const CheckersGame& game, List& out) {
  out.clear();
  if (game.continue_jump_from) {
    const Square s = *game.continue_jump_from;
    const Cell piece = game.get_checker(s.x, s.y);
    if (piece) generate_for(game.board, piece->color, Bitboard{1} << (s.x + 8 * s.y), out);
    return;
  }
  generate_for(game.board, game.turn, ~Bitboard{0}, out);
}

// Whether the piece on `square` has a capture, as it stands.
bool has_capture(const Board& board, unsigned square) {
  const Bitboard bit = Bitboard{1} << square;
  const Color side = (board.red & bit) != 0 ? Color::Red : Color::Black;
  const Bitboard own = board.pieces(side);
  const Bitboard opp = board.pieces(opponent(side));
  const Movers movers = movers_of(board, own & bit, side);
  return any_of(targets<true>(movers, opp, ~(own | opp))) != 0;
}

// The board-index checks of the two accessors, kept apart so that a failed read and a failed
// write report different lines.
std::size_t read_index(std::uint64_t x, std::uint64_t y) {
  const std::uint64_t index = board_index(x, y);
  check_index(index, Board::kCells);
  return index;
}

std::size_t write_index(std::uint64_t x, std::uint64_t y) {
  const std::uint64_t index = board_index(x, y);
  check_index(index, Board::kCells);
  return index;
}

// Moves the bit of `from` (a one-bit mask) in `bits` to `to`, clearing both first.
constexpr Bitboard carry(Bitboard bits, Bitboard from, Bitboard to) {
  return (bits & ~(from | to)) | ((bits & from) != 0 ? to : 0);
}

// Applying a move on board indices below 64: the source's content, emptied, goes to the
// destination (crowned when the move promotes a piece), a capture empties the middle square, and
// either the piece jumps on or the turn passes.
void apply(CheckersGame& game, unsigned from, unsigned to, unsigned middle, bool capture,
           bool promotes) {
  Board& b = game.board;
  const Bitboard from_bit = Bitboard{1} << from;
  const Bitboard to_bit = Bitboard{1} << to;
  const bool piece = (b.occupied() & from_bit) != 0;
  b.black = carry(b.black, from_bit, to_bit);
  b.red = carry(b.red, from_bit, to_bit);
  b.kings = carry(b.kings, from_bit, to_bit);
  if (piece && promotes) b.kings |= to_bit;
  if (capture) {
    const Bitboard keep = ~(Bitboard{1} << middle);
    b.black &= keep;
    b.red &= keep;
    b.kings &= keep;
    if (piece && has_capture(b, to)) {
      game.continue_jump_from = square_of(to);
      return;
    }
  }
  game.turn = opponent(game.turn);
  game.continue_jump_from.reset();
}

}  // namespace

Move unpack(PackedMove m) {
  const Square from = square_of(m.from);
  const Square to = square_of(m.to);
  return Move{from.x, from.y, to.x, to.y, m.is_capture, m.promotes};
}

Board CheckersGame::start_board() {
  Board board;
  int number = 0;  // dark squares are numbered 1 to 32 in index order
  for (std::size_t index = 0; index < Board::kCells; ++index) {
    const std::size_t x = index % 8;
    const std::size_t y = index / 8;
    if ((x + y) % 2 == 0) continue;
    ++number;
    if (number <= 12) board.set(index, Checker{Color::Black, false});
    if (number >= 21) board.set(index, Checker{Color::Red, false});
  }
  return board;
}

CheckersGame CheckersGame::empty(Color turn) {
  CheckersGame game;
  game.board = Board{};
  game.turn = turn;
  return game;
}

Cell CheckersGame::get_checker(std::uint64_t x, std::uint64_t y) const {
  return board[read_index(x, y)];
}

void CheckersGame::set_checker(std::uint64_t x, std::uint64_t y, Cell cell) {
  board.set(write_index(x, y), cell);
}

PieceMoves Checker::get_moves(const CheckersGame& game, std::uint64_t x, std::uint64_t y) {
  PieceMoves result;
  const Cell piece = game.get_checker(x, y);
  if (piece) {
    result.has_capture =
        generate_for(game.board, piece->color, Bitboard{1} << (x + 8 * y), result.moves);
  }
  return result;
}

MoveList CheckersGame::get_legal_moves() const {
  MoveList moves;
  generate_legal(*this, moves);
  return moves;
}

void CheckersGame::get_legal_moves(PackedMoveList& out) const { generate_legal(*this, out); }

MoveList CheckersGame::get_checker_legal_moves(std::uint64_t x, std::uint64_t y) const {
  MoveList selected;
  for (const Move& move : get_legal_moves()) {
    if (move.from_x == x && move.from_y == y) selected.push_back(move);
  }
  return selected;
}

void CheckersGame::make_move(const Move& move) {
  // The source is read, the destination and a captured square are written, each checked where
  // the accessors check them.
  const auto from = static_cast<unsigned>(read_index(move.from_x, move.from_y));
  const auto to = static_cast<unsigned>(write_index(move.to_x, move.to_y));
  unsigned middle = 0;
  if (move.is_capture) {
    middle = static_cast<unsigned>(
        write_index((move.from_x + move.to_x) / 2, (move.from_y + move.to_y) / 2));
  }
  apply(*this, from, to, middle, move.is_capture, move.promotes);
}

void CheckersGame::make_move(PackedMove move) {
  assert(move.from < Board::kCells && move.to < Board::kCells);
  apply(*this, move.from, move.to, middle_of(move.from, move.to), move.is_capture, move.promotes);
}

}  // namespace checkers
