#include "human_input.hpp"

#include <cmath>

#include "checkers/board_geometry.hpp"

namespace checkers {

namespace {

// Column or row of a coordinate; NaN and values off the board give none.
std::optional<std::uint64_t> index_at(float coordinate) {
  const float k =
      std::floor((coordinate - static_cast<float>(kBoardOrigin)) / static_cast<float>(kSquareSize));
  if (!(k >= 0.0F && k < 8.0F)) return std::nullopt;
  return static_cast<std::uint64_t>(k);
}

}  // namespace

std::optional<Square> square_at(float x, float y) {
  const std::optional<std::uint64_t> column = index_at(x);
  const std::optional<std::uint64_t> row = index_at(y);
  if (!column || !row) return std::nullopt;
  return Square{*column, *row};
}

void HumanInput::clear() {
  pending_move = Move{};
  // Assigning a fresh list also gives back any storage it grew into.
  selected_moves = MoveList{};
  piece_selected = false;
  move_chosen = false;
}

void HumanInput::run_frame(CheckersGame& game, const FrameInput& input) {
  if (input.left_pressed) {
    if (const std::optional<Square> square = square_at(input.pointer_x, input.pointer_y)) {
      if (!piece_selected) {
        if (game.get_checker(square->x, square->y)) {
          pending_move.from_x = square->x;
          pending_move.from_y = square->y;
          selected_moves = game.get_checker_legal_moves(square->x, square->y);
          piece_selected = true;
        }
      } else {
        const Move* chosen = nullptr;
        for (const Move& move : selected_moves) {
          if (move.to_x == square->x && move.to_y == square->y) {
            chosen = &move;
            break;
          }
        }
        if (chosen != nullptr) {
          pending_move.to_x = chosen->to_x;
          pending_move.to_y = chosen->to_y;
          pending_move.is_capture = chosen->is_capture;
          pending_move.promotes = chosen->promotes;
          move_chosen = true;
        } else {
          clear();
        }
      }
    }
  }

  if (piece_selected && move_chosen) {
    game.make_move(pending_move);
    clear();
  } else if (input.right_pressed) {
    clear();
  }
}

}  // namespace checkers
