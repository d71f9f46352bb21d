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

// At any scale, whole or not (Windows' 125% and 150%, X11's Xft.dpi 120 and 144), with `device`
// the drawing area from its top-left corner:
// the framed board is 576 logical pixels square, the cleared area beside and below it;
void expect_framed_board(const Picture& device, double scale);
// every line between two cells (the squares and the frame) lies on the device pixel where it
// should, with nothing blended beside it;
void expect_sharp_edges(const Picture& device, double scale, const BoardView& view);
// and a piece's rim, sampled between texels, blends only colours that lie around it (the piece's,
// the marker's, the square's): no device pixel is darker in any channel than all of them, as one
// blended with the images' transparent texels would be if those were black.
void expect_rims_blended(const Picture& device, double scale, const BoardView& view);

}  // namespace checkers::e2e
