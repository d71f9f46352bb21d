#include "frame_pacer.hpp"

#include <thread>

namespace checkers {

FramePacer::FramePacer(SDL_Window* window, bool presents_in_step_with_display)
    : paced_(!presents_in_step_with_display),
      period_(std::chrono::microseconds(16'667)),
      next_(Clock::now()) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    period_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / mode.refresh_rate;
  }
}

void FramePacer::end_frame() {
  if (!paced_) return;
  const Clock::time_point now = Clock::now();
  next_ += period_;
  if (next_ <= now) {
    // Late (a search, a stall): the next refresh counts from here, with no catching up.
    next_ = now;
    return;
  }
  std::this_thread::sleep_until(next_);
}

}  // namespace checkers
