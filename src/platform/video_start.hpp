// Starting SDL's video on a driver that shows a window, and choosing the renderer that draws
// into it; the frames' pace is src/platform/frame_pacer.hpp's.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool is_software_rasteriser(std::string_view gl_renderer);

// A window and a renderer that destroy themselves; the game and its tests own SDL's objects so.
struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, RendererDeleter>;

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
