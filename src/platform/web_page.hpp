// The browser's part of the frame loop: the canvas covers the viewport, its backing store holds
// one pixel per device pixel, and the game's logical drawing area is laid over it by a scale in
// the renderer (see page_fit.hpp); the canvas's WebGL context may be lost and given back; and the
// tab keeps the game. Built for Emscripten only.
#pragma once

#include <SDL.h>

#include <optional>

#include "checkers/checkers_game.hpp"
#include "page_fit.hpp"

namespace checkers {

// What the canvas's context allows this frame.
enum class CanvasContext {
  drawing,   // as usual
  lost,      // nothing drawn shows; the browser was asked to give it back
  restored,  // back, but empty: the renderer and its textures must be made again
};

class WebPage {
 public:
  // The page sets the canvas's size; the scale that it computes (scale()) is the renderer's,
  // which the frame loop applies with the pieces' sampling (render_scale.hpp).
  explicit WebPage(SDL_Window* window);

  // Once a frame, before the events are read: follows the canvas's CSS size and the device pixel
  // ratio, which change on a resize, a rotation, a zoom or a move to another monitor.
  void follow_viewport();

  // Device pixels per logical pixel: a pointer position on the canvas divided by this is in the
  // game's logical pixels.
  [[nodiscard]] float scale() const { return fit_.scale; }

  // Once, at start: a lost context is asked back (the browser gives back only a context whose loss
  // the page prevented), and its return is noted for `canvas_context`.
  void watch_canvas_context();
  // Once a frame, first: a return is reported once.
  CanvasContext canvas_context();
  // The window made anew after the context came back; the fit is applied again.
  void use(SDL_Window* window);

 private:
  SDL_Window* window_;
  PageFit fit_{0, 0, 1.0F};
  int restores_seen_ = 0;
};

// The game that this tab kept, if what it kept is a game of this version that play can reach
// (position_text.hpp); nothing where the browser keeps nothing.
std::optional<CheckersGame> kept_game();
// Keeps the game in the tab's storage (sessionStorage), which lasts as long as the tab: a reload,
// or a tab that the browser discarded and loads again, resumes it. A refusal (private modes, a
// full quota) costs only that.
void keep_game(const CheckersGame& game);

// Says on the page, in place of the game, that it cannot go on, and why (one sentence).
void say_failure(const char* sentence);

}  // namespace checkers
