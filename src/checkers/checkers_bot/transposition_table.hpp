// Position keys and the table of remembered search results.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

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

enum class Bound : std::uint8_t { Exact = 0, LowerBound = 1, UpperBound = 2 };

struct TableEntry {
  std::uint64_t hash = 0;
  std::int32_t score = 0;
  std::uint8_t depth = 0;
  std::uint8_t best_move_index = 255;
  Bound bound = Bound::Exact;
};
static_assert(sizeof(TableEntry) == 16, "a slot takes 16 bytes");

// What a probe found: a score to return at once, or the window to search with and, when the slot
// holds this position, the remembered best-move index as an ordering hint.
struct ProbeResult {
  std::optional<std::int32_t> score;
  std::int32_t alpha = 0;
  std::int32_t beta = 0;
  std::optional<std::uint8_t> hint;
  std::size_t slot = 0;
};

// A direct-mapped table whose slot count is a power of two, so a slot is a mask of the hash.
class TranspositionTable {
 public:
  // The largest power-of-two slot count that fits `size_mib` MiB, at least one slot.
  explicit TranspositionTable(std::uint64_t size_mib);

  [[nodiscard]] std::uint64_t size() const { return size_; }
  [[nodiscard]] std::size_t slot_of(std::uint64_t hash) const { return hash & (size_ - 1); }
  [[nodiscard]] const TableEntry& entry(std::size_t slot) const {
    check_index(slot, size_);
    return entries_.get()[slot];
  }

  // Starts loading the slot of `hash`, so that the probe that follows does not stall.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&entries_.get()[slot_of(hash)]); }

  [[nodiscard]] ProbeResult probe(std::uint64_t hash, std::uint64_t depth, std::int32_t alpha,
                                  std::int32_t beta) const {
    ProbeResult result{std::nullopt, alpha, beta, std::nullopt, slot_of(hash)};
    const TableEntry& slot = entry(result.slot);
    if (slot.hash != hash) return result;
    result.hint = slot.best_move_index;
    if (depth > slot.depth) return result;
    if (slot.bound == Bound::Exact) {
      result.score = slot.score;
    } else if (slot.bound == Bound::LowerBound) {
      result.alpha = std::max(result.alpha, slot.score);
    } else {
      result.beta = std::min(result.beta, slot.score);
    }
    if (result.alpha >= result.beta) result.score = slot.score;
    return result;
  }

  // Writes the result unless the slot holds another position searched deeper.
  void store(std::size_t slot, std::uint64_t hash, std::int32_t score, std::uint64_t depth,
             std::uint64_t best_move_index, Bound bound) {
    check_index(slot, size_);
    TableEntry& entry = entries_.get()[slot];
    const auto new_depth = static_cast<std::uint8_t>(depth);
    if (entry.hash != hash && entry.depth > new_depth) return;
    entry = TableEntry{hash, score, new_depth, static_cast<std::uint8_t>(best_move_index), bound};
  }

 private:
  struct Release {
    std::size_t alignment = alignof(TableEntry);
    void operator()(TableEntry* entries) const;
  };

  using Entries = std::unique_ptr<TableEntry, Release>;
  static std::uint64_t slot_count(std::uint64_t size_mib);
  static Entries allocate(std::uint64_t slots);

  std::uint64_t size_;
  Entries entries_;
};

}  // namespace checkers
