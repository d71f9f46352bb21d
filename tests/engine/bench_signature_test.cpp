#include <gtest/gtest.h>

#include "engine_runs.hpp"

namespace checkers::bench {
namespace {

// The bench's node count is the search's signature: any change to the move order, the windows,
// the probe and store rules or the deepening changes it. These figures were recorded from the
// bench at depth 11 with the bench seed; the keys are the generator's raw output, so they are the
// same with every compiler and standard library.
TEST(BenchSignature, Depth11NodesAndMovesArePinned) {
  struct Expected {
    const char* name;
    Move move;
    std::uint64_t nodes;
  };
  const Expected expected[] = {
      {"start", {1, 2, 2, 3, false, false}, 175364},
      {"mid16", {5, 0, 4, 1, false, false}, 422676},
      {"mid18", {4, 1, 5, 2, false, false}, 295156},
      {"mid17r", {6, 7, 7, 6, false, false}, 169540},
      {"k1-13", {7, 0, 6, 1, false, false}, 396830},
      {"k1-14r", {4, 1, 3, 0, false, true}, 142451},
      {"jump21", {0, 1, 2, 3, true, false}, 55658},
      {"k3-13r", {6, 5, 5, 4, false, false}, 326933},
      {"k3-11", {5, 2, 6, 3, false, false}, 607445},
      {"k5-11r", {2, 3, 3, 2, false, false}, 1765019},
  };
  const auto lines = run_bench(11, kBenchSeed);
  ASSERT_EQ(lines.size(), std::size(expected));
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(lines[i].name, expected[i].name);
    EXPECT_EQ(lines[i].move, expected[i].move) << describe(lines[i].move);
    EXPECT_EQ(lines[i].nodes, expected[i].nodes);
    total += lines[i].nodes;
  }
  EXPECT_EQ(total, 4357072U);
}

// The bench's default depth, whose total every target's build is checked against: the tests here,
// and the bench itself in the package's build, under Wine and in Node, all read
// tools/bench/signature.txt. A change to the search changes that file.
TEST(BenchSignature, Depth13TotalIsTheSignatureFile) {
  std::uint64_t total = 0;
  for (const BenchLine& line : run_bench(13, kBenchSeed)) total += line.nodes;
  EXPECT_EQ(total, std::uint64_t{CHECKERS_BENCH_SIGNATURE});
}

// Nothing in the search may depend on memory left over from an earlier run.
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
