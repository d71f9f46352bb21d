/*
 * Draws the random keys and hashes whole positions by XOR. Both factories pass their own generator
 * to one draw routine, whose fixed order makes equal seeds give equal keys. The position hash
 * starts from the board hash and mixes in the turn and any pending jump.
 */
#include "checkers/checkers_bot/zobrist.hpp"

#include <random>

namespace checkers {

// Fills every key in order: the 512 board keys, the side key, then the 64 jump keys.
template <class Next>
ZobristHashing ZobristHashing::draw(Next next) {
  ZobristHashing z;
  for (std::uint64_t& key : z.keys_) key = next();
  z.red_to_move_key_ = next();
  for (std::uint64_t& key : z.jump_keys_) key = next();
  // Clearing the low three bits of i gives the empty-cell entry of the same square: i = 13 (square
  // 1, code 5) pairs with entry 8.
  for (std::size_t i = 0; i < kBoardKeys; ++i) z.emptied_keys_[i] = z.keys_[i] ^ z.keys_[i & ~7U];
  return z;
}

ZobristHashing ZobristHashing::register_keys() {
  std::random_device entropy;  // the operating system's entropy source
  return draw([&entropy] {
    const std::uint64_t high = entropy();
    return (high << 32) ^ entropy();
  });
}

ZobristHashing ZobristHashing::from_seed(std::uint64_t seed) {
  std::mt19937_64 generator(seed);
  return draw([&generator] { return generator(); });
}

std::uint64_t ZobristHashing::hash_board(const Board& board) const {
  std::uint64_t hash = 0;
  for (std::size_t square = 0; square < Board::kCells; ++square) {
    hash ^= keys_[8 * square + code_at(board, static_cast<unsigned>(square))];
  }
  return hash;
}

std::uint64_t ZobristHashing::hash_position(const CheckersGame& game) const {
  std::uint64_t hash = hash_board(game.board);
  if (game.turn == Color::Red) hash ^= red_to_move_key_;
  if (game.continue_jump_from) hash ^= jump_key(*game.continue_jump_from);
  return hash;
}

}  // namespace checkers
