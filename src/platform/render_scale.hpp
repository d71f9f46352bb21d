// The renderer's scale, device pixels per logical pixel, as a whole number of 32nds, so that the
// board's edges (multiples of 32 logical pixels, board_geometry.hpp) fall on whole device pixels
// at every scale. Two roundings: the desktop window rounds its drawable's ratio to the nearest
// 32nd (window_scale), the browser page rounds down, to the largest 32nd not above its device
// pixel ratio, or below it where the framed board is scaled down to fit (page_fit.hpp). Also the
// X11 window's enlargement, and the sampling of the piece images that goes with a scale. Plain
// arithmetic, tested natively.
#pragma once

#include <optional>

namespace checkers {

// Scales come in steps of this many per logical pixel.
inline constexpr int kScaleSteps = 32;

// The whole number of 32nds nearest to `ratio`, at least one 32nd; 1 where `ratio` is not a
// positive number.
float nearest_scale_step(double ratio);
// The largest whole number of 32nds that is not above `ratio`, at least one 32nd; 1 where
// `ratio` is not a positive number. A ratio a hair below a step (a float's rounding) counts as it.
float scale_step_at_most(double ratio);

struct WindowScale {
  // Device pixels per logical pixel: the renderer's scale.
  float scale = 1.0F;
  // Window units per logical pixel: a pointer position, which SDL gives in window units, divided
  // by this is in the game's logical pixels.
  float pointer_divisor = 1.0F;

  friend bool operator==(const WindowScale&, const WindowScale&) = default;
};

// The scale of a desktop window `window_width` units wide whose drawable is `drawable_width`
// device pixels wide (more than the units where the system gives a high-DPI drawable: Wayland,
// macOS, Windows), and which the program made `enlargement` times the game's logical size in
// units: larger because the system gives no such drawable (X11, see enlargement_for_xft_dpi), or
// smaller so that the window fits its screen (fitting_scale). The scale is the nearest 32nd.
WindowScale window_scale(int window_width, int drawable_width, float enlargement);

// The scale of a desktop whose pixels are `ratio` times a 96 dpi screen's: the nearest 32nd, as
// Windows' 125%, 150% and 175% are, and 1 below 1.25 (or where `ratio` is not a positive
// number), where a larger window would blur its pieces for little gain; at most 16.
float desktop_scale(double ratio);

// How many times larger than its logical size the window is made on X11, where the X resource
// Xft.dpi, which GTK and Qt follow, says how large the screen's pixels are: desktop_scale of
// dpi / 96, as on Windows; 1 with no such resource.
float enlargement_for_xft_dpi(std::optional<double> xft_dpi);

// The window's logical pixels and a title bar: a band of this many above them, at the scale.
inline constexpr int kTitleBarHeight = 32;

// The scale at which the window fits a display's usable area of `usable_width` x `usable_height`
// device pixels: `scale` where the window's 800 x 600 logical pixels and a title bar
// (kTitleBarHeight at `scale`, drawn by the system at the screen's own scale) fit in it;
// otherwise the largest 32nd below it at which they do, and never below 1. `scale` where the
// area is not known (no positive size).
float fitting_scale(float scale, int usable_width, int usable_height);

// How the piece images are sampled at a scale: nearest at a whole number, where every texel is
// then exactly scale x scale device pixels; linear between whole numbers, where nearest would
// make some texels a pixel wider than others.
enum class PieceSampling { nearest, linear };
PieceSampling piece_sampling(float scale);

}  // namespace checkers
