#include "checkers/position_text.hpp"

#include <cctype>

namespace checkers {

namespace {

constexpr std::size_t kDarkSquares = 32;

// The index of the n-th dark square (0-based), in index order.
std::size_t dark_square_index(std::size_t n) {
  const std::size_t y = n / 4;
  const std::size_t x = 2 * (n % 4) + (y % 2 == 0 ? 1 : 0);
  return x + 8 * y;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Cell> cell_from_char(char c) {
  switch (c) {
    case '.':
      return Cell{};
    case 'b':
      return Checker{Color::Black, false};
    case 'B':
      return Checker{Color::Black, true};
    case 'r':
      return Checker{Color::Red, false};
    case 'R':
      return Checker{Color::Red, true};
    default:
      return std::nullopt;
  }
}

char char_of(Cell cell) {
  if (!cell) return '.';
  if (cell->color == Color::Black) return cell->is_king ? 'B' : 'b';
  return cell->is_king ? 'R' : 'r';
}

std::optional<CheckersGame> parse_position(std::string_view text) {
  text = trim(text);
  if (text.size() < kDarkSquares + 2) return std::nullopt;
  CheckersGame game = CheckersGame::empty(Color::Black);
  for (std::size_t n = 0; n < kDarkSquares; ++n) {
    const std::optional<Cell> cell = cell_from_char(text[n]);
    if (!cell) return std::nullopt;
    game.board.set(dark_square_index(n), *cell);
  }
  std::string_view rest = text.substr(kDarkSquares);
  if (std::isspace(static_cast<unsigned char>(rest.front())) == 0) return std::nullopt;
  rest = trim(rest);
  if (rest.empty() || (rest.front() != 'B' && rest.front() != 'R')) return std::nullopt;
  game.turn = rest.front() == 'R' ? Color::Red : Color::Black;
  rest = trim(rest.substr(1));
  if (rest.empty()) return game;
  if (rest.size() != 2 || rest[0] < '0' || rest[0] > '7' || rest[1] < '0' || rest[1] > '7') {
    return std::nullopt;
  }
  game.continue_jump_from =
      Square{static_cast<std::uint64_t>(rest[0] - '0'), static_cast<std::uint64_t>(rest[1] - '0')};
  return game;
}

std::string format_position(const CheckersGame& game) {
  std::string text;
  for (std::size_t n = 0; n < kDarkSquares; ++n) {
    text += char_of(game.board[dark_square_index(n)]);
  }
  text += game.turn == Color::Black ? " B" : " R";
  if (game.continue_jump_from) {
    text += ' ';
    text += static_cast<char>('0' + game.continue_jump_from->x);
    text += static_cast<char>('0' + game.continue_jump_from->y);
  }
  return text;
}

std::optional<std::string_view> position_fault(const CheckersGame& game) {
  constexpr int kMaxPieces = 12;
  const Board& board = game.board;
  if (count_bits(board.black) > kMaxPieces) return "Black has more than 12 pieces";
  if (count_bits(board.red) > kMaxPieces) return "Red has more than 12 pieces";
  for (std::size_t i = 0; i < Board::kCells; ++i) {
    const Cell cell = board[i];
    if (!cell) continue;
    const Square at = square_of(static_cast<unsigned>(i));
    if ((at.x + at.y) % 2 == 0) return "a piece stands on a light square";
    // Black men move down the board and are crowned on its last row, Red men on its first.
    if (!cell->is_king && at.y == (cell->color == Color::Black ? 7U : 0U)) {
      return "a man stands on the row where it would have been crowned";
    }
  }
  if (game.continue_jump_from) {
    const Square at = *game.continue_jump_from;
    const Cell cell = game.get_checker(at.x, at.y);
    if (!cell || cell->color != game.turn) {
      return "the pending jump is not on a piece of the side to move";
    }
    if (!Checker::get_moves(game, at.x, at.y).has_capture) {
      return "the piece of the pending jump has no capture";
    }
  }
  return std::nullopt;
}

std::string format_game_record(const CheckersGame& game) {
  std::string record(kGameRecordTag);
  record += ' ';
  record += format_position(game);
  return record;
}

std::optional<CheckersGame> parse_game_record(std::string_view record) {
  if (record.size() <= kGameRecordTag.size() ||
      record.substr(0, kGameRecordTag.size()) != kGameRecordTag ||
      record[kGameRecordTag.size()] != ' ') {
    return std::nullopt;
  }
  std::optional<CheckersGame> game = parse_position(record.substr(kGameRecordTag.size() + 1));
  if (!game || position_fault(*game)) return std::nullopt;
  return game;
}

}  // namespace checkers
