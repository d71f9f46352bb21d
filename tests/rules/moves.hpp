// Small helpers shared by the rules tests: writing expected moves briefly and printing moves,
// pieces and games readably when an expectation fails.
#pragma once

#include <ostream>
#include <vector>

#include "checkers/checkers_game.hpp"
#include "support/board_picture.hpp"

namespace checkers {

inline void PrintTo(const Move& m, std::ostream* os) {
  *os << "(" << m.from_x << "," << m.from_y << ")" << (m.is_capture ? "x" : "-") << "(" << m.to_x
      << "," << m.to_y << ")" << (m.promotes ? "+" : "");
}

inline void PrintTo(const Checker& c, std::ostream* os) {
  *os << (c.color == Color::Black ? "Black " : "Red ") << (c.is_king ? "king" : "man");
}

inline void PrintTo(Color c, std::ostream* os) { *os << (c == Color::Black ? "Black" : "Red"); }

inline void PrintTo(const Square& s, std::ostream* os) { *os << "(" << s.x << "," << s.y << ")"; }

inline void PrintTo(const CheckersGame& game, std::ostream* os) {
  *os << "\n" << testing::picture_of(game.board) << "turn ";
  PrintTo(game.turn, os);
  if (game.continue_jump_from) {
    *os << ", jump pending from ";
    PrintTo(*game.continue_jump_from, os);
  }
}

namespace testing {

inline Move step(std::uint64_t fx, std::uint64_t fy, std::uint64_t tx, std::uint64_t ty,
                 bool promotes = false) {
  return Move{fx, fy, tx, ty, false, promotes};
}

inline Move jump(std::uint64_t fx, std::uint64_t fy, std::uint64_t tx, std::uint64_t ty,
                 bool promotes = false) {
  return Move{fx, fy, tx, ty, true, promotes};
}

template <class List>
std::vector<Move> to_vector(const List& list) {
  return std::vector<Move>(list.begin(), list.end());
}

}  // namespace testing
}  // namespace checkers
