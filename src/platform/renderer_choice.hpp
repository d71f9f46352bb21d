// Which renderer draws into the game's window: a GPU's, or SDL's software renderer where the only
// OpenGL is a software rasteriser.
#pragma once

#include <SDL.h>

#include <string_view>

namespace checkers {

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool is_software_rasteriser(std::string_view gl_renderer);

struct WindowRenderer {
  SDL_Renderer* renderer = nullptr;  // the caller's to destroy; null if none could be made
  bool presents_in_step_with_display = false;
};

// The renderer for the game's window: accelerated with vsync where a GPU does the drawing.
// Where the only OpenGL is a software rasteriser (no GPU driver, a virtual machine, Xvfb), SDL's
// software renderer into the window's surface draws the same pixels at a fraction of the CPU
// time, so that one is taken; in a browser that is asked before the canvas has a context, since
// it can hold only one. SDL_RENDER_DRIVER, when set, is taken as it is.
WindowRenderer create_window_renderer(SDL_Window* window);

}  // namespace checkers
