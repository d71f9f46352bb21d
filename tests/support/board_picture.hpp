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
#include <string>
#include <string_view>

#include "checkers/checkers_game.hpp"

namespace checkers::testing {

CheckersGame from_picture(std::string_view picture, Color turn,
                          std::optional<Square> continue_jump_from = std::nullopt);

// The 32-character text form ("<32 cells> <B|R> [xy]"); fails the test on malformed text.
CheckersGame from_text(std::string_view text);

// The picture of a board in the same form that from_picture reads.
std::string picture_of(const Board& board);

// The start position, drawn as picture_of draws it, so that a test can compare a board's picture
// with it as well as build a game from it. Every test that starts from the opening takes it from
// here rather than drawing its own.
inline constexpr char kStartPicture[] =
    ". b . b . b . b\n"
    "b . b . b . b .\n"
    ". b . b . b . b\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    "r . r . r . r .\n"
    ". r . r . r . r\n"
    "r . r . r . r .\n";

}  // namespace checkers::testing
