#include "video_start.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "render_scale.hpp"
#include "xft_dpi.hpp"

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

// Whether SDL_VIDEODRIVER, in the environment before start, chose the driver.
bool driver_chosen_from_outside = false;

// SDL's drivers in the order to try them. SDL (2.26) puts X11 before Wayland, which in a Wayland
// session opens the window through XWayland at one device pixel per logical pixel, so that the
// compositor enlarges it, blurred or in blocks; its Wayland driver gives a drawable in device
// pixels instead.
std::vector<std::string> drivers_to_try(bool skip_wayland) {
  std::vector<std::string> drivers;
  const char* session = std::getenv("WAYLAND_DISPLAY");
  const bool wayland_session = session != nullptr && *session != '\0';
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || shows_nothing(driver)) continue;
    const std::string_view name = driver;
    if (name == "wayland" && skip_wayland) continue;
    if (name == "wayland" && wayland_session) {
      drivers.insert(drivers.begin(), driver);
    } else {
      drivers.emplace_back(driver);
    }
  }
  return drivers;
}

// The driver that the next start of the video uses, over SDL_VIDEODRIVER's.
void choose_driver(const char* driver) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
}

std::optional<std::string> start_first_of(const std::vector<std::string>& drivers) {
  std::string reasons;
  HeldStderr held;
  for (const std::string& driver : drivers) {
    choose_driver(driver.c_str());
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

}  // namespace

std::optional<std::string> start_video() {
#if defined(_WIN32) && defined(SDL_HINT_WINDOWS_DPI_SCALING)
  // Read when the video starts. With DPI scaling, SDL sizes the window and reports the pointer in
  // points (a 100% screen's pixels) and the drawable in the monitor's pixels, and follows a move
  // to a monitor of another scale; the manifest (packaging/windows/checkers.manifest.in) declares
  // the same awareness before any code runs. The environment still overrides both.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
#endif
  // A driver named in the environment is the one to use.
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
    driver_chosen_from_outside = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return std::nullopt;
    return std::string(SDL_GetError());
  }
  return start_first_of(drivers_to_try(false));
}

bool restart_video_off_wayland() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (driver_chosen_from_outside || current == nullptr || std::string_view(current) != "wayland") {
    return false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!start_first_of(drivers_to_try(true))) return true;
  // Nothing else starts: back to Wayland, as it was.
  choose_driver("wayland");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  return false;
}

float window_enlargement() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (current == nullptr || std::string_view(current) != "x11") return 1.0F;
  return enlargement_for_xft_dpi(read_xft_dpi());
}

#ifndef CHECKERS_HAS_XLIB
std::optional<double> read_xft_dpi() { return std::nullopt; }
#endif

}  // namespace checkers
