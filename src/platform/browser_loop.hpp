// The browser's frame loop: the page's animation frames run the game, the tab keeps it, and a
// lost WebGL context is waited for and the canvas made again once it is back. Built for
// Emscripten only.
#pragma once

#include <SDL.h>

#include <memory>

#include "checkers/checkers_game.hpp"
#include "sdl_handles.hpp"

namespace checkers {

// The game as the browser's loop drives it.
class PageGame {
 public:
  virtual ~PageGame() = default;

  // Reads the events that came since the last frame, then plays and draws one frame at `scale`
  // device pixels per logical pixel (web_page.hpp's scale(): the renderer's scale, and the divisor
  // of pointer positions); false once the game was asked to quit.
  virtual bool frame(float scale) = 0;
  // The game as it stands; null before the first frame.
  [[nodiscard]] virtual const CheckersGame* game() const = 0;
  // Before the renderer goes: its textures go first.
  virtual void drop_textures() = 0;
  // The textures made anew on another renderer, for the same game, engine and selection.
  virtual void use_renderer(SDL_Renderer* renderer) = 0;
};

// Makes the game on `renderer`, from `start` (a game that the tab kept, or the start position).
using MakePageGame = std::unique_ptr<PageGame> (*)(SDL_Renderer* renderer,
                                                   const CheckersGame& start);
// Opens the game's window, as `window` was opened; null if it cannot.
using OpenWindow = WindowHandle (*)();

// Never returns: the browser's loop takes over (simulate_infinite_loop), without unwinding, and
// everything lives on the heap for as long as the page is open.
void run_in_browser(WindowHandle window, RendererHandle renderer, MakePageGame make_game,
                    OpenWindow open_window);

}  // namespace checkers
