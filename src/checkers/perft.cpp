#include "checkers/perft.hpp"

namespace checkers {

std::uint64_t perft_plies(const CheckersGame& game, unsigned depth) {
  if (depth == 0) return 1;
  PackedMoveList moves;
  game.get_legal_moves(moves);
  if (depth == 1) return moves.size();  // the last level is counted in bulk
  std::uint64_t total = 0;
  for (const PackedMove move : moves) {
    CheckersGame child = game;
    child.make_move(move);
    total += perft_plies(child, depth - 1);
  }
  return total;
}

std::uint64_t perft_turns(const CheckersGame& game, unsigned depth) {
  if (depth == 0) return 1;
  PackedMoveList moves;
  game.get_legal_moves(moves);
  // A step always ends the turn, and when one move is a step every move is: count in bulk.
  if (depth == 1 && (moves.empty() || !moves[0].is_capture)) return moves.size();
  std::uint64_t total = 0;
  for (const PackedMove move : moves) {
    CheckersGame child = game;
    child.make_move(move);
    const bool turn_goes_on = child.turn == game.turn;
    total += turn_goes_on ? perft_turns(child, depth) : perft_turns(child, depth - 1);
  }
  return total;
}

}  // namespace checkers
