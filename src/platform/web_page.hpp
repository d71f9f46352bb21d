// What the browser's frame loop asks of the page: the canvas covers the viewport, its backing
// store holds one pixel per device pixel, and the game's logical drawing area is laid over it by a
// scale in the renderer (see page_fit.hpp); the canvas's WebGL context may be lost and given back;
// the tab keeps the game; and a failure is said on the page. Built for Emscripten only.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

#include "checkers/check.hpp"
#include "checkers/checkers_game.hpp"
#include "context_wait.hpp"
#include "page_fit.hpp"

namespace checkers {

// What the canvas's context allows this frame.
enum class CanvasContext {
  drawing,   // as usual
  lost,      // nothing drawn shows; the browser was asked to give it back
  restored,  // back, but empty: the renderer and its textures must be made again
  gone,      // lost, and not back within the wait (context_wait.hpp): the page must start again
};

class WebPage {
 public:
  // The page of the game's window; nothing is asked of the browser yet. The scale that it
  // computes (scale()) is the renderer's, which the frame loop applies with the pieces' sampling
  // (render_scale.hpp).
  explicit WebPage(SDL_Window* window);
  // The browser's listeners hold this page.
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Once a frame, before the events are read: follows the canvas's CSS size and the device pixel
  // ratio, which change on a resize, a rotation, a zoom or a move to another monitor.
  void follow_viewport();

  // Device pixels per logical pixel: a pointer position on the canvas divided by this is in the
  // game's logical pixels.
  [[nodiscard]] float scale() const { return fit_.scale; }

  // Once, at start: a lost context is asked back (the browser gives back only a context whose loss
  // the page prevented), and its loss, its return and the page's visibility are noted for
  // `canvas_context`. One page at a time is watched.
  void watch_canvas_context();
  // Once a frame, first: a return is reported once.
  CanvasContext canvas_context();
  // Once the context is gone: the page starts again, which resumes the game that the tab kept,
  // unless it did so less than a minute ago (a context lost at every start would reload it for
  // ever); then it says so instead.
  static void start_again();

  // What the browser's listeners tell (EM_JS code, in web_page.cpp).
  enum class Event { lost, restored, visibility };
  void on_event(Event event, double now_ms, bool seen);
  // The window made anew after the context came back; the fit is applied again.
  void use(SDL_Window* window);

 private:
  SDL_Window* window_;
  PageFit fit_{0, 0, 1.0F};
  bool lost_ = false;
  bool restored_ = false;
  ContextWait wait_;
};

// The game that this tab kept, if what it kept is a record of this version whose position has no
// fault that position_fault (src/checkers/position_text.hpp) finds; nothing where the browser
// keeps nothing.
std::optional<CheckersGame> kept_game();
// Keeps the game in the tab's storage (sessionStorage), which lasts as long as the tab: a reload,
// or a tab that the browser discarded and loads again, resumes it. A refusal (private modes, a
// full quota) costs only that.
void keep_game(const CheckersGame& game);

// Says on the page, in place of the game, that it cannot go on, and why (one sentence).
void say_failure(const char* sentence);

// Hands a failed fatal check's message, with its place, to the page, whose handler of the abort
// that follows says it: the fatal hook (checkers/check.hpp) of the browser's loop.
void say_fatal_check(std::string_view what, const SourceLocation& where);

}  // namespace checkers
