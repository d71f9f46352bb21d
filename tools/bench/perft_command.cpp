/*
 * Counts the move paths from one position at every depth up to the one asked for, by plies and by
 * turns, and prints each depth's counts with their speeds. Bad arguments are reported on stderr
 * and end the command with status 2 before any counting.
 */
#include <chrono>
#include <cstdio>
#include <string>

#include "checkers/perft.hpp"
#include "checkers/position_text.hpp"
#include "commands.hpp"
#include "parse.hpp"

namespace checkers::bench {

namespace {

struct Timed {
  std::uint64_t leaves;
  double seconds;
};

template <class Count>
Timed timed(Count count) {
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t leaves = count();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {leaves, elapsed.count()};
}

// A run too short for the clock to measure gives 0 rather than a division by zero.
double per_second(const Timed& t) { return t.seconds > 0 ? t.leaves / t.seconds : 0.0; }

}  // namespace

int perft_command(std::span<const std::string_view> args) {
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: checkers-bench perft DEPTH [POSITION]\n");
    return 2;
  }
  const auto depth = parse_unsigned(args[0], 1, 30);
  if (!depth) {
    std::fprintf(stderr, "perft: DEPTH must be a whole number from 1 to 30\n");
    return 2;
  }
  CheckersGame game;
  if (args.size() == 2) {
    const auto parsed = parse_position(args[1]);
    if (!parsed) {
      std::fprintf(stderr, "perft: not a position: %.*s\n", static_cast<int>(args[1].size()),
                   args[1].data());
      return 2;
    }
    game = *parsed;
  }
  std::printf("position %s\n", format_position(game).c_str());
  std::printf("%5s %14s %14s %14s %14s\n", "depth", "plies", "plies/s", "turns", "turns/s");
  for (unsigned d = 1; d <= *depth; ++d) {
    const Timed plies = timed([&] { return perft_plies(game, d); });
    const Timed turns = timed([&] { return perft_turns(game, d); });
    std::printf("%5u %14llu %14.0f %14llu %14.0f\n", d,
                static_cast<unsigned long long>(plies.leaves), per_second(plies),
                static_cast<unsigned long long>(turns.leaves), per_second(turns));
    // Deeper rows can take far longer, so each row is pushed out when done, even where stdout is a
    // pipe and fully buffered.
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace checkers::bench
