#include "e2e/program_window.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "checkers/board_geometry.hpp"

namespace checkers::e2e {

namespace {

const std::string kProgram = CHECKERS_PROGRAM;
// Runs the program when it is not one of this system's own (Wine for a Windows build).
const std::string kLauncher = CHECKERS_PROGRAM_LAUNCHER;
const std::string kXvfb = XVFB_PROGRAM;
const std::string kXdotool = XDOTOOL_PROGRAM;
// Empty where the build found none; only the tests of other screens need them.
const std::string kXrdb = XRDB_PROGRAM;
const std::string kWeston = WESTON_PROGRAM;

// Weston's output, in logical pixels: room for the 800 x 600 window and its title bar (weston
// shows no panel, start_weston).
constexpr int kOutputWidth = 960;
constexpr int kOutputHeight = 720;

void follow_turn(const CheckersGame& game, std::vector<CheckersGame>& out) {
  const MoveList moves = game.get_legal_moves();
  if (moves.empty()) {
    CheckersGame passed = game;
    passed.make_move(Move{});
    out.push_back(passed);
    return;
  }
  for (const Move& move : moves) {
    CheckersGame next = game;
    next.make_move(move);
    if (next.turn == game.turn) {
      follow_turn(next, out);  // the jump goes on
    } else {
      out.push_back(next);
    }
  }
}

// In a sanitized build the exit status would carry LeakSanitizer's verdict on the window
// system's libraries: libdbus and the GL driver (Mesa's swrast_dri.so) keep blocks to the end,
// and SDL unloads the driver before the check, so its blocks cannot even be suppressed by name.
// Memory errors still stop the program with a non-zero status.
Environment without_leak_check(Environment env) {
  for (std::string& entry : env) {
    if (entry.starts_with("ASAN_OPTIONS=")) {
      entry += ":detect_leaks=0";  // the last setting of a flag wins
      return env;
    }
  }
  env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  return env;
}

}  // namespace

std::vector<CheckersGame> complete_turns(const CheckersGame& game) {
  std::vector<CheckersGame> out;
  follow_turn(game, out);
  return out;
}

void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }

void ProgramWindowTest::SetUp() {
  const Screen on = screen();
  scale_ = on.scale;
  // Room for the window at its scale, or for weston's output window.
  if (on.display_width > 0) {
    display_ = std::make_unique<VirtualDisplay>(kXvfb, on.display_width, on.display_height);
  } else {
    display_ = on.scale > 1 ? std::make_unique<VirtualDisplay>(kXvfb, 2048, 1536)
                            : std::make_unique<VirtualDisplay>(kXvfb);
  }
  ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
  x_ = std::make_unique<XConnection>(display_->name());
  ASSERT_TRUE(x_->connected()) << "cannot connect to Xvfb on " << display_->name();
  env_ = environment_with_display(display_->name());

  if (on.xft_dpi > 0) {
    ASSERT_FALSE(kXrdb.empty()) << "this test needs xrdb (x11-xserver-utils)";
    // What a desktop session's settings daemon loads: the screen's resources, for every client.
    const std::string file = str(testing::TempDir(), "checkers-xft-", getpid(), ".ad");
    std::ofstream(file) << "Xft.dpi: " << on.xft_dpi << "\n";
    const ToolRun loaded = run_tool({kXrdb, "-nocpp", "-merge", file}, env_, 10s);
    std::filesystem::remove(file);
    ASSERT_EQ(loaded.status, 0) << "xrdb did not load Xft.dpi";
  }
  Environment program_env = without_leak_check(env_);
  if (on.weston_scale > 0) {
    start_weston(on.weston_scale);
    if (HasFatalFailure()) return;
    set_variable(program_env, "XDG_RUNTIME_DIR", runtime_dir_);
    set_variable(program_env, "WAYLAND_DISPLAY", "checkers-e2e");
  }
  prepare_screen(program_env);
  if (HasFatalFailure()) return;

  program_start_ = Clock::now();
  program_ = Process::spawn(
      kLauncher.empty() ? std::vector{kProgram} : std::vector{kLauncher, kProgram}, program_env);
  ASSERT_TRUE(program_.started()) << "cannot start " << kProgram;
  if (on.weston_scale > 0) {
    find_drawing_area_in_weston();
  } else {
    find_window_on_x();
  }
}

