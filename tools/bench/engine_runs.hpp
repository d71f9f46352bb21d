// The engine's benchmark runs, shared by checkers-bench and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "checkers/checkers_game.hpp"

namespace checkers::bench {

inline constexpr std::uint64_t kBenchSeed = 20261216;

struct BenchLine {
  std::string name;
  Move move;
  std::uint64_t nodes = 0;
  double seconds = 0;
};

// Every bench position searched to iteration depth `depth` with no deadline, with keys from
// `seed` and a fresh table each. The node total is the search's signature.
std::vector<BenchLine> run_bench(std::uint64_t depth, std::uint64_t seed);

struct MovetimeLine {
  std::string name;
  Move move;
  std::uint64_t completed_depth = 0;
  std::uint64_t nodes = 0;
  double seconds = 0;
  double overshoot_ms = 0;  // how long past the deadline the call returned
  std::uint64_t deepest_ply = 0;
};

// Every bench position searched with a real deadline of `ms` milliseconds.
std::vector<MovetimeLine> run_movetime(std::uint64_t ms);

struct SelfplayResult {
  std::uint64_t games = 0;
  std::uint64_t plies = 0;
  std::uint64_t illegal_moves = 0;
  double max_overshoot_ms = 0;
  std::uint64_t searches = 0;
  std::uint64_t overshoots_past_1ms = 0;  // searches that returned more than 1 ms late
  std::uint64_t deepest_ply = 0;          // the most nested minimax calls in any search
  // Where the late searches' time went, from the thread's own processor time (Linux only; zero
  // elsewhere): a search off the processor for at least as long as it was late was held up by
  // the scheduler, not by the search.
  std::uint64_t late_off_cpu = 0;      // late searches off the processor that long
  std::uint64_t late_page_faults = 0;  // page faults during late searches
  double max_late_on_cpu_ms = 0;       // the largest lateness beyond the time off the processor
  double first_overshoot_ms = 0;       // the first search's, on a fresh table
};

// The engine plays both sides from varied openings until the side to move has no move or
// `max_plies` plies were played, each move searched for `ms` milliseconds.
SelfplayResult run_selfplay(std::uint64_t games, std::uint64_t ms, std::uint64_t seed,
                            std::uint64_t max_plies = 300);

std::string describe(const Move& move);

}  // namespace checkers::bench
