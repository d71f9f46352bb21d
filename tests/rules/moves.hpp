// Small helpers shared by the rules tests: writing expected moves briefly, with the printers of
// the game's types (support/printers.hpp) for readable failures.
#pragma once

#include <vector>

#include "checkers/checkers_game.hpp"
#include "support/board_picture.hpp"
#include "support/printers.hpp"

namespace checkers::testing {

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

}  // namespace checkers::testing
