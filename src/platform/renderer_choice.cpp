#include "renderer_choice.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef __EMSCRIPTEN__
// Writes the RENDERER of a WebGL context on a canvas of its own into `out`; 0 where there is no
// WebGL.
// The page's canvas holds one context for good (a WebGL one cannot be swapped for the 2D one that
// SDL's software renderer needs), so the choice is made before the canvas has any.
// clang-format off
EM_JS(int, probe_webgl_renderer, (char* out, int size), {
  if (typeof document === 'undefined') return 0;
  var gl = document.createElement('canvas').getContext('webgl');
  if (!gl) return 0;
  stringToUTF8(String(gl.getParameter(gl.RENDERER)), out, size);
  var lose = gl.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
  return 1;
});
// clang-format on
#endif

namespace checkers {

namespace {

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

#ifdef __EMSCRIPTEN__
std::optional<std::string> browser_gl_renderer() {
  std::array<char, 256> name{};
  if (probe_webgl_renderer(name.data(), static_cast<int>(name.size())) == 0) return std::nullopt;
  return std::string(name.data());
}
#else
bool draws_through_opengl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  const std::string_view name = info.name;
  return name == "opengl" || name == "opengles2" || name == "opengles";
}

// GL_RENDERER of the current context: an OpenGL renderer makes its context current when it is
// made, so this is asked right after.
std::optional<std::string> current_gl_renderer(SDL_Renderer* renderer) {
  if (!draws_through_opengl(renderer) || SDL_GL_GetCurrentContext() == nullptr) return std::nullopt;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return std::nullopt;
  const GLubyte* name = get_string(GL_RENDERER);
  if (name == nullptr) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(name));
}
#endif

bool has_vsync(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

WindowRenderer software_renderer(SDL_Window* window) {
  // Without this SDL would draw the window's surface through an OpenGL texture, which is the
  // cost being avoided. An SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Its present copies the surface to the window at once, whatever its flags say.
  return {SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE), false};
}

}  // namespace

bool is_software_rasteriser(std::string_view gl_renderer) {
  // Mesa's llvmpipe, softpipe and swrast (also under zink or d3d12), and the ones of Windows and
  // macOS. A GPU's string may name LLVM too (radeonsi's does), so only the rasterisers count.
  constexpr std::array<std::string_view, 7> kNames = {"llvmpipe",
                                                      "softpipe",
                                                      "swrast",
                                                      "software rasterizer",
                                                      "gdi generic",
                                                      "basic render driver",
                                                      "apple software renderer"};
  const std::string lower = lower_case(gl_renderer);
  return std::any_of(kNames.begin(), kNames.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

WindowRenderer create_window_renderer(SDL_Window* window) {
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen_by_hint = forced != nullptr && *forced != '\0';
  if (chosen_by_hint && std::string_view(forced) == "software") return software_renderer(window);

#ifdef __EMSCRIPTEN__
  // In a browser a renderer once made is kept: dropping it would leave its context on the canvas.
  if (!chosen_by_hint) {
    if (const std::optional<std::string> gl = browser_gl_renderer();
        gl && is_software_rasteriser(*gl)) {
      return software_renderer(window);
    }
  }
  if (SDL_Renderer* renderer =
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
    return {renderer, has_vsync(renderer)};
  }
  return software_renderer(window);
#else
  if (SDL_Renderer* renderer =
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
    const std::optional<std::string> gl = current_gl_renderer(renderer);
    if (chosen_by_hint || !gl || !is_software_rasteriser(*gl))
      return {renderer, has_vsync(renderer)};
    SDL_DestroyRenderer(renderer);
    if (WindowRenderer software = software_renderer(window); software.renderer != nullptr) {
      return software;
    }
  }
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
    return {renderer, has_vsync(renderer)};
  }
  return software_renderer(window);
#endif
}

}  // namespace checkers
