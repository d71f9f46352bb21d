// What the end-to-end tests need of the operating system and the X server: child processes
// started without a shell, a private Xvfb display, xdotool runs, and window grabs.
//
// Xlib stays inside x_session.cpp: its macros (None, Bool, Status, ...) clash with GoogleTest.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace checkers::e2e {

// Text from parts, as a stream prints them.
template <class... Parts>
std::string str(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

using Environment = std::vector<std::string>;  // "NAME=value" entries

// Sets NAME to VALUE in ENV, in place of any setting it had: of two entries of one name, a
// program may read either (getenv takes the first).
void set_variable(Environment& env, std::string_view name, const std::string& value);

// This process's environment with DISPLAY replaced.
Environment environment_with_display(const std::string& display);

// A child process. It is stopped and reaped when the object goes away, and killed by a fatal
// signal in the test process as well, so that no run leaves processes behind.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  ~Process();

  // Starts argv[0] (an absolute path) with the given arguments and environment. The child's
  // standard output goes to `stdout_fd` if it is not negative, and `pass_fd` (if not negative)
  // is handed to the child as its descriptor 3. Returns a process that is not started on failure.
  static Process spawn(const std::vector<std::string>& argv, const Environment& env,
                       int stdout_fd = -1, int pass_fd = -1);

  [[nodiscard]] bool started() const { return pid_ > 0; }
  [[nodiscard]] pid_t pid() const { return pid_; }

  // Whether the child still runs; reaps it once it has ended.
  bool running();
  // Waits up to `timeout` for the child to end and returns its wait status, if it ended.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
  // The wait status once the child has been reaped.
  [[nodiscard]] std::optional<int> status() const { return status_; }
  // SIGTERM, then SIGKILL if it lingers; always reaps.
  void stop();

 private:
  void forget();

  pid_t pid_ = -1;
  std::optional<int> status_;
};

// "exited with status 0", "killed by signal 11", ...
std::string describe_wait_status(int status);

struct ToolRun {
  int status = -1;  // wait status; -1 if the tool could not be started or timed out
  std::string output;
};

// Runs a tool to its end (killing it after `timeout`) and collects its standard output.
ToolRun run_tool(const std::vector<std::string>& argv, const Environment& env,
                 std::chrono::milliseconds timeout);

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::ostream& operator<<(std::ostream& out, Rgb c);

// The pixels of a window at one moment.
class Picture {
 public:
  Picture(int width, int height, std::vector<Rgb> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // Black outside the picture, like the window's cleared area.
  [[nodiscard]] Rgb at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }
  [[nodiscard]] bool same_pixels(const Picture& other) const {
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
  }

 private:
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

// Where a window lies on its screen, in the screen's pixels, and the screen's size.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int screen_width = 0;
  int screen_height = 0;
};

// One client connection to the X server, used to look at the program's window and to ask it to
// close the way a window manager would.
class XConnection {
 public:
  explicit XConnection(const std::string& display);
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  ~XConnection();

  [[nodiscard]] bool connected() const;
  // The window's size, if it exists and is mapped.
  std::optional<WindowSize> viewable_size(unsigned long window);
  // Where the window is on the screen, if it exists.
  std::optional<WindowPlace> place(unsigned long window);
  // The top-left `width` × `height` pixels of the window, if they can be read.
  std::optional<Picture> grab(unsigned long window, int width, int height) {
    return grab(window, 0, 0, width, height);
  }
  // The `width` × `height` pixels of the window from (x, y).
  std::optional<Picture> grab(unsigned long window, int x, int y, int width, int height);
  // Fills a rectangle of the window with `colour`, as any client may draw on another's window;
  // what the window's owner draws next covers it.
  bool paint(unsigned long window, int x, int y, int width, int height, Rgb colour);
  // Sends WM_DELETE_WINDOW, as a window manager does when the user closes the window.
  bool request_close(unsigned long window);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A private X server: Xvfb on a display number that it picks itself.
class VirtualDisplay {
 public:
  // Starts Xvfb with a screen of `width` × `height` pixels and waits until it accepts clients.
  // `name()` is empty if that failed.
  explicit VirtualDisplay(const std::string& xvfb_program, int width = 1024, int height = 768);
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() { stop(); }

  [[nodiscard]] const std::string& name() const { return name_; }  // ":N"
  void stop();

 private:
  Process server_;
  std::string name_;
};

}  // namespace checkers::e2e
