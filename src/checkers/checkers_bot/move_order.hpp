// Move ordering from a remembered best-move index.
#pragma once

#include <algorithm>
#include <cstddef>

namespace checkers {

// Rotates the first `b` moves one place towards the end (1 <= b <= size): the move at b - 1 comes
// first and the moves before it move up one place; the move at b and those after it stay.
template <class List>
void rotate_first(List& moves, std::size_t b) {
  std::rotate(moves.begin(), moves.begin() + (b - 1), moves.begin() + b);
}

}  // namespace checkers
