#include "video_start.hpp"

#include <SDL.h>

#include <cstdio>
#include <string_view>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define CHECKERS_CAN_HOLD_STDERR 1
#else
#define CHECKERS_CAN_HOLD_STDERR 0
#endif

namespace checkers {

namespace {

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

}  // namespace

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

}  // namespace checkers
