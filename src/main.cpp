// The desktop program: one window, the human (Red) at the mouse against the computer (Black).
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define CHECKERS_CAN_HOLD_STDERR 1
#else
#define CHECKERS_CAN_HOLD_STDERR 0
#endif

#include "checkers/checkers_bot.hpp"
#include "checkers/checkers_game.hpp"
#include "checkers/checkers_gui.hpp"
#include "human_input.hpp"

namespace {

using checkers::CheckersBot;
using checkers::CheckersGame;
using checkers::CheckersGUI;
using checkers::Color;
using checkers::FrameInput;
using checkers::HumanInput;
using checkers::Move;
using checkers::TimeBudget;
using checkers::TranspositionTable;
using checkers::ZobristHashing;

// Without vsync the loop would spin a core; this keeps it near the display rate.
constexpr std::uint64_t kFrameMilliseconds = 16;

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// The table first, then the keys: arguments of one call have no fixed order of evaluation.
CheckersBot make_bot() {
  TranspositionTable table(64);
  ZobristHashing keys = ZobristHashing::register_keys();
  return CheckersBot(std::move(table), keys);
}

// Everything the game owns, made in this order on the first frame.
struct GameState {
  explicit GameState(SDL_Renderer* renderer) : gui(renderer) {}

  CheckersGame game;
  CheckersGUI gui;
  CheckersBot bot = make_bot();
  HumanInput input;
};

// The main routine: each call of `frame` runs one iteration of the game loop; the first
// call also makes the game state.
class MainRoutine {
 public:
  explicit MainRoutine(SDL_Renderer* renderer) : renderer_(renderer) {}

  void frame(const FrameInput& frame_input) {
    if (!state_) state_.emplace(renderer_);
    GameState& s = *state_;

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (s.game.turn == Color::Red) {
      s.input.run_frame(s.game, frame_input);
      s.gui.draw(s.game, s.input.selected_moves, s.input.selected_x(), s.input.selected_y());
    } else {
      const Move move = s.bot.get_best_move(s.game, true, TimeBudget{0, 500'000'000});
      s.game.make_move(move);
      s.gui.draw(s.game, std::span<const Move>{}, 0, 0);
    }
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Renderer* renderer_;
  std::optional<GameState> state_;
};

// Gathers the events that arrived since the previous frame.
class EventPump {
 public:
  // False once the window was closed or the application asked to quit.
  bool poll() {
    input_.left_pressed = false;
    input_.right_pressed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          quit_ = true;
          break;
        case SDL_MOUSEMOTION:
          input_.pointer_x = static_cast<float>(event.motion.x);
          input_.pointer_y = static_cast<float>(event.motion.y);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          input_.pointer_x = static_cast<float>(event.button.x);
          input_.pointer_y = static_cast<float>(event.button.y);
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

// Accelerated with vsync if the system offers it, otherwise SDL's software renderer.
RendererHandle create_renderer(SDL_Window* window) {
  constexpr std::array<Uint32, 3> kAttempts = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                                               SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
  for (const Uint32 flags : kAttempts) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) {
      return RendererHandle(renderer);
    }
  }
  return nullptr;
}

// Holds back what is written to stderr while SDL probes its video drivers: some print their own
// complaints (libwayland does when XDG_RUNTIME_DIR is unset). The text is shown if a display was
// found; if none was, the program's one-line reason says it all.
class HeldStderr {
 public:
  HeldStderr() {
#if CHECKERS_CAN_HOLD_STDERR
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (file_ != nullptr) {
      saved_ = dup(STDERR_FILENO);
      if (saved_ >= 0 && dup2(fileno(file_), STDERR_FILENO) < 0) {
        close(saved_);
        saved_ = -1;
      }
    }
#endif
  }
  HeldStderr(const HeldStderr&) = delete;
  HeldStderr& operator=(const HeldStderr&) = delete;
  ~HeldStderr() { restore(false); }

  void show() { restore(true); }

 private:
  void restore([[maybe_unused]] bool show_held) {
#if CHECKERS_CAN_HOLD_STDERR
    if (saved_ >= 0) {
      std::fflush(stderr);
      dup2(saved_, STDERR_FILENO);
      close(saved_);
      saved_ = -1;
      if (show_held) {
        std::rewind(file_);
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
          std::fwrite(buffer, 1, n, stderr);
        }
      }
    }
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
#endif
  }

  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

// SDL falls back to drivers that show nothing; the game would then run unseen, so those are used
// only when asked for by name (SDL_VIDEODRIVER).
bool shows_nothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Starts SDL's video with the first driver that reaches a display. On failure, each driver's
// reason.
std::optional<std::string> start_video() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return std::nullopt;
    return std::string(SDL_GetError());
  }
  std::string reasons;
  HeldStderr held;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || shows_nothing(driver)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      held.show();
      return std::nullopt;
    }
    if (!reasons.empty()) reasons += "; ";
    reasons += SDL_GetError();
  }
  if (reasons.empty()) reasons = "SDL has no video driver for a display";
  return reasons;
}

int run() {
  WindowHandle window(SDL_CreateWindow("Checkers", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       800, 600, SDL_WINDOW_RESIZABLE));
  if (!window) return fail("cannot open the window");
  RendererHandle renderer = create_renderer(window.get());
  if (!renderer) return fail("cannot create a renderer");

  SDL_RendererInfo info{};
  const bool vsync = SDL_GetRendererInfo(renderer.get(), &info) == 0 &&
                     (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

  MainRoutine amain(renderer.get());
  EventPump events;
  while (events.poll()) {
    const std::uint64_t started = SDL_GetTicks64();
    amain.frame(events.input());
    if (!vsync) {
      const std::uint64_t spent = SDL_GetTicks64() - started;
      if (spent < kFrameMilliseconds) SDL_Delay(static_cast<Uint32>(kFrameMilliseconds - spent));
    }
  }
  return 0;
}

}  // namespace

int main() {
  SDL_SetMainReady();
  if (const std::optional<std::string> reason = start_video()) {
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
