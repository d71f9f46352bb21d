#include <gtest/gtest.h>

#include "engine_runs.hpp"

namespace checkers::bench {
namespace {

// The node count of the bench is the search's signature: the same keys must give the same
// search, move for move and node for node.
TEST(BenchSignature, SameSeedGivesTheSameNodesAndMoves) {
  const auto first = run_bench(7, kBenchSeed);
  const auto second = run_bench(7, kBenchSeed);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].name);
    EXPECT_EQ(first[i].nodes, second[i].nodes);
    EXPECT_EQ(first[i].move, second[i].move);
    EXPECT_GT(first[i].nodes, 0U);
  }
}

TEST(Selfplay, EveryMoveIsLegal) {
  const SelfplayResult r = run_selfplay(2, 5, 11, 120);
  EXPECT_EQ(r.games, 2U);
  EXPECT_GT(r.plies, 20U);
  EXPECT_EQ(r.illegal_moves, 0U);
}

}  // namespace
}  // namespace checkers::bench
