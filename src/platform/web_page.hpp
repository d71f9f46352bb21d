// The browser's part of the frame loop: the canvas covers the viewport, its backing store holds
// one pixel per device pixel, and the game's logical drawing area is laid over it by a scale in
// the renderer (see page_fit.hpp). Built for Emscripten only.
#pragma once

#include <SDL.h>

#include "page_fit.hpp"

namespace checkers {

class WebPage {
 public:
  // The squares and the frame are filled rectangles, sharp at any scale; the piece images keep
  // the renderer's linear sampling, which at the scales that are not whole numbers (a phone's)
  // keeps their rims even, where nearest sampling would make texels two and three pixels wide.
  WebPage(SDL_Window* window, SDL_Renderer* renderer);

  // Once a frame, before the events are read: follows the canvas's CSS size and the device pixel
  // ratio, which change on a resize, a rotation, a zoom or a move to another monitor.
  void follow_viewport();

  // Device pixels per logical pixel: a pointer position on the canvas divided by this is in the
  // game's logical pixels.
  [[nodiscard]] float scale() const { return fit_.scale; }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  PageFit fit_{0, 0, 1.0F};
};

}  // namespace checkers
