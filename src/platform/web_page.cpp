#include "web_page.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdio>
#include <string>

#include "checkers/position_text.hpp"

namespace checkers {

namespace {

constexpr const char* kCanvas = "#canvas";

// The page being watched; its listeners call in through checkers_page_event.
WebPage* watched = nullptr;

// Plain listeners, not Emscripten's own: deleting a GL context removes every handler that
// Emscripten registered on its canvas, and destroying SDL's window removes every one of the
// document's visibility that Emscripten registered. A frozen page counts as one not seen, until it
// is resumed. The numbers are those of WebPage::Event.
EM_JS(void, js_watch_canvas_context, (), {
  var tell = function(event, seen) {
    _checkers_page_event(event, performance.now(), seen ? 1 : 0);
  };
  var seen = function() { return document.visibilityState == 'visible'; };
  Module.canvas.addEventListener(
      'webglcontextlost', function(event) {
        event.preventDefault();
        tell(0, seen());
      });
  Module.canvas.addEventListener(
      'webglcontextrestored', function() { tell(1, seen()); });
  document.addEventListener(
      'visibilitychange', function() { tell(2, seen()); });
  document.addEventListener(
      'freeze', function() { tell(2, false); });
  document.addEventListener(
      'resume', function() { tell(2, seen()); });
});

// Starts the page again unless it did so in the last minute (the time is kept in the tab); 0 if
// it did, or if the tab keeps nothing, where a new start would not find the game.
EM_JS(int, js_start_again, (), {
  try {
    var key = 'checkers.restarted';
    var last = Number(window.sessionStorage.getItem(key)) || 0;
    if (Date.now() - last <= 60000) return 0;
    window.sessionStorage.setItem(key, String(Date.now()));
    window.location.reload();
    return 1;
  } catch (e) {
    return 0;
  }
});

// The game is kept under the key 'checkers.game'. 0 if nothing fits `size`, or nothing is kept,
// or the browser refuses the storage.
EM_JS(int, js_read_kept_game, (char* buffer, int size), {
  try {
    var text = window.sessionStorage.getItem('checkers.game');
    if (text == null || lengthBytesUTF8(text) >= size) return 0;
    stringToUTF8(text, buffer, size);
    return 1;
  } catch (e) {
    return 0;
  }
});
// A refusal is ignored: the game plays on, and a reload starts a new one. (No comments inside
// EM_JS: its body becomes one line of script.)
EM_JS(void, js_keep_game, (const char* record), {
  try {
    window.sessionStorage.setItem('checkers.game', UTF8ToString(record));
  } catch (e) {
  }
});

EM_JS(void, js_say_failure, (const char* sentence), {
  var text = UTF8ToString(sentence);
  if (Module.sayFailure)
    Module.sayFailure(text);
  else
    console.error(text);
});

// The page's handler of the abort that follows reads it (Module.onAbort in web/checkers.html).
EM_JS(void, js_hand_over_check, (const char* message),
      { Module.failedCheck = UTF8ToString(message); });

}  // namespace

WebPage::WebPage(SDL_Window* window) : window_(window) {}

void WebPage::follow_viewport() {
  double css_width = 0;
  double css_height = 0;
  if (emscripten_get_element_css_size(kCanvas, &css_width, &css_height) !=
      EMSCRIPTEN_RESULT_SUCCESS) {
    return;
  }
  const PageFit fit = fit_page(css_width, css_height, emscripten_get_device_pixel_ratio());
  // The window is the canvas's backing store: SDL sets the canvas's width and height to the
  // window's size, and leaves its CSS size to the page. SDL's own handler of the browser's resize
  // sets the window to the CSS size, so the window's size is checked, not only the last fit.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width != fit.canvas_width || height != fit.canvas_height) {
    SDL_SetWindowSize(window_, fit.canvas_width, fit.canvas_height);
  }
  fit_ = fit;
}

void WebPage::watch_canvas_context() {
  watched = this;
  js_watch_canvas_context();
}

void WebPage::on_event(Event event, double now_ms, bool seen) {
  switch (event) {
    case Event::lost:
      lost_ = true;
      wait_.lost(now_ms, seen);
      break;
    case Event::restored:
      lost_ = false;
      restored_ = true;
      wait_.restored();
      break;
    case Event::visibility:
      wait_.seen(now_ms, seen);
      break;
  }
}

CanvasContext WebPage::canvas_context() {
  if (lost_) return wait_.run_out(emscripten_get_now()) ? CanvasContext::gone : CanvasContext::lost;
  if (!restored_) return CanvasContext::drawing;
  restored_ = false;
  return CanvasContext::restored;
}

void WebPage::start_again() {
  if (js_start_again() != 0) return;
  say_failure(
      "The game's drawing surface (its WebGL context) was lost and did not come back; a reload "
      "starts it again.");
}

void WebPage::use(SDL_Window* window) {
  window_ = window;
  fit_ = PageFit{0, 0, 1.0F};
}

std::optional<CheckersGame> kept_game() {
  std::array<char, 128> buffer{};
  if (js_read_kept_game(buffer.data(), static_cast<int>(buffer.size())) == 0) return std::nullopt;
  std::optional<CheckersGame> game = parse_game_record(buffer.data());
  if (!game)
    std::fprintf(stderr, "checkers: the tab kept no game of this version; a new one starts\n");
  return game;
}

void keep_game(const CheckersGame& game) { js_keep_game(format_game_record(game).c_str()); }

void say_failure(const char* sentence) { js_say_failure(sentence); }

void say_fatal_check(std::string_view what, const SourceLocation& where) {
  // The file's own name: the build's folders say nothing to a player.
  const std::string_view file = where.file_name();
  const std::string_view name = file.substr(file.find_last_of('/') + 1);
  const std::string message =
      std::string(what) + ", at " + std::string(name) + ":" + std::to_string(where.line());
  js_hand_over_check(message.c_str());
}

}  // namespace checkers

// What the listeners of js_watch_canvas_context tell the page being watched.
extern "C" EMSCRIPTEN_KEEPALIVE void checkers_page_event(int event, double now_ms, int seen) {
  if (checkers::watched == nullptr || event < 0 || event > 2) return;
  checkers::watched->on_event(static_cast<checkers::WebPage::Event>(event), now_ms, seen != 0);
}
