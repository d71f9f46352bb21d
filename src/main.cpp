// The program: one window, the human (Red) at the mouse against the computer (Black), on the
// desktop and in a browser, whose own frame loop is src/platform/browser_loop.cpp.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "checkers/checkers_bot.hpp"
#include "checkers/checkers_game.hpp"
#include "checkers/checkers_gui.hpp"
#include "platform/frame_pacer.hpp"
#include "platform/human_input.hpp"
#include "platform/render_scale.hpp"
#include "platform/renderer_choice.hpp"
#include "platform/sdl_handles.hpp"
#include "platform/video_start.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/browser_loop.hpp"
#endif

namespace {

using checkers::CheckersBot;
using checkers::CheckersGame;
using checkers::CheckersGUI;
using checkers::Color;
using checkers::FrameInput;
using checkers::HumanInput;
using checkers::Move;
using checkers::RendererHandle;
using checkers::TimeBudget;
using checkers::TranspositionTable;
using checkers::WindowHandle;
using checkers::ZobristHashing;

// The table first, then the keys: arguments of one call have no fixed order of evaluation.
CheckersBot make_bot() {
  TranspositionTable table(64);
  ZobristHashing keys = ZobristHashing::register_keys();
  return CheckersBot(std::move(table), keys);
}

// Everything the game owns, made in this order on the first frame. The renderer's textures are
// made again on a new renderer (in a browser, once a lost context is back); nothing else is.
struct GameState {
  GameState(SDL_Renderer* renderer, const CheckersGame& start)
      : game(start), gui(std::in_place, renderer) {}

  CheckersGame game;
  std::optional<CheckersGUI> gui;
  CheckersBot bot = make_bot();
  HumanInput input;
};

// The main routine: each call of `frame` runs one iteration of the game loop; the first
// call also makes the game state, from `start` (the start position unless a browser's tab kept
// a game).
class MainRoutine {
 public:
  explicit MainRoutine(SDL_Renderer* renderer, const CheckersGame& start = CheckersGame{})
      : renderer_(renderer), start_(start) {}

  // `scale`: device pixels per logical pixel (render_scale.hpp), this frame.
  void frame(const FrameInput& frame_input, float scale) {
    if (!state_) state_.emplace(renderer_, start_);
    GameState& s = *state_;
    if (scale != applied_scale_) {
      SDL_RenderSetScale(renderer_, scale, scale);
      s.gui->set_texture_scale_mode(checkers::piece_sampling(scale) ==
                                            checkers::PieceSampling::nearest
                                        ? SDL_ScaleModeNearest
                                        : SDL_ScaleModeLinear);
      applied_scale_ = scale;
    }

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (s.game.turn == Color::Red) {
      s.input.run_frame(s.game, frame_input);
      s.gui->draw(s.game, s.input.selected_moves, s.input.selected_x(), s.input.selected_y());
    } else {
      const Move move = s.bot.get_best_move(s.game, true, TimeBudget{0, 500'000'000});
      s.game.make_move(move);
      s.gui->draw(s.game, std::span<const Move>{}, 0, 0);
    }
    SDL_RenderPresent(renderer_);
  }

  // The game as it stands; null before the first frame.
  [[nodiscard]] const CheckersGame* game() const { return state_ ? &state_->game : nullptr; }

  // Before the renderer goes: its textures go first.
  void drop_textures() {
    if (state_) state_->gui.reset();
  }
  // The textures made anew on another renderer, for the same game, engine and selection.
  void use_renderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    if (state_) state_->gui.emplace(renderer);
    applied_scale_ = 0.0F;  // a new renderer and new textures know no scale yet
  }

 private:
  SDL_Renderer* renderer_;
  float applied_scale_ = 0.0F;
  CheckersGame start_;
  std::optional<GameState> state_;
};

