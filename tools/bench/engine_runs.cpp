/*
 * Times the engine on the built-in positions and in games against itself, and gathers the figures
 * for the caller to print or test. The fixed-depth run and self-play take their keys from a seed,
 * so those keys repeat from run to run. The runs with a time budget read the clock just before and
 * just after a search and compare the end with the deadline. The search's own counters are read
 * from bot.stats straight after it.
 */
#include "engine_runs.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#if defined(__linux__)
#include <sys/resource.h>
#include <time.h>
#endif

#include "checkers/checkers_bot.hpp"
#include "checkers/position_text.hpp"
#include "positions.hpp"

namespace checkers::bench {

namespace {

constexpr std::uint64_t kTableMib = 64;

CheckersGame bench_game(const BenchPosition& p) {
  const auto game = parse_position(p.text);
  // The check has to come first: it stops the program on a bad position, so the dereference below
  // never meets an empty optional.
  check(game.has_value(), "a built-in bench position does not parse");
  return *game;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Splits into whole seconds and nanoseconds: 2500 ms gives 2 s and 500,000,000 ns. The remainder
// is at most 999 ms, so the nanoseconds fit in 32 bits.
TimeBudget budget_of(std::uint64_t ms) {
  return TimeBudget{ms / 1000, static_cast<std::uint32_t>((ms % 1000) * 1'000'000)};
}

// The calling thread's processor time and page faults so far.
struct ThreadUsage {
  double cpu_ms = 0;
  std::uint64_t page_faults = 0;
};

ThreadUsage thread_usage() {
  ThreadUsage usage;
#if defined(__linux__)
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  usage.cpu_ms = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  usage.page_faults = static_cast<std::uint64_t>(r.ru_minflt + r.ru_majflt);
#endif
  return usage;
}

}  // namespace

std::string describe(const Move& move) {
  char text[64];
  std::snprintf(
      text, sizeof text, "(%llu,%llu)%c(%llu,%llu)", static_cast<unsigned long long>(move.from_x),
      static_cast<unsigned long long>(move.from_y), move.is_capture ? 'x' : '-',
      static_cast<unsigned long long>(move.to_x), static_cast<unsigned long long>(move.to_y));
  return text;
}

std::vector<BenchLine> run_bench(std::uint64_t depth, std::uint64_t seed) {
  std::vector<BenchLine> lines;
  for (const BenchPosition& p : kBenchPositions) {
    const CheckersGame game = bench_game(p);
    // Built anew for each position, so that no table entries carry over and a position's node
    // count doesn't depend on those before it; built before the clock starts, so that setting up
    // the table isn't timed.
    CheckersBot bot(TranspositionTable(kTableMib), ZobristHashing::from_seed(seed));
    const auto start = Clock::now();
    const Move move = bot.search_root(game, game.turn == Color::Black, {.max_depth = depth});
    lines.push_back({std::string(p.name), move, bot.stats.nodes, seconds_since(start)});
  }
  return lines;
}

std::vector<MovetimeLine> run_movetime(std::uint64_t ms) {
  std::vector<MovetimeLine> lines;
  for (const BenchPosition& p : kBenchPositions) {
    const CheckersGame game = bench_game(p);
    CheckersBot bot(TranspositionTable(kTableMib), ZobristHashing::register_keys());
    const auto start = Clock::now();
    const Move move = bot.get_best_move(game, game.turn == Color::Black, budget_of(ms));
    const auto end = Clock::now();
    lines.push_back({std::string(p.name), move, bot.stats.completed_depth, bot.stats.nodes,
                     std::chrono::duration<double>(end - start).count(),
                     ms_between(start + std::chrono::milliseconds(ms), end),
                     bot.stats.deepest_ply});
  }
  return lines;
}

SelfplayResult run_selfplay(std::uint64_t games, std::uint64_t ms, std::uint64_t seed,
                            std::uint64_t max_plies) {
  SelfplayResult result;
  std::mt19937_64 random(seed);
  CheckersBot bot(TranspositionTable(kTableMib), ZobristHashing::from_seed(seed));
  for (std::uint64_t g = 0; g < games; ++g) {
    CheckersGame game;
    std::uint64_t plies = 0;
    // Varied openings: a few random plies before the engine takes over both sides.
    const std::uint64_t opening = 2 + g % 5;
    for (; plies < max_plies; ++plies) {
      const MoveList legal = game.get_legal_moves();
      // Leaving here also guards the code below, where legal.size() - 1 would wrap around on an
      // empty list.
      if (legal.empty()) break;
      Move move;
      if (plies < opening) {
        // Game 0 opens with 2 random plies, game 4 with 6, and game 5 with 2 again.
        move = legal[std::uniform_int_distribution<std::size_t>(0, legal.size() - 1)(random)];
      } else {
        const ThreadUsage before = thread_usage();
        const auto start = Clock::now();
        move = bot.get_best_move(game, game.turn == Color::Black, budget_of(ms));
        const auto end = Clock::now();
        const ThreadUsage after = thread_usage();
        const double overshoot = ms_between(start + std::chrono::milliseconds(ms), end);
        result.max_overshoot_ms = std::max(result.max_overshoot_ms, overshoot);
        if (result.searches == 0) result.first_overshoot_ms = overshoot;
        ++result.searches;
        if (overshoot > 1.0) {
          ++result.overshoots_past_1ms;
          // Time off the processor is the wall time less the thread's processor time. With ms =
          // 50, a call of 53 ms that used 49 is 3 ms late and was off for 4, so it counts as held
          // up; had it used 52, it was off for 1, and 2 ms of lateness remain.
          const double off_cpu = ms_between(start, end) - (after.cpu_ms - before.cpu_ms);
          if (off_cpu >= overshoot) ++result.late_off_cpu;
          result.max_late_on_cpu_ms = std::max(result.max_late_on_cpu_ms, overshoot - off_cpu);
          result.late_page_faults += after.page_faults - before.page_faults;
        }
        result.deepest_ply = std::max(result.deepest_ply, bot.stats.deepest_ply);
        if (std::find(legal.begin(), legal.end(), move) == legal.end()) {
          ++result.illegal_moves;
          // A legal move stands in, so the game can go on and later searches are still checked.
          move = legal[0];
        }
      }
      game.make_move(move);
    }
    result.plies += plies;
    ++result.games;
  }
  return result;
}

}  // namespace checkers::bench
