// The desktop's frames held to the display's rate where presenting does not wait for it.
#pragma once

#include <SDL.h>

#include <chrono>

namespace checkers {

// Holds each frame to one refresh of the window's display when presenting does not wait for it;
// a frame that took longer (the computer's search) is followed at once.
class FramePacer {
 public:
  FramePacer(SDL_Window* window, bool presents_in_step_with_display);

  // Call after presenting a frame.
  void end_frame();

 private:
  using Clock = std::chrono::steady_clock;

  bool paced_;
  Clock::duration period_;
  Clock::time_point next_;
};

}  // namespace checkers
