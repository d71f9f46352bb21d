// The rules of checkers: the board, the pieces, the side to move, a pending multi-jump, the moves
// of one piece, the legal moves under the capture rule, and applying a move.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "checkers/inline_list.hpp"

namespace checkers {

enum class Color : std::uint8_t { Black = 0, Red = 1 };

constexpr Color opponent(Color c) { return static_cast<Color>(static_cast<std::uint8_t>(c) ^ 1U); }

struct CheckersGame;
struct Move;

// A side has at most 12 pieces with at most 4 moves each.
inline constexpr std::size_t kMaxMoves = 48;
using MoveList = InlineList<Move, kMaxMoves>;

struct PieceMoves;

struct Checker {
  Color color = Color::Black;
  bool is_king = false;

  friend bool operator==(const Checker&, const Checker&) = default;

  // The moves of the piece on (x, y): its captures if it has any, otherwise its steps, in the
  // piece's direction order. The square must hold a piece.
  static PieceMoves get_moves(const CheckersGame& game, std::uint64_t x, std::uint64_t y);
};

using Cell = std::optional<Checker>;

struct Square {
  std::uint64_t x = 0;
  std::uint64_t y = 0;

  friend bool operator==(const Square&, const Square&) = default;
};

// The square of board index x + 8 * y.
constexpr Square square_of(unsigned index) { return Square{index & 7U, index >> 3U}; }

// The board index x + 8 * y of a square; a computation that passes 2^64 gives the largest value
// rather than the wrapped one, so that a bounds check rejects it.
constexpr std::uint64_t board_index(std::uint64_t x, std::uint64_t y) {
  constexpr std::uint64_t kMax = ~std::uint64_t{0};
  if (y > kMax / 8 || x > kMax - 8 * y) return kMax;
  return x + 8 * y;
}

// The index of the square midway between two squares given by index, found per coordinate:
// column (fx + tx) / 2 and row (fy + ty) / 2, halves rounded down.
constexpr unsigned middle_of(unsigned from, unsigned to) {
  return ((from & 7U) + (to & 7U)) / 2U + 8U * (((from >> 3U) + (to >> 3U)) / 2U);
}

struct Move {
  std::uint64_t from_x = 0;
  std::uint64_t from_y = 0;
  std::uint64_t to_x = 0;
  std::uint64_t to_y = 0;
  bool is_capture = false;
  bool promotes = false;

  friend bool operator==(const Move&, const Move&) = default;
};

struct PieceMoves {
  MoveList moves;
  bool has_capture = false;
};

using Bitboard = std::uint64_t;

// The number of bits set. x86-64 processors before 2008 lack the counting instruction, and the
// library's fallback for them is a call, so builds that may not use it count in a few steps.
constexpr int count_bits(Bitboard b) {
#if defined(__x86_64__) && !defined(__POPCNT__)
  b -= (b >> 1U) & 0x5555555555555555U;
  b = (b & 0x3333333333333333U) + ((b >> 2U) & 0x3333333333333333U);
  b = (b + (b >> 4U)) & 0x0f0f0f0f0f0f0f0fU;
  return static_cast<int>((b * 0x0101010101010101U) >> 56U);
#else
  return std::popcount(b);
#endif
}

// The 64 cells, cell (x, y) at index x + 8 * y, stored as three bit sets: one bit per cell for
// Black pieces, Red pieces and kings. An empty cell has none of its bits set.
struct Board {
  Bitboard black = 0;
  Bitboard red = 0;
  Bitboard kings = 0;

  static constexpr std::size_t kCells = 64;

  // Unchecked: index < 64.
  [[nodiscard]] constexpr Cell operator[](std::size_t index) const {
    const Bitboard bit = Bitboard{1} << index;
    if (((black | red) & bit) == 0) return std::nullopt;
    return Checker{(red & bit) != 0 ? Color::Red : Color::Black, (kings & bit) != 0};
  }

  // Unchecked: index < 64.
  constexpr void set(std::size_t index, Cell cell) {
    const Bitboard bit = Bitboard{1} << index;
    black &= ~bit;
    red &= ~bit;
    kings &= ~bit;
    if (cell) {
      (cell->color == Color::Red ? red : black) |= bit;
      if (cell->is_king) kings |= bit;
    }
  }

  [[nodiscard]] constexpr Bitboard pieces(Color c) const { return c == Color::Red ? red : black; }
  [[nodiscard]] constexpr Bitboard occupied() const { return black | red; }

  friend bool operator==(const Board&, const Board&) = default;
};

// A move in the form the engine stores by the thousand: square indices and the two flags.
struct PackedMove {
  std::uint8_t from = 0;
  std::uint8_t to = 0;
  bool is_capture = false;
  bool promotes = false;

  friend bool operator==(const PackedMove&, const PackedMove&) = default;
};
using PackedMoveList = InlineList<PackedMove, kMaxMoves>;

Move unpack(PackedMove m);

struct CheckersGame {
  Board board = start_board();
  Color turn = Color::Black;
  std::optional<Square> continue_jump_from;

  // The start position: Black men on dark squares 1 to 12, Red men on 21 to 32, Black to move.
  CheckersGame() = default;

  // A board with no pieces, for building positions piece by piece.
  static CheckersGame empty(Color turn);

  static Board start_board();

  [[nodiscard]] Cell get_checker(std::uint64_t x, std::uint64_t y) const;
  void set_checker(std::uint64_t x, std::uint64_t y, Cell cell);

  // Every legal move of the side to move: under a pending jump only the jumping piece's moves;
  // otherwise, if any piece can capture, every capture and nothing else; else every step. Grouped
  // by piece in board index order, each piece's moves in its direction order.
  [[nodiscard]] MoveList get_legal_moves() const;
  // The same moves, in the same order, as compact records.
  void get_legal_moves(PackedMoveList& out) const;

  // Those legal moves that start on (x, y); any pair of values is accepted.
  [[nodiscard]] MoveList get_checker_legal_moves(std::uint64_t x, std::uint64_t y) const;

  // Applies a move taken from the legal moves (or the all-zero move, which only passes the turn).
  void make_move(const Move& move);
  // The same, for a compact move, whose squares are indices below 64.
  void make_move(PackedMove move);

  friend bool operator==(const CheckersGame&, const CheckersGame&) = default;
};

static_assert(std::is_trivially_copyable_v<CheckersGame>, "the search copies the record per node");

}  // namespace checkers
