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

// Why a position could not have come from play, or nullopt when it passes these checks, which
// are necessary conditions only (12 Black kings against Red's start passes): at most 12 pieces a
// side, pieces on dark squares only, no man on the row where it would have been crowned, and a
// pending jump only on a piece of the side to move that can capture. A record read from outside
// the program is checked before it is played on.
std::optional<std::string_view> position_fault(const CheckersGame& game);

// A game kept outside the program (the browser page keeps it for as long as its tab is open):
// a version tag, a space and the position's text. A record of another version, text that is not
// a position, or a position with a fault is no game.
inline constexpr std::string_view kGameRecordTag = "checkers-1";
std::string format_game_record(const CheckersGame& game);
std::optional<CheckersGame> parse_game_record(std::string_view record);

}  // namespace checkers
