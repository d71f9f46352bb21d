/*
 * Turns drawn or written positions into games for tests, and boards back into drawings. Bad input
 * is recorded as a non-fatal gtest failure and a game is still returned, so the calling test runs
 * on.
 */
#include "support/board_picture.hpp"

#include <gtest/gtest.h>

#include <string>

#include "checkers/position_text.hpp"

namespace checkers::testing {

CheckersGame from_picture(std::string_view picture, Color turn,
                          std::optional<Square> continue_jump_from) {
  CheckersGame game = CheckersGame::empty(turn);
  std::size_t cell = 0;
  for (const char c : picture) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
    if (cell >= 64) {
      ADD_FAILURE() << "board picture has more than 64 cells";
      break;
    }
    const std::optional<Cell> content = cell_from_char(c);
    if (!content) ADD_FAILURE() << "unknown cell '" << c << "' in board picture";
    // Cells count row by row from the top left: cell 10 is x = 2, y = 1. An unknown character
    // still takes its place, so the cells after it don't shift.
    game.set_checker(cell % 8, cell / 8, content.value_or(Cell{}));
    ++cell;
  }
  if (cell != 64) ADD_FAILURE() << "board picture has " << cell << " cells, not 64";
  game.continue_jump_from = continue_jump_from;
  return game;
}

CheckersGame from_text(std::string_view text) {
  const std::optional<CheckersGame> game = parse_position(text);
  if (!game) {
    ADD_FAILURE() << "not a position: " << text;
    return CheckersGame::empty(Color::Black);
  }
  return *game;
}

std::string picture_of(const Board& board) {
  std::string picture;
  for (std::size_t index = 0; index < Board::kCells; ++index) {
    picture += char_of(board[index]);
    picture += index % 8 == 7 ? '\n' : ' ';
  }
  return picture;
}

}  // namespace checkers::testing
