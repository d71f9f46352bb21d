// Move-path enumeration, the proof of the move generator.
#pragma once

#include <cstdint>

#include "checkers/checkers_game.hpp"

namespace checkers {

// Sequences of `depth` plies, every single step or jump being one ply.
std::uint64_t perft_plies(const CheckersGame& game, unsigned depth);

// Sequences of `depth` turns, a turn being all the plies of one side until the turn passes;
// each distinct sequence of plies counts once.
std::uint64_t perft_turns(const CheckersGame& game, unsigned depth);

}  // namespace checkers
