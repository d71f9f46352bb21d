// Starting SDL's video on a driver that shows a window, and how many times its logical size that
// driver's window is made. The renderer that draws into it is src/platform/renderer_choice.hpp's,
// the frames' pace src/platform/frame_pacer.hpp's.
#pragma once

#include <optional>
#include <string>

namespace checkers {

// Starts SDL's video with the first driver that reaches a display; SDL_VIDEODRIVER, when set,
// names the only one tried. Nothing on success; otherwise each driver's reason, for one line.
std::optional<std::string> start_video();

// After a window could not be opened on SDL's Wayland driver, which start_video prefers in a
// Wayland session: starts video again on the others (XWayland's X11). False, with video as it
// was, where the driver was not Wayland or was chosen by SDL_VIDEODRIVER, or no other starts.
bool restart_video_off_wayland();

// How many times its logical size the window is made (render_scale.hpp), a whole number of
// 32nds: from the X resource Xft.dpi on SDL's X11 driver, which gives no high-DPI drawable; 1 on
// every other driver, whose drawable has the device pixels itself. Call after start_video.
float window_enlargement();

}  // namespace checkers
