// Runs one operation that must stop the program through the fatal check (the rules' board
// accesses, the engine's keys and transposition table), named on the command line;
// fatal_probe_test.cmake runs it (under Node for a WebAssembly build) and reads what it printed.
// Death tests need fork(), which WebAssembly has not: this runs on every target.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "checkers/checkers_bot/transposition_table.hpp"
#include "checkers/checkers_bot/zobrist.hpp"
#include "checkers/checkers_game.hpp"

namespace {

using checkers::CheckersGame;
using checkers::Square;
using checkers::TranspositionTable;
using checkers::ZobristHashing;

// Row 2^29 puts square (5, 2^29) at index 2^32 + 5: in 32 bits it would be (5, 0), a Black man.
constexpr std::uint64_t kRowPast32Bits = std::uint64_t{1} << 29;

const std::pair<const char*, std::function<void()>> kCases[] = {
    {"read-past-32-bits", [] { (void)CheckersGame{}.get_checker(5, kRowPast32Bits); }},
    {"write-past-32-bits", [] { CheckersGame{}.set_checker(5, kRowPast32Bits, std::nullopt); }},
    {"jump-key-past-32-bits",
     [] {
       CheckersGame game;
       game.continue_jump_from = Square{5, kRowPast32Bits};
       (void)ZobristHashing::from_seed(1).hash_position(game);
     }},
    {"table-of-1024-mib", [] { const TranspositionTable table(1024); }},
    {"table-of-4096-mib", [] { const TranspositionTable table(4096); }},
    {"table-of-every-mib", [] { const TranspositionTable table(~std::uint64_t{0}); }},
    {"table-beyond-memory", [] { const TranspositionTable table(std::uint64_t{1} << 40); }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fatal_probe CASE\n");
    return 2;
  }
  for (const auto& [name, action] : kCases) {
    if (std::strcmp(name, argv[1]) == 0) {
      action();
      std::printf("%s: returned\n", name);
      return 0;
    }
  }
  std::fprintf(stderr, "fatal_probe: no case %s\n", argv[1]);
  return 2;
}