void ProgramWindowTest::find_window_on_x() {
  // The window appears once the program has set up its renderer.
  const auto deadline = Clock::now() + 30s;
  while (window_ == 0) {
    ASSERT_TRUE(program_.running()) << "the program ended before its window appeared: "
                                    << describe_wait_status(program_.status().value_or(0));
    ASSERT_LT(Clock::now(), deadline) << "no visible window titled \"Checkers\"";
    const ToolRun search =
        run_tool({kXdotool, "search", "--onlyvisible", "--name", "^Checkers$"}, env_, 10s);
    std::istringstream ids(search.output);
    for (unsigned long id = 0; ids >> id;) {
      if (x_->viewable_size(id)) {
        window_ = id;
        break;
      }
    }
    if (window_ == 0) std::this_thread::sleep_for(50ms);
  }
  const std::optional<WindowSize> size = x_->viewable_size(window_);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, device_pixels(800));
  EXPECT_EQ(size->height, device_pixels(600));
  if (screen().display_width > 0) {
    const std::optional<WindowPlace> place = x_->place(window_);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->screen_width, screen().display_width);
    EXPECT_EQ(place->screen_height, screen().display_height);
    EXPECT_TRUE(place->x >= 0 && place->y >= 0 && place->x + place->width <= place->screen_width &&
                place->y + place->height <= place->screen_height)
        << "the window lies at (" << place->x << ", " << place->y << "), " << place->width << " x "
        << place->height << ", not wholly on the " << place->screen_width << " x "
        << place->screen_height << " screen";
  }
}

int ProgramWindowTest::device_pixels(int logical) const {
  return static_cast<int>(std::lround(logical * scale_));
}

void ProgramWindowTest::start_weston(int output_scale) {
  ASSERT_FALSE(kWeston.empty()) << "this test needs weston";
  std::string dir = str(testing::TempDir(), "checkers-wayland-XXXXXX");
  ASSERT_NE(mkdtemp(dir.data()), nullptr) << "cannot make weston's runtime directory";
  runtime_dir_ = dir;
  Environment env = env_;
  set_variable(env, "XDG_RUNTIME_DIR", runtime_dir_);
  // A window zoomed in as it opens, or a desktop that fades in, would be read half drawn. No
  // panel: its launcher opens a terminal over the game if anything lands on it, and the pointer
  // waits on a plain background.
  const std::string config = runtime_dir_ + "/weston.ini";
  std::ofstream(config) << "[shell]\nanimation=none\nclose-animation=none\n"
                           "startup-animation=none\nfocus-animation=none\npanel-position=none\n"
                           "background-image=\nbackground-color=0xff303030\n";
  weston_ = Process::spawn({kWeston, "--backend=x11-backend.so", "--use-pixman",
                            "--config=" + config, "--idle-time=0", str("--scale=", output_scale),
                            str("--width=", kOutputWidth), str("--height=", kOutputHeight),
                            "--socket=checkers-e2e", "--log=" + runtime_dir_ + "/weston.log"},
                           env);
  ASSERT_TRUE(weston_.started()) << "cannot start " << kWeston;
  const auto deadline = Clock::now() + 30s;
  while (window_ == 0) {
    ASSERT_TRUE(weston_.running())
        << "weston ended: " << describe_wait_status(weston_.status().value_or(0));
    ASSERT_LT(Clock::now(), deadline) << "weston shows no output window";
    const ToolRun search = run_tool(
        {kXdotool, "search", "--onlyvisible", "--class", "^Weston Compositor$"}, env_, 10s);
    std::istringstream ids(search.output);
    for (unsigned long id = 0; ids >> id;) {
      if (const std::optional<WindowSize> size = x_->viewable_size(id)) {
        window_ = id;
        output_width_ = size->width;
        EXPECT_EQ(size->width, kOutputWidth * output_scale);
        EXPECT_EQ(size->height, kOutputHeight * output_scale);
      }
    }
    if (window_ == 0) std::this_thread::sleep_for(50ms);
  }
  // Clients may connect once the socket is there.
  while (!std::filesystem::exists(runtime_dir_ + "/checkers-e2e")) {
    ASSERT_LT(Clock::now(), deadline) << "weston opened no socket in " << runtime_dir_;
    std::this_thread::sleep_for(20ms);
  }
  std::vector<std::string> park = {kXdotool};
  park_pointer(park);
  EXPECT_EQ(run_tool(park, env_, 10s).status, 0) << "xdotool cannot move the pointer";
}

