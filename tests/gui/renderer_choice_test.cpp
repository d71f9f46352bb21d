// Which renderer the game draws with: the GPU's where there is one, SDL's software renderer into
// the window where the only OpenGL is a software rasteriser, and what SDL_RENDER_DRIVER names.
#include "renderer_choice.hpp"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "gui/offscreen_video.hpp"
#include "sdl_handles.hpp"

namespace checkers {
namespace {

struct RasteriserCase {
  const char* gl_renderer;
  bool software;
};

void PrintTo(const RasteriserCase& c, std::ostream* os) { *os << '"' << c.gl_renderer << '"'; }

class Rasteriser : public ::testing::TestWithParam<RasteriserCase> {};

TEST_P(Rasteriser, IsTakenForSoftwareOnlyByItsName) {
  EXPECT_EQ(is_software_rasteriser(GetParam().gl_renderer), GetParam().software);
}

// GL_RENDERER strings as drivers report them.
INSTANTIATE_TEST_SUITE_P(
    Renderer, Rasteriser,
    ::testing::Values(
        RasteriserCase{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, RasteriserCase{"softpipe", true},
        RasteriserCase{"Mesa X11 swrast", true}, RasteriserCase{"Software Rasterizer", true},
        RasteriserCase{"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        RasteriserCase{"D3D12 (Microsoft Basic Render Driver)", true},
        RasteriserCase{"GDI Generic", true}, RasteriserCase{"Apple Software Renderer", true},
        // GPUs, one of them naming LLVM, which compiles its shaders.
        RasteriserCase{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        RasteriserCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        RasteriserCase{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        RasteriserCase{"Apple M1", false}, RasteriserCase{"virgl (AMD Radeon RX 6600)", false},
        RasteriserCase{"", false}));

// A window of SDL's offscreen video driver, which needs no display; SDL_RENDER_DRIVER is set
// through its hint for the length of one test.
class Choice : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::start_offscreen_video();
    window_.reset(SDL_CreateWindow("Checkers", 0, 0, 800, 600, SDL_WINDOW_SHOWN));
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override { SDL_SetHint(SDL_HINT_RENDER_DRIVER, ""); }

  // The renderer that SDL makes first for an accelerated window, and its GL_RENDERER if it draws
  // through OpenGL: what the choice is made from, asked here independently.
  std::pair<std::string, std::optional<std::string>> first_accelerated() {
    WindowHandle window(SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_SHOWN));
    RendererHandle renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer) return {"", std::nullopt};
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return {name, std::nullopt};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* gl = get_string != nullptr ? get_string(GL_RENDERER) : nullptr;
    if (gl == nullptr) return {name, std::nullopt};
    return {name, std::string(reinterpret_cast<const char*>(gl))};
  }

  // Makes the game's renderer and says which it is; it must draw and present.
  std::pair<std::string, bool> choose() {
    const WindowRenderer made = create_window_renderer(window_.get());
    RendererHandle renderer(made.renderer);
    if (!renderer) {
      ADD_FAILURE() << "no renderer: " << SDL_GetError();
      return {"", false};
    }
    EXPECT_EQ(SDL_RenderClear(renderer.get()), 0) << SDL_GetError();
    SDL_RenderPresent(renderer.get());
    SDL_RendererInfo info{};
    EXPECT_EQ(SDL_GetRendererInfo(renderer.get(), &info), 0);
    return {info.name, made.presents_in_step_with_display};
  }

  WindowHandle window_;
};

TEST_F(Choice, SoftwareWhereTheOpenGLIsASoftwareRasteriser) {
  const auto [accelerated, gl] = first_accelerated();
  const auto [chosen, in_step] = choose();
  if (gl && is_software_rasteriser(*gl)) {
    EXPECT_EQ(chosen, "software") << "OpenGL here is " << *gl;
    // The window's surface is copied out at once, so the loop must pace the frames itself.
    EXPECT_FALSE(in_step);
  } else {
    EXPECT_EQ(chosen, accelerated) << "OpenGL here is " << gl.value_or("not used");
  }
}

TEST_F(Choice, RenderDriverNamedInTheHintIsTaken) {
  for (const char* driver : {"opengl", "software"}) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    const auto [chosen, in_step] = choose();
    EXPECT_EQ(chosen, driver);
    if (chosen == "software") {
      EXPECT_FALSE(in_step);
    }
  }
}

}  // namespace
}  // namespace checkers
