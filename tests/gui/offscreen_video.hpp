// SDL's video on the offscreen driver, for windows that need no display.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace checkers::testing {

// Starts it once per process; throws if it cannot start.
inline void start_offscreen_video() {
  static const bool started = [] {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // As the game does: the software renderer draws into the window's own surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Held to the end, so that the leak checker still sees the OpenGL driver that SDL would
    // unload with the last OpenGL window, and finds the driver's blocks reachable.
    SDL_GL_LoadLibrary(nullptr);
    return true;
  }();
  if (!started) throw std::runtime_error(std::string("no offscreen video: ") + SDL_GetError());
}

}  // namespace checkers::testing
