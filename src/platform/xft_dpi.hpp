// The X resource Xft.dpi, declared without SDL's headers, which src/platform/xft_dpi.cpp keeps
// apart from Xlib's.
#pragma once

#include <optional>

namespace checkers {

// Xft.dpi of the display that DISPLAY names, if it has one; none where the game is built
// without Xlib (src/platform/video_start.cpp).
std::optional<double> read_xft_dpi();

}  // namespace checkers
