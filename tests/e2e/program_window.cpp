#include "e2e/program_window.hpp"

#include <cmath>
#include <iostream>
#include <sstream>
#include <thread>

namespace checkers::e2e {

namespace {

const std::string kProgram = CHECKERS_PROGRAM;
// Runs the program when it is not one of this system's own (Wine for a Windows build).
const std::string kLauncher = CHECKERS_PROGRAM_LAUNCHER;
const std::string kXvfb = XVFB_PROGRAM;
const std::string kXdotool = XDOTOOL_PROGRAM;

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

void ProgramWindowTest::SetUp() {
  // Room for the window at its scale.
  display_ = scale > 1 ? std::make_unique<VirtualDisplay>(kXvfb, 2048, 1536)
                       : std::make_unique<VirtualDisplay>(kXvfb);
  ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
  x_ = std::make_unique<XConnection>(display_->name());
  ASSERT_TRUE(x_->connected()) << "cannot connect to Xvfb on " << display_->name();
  env_ = environment_with_display(display_->name());
  prepare_screen(env_);
  if (HasFatalFailure()) return;

  program_start_ = Clock::now();
  program_ =
      Process::spawn(kLauncher.empty() ? std::vector{kProgram} : std::vector{kLauncher, kProgram},
                     without_leak_check(env_));
  ASSERT_TRUE(program_.started()) << "cannot start " << kProgram;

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
}

int ProgramWindowTest::device_pixels(int logical) const {
  return static_cast<int>(std::lround(logical * scale));
}

std::optional<Picture> ProgramWindowTest::grab_device() {
  return x_->grab(window_, device_pixels(kGrabWidth), device_pixels(kGrabHeight));
}

void ProgramWindowTest::TearDown() {
  program_.stop();
  x_.reset();
  if (display_) display_->stop();
}

std::optional<BoardView> ProgramWindowTest::grab_reading() {
  std::optional<Picture> picture = grab_device();
  if (!picture) return std::nullopt;
  if (scale != 1.0) {
    std::vector<Rgb> logical;
    logical.reserve(static_cast<std::size_t>(kGrabWidth) * kGrabHeight);
    for (int y = 0; y < kGrabHeight; ++y) {
      for (int x = 0; x < kGrabWidth; ++x) {
        logical.push_back(picture->at(static_cast<int>(std::floor((x + 0.5) * scale)),
                                      static_cast<int>(std::floor((y + 0.5) * scale))));
      }
    }
    picture.emplace(kGrabWidth, kGrabHeight, std::move(logical));
  }
  return read_board(*picture);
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
  constexpr int kPatch = 16;  // device pixels
  constexpr Rgb kPatchColour{255, 0, 255};
  const int width = device_pixels(kGrabWidth);
  const auto deadline = Clock::now() + timeout;
  for (int frame = 0; frame < frames; ++frame) {
    if (!x_->paint(window_, width - kPatch, 0, kPatch, kPatch, kPatchColour)) return false;
    for (bool covered = false; !covered;) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(2ms);
      const std::optional<Picture> top = x_->grab(window_, width, kPatch);
      if (!top) return false;
      covered = true;
      for (int y = 0; y < kPatch && covered; ++y) {
        for (int x = width - kPatch; x < width && covered; ++x) {
          covered = top->at(x, y) != kPatchColour;
        }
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
    // "--delay" is the wait after the click, even for a single one.
    args.insert(args.end(),
                {"mousemove", "--window", window, std::to_string(device_pixels(c.x)),
                 std::to_string(device_pixels(c.y)), "click", "--delay", std::to_string(c.pause_ms),
                 std::to_string(static_cast<int>(c.button))});
  }
  const ToolRun run = run_tool(args, env_, 60s);
  EXPECT_EQ(run.status, 0) << "xdotool failed for " << clicks.size() << " clicks";
}

void ProgramWindowTest::click_square(std::uint64_t x, std::uint64_t y, Button button) {
  click({{square_centre(x), square_centre(y), button}});
}

std::optional<int> ProgramWindowTest::close_window(std::chrono::milliseconds timeout) {
  EXPECT_TRUE(x_->request_close(window_)) << "cannot send WM_DELETE_WINDOW";
  return program_.wait_for_exit(timeout);
}

}  // namespace checkers::e2e
