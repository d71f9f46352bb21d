// The table of remembered search results, found by a position's key (zobrist.hpp).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "checkers/check.hpp"

namespace checkers {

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
