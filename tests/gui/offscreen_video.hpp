// SDL's video on the offscreen driver, for windows that need no display.
#pragma once

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace checkers::testing {

namespace detail {

struct OffscreenVideo {
  bool started = false;
  bool opengl = false;
};

inline const OffscreenVideo& offscreen_video() {
  static const OffscreenVideo video = [] {
    // In the environment, where every SDL 2 reads it (SDL_HINT_VIDEODRIVER came in 2.0.22).
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // As the game does: the software renderer draws into the window's own surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return OffscreenVideo{};
    // Held to the end, so that the leak checker still sees the OpenGL driver that SDL would
    // unload with the last OpenGL window, and finds the driver's blocks reachable.
    return OffscreenVideo{true, SDL_GL_LoadLibrary(nullptr) == 0};
  }();
  return video;
}

}  // namespace detail

// Starts it once per process; throws if it cannot start. Its windows are made shown: it shows
// nothing, and SDL 2.0.14 drops the drawing of a renderer whose window is hidden.
inline void start_offscreen_video() {
  if (!detail::offscreen_video().started) {
    throw std::runtime_error(std::string("no offscreen video: ") + SDL_GetError());
  }
}

// Why OpenGL cannot be tested in its windows, or empty where it can. SDL 2.0.14's offscreen
// driver never loads OpenGL (its EGL set-up asks whether the library is loaded, which SDL
// records only after that set-up). Where SDL is 2.26 or newer, the oldest seen to draw OpenGL
// there, no OpenGL is a fault of this machine, and the tests fail instead.
inline std::string offscreen_opengl_missing() {
  start_offscreen_video();
  SDL_version version{};
  SDL_GetVersion(&version);
  if (detail::offscreen_video().opengl ||
      SDL_VERSIONNUM(version.major, version.minor, version.patch) >= SDL_VERSIONNUM(2, 26, 0)) {
    return "";
  }
  return "the offscreen video driver of SDL " + std::to_string(version.major) + "." +
         std::to_string(version.minor) + "." + std::to_string(version.patch) + " has no OpenGL";
}

}  // namespace checkers::testing