// Gathers the events that arrived since the previous frame.
class EventPump {
 public:
  // False once the window was closed or the application asked to quit. Pointer positions come
  // in the window's pixels, `pixels_per_unit` of them to one of the game's logical pixels.
  bool poll(float pixels_per_unit = 1.0F) {
    input_.left_pressed = false;
    input_.right_pressed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          quit_ = true;
          break;
        case SDL_MOUSEMOTION:
          input_.pointer_x = static_cast<float>(event.motion.x) / pixels_per_unit;
          input_.pointer_y = static_cast<float>(event.motion.y) / pixels_per_unit;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          input_.pointer_x = static_cast<float>(event.button.x) / pixels_per_unit;
          input_.pointer_y = static_cast<float>(event.button.y) / pixels_per_unit;
          if (event.type == SDL_MOUSEBUTTONDOWN) {
            if (event.button.button == SDL_BUTTON_LEFT) input_.left_pressed = true;
            if (event.button.button == SDL_BUTTON_RIGHT) input_.right_pressed = true;
          }
          break;
        default:
          break;
      }
    }
    return !quit_;
  }

  [[nodiscard]] const FrameInput& input() const { return input_; }

 private:
  FrameInput input_;
  bool quit_ = false;
};

int fail(const char* what) {
  std::fprintf(stderr, "checkers: %s: %s\n", what, SDL_GetError());
  return 1;
}

// The game's drawing area in logical pixels.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;

// `enlargement` times the logical size (render_scale.hpp). On the desktop the drawable has the
// device pixels where the system offers it (Wayland, macOS, Windows with SDL's DPI scaling); in
// a browser the page sizes the canvas itself (web_page.hpp).
// A length in logical pixels in window units at `enlargement`. A 32nd of 800 is whole; of 600 it
// may not be, and the cleared area then fills the last row.
int window_units(int logical, float enlargement) {
  return static_cast<int>(std::ceil(static_cast<float>(logical) * enlargement));
}

WindowHandle open_window(float enlargement = 1.0F) {
#ifdef __EMSCRIPTEN__
  constexpr Uint32 kFlags = SDL_WINDOW_RESIZABLE;
#else
  constexpr Uint32 kFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  return WindowHandle(SDL_CreateWindow("Checkers", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       window_units(kWindowWidth, enlargement),
                                       window_units(kWindowHeight, enlargement), kFlags));
}

#ifndef __EMSCRIPTEN__
// The enlargement at which a window of `enlargement` times the logical size in device pixels (no
// high-DPI drawable: X11) fits the usable area of the first display, where SDL_WINDOWPOS_CENTERED
// puts it (render_scale.hpp's fitting_scale). Chosen before the window opens, so that it never
// shows at a size too large.
float enlargement_fitting_first_display(float enlargement) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return enlargement;
  return checkers::fitting_scale(enlargement, usable.w, usable.h);
}

// Where the window, opened at `enlargement`, does not fit the usable area of its display in its
// device pixels (a drawable of the monitor's pixels under a window in points: Windows, Wayland,
// macOS), it is made smaller, to the largest scale that fits, and centred there again; the
// enlargement it then has, in window units per logical pixel.
float fit_to_display(SDL_Window* window, float enlargement) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable{};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return enlargement;
  int units_width = 0;
  int units_height = 0;
  int pixels_width = 0;
  int pixels_height = 0;
  SDL_GetWindowSize(window, &units_width, &units_height);
  SDL_GetWindowSizeInPixels(window, &pixels_width, &pixels_height);
  if (units_width <= 0 || pixels_width <= 0) return enlargement;
  const double pixels_per_unit = static_cast<double>(pixels_width) / units_width;
  const float scale = checkers::window_scale(units_width, pixels_width, enlargement).scale;
  const auto in_pixels = [&](int units) {
    return static_cast<int>(std::lround(units * pixels_per_unit));
  };
  const float fitted = checkers::fitting_scale(scale, in_pixels(usable.w), in_pixels(usable.h));
  if (fitted >= scale) return enlargement;
  const auto fitted_enlargement = static_cast<float>(fitted / pixels_per_unit);
  SDL_SetWindowSize(window, window_units(kWindowWidth, fitted_enlargement),
                    window_units(kWindowHeight, fitted_enlargement));
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  return fitted_enlargement;
}

