// The framed board on a screen of several device pixels per logical pixel, compared pixel for
// pixel with the board that a reading shows, drawn from the piece images in assets/.
#pragma once

#include <string>
#include <vector>

#include "e2e/board_reader.hpp"
#include "e2e/x_session.hpp"

namespace checkers::e2e {

struct Sharpness {
  // The frame's top band and left band, measured from the picture's top-left corner in the
  // frame's colour.
  int frame_width = 0;
  int frame_height = 0;
  // Device pixels of the framed board whose colour is not that of the logical pixel they belong
  // to (frame, square, or texel of the marker or piece image), and the first few of them.
  long wrong_pixels = 0;
  std::vector<std::string> examples;
};

// `device`: the drawing area from its top-left corner at `scale` device pixels per logical pixel.
// At a whole scale every texel of an image is then `scale` x `scale` pixels of its colour, and
// every edge between two colours lies between two device pixels: no pixel is blended.
Sharpness compare_with_board(const Picture& device, int scale, const BoardView& view);

}  // namespace checkers::e2e
