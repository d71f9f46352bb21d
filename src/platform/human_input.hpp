// The human's side of the game: mouse clicks turned into selecting a piece and choosing one of
// its destinations. Plain code without the windowing layer, so it runs in tests as it runs in
// the program.
#pragma once

#include <cstdint>
#include <optional>

#include "checkers/checkers_game.hpp"

namespace checkers {

// What the mouse did since the previous frame, in the game's logical pixels (the platform
// divides the window's units back, render_scale.hpp) with the origin at the top-left corner of
// the drawing area.
struct FrameInput {
  float pointer_x = 0.0F;
  float pointer_y = 0.0F;
  bool left_pressed = false;
  bool right_pressed = false;
};

// The board square under a point; none in the frame around the board or beyond it.
std::optional<Square> square_at(float x, float y);

struct HumanInput {
  // from_x, from_y: the selected square; the rest: copied from the chosen move.
  Move pending_move;
  // The legal moves of the selected square; empty when nothing is selected.
  MoveList selected_moves;
  bool piece_selected = false;
  // Set and consumed within one frame.
  bool move_chosen = false;

  void clear();

  // One frame of the human's turn: select, choose, apply a chosen move to `game`, or drop the
  // selection. Drawing is left to the caller (see selected_x / selected_y).
  void run_frame(CheckersGame& game, const FrameInput& input);

  [[nodiscard]] std::uint64_t selected_x() const { return pending_move.from_x; }
  [[nodiscard]] std::uint64_t selected_y() const { return pending_move.from_y; }
};

}  // namespace checkers
