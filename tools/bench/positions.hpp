// The positions the engine benchmarks search: the start position, then positions from engine
// self-play with 0 to 5 kings.
#pragma once

#include <array>
#include <string_view>

namespace checkers::bench {

struct BenchPosition {
  std::string_view name;
  std::string_view text;  // board and side, as parse_position reads them
};

inline constexpr std::array<BenchPosition, 10> kBenchPositions{{
    {"start", "bbbbbbbbbbbb........rrrrrrrrrrrr B"},
    {"mid16", "..bbbb.bb.bb..r..r..r...r..r.rrr B"},
    {"mid18", "..bb.bbbbb.brb....rrr.r.....rrrr B"},
    {"mid17r", "...b.b..bbbbrb.br..rr.rb.....rrr R"},
    {"k1-13", "...b.R...bbb.bb.....b......rrrrr B"},
    {"k1-14r", ".....bR.bb..rbb.r.b.r..b...r.rr. R"},
    {"jump21", ".b.bbb.brbbbr.bbr..rrr.r....rrrr B"},
    {"k3-13r", ".R.b..b..bb...b....rr..r.b.rB.B. R"},
    {"k3-11", ".R...R....bb.b....r...r...rBrr.. B"},
    {"k5-11r", "RRb.b.....br.r.............b.BBB R"},
}};

}  // namespace checkers::bench
