#include "e2e/x_session.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

extern char** environ;

namespace checkers::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Children that are still running, so that a crash of the test process takes them along.
constexpr std::size_t kMaxChildren = 16;
std::array<std::atomic<pid_t>, kMaxChildren> live_children{};
std::array<struct sigaction, 32> previous_actions{};
constexpr std::array kFatalSignals = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT};

void kill_children_and_chain(int sig, siginfo_t* info, void* context) {
  for (auto& child : live_children) {
    const pid_t pid = child.load();
    if (pid > 0) kill(pid, SIGKILL);
  }
  const struct sigaction& previous = previous_actions[static_cast<std::size_t>(sig)];
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(sig, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
      previous.sa_handler != nullptr) {
    previous.sa_handler(sig);
    return;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void install_fatal_signal_handlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const int sig : kFatalSignals) {
      struct sigaction action {};
      action.sa_sigaction = kill_children_and_chain;
      action.sa_flags = SA_SIGINFO | SA_RESETHAND;
      sigemptyset(&action.sa_mask);
      sigaction(sig, &action, &previous_actions[static_cast<std::size_t>(sig)]);
    }
  });
}

void remember_child(pid_t pid) {
  for (auto& child : live_children) {
    pid_t empty = 0;
    if (child.compare_exchange_strong(empty, pid)) return;
  }
}

void forget_child(pid_t pid) {
  for (auto& child : live_children) {
    pid_t expected = pid;
    if (child.compare_exchange_strong(expected, 0)) return;
  }
}

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

Environment current_environment() {
  Environment env;
  for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  return env;
}

}  // namespace

void set_variable(Environment& env, std::string_view name, const std::string& value) {
  const std::string prefix = str(name, "=");
  std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(prefix); });
  env.push_back(prefix + value);
}

Environment environment_with_display(const std::string& display) {
  Environment env;
  for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  set_variable(env, "DISPLAY", display);
  return env;
}

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), status_(std::exchange(other.status_, std::nullopt)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    stop();
    pid_ = std::exchange(other.pid_, -1);
    status_ = std::exchange(other.status_, std::nullopt);
  }
  return *this;
}

Process::~Process() { stop(); }

Process Process::spawn(const std::vector<std::string>& argv, const Environment& env, int stdout_fd,
                       int pass_fd) {
  install_fatal_signal_handlers();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
  if (pass_fd >= 0) posix_spawn_file_actions_adddup2(&actions, pass_fd, 3);
  std::vector<char*> args = c_strings(argv);
  std::vector<char*> envp = c_strings(env);
  Process process;
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
    process.pid_ = pid;
    remember_child(pid);
  }
  posix_spawn_file_actions_destroy(&actions);
  return process;
}

void Process::forget() {
  forget_child(pid_);
  pid_ = -1;
}

bool Process::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  if (done == pid_) status_ = status;
  forget();
  return false;
}

std::optional<int> Process::wait_for_exit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (running()) {
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status_;
}

void Process::stop() {
  if (!running()) return;
  kill(pid_, SIGTERM);
  if (wait_for_exit(std::chrono::seconds(3))) return;
  kill(pid_, SIGKILL);
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) status_ = status;
  forget();
}

std::string describe_wait_status(int status) {
  if (WIFEXITED(status)) return str("exited with status ", WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    return str("killed by signal ", WTERMSIG(status), " (", strsignal(WTERMSIG(status)), ")");
  }
  return str("wait status ", status);
}

