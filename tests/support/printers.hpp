// How gtest prints the game's types in failure messages: moves, pieces, sides, squares and whole
// games (as a board picture). Any test that compares them includes this, so that every failure
// reads the same way.
#pragma once

#include <ostream>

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

}  // namespace checkers
