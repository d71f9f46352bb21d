// checkers-bench: developer commands that prove and measure the rules and the engine.
#include <cstdio>
#include <string_view>
#include <vector>

#include "commands.hpp"

namespace {

// One row of the table that serves both dispatch and the usage text, so a command added there gets
// both.
struct Command {
  std::string_view name;
  std::string_view usage;
  int (*run)(std::span<const std::string_view>);
};

constexpr Command kCommands[] = {
    {"perft", "perft DEPTH [POSITION]   count move paths, ply by ply and turn by turn",
     checkers::bench::perft_command},
    {"bench", "bench [DEPTH]            search the bench positions to DEPTH (default 13)",
     checkers::bench::bench_command},
    {"movetime", "movetime [MS]            search the bench positions for MS ms each (default 500)",
     checkers::bench::movetime_command},
    {"selfplay", "selfplay [GAMES] [MS]    the engine plays itself (default 10 games, 50 ms)",
     checkers::bench::selfplay_command},
};

int usage() {
  std::fprintf(stderr, "usage: checkers-bench COMMAND [ARGS]\n");
  for (const Command& c : kCommands) {
    // A string_view need not end in a null character, so its length goes along as the precision,
    // which printf takes as an int.
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  // The check above must come first: with argc at 1, this range would start past its end.
  const std::vector<std::string_view> args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (c.name == argv[1]) return c.run(args);
  }
  return usage();
}
