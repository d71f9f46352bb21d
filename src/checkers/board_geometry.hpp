// Where the board lies in the window, in logical pixels from the top-left corner of the drawing
// area. The renderer draws there and the mouse input reads clicks there, so both take it from
// here.
#pragma once

namespace checkers {

// The framed board: a square from (0, 0), the 8 x 8 squares inside a frame this wide.
inline constexpr int kFrameSize = 576;
inline constexpr int kBoardOrigin = 32;
inline constexpr int kSquareSize = 64;

static_assert(kFrameSize == 2 * kBoardOrigin + 8 * kSquareSize);

}  // namespace checkers
