#include "web_page.hpp"

#include <emscripten/html5.h>

namespace checkers {

namespace {

constexpr const char* kCanvas = "#canvas";

}  // namespace

WebPage::WebPage(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {}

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
  if (fit.scale != fit_.scale) SDL_RenderSetScale(renderer_, fit.scale, fit.scale);
  fit_ = fit;
}

}  // namespace checkers
