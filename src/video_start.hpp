// Starting SDL's video on a driver that shows a window.
#pragma once

#include <optional>
#include <string>

namespace checkers {

// Starts SDL's video with the first driver that reaches a display; SDL_VIDEODRIVER, when set,
// names the only one tried. Nothing on success; otherwise each driver's reason, for one line.
std::optional<std::string> start_video();

}  // namespace checkers
