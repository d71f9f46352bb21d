// Test fixture: build a game from a picture of the board, so each test shows its position.
//
//   from_picture(R"(
//     . b . . . . . .
//     . . . . . . . .
//     ...               (eight rows, top row first; b B r R for men and kings, . for empty)
//   )", Color::Red);
//
// Spaces between the cells are optional. Pieces may stand on any square, light ones included.
#pragma once

#include <optional>
#include <string_view>

#include "checkers/checkers_game.hpp"

namespace checkers::testing {

CheckersGame from_picture(std::string_view picture, Color turn,
                          std::optional<Square> continue_jump_from = std::nullopt);

// The 32-character text form ("<32 cells> <B|R> [xy]"); fails the test on malformed text.
CheckersGame from_text(std::string_view text);

// The picture of a board in the same form that from_picture reads.
std::string picture_of(const Board& board);

}  // namespace checkers::testing