// This frame's scale of the desktop window: checked every frame (two cheap queries), so that a
// move to a monitor of another scale, or a change of the screen's scale, is followed at once.
checkers::WindowScale current_window_scale(SDL_Window* window, SDL_Renderer* renderer,
                                           float enlargement) {
  int window_width = 0;
  int window_height = 0;
  int drawable_width = 0;
  int drawable_height = 0;
  SDL_GetWindowSize(window, &window_width, &window_height);
  if (SDL_GetRendererOutputSize(renderer, &drawable_width, &drawable_height) != 0) {
    drawable_width = window_width;
  }
  return checkers::window_scale(window_width, drawable_width, enlargement);
}
#endif

#ifdef __EMSCRIPTEN__
// The game as the browser's loop drives it (src/platform/browser_loop.hpp).
class PageGame final : public checkers::PageGame {
 public:
  PageGame(SDL_Renderer* renderer, const CheckersGame& start) : amain_(renderer, start) {}

  bool frame(float scale) override {
    if (!events_.poll(scale)) return false;
    amain_.frame(events_.input(), scale);
    return true;
  }
  [[nodiscard]] const CheckersGame* game() const override { return amain_.game(); }
  void drop_textures() override { amain_.drop_textures(); }
  void use_renderer(SDL_Renderer* renderer) override { amain_.use_renderer(renderer); }

 private:
  MainRoutine amain_;
  EventPump events_;
};

std::unique_ptr<checkers::PageGame> make_page_game(SDL_Renderer* renderer,
                                                   const CheckersGame& start) {
  return std::make_unique<PageGame>(renderer, start);
}
#endif

int run() {
#ifdef __EMSCRIPTEN__
  WindowHandle window = open_window();
#else
  // X11 gives no high-DPI drawable: where the screen's pixels are small the window itself is made
  // larger and drawn at that scale, as large as fits the screen. Elsewhere this is 1.
  float enlargement = enlargement_fitting_first_display(checkers::window_enlargement());
  WindowHandle window = open_window(enlargement);
  if (!window && checkers::restart_video_off_wayland()) {
    enlargement = enlargement_fitting_first_display(checkers::window_enlargement());
    window = open_window(enlargement);
  }
  if (window) enlargement = fit_to_display(window.get(), enlargement);
#endif
  if (!window) return fail("cannot open the window");
  const checkers::WindowRenderer made = checkers::create_window_renderer(window.get());
  RendererHandle renderer(made.renderer);
  if (!renderer) return fail("cannot create a renderer");
#ifdef __EMSCRIPTEN__
  checkers::run_in_browser(std::move(window), std::move(renderer), &make_page_game,
                           [] { return open_window(); });
  return 0;
#else
  MainRoutine amain(renderer.get());
  EventPump events;
  checkers::FramePacer pacer(window.get(), made.presents_in_step_with_display);
  for (;;) {
    const checkers::WindowScale scale =
        current_window_scale(window.get(), renderer.get(), enlargement);
    if (!events.poll(scale.pointer_divisor)) break;
    amain.frame(events.input(), scale.scale);
    pacer.end_frame();
  }
  return 0;
#endif
}

}  // namespace

int main() {
  SDL_SetMainReady();
  if (const std::optional<std::string> reason = checkers::start_video()) {
    std::fprintf(stderr, "checkers: no display to open the window on: %s\n", reason->c_str());
    SDL_Quit();
    return 1;
  }
  int status = 1;
  try {
    status = run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "checkers: %s\n", error.what());
    status = 1;
  }
  SDL_Quit();
  return status;
}
