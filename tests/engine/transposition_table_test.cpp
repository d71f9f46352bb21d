/*
 * Checks how the transposition table sizes itself, maps hashes to slots, answers probes and
 * decides which result a slot keeps. Each test builds its own table, stores results under
 * hand-picked hashes, then reads them back either raw through the slot's entry or through a probe
 * with a depth and a window. A budget of 0 gives a single slot, which the tests use to force
 * collisions.
 */
#include "checkers/checkers_bot/transposition_table.hpp"

#include <gtest/gtest.h>

namespace checkers {
namespace {

TEST(TranspositionTable, SlotCountIsTheLargestPowerOfTwoInTheBudget) {
  struct Case {
    std::uint64_t mib;
    std::uint64_t slots;
  };
  // The expected counts work out to 16 bytes a slot: 1 MiB / 65,536. For 3 MiB, 196,608 slots
  // would fit, so the count drops to the power of two below, 131,072.
  for (const Case c : {Case{64, 4'194'304}, Case{1, 65'536}, Case{0, 1}, Case{3, 131'072}}) {
    SCOPED_TRACE(c.mib);
    const TranspositionTable table(c.mib);
    EXPECT_EQ(table.size(), c.slots);
    // The all-ones hash must land on the last slot, so the mapping stays in range.
    EXPECT_EQ(table.slot_of(~std::uint64_t{0}), c.slots - 1);
  }
}

TEST(TranspositionTable, OneSlotTableMapsEveryHashToIt) {
  TranspositionTable table(0);
  for (const std::uint64_t hash : {1ULL, 0xDEADBEEFULL, ~0ULL}) EXPECT_EQ(table.slot_of(hash), 0U);
  table.store(0, 42, 7, 3, 1, Bound::Exact);
  EXPECT_EQ(table.probe(42, 3, -10, 10).score, 7);
  // Hash 43 shares slot 0 with 42, so only comparing the stored hash can tell them apart.
  EXPECT_FALSE(table.probe(43, 3, -10, 10).score.has_value());
}

TEST(TranspositionTable, FreshSlotsAreUntouchedAndMissForNonZeroHashes) {
  const TranspositionTable table(1);
  for (const std::size_t slot : {std::size_t{0}, std::size_t{12345}, std::size_t{65535}}) {
    const TableEntry& e = table.entry(slot);
    EXPECT_EQ(e.hash, 0U);
    EXPECT_EQ(e.score, 0);
    EXPECT_EQ(e.depth, 0);
    EXPECT_EQ(e.best_move_index, 255);
    EXPECT_EQ(e.bound, Bound::Exact);
  }
  // The hash must be non-zero here, since an untouched slot already holds hash 0.
  const ProbeResult miss = table.probe(0x1234'5678'9ABCULL, 0, -5, 5);
  EXPECT_FALSE(miss.score.has_value());
  EXPECT_FALSE(miss.hint.has_value());
  EXPECT_EQ(miss.alpha, -5);
  EXPECT_EQ(miss.beta, 5);
}

// One stored entry, probed with the given depth and window.
struct ProbeCase {
  const char* name;
  Bound bound;
  std::int32_t stored_score;
  std::uint64_t probe_depth;  // the entry was stored at depth 4
  std::int32_t alpha;
  std::int32_t beta;
  // Empty when the entry cannot settle the node and the search must go on with the window below.
  std::optional<std::int32_t> returned;
  // Compared only when no score is returned; the rows that return one put 0 here.
  std::int32_t searched_alpha;
  std::int32_t searched_beta;
};

TEST(TranspositionTable, ProbeRules) {
  const ProbeCase cases[] = {
      {"exact at its depth", Bound::Exact, 5, 4, -10, 10, 5, 0, 0},
      {"exact shallower", Bound::Exact, 5, 3, -10, 10, 5, 0, 0},
      {"exact deeper: hint only", Bound::Exact, 5, 5, -10, 10, std::nullopt, -10, 10},
      {"lower bound cuts", Bound::LowerBound, 7, 4, 3, 7, 7, 0, 0},
      {"lower bound raises alpha", Bound::LowerBound, 7, 4, 3, 10, std::nullopt, 7, 10},
      {"lower bound below alpha", Bound::LowerBound, 1, 4, 3, 10, std::nullopt, 3, 10},
      {"upper bound cuts", Bound::UpperBound, 3, 4, 3, 10, 3, 0, 0},
      {"upper bound lowers beta", Bound::UpperBound, 5, 4, 3, 10, std::nullopt, 3, 5},
      {"bound deeper: window kept", Bound::LowerBound, 7, 9, 3, 10, std::nullopt, 3, 10},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TranspositionTable table(1);
    const std::uint64_t hash = 0xABCDEF'0123'4567ULL;
    // Index 2 must come back as the hint even when the entry is too shallow for its score to
    // count.
    table.store(table.slot_of(hash), hash, c.stored_score, 4, 2, c.bound);
    const ProbeResult r = table.probe(hash, c.probe_depth, c.alpha, c.beta);
    EXPECT_EQ(r.slot, table.slot_of(hash));
    EXPECT_EQ(r.score, c.returned);
    if (!c.returned) {
      EXPECT_EQ(r.alpha, c.searched_alpha);
      EXPECT_EQ(r.beta, c.searched_beta);
      EXPECT_EQ(r.hint, std::optional<std::uint8_t>(2));
    }
  }
}

TEST(TranspositionTable, StoreKeepsADeeperOtherPositionButOverwritesTheSamePosition) {
  TranspositionTable table(0);  // one slot: every position collides
  table.store(0, 111, 9, 5, 0, Bound::Exact);
  table.store(0, 222, -4, 3, 1, Bound::LowerBound);
  EXPECT_EQ(table.entry(0).hash, 111U) << "a shallower result must not evict a deeper one";
  // This leaves the slot at depth 3, which the equal-depth store further down relies on.
  table.store(0, 111, 2, 3, 4, Bound::UpperBound);
  const TableEntry& e = table.entry(0);
  EXPECT_EQ(e.hash, 111U);
  EXPECT_EQ(e.score, 2);
  EXPECT_EQ(e.depth, 3) << "the same position is overwritten even by a shallower search";
  EXPECT_EQ(e.best_move_index, 4);
  EXPECT_EQ(e.bound, Bound::UpperBound);
  table.store(0, 333, 1, 3, 255, Bound::Exact);
  EXPECT_EQ(table.entry(0).hash, 333U) << "an equal depth replaces another position";
}

TEST(TranspositionTable, StoresTheLowEightBitsOfDepthAndIndex) {
  TranspositionTable table(0);
  // 259 keeps only its low eight bits, 3. The entry then looks shallower than it was, which can
  // cost a repeated search but not a cut-off from too shallow a result.
  table.store(0, 5, 1, 256 + 3, 255, Bound::Exact);
  EXPECT_EQ(table.entry(0).depth, 3);
  // Compared in full, a requested depth of 4 exceeds the stored 3: no cut-off.
  EXPECT_FALSE(table.probe(5, 4, -10, 10).score.has_value());
  EXPECT_EQ(table.probe(5, 3, -10, 10).score, 1);
}

}  // namespace
}  // namespace checkers