ToolRun run_tool(const std::vector<std::string>& argv, const Environment& env,
                 std::chrono::milliseconds timeout) {
  ToolRun run;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return run;
  Process tool = Process::spawn(argv, env, fds[1]);
  close(fds[1]);
  if (!tool.started()) {
    close(fds[0]);
    return run;
  }
  const auto deadline = Clock::now() + timeout;
  bool timed_out = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd pfd{fds[0], POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (timed_out) {
    tool.stop();
    return run;
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (const auto status = tool.wait_for_exit(std::max(left, std::chrono::milliseconds(100)))) {
    run.status = *status;
  } else {
    tool.stop();
  }
  return run;
}

std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

namespace {

// Xlib reports protocol errors through a process-wide handler; the default one exits. A window
// that has gone away is an expected outcome here, so errors are only counted.
std::atomic<int> x_errors{0};

int count_x_error(Display*, XErrorEvent*) {
  ++x_errors;
  return 0;
}

// Scales the bits of one channel, as selected by its mask, to 0..255.
std::uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const unsigned long value = (pixel & mask) >> shift;
  const unsigned long max = (1UL << bits) - 1;
  return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

// The bits of one channel, 0..255, placed as `mask` selects them.
unsigned long channel_bits(std::uint8_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const unsigned long max = (1UL << std::popcount(mask)) - 1;
  return ((value * max + 127) / 255) << std::countr_zero(mask);
}

unsigned long load_pixel32(const XImage* image, int x, int y) {
  std::uint32_t pixel = 0;
  std::memcpy(&pixel,
              image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line +
                  static_cast<std::ptrdiff_t>(x) * 4,
              sizeof pixel);
  return pixel;
}

}  // namespace

struct XConnection::State {
  Display* display = nullptr;
};

XConnection::XConnection(const std::string& display) : state_(std::make_unique<State>()) {
  XSetErrorHandler(count_x_error);
  // Xvfb announces its display number once it listens, but allow for a slow start.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (state_->display == nullptr && Clock::now() < deadline) {
    state_->display = XOpenDisplay(display.c_str());
    if (state_->display == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

XConnection::~XConnection() {
  if (state_->display != nullptr) XCloseDisplay(state_->display);
}

bool XConnection::connected() const { return state_->display != nullptr; }

std::optional<WindowSize> XConnection::viewable_size(unsigned long window) {
  if (!connected()) return std::nullopt;
  XWindowAttributes attributes{};
  const int errors_before = x_errors.load();
  const Status ok = XGetWindowAttributes(state_->display, window, &attributes);
  XSync(state_->display, False);
  if (ok == 0 || x_errors.load() != errors_before || attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  return WindowSize{attributes.width, attributes.height};
}

std::optional<WindowPlace> XConnection::place(unsigned long window) {
  if (!connected()) return std::nullopt;
  XWindowAttributes attributes{};
  XWindowAttributes root{};
  int x = 0;
  int y = 0;
  Window child = 0;
  const int errors_before = x_errors.load();
  const Window root_window = DefaultRootWindow(state_->display);
  const bool ok =
      XGetWindowAttributes(state_->display, window, &attributes) != 0 &&
      XGetWindowAttributes(state_->display, root_window, &root) != 0 &&
      XTranslateCoordinates(state_->display, window, root_window, 0, 0, &x, &y, &child) != 0;
  XSync(state_->display, False);
  if (!ok || x_errors.load() != errors_before) return std::nullopt;
  return WindowPlace{x, y, attributes.width, attributes.height, root.width, root.height};
}

std::optional<Picture> XConnection::grab(unsigned long window, int x0, int y0, int width,
                                         int height) {
  if (!connected()) return std::nullopt;
  XImage* image = XGetImage(state_->display, window, x0, y0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  XSync(state_->display, False);
  if (image == nullptr) return std::nullopt;
  // The usual case, 32 bits per pixel in this machine's byte order, is read directly; anything
  // else goes through Xlib's general pixel access.
  const bool fast =
      image->bits_per_pixel == 32 &&
      image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
  std::vector<Rgb> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = fast ? load_pixel32(image, x, y) : XGetPixel(image, x, y);
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(x)] = {channel(pixel, image->red_mask),
                                             channel(pixel, image->green_mask),
                                             channel(pixel, image->blue_mask)};
    }
  }
  XDestroyImage(image);
  return Picture(width, height, std::move(pixels));
}

bool XConnection::paint(unsigned long window, int x, int y, int width, int height, Rgb colour) {
  if (!connected()) return false;
  XWindowAttributes attributes{};
  const int errors_before = x_errors.load();
  if (XGetWindowAttributes(state_->display, window, &attributes) == 0) return false;
  // The pixel value in the window's own visual, which need not be the screen's default.
  const Visual* visual = attributes.visual;
  const unsigned long pixel = channel_bits(colour.r, visual->red_mask) |
                              channel_bits(colour.g, visual->green_mask) |
                              channel_bits(colour.b, visual->blue_mask);
  GC gc = XCreateGC(state_->display, window, 0, nullptr);
  XSetForeground(state_->display, gc, pixel);
  XFillRectangle(state_->display, window, gc, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
  XFreeGC(state_->display, gc);
  XSync(state_->display, False);
  return x_errors.load() == errors_before;
}

bool XConnection::request_close(unsigned long window) {
  if (!connected()) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(state_->display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(state_->display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const int errors_before = x_errors.load();
  const Status sent = XSendEvent(state_->display, window, False, NoEventMask, &event);
  XSync(state_->display, False);
  return sent != 0 && x_errors.load() == errors_before;
}

VirtualDisplay::VirtualDisplay(const std::string& xvfb_program, int width, int height) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // -displayfd: the server takes the first free display number and writes it to descriptor 3,
  // so parallel test runs never fight over a number.
  server_ = Process::spawn({xvfb_program, "-displayfd", "3", "-screen", "0",
                            str(width, "x", height, "x24"), "-nolisten", "tcp", "-noreset"},
                           current_environment(), -1, fds[1]);
  close(fds[1]);
  std::string number;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (server_.started() && Clock::now() < deadline) {
    pollfd pfd{fds[0], POLLIN, 0};
    if (poll(&pfd, 1, 100) <= 0) {
      if (!server_.running()) break;
      continue;
    }
    char c = 0;
    const ssize_t n = read(fds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty() && server_.running()) name_ = str(":", number);
}

void VirtualDisplay::stop() {
  server_.stop();
  name_.clear();
}

}  // namespace checkers::e2e
