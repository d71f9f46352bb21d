/*
 * Checks board and position hashes against values rebuilt by hand from the raw key table, then
 * uses the from-scratch position hash as the reference for the keys carried from move to move. The
 * table's layout, eight keys per square picked by the square's content, is spelled out in the
 * first two tests, so a change of layout must be made there too. One seeded key set serves the
 * tests of boards, games and bad squares, while the test of key generation makes its own sets.
 */
#include "checkers/checkers_bot/zobrist.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "support/abort_report.hpp"
#include "support/board_picture.hpp"

namespace checkers {
namespace {

using testing::from_picture;

// The fixed seed gives the same table on every run, so a mismatch seen once can be reproduced.
const ZobristHashing kKeys = ZobristHashing::from_seed(7);

TEST(Zobrist, BoardHashIsTheXorOfOneKeyPerSquare) {
  const CheckersGame game;
  std::uint64_t expected = 0;
  for (std::size_t s = 0; s < 64; ++s) {
    const Cell cell = game.board[s];
    unsigned code = 0;
    // Occupied squares use codes 4 to 7: 4 for a man, plus 2 for a king, plus 1 for Red. A Red man
    // on square 58 has code 5 and so key 8 * 58 + 5 = 469.
    if (cell) code = 4U + (cell->is_king ? 2U : 0U) + (cell->color == Color::Red ? 1U : 0U);
    expected ^= kKeys.keys()[8 * s + code];
  }
  EXPECT_EQ(kKeys.hash_board(game.board), expected);
  // An empty board does not hash to zero, because each of its 64 squares still brings in a key.
  EXPECT_EQ(kKeys.hash_board(Board{}), [] {
    std::uint64_t h = 0;
    for (std::size_t s = 0; s < 64; ++s) h ^= kKeys.keys()[8 * s];
    return h;
  }()) << "empty squares contribute their code-0 key";
}

TEST(Zobrist, CrowningChangesTheHashByTheManAndKingKeys) {
  CheckersGame game = CheckersGame::empty(Color::Black);
  game.set_checker(2, 7, Checker{Color::Black, false});
  const std::uint64_t man = kKeys.hash_board(game.board);
  game.set_checker(2, 7, Checker{Color::Black, true});
  const std::size_t s = 2 + 8 * 7;
  // All the other squares cancel in the XOR, which leaves only square 58's two keys: 468 for the
  // man and 470 for the king.
  EXPECT_EQ(man ^ kKeys.hash_board(game.board), kKeys.keys()[8 * s + 4] ^ kKeys.keys()[8 * s + 6]);
}

TEST(Zobrist, SideToMoveAndPendingJumpChangeThePositionKeyButNotTheBoardHash) {
  const char* picture = R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . b . b . . .
    . . . r . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .)";
  const CheckersGame black = from_picture(picture, Color::Black);
  const CheckersGame red = from_picture(picture, Color::Red);
  const CheckersGame red_jumping = from_picture(picture, Color::Red, Square{3, 4});
  EXPECT_EQ(kKeys.hash_board(black.board), kKeys.hash_board(red.board));
  EXPECT_EQ(kKeys.hash_board(red.board), kKeys.hash_board(red_jumping.board));
  EXPECT_NE(kKeys.hash_position(black), kKeys.hash_position(red));
  EXPECT_NE(kKeys.hash_position(red), kKeys.hash_position(red_jumping));
  // Only the side to move differs between these two games, so one key must account for the whole
  // difference.
  EXPECT_EQ(kKeys.hash_position(red) ^ kKeys.hash_position(black), kKeys.red_to_move_key());
}

TEST(Zobrist, SeededKeysRepeatAndEntropyKeysDiffer) {
  EXPECT_EQ(ZobristHashing::from_seed(99).keys(), ZobristHashing::from_seed(99).keys());
  EXPECT_NE(ZobristHashing::from_seed(99).keys(), ZobristHashing::from_seed(100).keys());
  const ZobristHashing a = ZobristHashing::register_keys();
  const ZobristHashing b = ZobristHashing::register_keys();
  EXPECT_NE(a.keys(), b.keys());
  EXPECT_NE(a.jump_key({1, 0}), b.jump_key({1, 0}));
}

// The search derives each child's key from its parent's, for a step without making the child; it
// must equal the key made from scratch for every kind of move: steps, captures, crowning,
// continued jumps and the jump's end.
TEST(Zobrist, IncrementalKeyMatchesTheFullKeyAlongRandomGames) {
  std::mt19937_64 random(2026);
  std::uint64_t checked = 0;
  for (int g = 0; g < 300; ++g) {
    CheckersGame game;
    // The only from-scratch key that is carried forward in a game; each later one is derived from
    // the key before it.
    std::uint64_t key = kKeys.hash_position(game);
    for (int ply = 0; ply < 200; ++ply) {
      PackedMoveList moves;
      game.get_legal_moves(moves);
      if (moves.empty()) break;
      const PackedMove move = moves[random() % moves.size()];
      CheckersGame child = game;
      child.make_move(move);
      if (!move.is_capture) {
        // This form gets the parent and the move but no child, so it is checked for plain steps
        // only.
        ASSERT_EQ(kKeys.hash_after_step(game, key, move), kKeys.hash_position(child))
            << "game " << g << " ply " << ply;
      }
      key = kKeys.hash_after(game, key, child, move);
      ASSERT_EQ(key, kKeys.hash_position(child)) << "game " << g << " ply " << ply;
      // The game and its key must advance together, since the next round treats them as a matching
      // parent and key.
      game = child;
      ++checked;
    }
  }
  // Keeps the test from passing on games that end almost at once: 300 games must average more than
  // 33 moves each.
  EXPECT_GT(checked, 10'000U);
}

// A pending jump off the board is a programming error, reported by the same check whether the key
// is made from scratch or from the parent's.
TEST(ZobristDeathTest, AJumpSquareOffTheBoardStopsBothHashes) {
  constexpr std::string_view kMessage = "index out of bounds: the len is 64 but the index is 64\n";
  constexpr std::string_view kFile = "src/checkers/checkers_bot/zobrist.hpp:";
  CheckersGame off = from_picture(R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    r . . . . . . .)",
                                  Color::Red);
  // Column 0 of row 8 gives index 0 + 8 * 8 = 64, one past the last square.
  off.continue_jump_from = Square{0, 8};
  testing::reported_location([&] { (void)kKeys.hash_position(off); }, kMessage, kFile);
  CheckersGame child = off;
  // With the child's pending jump cleared, only the parent's bad square is left to set off the
  // check.
  child.continue_jump_from.reset();
  testing::reported_location(
      [&] {
        (void)kKeys.hash_after(off, 0, child, PackedMove{56, 49, false, false});
      },
      kMessage, kFile);
}

}  // namespace
}  // namespace checkers