// The board frame's top-left corner is the drawing area's: the first row of weston's output with
// a long run of the frame's colour, where that run starts, the same in two grabs in a row (the
// window is not moving in). Nothing else on weston's desktop has that colour. The run must be the
// frame's whole top edge at weston's scale: a frame that weston shows enlarged from a buffer of
// another scale, as it may before the program has drawn at the output's, has blended edges, and
// its corner one pixel in (seen under load, for longer than two grabs).
void ProgramWindowTest::find_drawing_area_in_weston() {
  const auto deadline = Clock::now() + 30s;
  const int edge = kFrameSize * screen().weston_scale;
  constexpr std::pair<int, int> kNone{-1, -1};
  std::pair<int, int> last = kNone;
  for (;;) {
    ASSERT_TRUE(program_.running()) << "the program ended before it showed the board: "
                                    << describe_wait_status(program_.status().value_or(0));
    ASSERT_LT(Clock::now(), deadline) << "no sharp board frame in weston's output";
    const std::optional<Picture> output =
        x_->grab(window_, output_width_, kOutputHeight * screen().weston_scale);
    ASSERT_TRUE(output) << "weston's output cannot be grabbed";
    std::pair<int, int> corner = kNone;
    for (int y = 0; y < output->height(); ++y) {
      for (int x = 0; x < output->width(); ++x) {
        if (output->at(x, y) != kFrameColour) continue;
        int run = 1;
        while (x + run < output->width() && output->at(x + run, y) == kFrameColour) ++run;
        if (run >= 64) {
          // The first row with a long run; a corner only where the run is the whole edge.
          if (run == edge) corner = std::pair{x, y};
          y = output->height();
          break;
        }
        x += run;
      }
    }
    if (corner != kNone && last == corner) {
      origin_x_ = corner.first;
      origin_y_ = corner.second;
      note(screen().name, ": the drawing area starts at (", origin_x_, ", ", origin_y_,
           ") of weston's output");
      return;
    }
    last = corner;
    std::this_thread::sleep_for(100ms);
  }
}

void ProgramWindowTest::TearDown() {
  program_.stop();
  weston_.stop();
  if (!runtime_dir_.empty()) std::filesystem::remove_all(runtime_dir_);
  x_.reset();
  if (display_) display_->stop();
}

std::optional<BoardView> ProgramWindowTest::grab_reading() {
  const std::optional<Picture> device = x_->grab(
      window_, origin_x_, origin_y_, device_pixels(kGrabWidth), device_pixels(kGrabHeight));
  if (!device) return std::nullopt;
  if (scale_ == 1) return read_board(*device);
  // One device pixel of each logical one, the one at its middle; the sharpness checks look at all.
  std::vector<Rgb> pixels;
  pixels.reserve(static_cast<std::size_t>(kGrabWidth) * kGrabHeight);
  for (int y = 0; y < kGrabHeight; ++y) {
    for (int x = 0; x < kGrabWidth; ++x) {
      pixels.push_back(
          device->at(static_cast<int>((x + 0.5) * scale_), static_cast<int>((y + 0.5) * scale_)));
    }
  }
  return read_board(Picture(kGrabWidth, kGrabHeight, std::move(pixels)));
}

std::optional<Picture> ProgramWindowTest::grab_drawing_area() {
  std::optional<Picture> previous;
  const auto deadline = Clock::now() + 3s;
  for (;;) {
    std::optional<Picture> current = x_->grab(
        window_, origin_x_, origin_y_, device_pixels(kGrabWidth), device_pixels(kGrabHeight));
    if (!current) return std::nullopt;
    if ((previous && previous->same_pixels(*current)) || Clock::now() >= deadline) return current;
    previous = std::move(current);
    std::this_thread::sleep_for(5ms);
  }
}

BoardView ProgramWindowTest::look() {
  std::optional<BoardView> previous;
  const auto deadline = Clock::now() + 3s;
  for (;;) {
    std::optional<BoardView> current = grab_reading();
    if (!current) {
      BoardView failed;
      failed.faults.push_back("the window cannot be grabbed");
      return failed;
    }
    if ((previous && *previous == *current) || Clock::now() >= deadline) return *current;
    previous = std::move(current);
    std::this_thread::sleep_for(5ms);
  }
}

bool ProgramWindowTest::wait_until(const std::function<bool(const BoardView&)>& done,
                                   std::chrono::milliseconds timeout, BoardView& last) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    last = look();
    if (done(last)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
}

