// Zobrist keys: the 64-bit key of a position, computed whole or updated move by move, under which
// the search remembers it in the transposition table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "checkers/check.hpp"
#include "checkers/checkers_game.hpp"

namespace checkers {

// Random 64-bit keys: 8 per square (one per cell code) for the board, then one for "Red to move"
// and one per square for a pending jump from it.
class ZobristHashing {
 public:
  static constexpr std::size_t kBoardKeys = 512;
  static constexpr std::size_t kJumpKeys = 64;

  // Keys from the operating system's entropy source.
  static ZobristHashing register_keys();
  // The same keys for the same seed, for tests and benchmarks.
  static ZobristHashing from_seed(std::uint64_t seed);

  // The cell code of a square: bit 2 occupied, bit 1 king, bit 0 colour (0 for an empty cell).
  static constexpr unsigned code_at(const Board& board, unsigned square) {
    const unsigned occupied = static_cast<unsigned>((board.occupied() >> square) & 1U);
    const unsigned king = static_cast<unsigned>((board.kings >> square) & 1U);
    const unsigned red = static_cast<unsigned>((board.red >> square) & 1U);
    return occupied << 2U | king << 1U | red;
  }

  // The hash of the 64 cells alone: the side to move and a pending jump do not enter it.
  [[nodiscard]] std::uint64_t hash_board(const Board& board) const;
  // The key under which the search stores a position: the board hash, the side to move and the
  // pending jump, since a position's value depends on all three.
  [[nodiscard]] std::uint64_t hash_position(const CheckersGame& game) const;

  // The key of `child`, made from `parent` by the legal move `move`, from the parent's key: the
  // piece leaves an empty square behind, lands on an empty one and may take one piece.
  [[nodiscard]] std::uint64_t hash_after(const CheckersGame& parent, std::uint64_t parent_key,
                                         const CheckersGame& child, PackedMove move) const {
    std::uint64_t key = parent_key ^
                        emptied_keys_[8U * move.from + code_at(parent.board, move.from)] ^
                        emptied_keys_[8U * move.to + code_at(child.board, move.to)];
    if (move.is_capture) {
      const unsigned middle = middle_of(move.from, move.to);
      key ^= emptied_keys_[8U * middle + code_at(parent.board, middle)];
    }
    if (parent.turn != child.turn) key ^= red_to_move_key_;
    if (parent.continue_jump_from) key ^= jump_key(*parent.continue_jump_from);
    if (child.continue_jump_from) key ^= jump_key(*child.continue_jump_from);
    return key;
  }

  // The key after the step `move` (not a capture) from `parent`, without making the child: the
  // piece moves, crowned when the move says so, and the turn passes.
  [[nodiscard]] std::uint64_t hash_after_step(const CheckersGame& parent, std::uint64_t parent_key,
                                              PackedMove move) const {
    // The source holds the moving piece, so its code has the occupied bit.
    const unsigned code = 4U | code_at(parent.board, move.from);
    const unsigned landed = code | (move.promotes ? 2U : 0U);
    std::uint64_t key = parent_key ^ emptied_keys_[8U * move.from + code] ^
                        emptied_keys_[8U * move.to + landed] ^ red_to_move_key_;
    if (parent.continue_jump_from) key ^= jump_key(*parent.continue_jump_from);
    return key;
  }

  // The keys are read-only: the incremental hash depends on a table derived from them.
  [[nodiscard]] const std::array<std::uint64_t, kBoardKeys>& keys() const { return keys_; }
  [[nodiscard]] std::uint64_t red_to_move_key() const { return red_to_move_key_; }
  // The key of a pending jump from `s`; a square off the board stops the program.
  [[nodiscard]] std::uint64_t jump_key(Square s) const {
    const std::uint64_t index = board_index(s.x, s.y);
    check_index(index, kJumpKeys);
    return jump_keys_[index];
  }

 private:
  template <class Next>
  static ZobristHashing draw(Next next);

  std::array<std::uint64_t, kBoardKeys> keys_{};
  std::uint64_t red_to_move_key_ = 0;
  std::array<std::uint64_t, kJumpKeys> jump_keys_{};
  // keys_[8 * s + c] ^ keys_[8 * s]: what a cell's code c turning into an empty cell, or back,
  // does to the hash. Derived from `keys_` when they are drawn.
  std::array<std::uint64_t, kBoardKeys> emptied_keys_{};
};

}  // namespace checkers
