// A window and a renderer that destroy themselves; the game and its tests own SDL's objects so.
#pragma once

#include <SDL.h>

#include <memory>

namespace checkers {

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, RendererDeleter>;

}  // namespace checkers