bool ProgramWindowTest::wait_for_frames(int frames, std::chrono::milliseconds timeout) {
  // The top-right corner of the cleared area, which the board reader does not look at.
  constexpr int kPatch = 16;
  constexpr Rgb kPatchColour{255, 0, 255};
  const auto deadline = Clock::now() + timeout;
  const int left = origin_x_ + device_pixels(kGrabWidth - kPatch);
  const int side = device_pixels(kPatch);
  for (int frame = 0; frame < frames; ++frame) {
    if (!x_->paint(window_, left, origin_y_, side, side, kPatchColour)) return false;
    for (bool covered = false; !covered;) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(2ms);
      const std::optional<Picture> patch = x_->grab(window_, left, origin_y_, side, side);
      if (!patch) return false;
      covered = true;
      for (int y = 0; y < side && covered; ++y) {
        for (int x = 0; x < side && covered; ++x) covered = patch->at(x, y) != kPatchColour;
      }
    }
  }
  return true;
}

BoardView ProgramWindowTest::wait_for_first_frame() {
  BoardView view;
  const bool shown = wait_until(
      [](const BoardView& v) { return v.faults.empty() && v.board.occupied() != 0; }, 30s, view);
  startup_time =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - program_start_);
  EXPECT_TRUE(shown) << "no complete board on screen; last seen:" << ::testing::PrintToString(view);
  return view;
}

std::optional<CheckersGame> ProgramWindowTest::wait_for_one_of(
    const std::vector<CheckersGame>& positions, std::chrono::milliseconds quiet,
    std::chrono::milliseconds timeout, BoardView& last) {
  const auto deadline = Clock::now() + timeout;
  std::optional<Board> board;
  auto since = Clock::now();
  for (;;) {
    last = look();
    const auto now = Clock::now();
    if (!board || *board != last.board) {
      board = last.board;
      since = now;
    }
    if (last.faults.empty() && now - since >= quiet) {
      for (const CheckersGame& game : positions) {
        if (game.board == last.board) return game;
      }
    }
    if (now >= deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

void ProgramWindowTest::click(const std::vector<Click>& clicks) {
  std::vector<std::string> args = {kXdotool};
  const std::string window = std::to_string(window_);
  for (const Click& c : clicks) {
    // "--delay" is the wait after the click, even for a single one. A logical point is the device
    // pixel nearest to it times the scale (Screen::scale), which the program takes back to it.
    args.insert(args.end(),
                {"mousemove", "--window", window, std::to_string(origin_x_ + device_pixels(c.x)),
                 std::to_string(origin_y_ + device_pixels(c.y))});
    // In weston the pointer rests on the square a moment first, as a hand's would: clicks that
    // came at once after it arrived were seen lost there while the machine was busy.
    if (output_width_ != 0) args.insert(args.end(), {"sleep", "1"});
    args.insert(args.end(), {"click", "--delay", std::to_string(c.pause_ms),
                             std::to_string(static_cast<int>(c.button))});
  }
  park_pointer(args);
  const ToolRun run = run_tool(args, env_, 60s);
  EXPECT_EQ(run.status, 0) << "xdotool failed for " << clicks.size() << " clicks";
}

void ProgramWindowTest::click_square(std::uint64_t x, std::uint64_t y, Button button) {
  click({{square_centre(x), square_centre(y), button}});
}

void ProgramWindowTest::park_pointer(std::vector<std::string>& xdotool_args) const {
  if (output_width_ == 0) return;
  // weston's X11 backend takes the pointer's position from where it entered the output window and
  // then only adds the motions: a pointer that was inside before weston watched it (it starts
  // in the middle of the screen) would miss every square by where it was. So out, right of the
  // output window (the screen has room there), and in again, to the top edge of weston's output
  // on the desktop's background (every window opens below it).
  const std::string window = std::to_string(window_);
  xdotool_args.insert(xdotool_args.end(),
                      {"mousemove", "--window", window, std::to_string(output_width_ + 8), "2",
                       "mousemove", "--window", window, std::to_string(output_width_ / 2), "2"});
}

std::optional<int> ProgramWindowTest::close_window(std::chrono::milliseconds timeout) {
  EXPECT_TRUE(x_->request_close(window_)) << "cannot send WM_DELETE_WINDOW";
  return program_.wait_for_exit(timeout);
}

}  // namespace checkers::e2e
