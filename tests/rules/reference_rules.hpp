// The rules written out plainly, cell by cell through get_checker, with none of the bit sets of
// the real generator: an independent oracle to compare it with position by position.
#pragma once

#include <cstdint>
#include <vector>

#include "checkers/checkers_game.hpp"

namespace checkers::reference {

struct PieceMoves {
  std::vector<Move> moves;
  bool has_capture = false;
};

// The moves of the piece on (x, y), which must hold one.
PieceMoves piece_moves(const CheckersGame& game, int x, int y);

// Whether any piece of `side` has a capture.
bool side_has_capture(const CheckersGame& game, Color side);

std::vector<Move> legal_moves(const CheckersGame& game);

// The game after `move`: piece moved, jumped piece removed, crowning, then the turn passes or
// the jump goes on.
CheckersGame after(const CheckersGame& game, const Move& move);

// Counts by whole turns: every distinct chain of plies that ends a turn leads to one position.
std::uint64_t count_turns(const CheckersGame& game, unsigned depth);
std::uint64_t count_plies(const CheckersGame& game, unsigned depth);

}  // namespace checkers::reference
