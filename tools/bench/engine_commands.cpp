/*
 * Runs the engine's benchmarks from the command line and prints their results. A command reads its
 * optional numbers, and on a surplus or unusable one prints its usage to stderr and returns 2
 * before any search starts; otherwise it hands the numbers to the matching run in engine_runs and
 * formats what comes back.
 */
#include <cstdio>
#include <vector>

#include "commands.hpp"
#include "engine_runs.hpp"
#include "parse.hpp"

namespace checkers::bench {

namespace {

// A missing argument gives the fallback, while one that is present but not a whole number from low
// to high gives nullopt, which the callers take as a usage error. With bench's limits, no argument
// gives 13 and "4" gives nullopt.
std::optional<std::uint64_t> optional_arg(std::span<const std::string_view> args, std::size_t i,
                                          std::uint64_t fallback, std::uint64_t low,
                                          std::uint64_t high) {
  if (i >= args.size()) return fallback;
  return parse_unsigned(args[i], low, high);
}

}  // namespace

int bench_command(std::span<const std::string_view> args) {
  const auto depth = optional_arg(args, 0, 13, 5, 99);
  if (args.size() > 1 || !depth) {
    std::fprintf(stderr,
                 "usage: checkers-bench bench [DEPTH]   (DEPTH from 5 to 99, default 13)\n");
    return 2;
  }
  std::uint64_t nodes = 0;
  double seconds = 0;
  for (const BenchLine& line : run_bench(*depth, kBenchSeed)) {
    std::printf("%-8s best %-12s nodes %12llu  %8.3f s\n", line.name.c_str(),
                describe(line.move).c_str(), static_cast<unsigned long long>(line.nodes),
                line.seconds);
    nodes += line.nodes;
    seconds += line.seconds;
  }
  std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(nodes));
  // The rate is total nodes over total time, not the mean of the positions' rates: 100 nodes in 1
  // s and 100 in 3 s give 50, not 67.
  std::printf("Nodes/second: %.0f\n", seconds > 0 ? nodes / seconds : 0.0);
  return 0;
}

int movetime_command(std::span<const std::string_view> args) {
  const auto ms = optional_arg(args, 0, 500, 1, 3'600'000);
  if (args.size() > 1 || !ms) {
    std::fprintf(stderr, "usage: checkers-bench movetime [MS]   (default 500)\n");
    return 2;
  }
  // Starting from 0 means that when no search returns late, 0.000 is printed, even if the lines
  // above it show negative overshoots.
  double worst = 0;
  for (const MovetimeLine& line : run_movetime(*ms)) {
    std::printf(
        "%-8s best %-12s depth %3llu  nodes %11llu  nodes/s %10.0f  overshoot %.3f ms  plies "
        "%llu\n",
        line.name.c_str(), describe(line.move).c_str(),
        static_cast<unsigned long long>(line.completed_depth),
        static_cast<unsigned long long>(line.nodes),
        line.seconds > 0 ? line.nodes / line.seconds : 0.0, line.overshoot_ms,
        static_cast<unsigned long long>(line.deepest_ply));
    worst = std::max(worst, line.overshoot_ms);
  }
  std::printf("Largest overshoot: %.3f ms\n", worst);
  return 0;
}

int selfplay_command(std::span<const std::string_view> args) {
  const auto games = optional_arg(args, 0, 10, 1, 100'000);
  const auto ms = optional_arg(args, 1, 50, 1, 60'000);
  if (args.size() > 2 || !games || !ms) {
    std::fprintf(stderr,
                 "usage: checkers-bench selfplay [GAMES] [MS]   (default 10 games, 50 ms)\n");
    return 2;
  }
  const SelfplayResult r = run_selfplay(*games, *ms, kBenchSeed);
  std::printf(
      "Games: %llu\nPlies: %llu\nSearches: %llu\nLargest overshoot: %.3f ms\n"
      "Overshoots past 1 ms: %llu\nIllegal moves: %llu\nDeepest recursion: %llu plies\n",
      static_cast<unsigned long long>(r.games), static_cast<unsigned long long>(r.plies),
      static_cast<unsigned long long>(r.searches), r.max_overshoot_ms,
      static_cast<unsigned long long>(r.overshoots_past_1ms),
      static_cast<unsigned long long>(r.illegal_moves),
      static_cast<unsigned long long>(r.deepest_ply));
  std::printf(
      "First search's overshoot: %.3f ms\n"
      "Late searches off the processor as long as they were late: %llu\n"
      "Largest lateness beyond the time off the processor: %.3f ms\n"
      "Page faults in late searches: %llu\n",
      r.first_overshoot_ms, static_cast<unsigned long long>(r.late_off_cpu), r.max_late_on_cpu_ms,
      static_cast<unsigned long long>(r.late_page_faults));
  // Only illegal moves make the run fail; late searches are reported above but leave the status at
  // 0.
  return r.illegal_moves == 0 ? 0 : 1;
}

}  // namespace checkers::bench
