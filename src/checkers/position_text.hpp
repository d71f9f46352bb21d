// Positions as one line of text: 32 characters for the dark squares in index order (b, B, r, R
// for Black and Red men and kings, . for empty), the side to move (B or R), and optionally the
// two digits x and y of a pending jump. Example: "bbbbbbbbbbbb........rrrrrrrrrrrr B".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "checkers/checkers_game.hpp"

namespace checkers {

// The letter of a cell (b, B, r, R or .) and back; nullopt for any other character.
std::optional<Cell> cell_from_char(char c);
char char_of(Cell cell);

// nullopt for text that is not a position in this form.
std::optional<CheckersGame> parse_position(std::string_view text);

// Pieces on light squares cannot be written and are left out.
std::string format_position(const CheckersGame& game);

}  // namespace checkers
