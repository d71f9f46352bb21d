#include "browser_loop.hpp"

#include <emscripten.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "checkers/check.hpp"
#include "renderer_choice.hpp"
#include "web_page.hpp"

namespace checkers {

namespace {

#ifdef CHECKERS_PAGE_TEST_HOOKS
// The page tests' way to a failed fatal check, which nothing in play reaches: the next frame fails
// one. Only the page built with the tests has it.
bool fail_a_check = false;
extern "C" EMSCRIPTEN_KEEPALIVE void checkers_test_fail_a_check() { fail_a_check = true; }
#endif

// While the canvas cannot be drawn on, clicks on it play nothing: its events are dropped. False
// once the application was asked to quit.
bool drop_events() {
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) quit = true;
  }
  return !quit;
}

class BrowserLoop {
 public:
  BrowserLoop(WindowHandle window, RendererHandle renderer, MakePageGame make_game,
              OpenWindow open_window)
      : open_window_(open_window),
        window_(std::move(window)),
        renderer_(std::move(renderer)),
        page_(window_.get()),
        kept_(kept_game()),
        game_(make_game(renderer_.get(), kept_.value_or(CheckersGame{}))) {
    page_.watch_canvas_context();
  }

  static void frame(void* self) { static_cast<BrowserLoop*>(self)->frame(); }

 private:
  void frame() {
#ifdef CHECKERS_PAGE_TEST_HOOKS
    check(!fail_a_check, "a check failed on purpose");
#endif
    switch (page_.canvas_context()) {
      case CanvasContext::lost:
        if (!drop_events()) emscripten_cancel_main_loop();
        return;
      case CanvasContext::gone:
        WebPage::start_again();
        emscripten_cancel_main_loop();
        return;
      case CanvasContext::restored:
        if (!remake_canvas()) {
          emscripten_cancel_main_loop();
          return;
        }
        break;
      case CanvasContext::drawing:
        break;
    }
    page_.follow_viewport();
    if (!game_->frame(page_.scale())) {
      emscripten_cancel_main_loop();
      return;
    }
    if (const CheckersGame* game = game_->game(); game != nullptr && kept_ != *game) {
      keep_game(*game);
      kept_ = *game;
    }
  }

  // A context that came back holds none of the old one's programs and textures, and SDL's
  // renderer cannot be told so: the textures, the renderer and the window are made again, in that
  // order of going. Deleting the renderer's GL context drops the handlers registered on the
  // canvas, and destroying a window unregisters SDL's input handlers, so the old window goes
  // before the new one is made: making a window on the canvas registers them (SDL's
  // Emscripten_CreateWindow), and the GLES2 renderer, finding the window made without
  // SDL_WINDOW_OPENGL, makes it again (SDL_RecreateWindow), which registers them once more.
  // False, after saying so on the page, if the canvas cannot be drawn on again.
  bool remake_canvas() {
    game_->drop_textures();
    renderer_.reset();
    window_.reset();
    window_ = open_window_();
    if (window_) renderer_.reset(create_window_renderer(window_.get()).renderer);
    if (!renderer_) {
      std::fprintf(stderr, "checkers: no renderer once the context was back: %s\n", SDL_GetError());
      say_failure(
          "The game's drawing surface came back but could not be drawn on; a reload starts the "
          "game again.");
      return false;
    }
    page_.use(window_.get());
    game_->use_renderer(renderer_.get());
    return true;
  }

  OpenWindow open_window_;
  WindowHandle window_;
  RendererHandle renderer_;
  WebPage page_;
  std::optional<CheckersGame> kept_;
  std::unique_ptr<PageGame> game_;
};

}  // namespace

void run_in_browser(WindowHandle window, RendererHandle renderer, MakePageGame make_game,
                    OpenWindow open_window) {
  // The page says a failed check; its player sees no stderr.
  set_fatal_hook(&say_fatal_check);
  auto* loop = new BrowserLoop(std::move(window), std::move(renderer), make_game, open_window);
  emscripten_set_main_loop_arg(&BrowserLoop::frame, loop, 0, 1);
}

}  // namespace checkers
