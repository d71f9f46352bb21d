// Test fixture: the checkers program running in its own Xvfb display, clicked with xdotool and
// watched through window grabs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checkers/checkers_game.hpp"
#include "e2e/board_reader.hpp"
#include "e2e/x_session.hpp"

namespace checkers::e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Button { Left = 1, Right = 3 };

struct Click {
  int x = 0;  // the game's logical pixels in the drawing area
  int y = 0;
  Button button = Button::Left;
  // Wait after the click. The program looks at the mouse once per frame (about 16 ms), and
  // presses within one frame act as one; a longer wait makes each click count on its own.
  int pause_ms = 50;
};

// Every position that one complete turn of the side to move can reach, multi-jumps followed to
// their last jump. A side without moves passes, which leaves the board as it is.
std::vector<CheckersGame> complete_turns(const CheckersGame& game);

// A line in the test's output, for timings and what was seen.
template <class... Parts>
void note(const Parts&... parts) {
  std::cout << "[   note   ] " << str(parts...) << std::endl;
}

// Where the program shows its window, and how many device pixels a logical pixel must cover.
struct Screen {
  const char* name = "X11";
  // The X resource Xft.dpi, set with xrdb before the program starts; 0 for none.
  int xft_dpi = 0;
  // Above 0: the program runs in a Wayland session of weston at this output scale, weston's X11
  // backend showing the output in a window on the Xvfb display (DISPLAY is set too, as in a
  // Wayland desktop). 0: the program's window is on the X server itself.
  int weston_scale = 0;
  // Device pixels per logical pixel: the window is 800 × 600 times this (rounded), readings
  // sample the middle of each logical pixel, and a click lands on the device pixel nearest to its
  // point times this, which a whole scale, and Windows' rounding at any scale, take back to the
  // point.
  double scale = 1;
  // Above 0: the X screen's size, on which the whole window must lie (the window made smaller
  // where it would not fit, so that `scale` is then the one that fits).
  int display_width = 0;
  int display_height = 0;
};

void PrintTo(const Screen& screen, std::ostream* os);

class ProgramWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The screen to run on; the plain X11 display unless a test says otherwise.
  [[nodiscard]] virtual Screen screen() const { return {}; }
  [[nodiscard]] double scale() const { return scale_; }
  // A length in logical pixels in the screen's device pixels, rounded.
  [[nodiscard]] int device_pixels(int logical) const;

  // Called by SetUp once the display runs and just before the program starts, with the program's
  // environment: what a screen needs beyond the display (Wine's settings). A fatal failure in it
  // stops SetUp.
  virtual void prepare_screen(Environment& /*program_env*/) {}

  // The drawing area's 800 × 600 logical pixels in device pixels, as two grabs in a row agree.
  std::optional<Picture> grab_drawing_area();

  // A reading that two grabs in a row agree on, so that a frame being put on screen is never
  // read half old, half new. A reading with a fault says why if the window cannot be grabbed.
  BoardView look();

  // Reads the window until `done` holds or `timeout` passes; `last` keeps the last reading.
  bool wait_until(const std::function<bool(const BoardView&)>& done,
                  std::chrono::milliseconds timeout, BoardView& last);

  // Waits until the program has put `frames` more frames in its window, each seen as it covers
  // a patch that the test painted beside the board in a colour that the game never draws. A
  // check that a click changed nothing waits for two: the first frame may have been made before
  // the click arrived, the one after it was made after.
  bool wait_for_frames(int frames, std::chrono::milliseconds timeout);

  // Waits for the first frame with pieces and no fault, and returns it.
  BoardView wait_for_first_frame();

  // Waits until the board has stayed the same for `quiet` and is one of `positions`; returns the
  // matching position.
  std::optional<CheckersGame> wait_for_one_of(const std::vector<CheckersGame>& positions,
                                              std::chrono::milliseconds quiet,
                                              std::chrono::milliseconds timeout, BoardView& last);

  // Clicks in one xdotool run, each at its point of the window.
  void click(const std::vector<Click>& clicks);
  void click_square(std::uint64_t x, std::uint64_t y, Button button = Button::Left);

  // Sends the window manager's close request and waits for the program to end.
  std::optional<int> close_window(std::chrono::milliseconds timeout);

  // Waits for the program to end by itself.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout) {
    return program_.wait_for_exit(timeout);
  }

  bool program_running() { return program_.running(); }
  std::optional<int> program_status() const { return program_.status(); }

  // Time from starting the program to its first frame.
  std::chrono::milliseconds startup_time{0};

 private:
  std::optional<BoardView> grab_reading();
  void start_weston(int output_scale);
  void find_window_on_x();
  void find_drawing_area_in_weston();
  // Moves the pointer off the game, where weston draws it into the output.
  void park_pointer(std::vector<std::string>& xdotool_args) const;

  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<XConnection> x_;
  Environment env_;
  Process weston_;
  std::string runtime_dir_;  // weston's XDG_RUNTIME_DIR, removed at the end
  Process program_;
  Clock::time_point program_start_;
  // The X window that shows the game: the program's own, or weston's output.
  unsigned long window_ = 0;
  int output_width_ = 0;  // weston's output window, in device pixels
  // The drawing area's top-left corner in window_, and its device pixels per logical pixel.
  int origin_x_ = 0;
  int origin_y_ = 0;
  double scale_ = 1;
};

}  // namespace checkers::e2e
