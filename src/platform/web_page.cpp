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

// Plain listeners on the canvas, not Emscripten's own: deleting a GL context removes every handler
// that Emscripten registered on its canvas. The page's script (web/checkers.html) listens too, to
// start again if the context stays lost.
EM_JS(void, js_watch_canvas_context, (), {
  var state = Module.canvasContext = {lost : false, restores : 0};
  Module.canvas.addEventListener(
      'webglcontextlost', function(event) {
        event.preventDefault();
        state.lost = true;
      });
  Module.canvas.addEventListener(
      'webglcontextrestored', function() {
        state.lost = false;
        state.restores++;
      });
});
EM_JS(int, js_canvas_context_lost, (), { return Module.canvasContext.lost ? 1 : 0; });
EM_JS(int, js_canvas_context_restores, (), { return Module.canvasContext.restores; });

// The key is the page's (web/checkers.html names it too). 0 if nothing fits `size`, or nothing
// is kept, or the browser refuses the storage.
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
  js_watch_canvas_context();
  restores_seen_ = js_canvas_context_restores();
}

CanvasContext WebPage::canvas_context() {
  if (js_canvas_context_lost() != 0) return CanvasContext::lost;
  const int restores = js_canvas_context_restores();
  if (restores == restores_seen_) return CanvasContext::drawing;
  restores_seen_ = restores;
  return CanvasContext::restored;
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

}  // namespace checkers
