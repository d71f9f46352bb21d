// SDL's video on the offscreen driver, for windows that need no display.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace checkers::testing {

namespace detail {

inline bool offscreen_video_started() {
  static const bool started = [] {
    // Over SDL_VIDEODRIVER, if the environment has it.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // As the game does: the software renderer draws into the window's own surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Held to the end, so that the leak checker still sees the OpenGL driver that SDL would
    // unload with the last OpenGL window, and finds the driver's blocks reachable. Where it
    // does not load, the OpenGL renderers' tests fail on their own.
    SDL_GL_LoadLibrary(nullptr);
    return true;
  }();
  return started;
}

}  // namespace detail

// Starts it once per process; throws if it cannot start. Its windows are made shown, as the
// game's are; the driver shows nothing.
inline void start_offscreen_video() {
  if (!detail::offscreen_video_started()) {
    throw std::runtime_error(std::string("no offscreen video: ") + SDL_GetError());
  }
}

}  // namespace checkers::testing
