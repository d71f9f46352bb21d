// How the browser page lays the game's drawing area over the viewport: one CSS pixel per logical
// pixel where the framed board fits, the whole drawing scaled down where it does not, and the
// canvas's backing store in device pixels, so that edges stay sharp at any pixel ratio.
#pragma once

namespace checkers {

struct PageFit {
  int canvas_width = 1;  // the canvas's backing store, in device pixels
  int canvas_height = 1;
  // Device pixels per logical pixel: the renderer's scale, and the divisor that takes a pointer
  // position on the canvas back to logical pixels.
  float scale = 1.0F;

  friend bool operator==(const PageFit&, const PageFit&) = default;
};

// The fit for a canvas of `css_width` x `css_height` CSS pixels at `device_pixel_ratio` device
// pixels per CSS pixel. The scale is a whole number of 32nds (render_scale.hpp), at most the
// ratio, so that the frame's and every square's edges fall on whole device pixels, and a logical
// point comes back from its device pixel exactly: the largest that fits, or a whole number
// within a sixteenth below it, at which the pieces are drawn texel for texel (a phone of 390 CSS
// pixels at 3x: 2, not 65/32).
PageFit fit_page(double css_width, double css_height, double device_pixel_ratio);

}  // namespace checkers
