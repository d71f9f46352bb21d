// The board renderer drawn by each renderer the game can pick, compared pixel by pixel: SDL's
// software renderer on a plain surface, and every render driver of this SDL in a window of the
// offscreen video driver (OpenGL there is the same as in a desktop window, through EGL).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "checkers/checkers_gui.hpp"
#include "checkers/embedded_images.hpp"
#include "gui/offscreen_video.hpp"
#include "render_scale.hpp"
#include "renderer_choice.hpp"
#include "support/board_picture.hpp"

namespace checkers {
namespace {

using testing::from_picture;
using testing::kStartPicture;
using testing::start_offscreen_video;

struct Pixel {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

void PrintTo(const Pixel& p, std::ostream* os) {
  *os << "(" << int{p.r} << "," << int{p.g} << "," << int{p.b} << "," << int{p.a} << ")";
}

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kFrame{76, 63, 45, 255};
constexpr Pixel kLight{255, 255, 255, 255};
constexpr Pixel kDark{0, 117, 43, 255};
constexpr Pixel kHighlight{0, 226, 48, 255};
constexpr Pixel kBlackFill{50, 60, 57, 255};
constexpr Pixel kRedFill{217, 87, 99, 255};

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A 64 x 64 picture, rows from the top.
using Tile = std::array<Pixel, 64 * 64>;

Tile decode(ImageSlot slot) {
  const std::span<const std::uint8_t> png = embedded_png(slot);
  SDL_Surface* decoded =
      IMG_LoadTyped_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1, "PNG");
  if (decoded == nullptr) throw std::runtime_error(SDL_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr || rgba->w != 64 || rgba->h != 64) throw std::runtime_error("not 64x64");
  Tile tile;
  for (int y = 0; y < 64; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < 64; ++x) {
      tile[y * 64 + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
  }
  SDL_FreeSurface(rgba);
  return tile;
}

const Tile& image(ImageSlot slot) {
  static const std::array<Tile, kImageCount> images = [] {
    std::array<Tile, kImageCount> all;
    for (std::size_t i = 0; i < kImageCount; ++i) all[i] = decode(static_cast<ImageSlot>(i));
    return all;
  }();
  return images[static_cast<std::size_t>(slot)];
}

ImageSlot slot_for(const Checker& c) {
  if (c.color == Color::Black) return c.is_king ? ImageSlot::BlackKing : ImageSlot::BlackChecker;
  return c.is_king ? ImageSlot::RedKing : ImageSlot::RedChecker;
}

// Source-over with 8-bit alpha; the built-in images use only alpha 0 and 255.
Pixel over(const Pixel& top, const Pixel& below) {
  if (top.a == 255) return top;
  if (top.a == 0) return below;
  auto mix = [&](std::uint8_t t, std::uint8_t b) {
    return static_cast<std::uint8_t>((t * top.a + b * (255 - top.a) + 127) / 255);
  };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

// What the frame should show, built from the literal colours and the decoded images.
struct Picture {
  std::vector<Pixel> pixels = std::vector<Pixel>(kFrameSize * kFrameSize, kFrame);

  Pixel& at(int x, int y) { return pixels[y * kFrameSize + x]; }
};

Picture expected_picture(const CheckersGame& game, const std::vector<Square>& highlighted,
                         std::optional<Square> marker) {
  Picture picture;
  for (std::uint64_t sy = 0; sy < 8; ++sy) {
    for (std::uint64_t sx = 0; sx < 8; ++sx) {
      Pixel square = (sx + sy) % 2 == 0 ? kLight : kDark;
      for (const Square& h : highlighted) {
        if (h == Square{sx, sy}) square = kHighlight;
      }
      const Cell cell = game.get_checker(sx, sy);
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          Pixel p = square;
          if (cell) {
            if (marker == Square{sx, sy})
              p = over(image(ImageSlot::SelectionMarker)[y * 64 + x], p);
            p = over(image(slot_for(*cell))[y * 64 + x], p);
          }
          picture.at(32 + 64 * static_cast<int>(sx) + x, 32 + 64 * static_cast<int>(sy) + y) = p;
        }
      }
    }
  }
  return picture;
}

// Where the renderer draws: a plain surface, a window with one render driver named, or a window
// with the renderer that the game itself would choose.
struct Target {
  enum class Kind { Surface, Driver, GameChoice };
  Kind kind = Kind::Surface;
  std::string driver;  // for Kind::Driver
  std::string name;    // for test names
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

// The surface, each of SDL's render drivers, and the game's own choice among them.
std::vector<Target> all_targets() {
  std::vector<Target> targets = {{Target::Kind::Surface, "", "Surface"}};
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || info.name == nullptr) continue;
    targets.push_back({Target::Kind::Driver, info.name, info.name});
  }
  targets.push_back({Target::Kind::GameChoice, "", "GameChoice"});
  return targets;
}

// An 800 x 600 picture drawn by one renderer of a target; its pixels are read back on demand.
class Canvas {
 public:
  // `width` x `height` device pixels: the window's 800 x 600 logical ones at a scale.
  explicit Canvas(const Target& target = {}, int width = kWidth, int height = kHeight)
      : width_(width), height_(height) {
    if (target.kind == Target::Kind::Surface) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
      renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    } else {
      start_offscreen_video();
      window_ = SDL_CreateWindow("Checkers", 0, 0, width, height, SDL_WINDOW_SHOWN);
      if (window_ != nullptr && target.kind == Target::Kind::Driver) {
        renderer_ = SDL_CreateRenderer(window_, driver_index(target.driver), 0);
      } else if (window_ != nullptr) {
        renderer_ = create_window_renderer(window_).renderer;
      }
    }
    if (renderer_ == nullptr) {
      const std::string error = SDL_GetError();
      release();
      throw std::runtime_error("no renderer for " + target.name + ": " + error);
    }
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() { release(); }

  [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }

  // What the renderer is called in SDL.
  [[nodiscard]] std::string renderer_name() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
  }

  void clear_to_black() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    forget_pixels();
  }

  // After drawing, so that the next reading reads the renderer again.
  void forget_pixels() { pixels_.clear(); }

  [[nodiscard]] Pixel at(int x, int y) const {
    if (pixels_.empty()) read_pixels();
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }

  // The frame area against a picture: how many pixels differ, and the first of them.
  [[nodiscard]] ::testing::AssertionResult shows(Picture expected) const {
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < kFrameSize; ++y) {
      for (int x = 0; x < kFrameSize; ++x) {
        const Pixel got = at(x, y);
        if (got == expected.at(x, y)) continue;
        if (wrong++ == 0) {
          first << "(" << x << "," << y << ") is " << ::testing::PrintToString(got) << ", expected "
                << ::testing::PrintToString(expected.at(x, y));
        }
      }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ; first " << first.str();
  }

 private:
  static int driver_index(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info{};
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
  }

  // The whole frame at once: a GPU renderer reads back in one go, not pixel by pixel.
  void read_pixels() const {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> bytes(count * 4);
    // The scale applies to drawing only; the whole target is read at its size.
    float scale_x = 1.0F;
    float scale_y = 1.0F;
    SDL_RenderGetScale(renderer_, &scale_x, &scale_y);
    SDL_RenderSetScale(renderer_, 1.0F, 1.0F);
    const int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, bytes.data(), width_ * 4);
    SDL_RenderSetScale(renderer_, scale_x, scale_y);
    if (read != 0) {
      throw std::runtime_error(std::string("cannot read the pixels back: ") + SDL_GetError());
    }
    pixels_.resize(count);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
      pixels_[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
    }
  }

  void release() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    surface_ = nullptr;
    window_ = nullptr;
  }

  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  mutable std::vector<Pixel> pixels_;
};

// A renderer on one target, drawing through the board renderer.
class Renderer : public ::testing::Test {
 protected:
  explicit Renderer(const Target& target) : canvas(target), gui(canvas.renderer()) {}

  void draw(const CheckersGame& game, const std::vector<Move>& moves, std::uint64_t selected_x,
            std::uint64_t selected_y) {
    gui.draw(game, moves, selected_x, selected_y);
    canvas.forget_pixels();
  }

  Canvas canvas;
  CheckersGUI gui;
};

// Tests run on every target, alone or with a case of their own.
class OnEachRenderer : public Renderer, public ::testing::WithParamInterface<Target> {
 protected:
  OnEachRenderer() : Renderer(GetParam()) {}
};

template <class Case>
class CaseOnEachRenderer : public Renderer,
                           public ::testing::WithParamInterface<std::tuple<Case, Target>> {
 protected:
  CaseOnEachRenderer() : Renderer(std::get<1>(this->GetParam())) {}
  const Case& test_case() const { return std::get<0>(this->GetParam()); }
};

template <class Case>
std::string case_and_target_name(const ::testing::TestParamInfo<std::tuple<Case, Target>>& info) {
  return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}

Move to(std::uint64_t x, std::uint64_t y) { return Move{0, 0, x, y, false, false}; }

// ---- Whole frames, one case per kind of input.

struct FrameCase {
  std::string name;
  const char* board;
  std::vector<Move> moves;
  Square selected;
  // What should show, stated independently of the inputs above.
  std::vector<Square> highlighted;
  std::optional<Square> marker;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kEmpty = R"(
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
)";

// One piece of each kind, with room around them.
constexpr const char* kKinds = R"(
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . b . B . r . R
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
)";

class Frame : public CaseOnEachRenderer<FrameCase> {};

TEST_P(Frame, ShowsTheBoard) {
  const FrameCase& c = test_case();
  const CheckersGame game = from_picture(c.board, Color::Red);
  canvas.clear_to_black();
  draw(game, c.moves, c.selected.x, c.selected.y);
  EXPECT_TRUE(canvas.shows(expected_picture(game, c.highlighted, c.marker)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Renderer, Frame,
    ::testing::Combine(::testing::Values(
        FrameCase{"EmptyBoard", kEmpty, {}, {0, 0}, {}, {}},
        FrameCase{"StartPosition", kStartPicture, {}, {0, 0}, {}, {}},
        FrameCase{"OneDestination", kEmpty, {to(3, 4)}, {0, 0}, {{3, 4}}, {}},
        FrameCase{"DuplicateDestinationsOnce", kEmpty, {to(3, 4), to(5, 2), to(3, 4)}, {0, 0},
                  {{3, 4}, {5, 2}}, {}},
        FrameCase{"LightSquareDestination", kEmpty, {to(2, 2)}, {0, 0}, {{2, 2}}, {}},
        FrameCase{"CornerDestinations", kEmpty, {to(0, 0), to(7, 7), to(7, 0), to(0, 7)}, {0, 0},
                  {{0, 0}, {7, 7}, {7, 0}, {0, 7}}, {}},
        FrameCase{"DestinationsOffTheBoard", kEmpty, {to(8, 3), to(3, 8), to(64, 0)}, {0, 0}, {},
                  {}},
        FrameCase{"HighlightUnderPieces", kKinds, {to(1, 4), to(3, 4), to(5, 4), to(7, 4)},
                  {0, 0}, {{1, 4}, {3, 4}, {5, 4}, {7, 4}}, {}},
        FrameCase{"MarkerUnderBlackMan", kKinds, {}, {1, 4}, {}, Square{1, 4}},
        FrameCase{"MarkerUnderBlackKing", kKinds, {}, {3, 4}, {}, Square{3, 4}},
        FrameCase{"MarkerUnderRedMan", kKinds, {}, {5, 4}, {}, Square{5, 4}},
        FrameCase{"MarkerUnderRedKing", kKinds, {}, {7, 4}, {}, Square{7, 4}},
        FrameCase{"SelectionWithItsDestinations", kStartPicture, {to(1, 4), to(3, 4)}, {2, 5},
                  {{1, 4}, {3, 4}}, Square{2, 5}},
        FrameCase{"NothingSelectedMarksNothing", kKinds, {}, {0, 0}, {}, {}},
        FrameCase{"EmptySelectedSquareMarksNothing", kKinds, {}, {2, 3}, {}, {}},
        FrameCase{"SelectionOffTheBoardMarksNothing", kKinds, {}, {9, 4}, {}, {}}),
        ::testing::ValuesIn(all_targets())),
    case_and_target_name<FrameCase>);
// clang-format on

// ---- The look itself, at a few telling pixels, so that the reference above is checked too.

TEST_P(OnEachRenderer, ColoursOnScreen) {
  canvas.clear_to_black();
  draw(from_picture(kEmpty, Color::Red), {to(3, 4)}, 0, 0);
  EXPECT_EQ(canvas.at(0, 0), kFrame);
  EXPECT_EQ(canvas.at(575, 575), kFrame);
  EXPECT_EQ(canvas.at(31, 300), kFrame);
  EXPECT_EQ(canvas.at(544, 300), kFrame);
  EXPECT_EQ(canvas.at(32, 32), kLight);
  EXPECT_EQ(canvas.at(95, 95), kLight);
  EXPECT_EQ(canvas.at(96, 32), kDark);
  EXPECT_EQ(canvas.at(543, 543), kLight);
  EXPECT_EQ(canvas.at(32 + 64 * 3, 32 + 64 * 4), kHighlight);
  EXPECT_EQ(canvas.at(32 + 64 * 4 - 1, 32 + 64 * 5 - 1), kHighlight);
}

struct PieceCase {
  std::string name;
  Square square;  // on kKinds
  Pixel fill;
};

void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class SelectedPiece : public CaseOnEachRenderer<PieceCase> {};

TEST_P(SelectedPiece, ShowsAWhiteRingInsideTheSquare) {
  const PieceCase& c = test_case();
  canvas.clear_to_black();
  draw(from_picture(kKinds, Color::Red), {}, c.square.x, c.square.y);
  const int left = 32 + 64 * static_cast<int>(c.square.x);
  const int top = 32 + 64 * static_cast<int>(c.square.y);
  auto local = [&](int x, int y) { return canvas.at(left + x, top + y); };
  // The ring: the marker reaches the middle of every side, the piece four pixels short of it.
  EXPECT_EQ(local(0, 31), kWhite);
  EXPECT_EQ(local(3, 32), kWhite);
  EXPECT_EQ(local(63, 31), kWhite);
  EXPECT_EQ(local(31, 0), kWhite);
  EXPECT_EQ(local(32, 63), kWhite);
  for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) {
    EXPECT_EQ(local(x, y), kDark) << x << "," << y;
  }
  EXPECT_EQ(local(31, 45), c.fill);
  EXPECT_EQ(local(32, 18), c.fill);
}

INSTANTIATE_TEST_SUITE_P(
    Renderer, SelectedPiece,
    ::testing::Combine(::testing::Values(PieceCase{"BlackMan", {1, 4}, kBlackFill},
                                         PieceCase{"BlackKing", {3, 4}, kBlackFill},
                                         PieceCase{"RedMan", {5, 4}, kRedFill},
                                         PieceCase{"RedKing", {7, 4}, kRedFill}),
                       ::testing::ValuesIn(all_targets())),
    case_and_target_name<PieceCase>);

// ---- Between whole scales (desktops at 125% and 150%), where the pieces are sampled linearly.

struct ScaleCase {
  std::string name;
  float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

// The least of each channel over the logical pixels around (u, v), in logical pixels: every
// colour that a device pixel there may be blended from.
Pixel darkest_around(Picture& picture, float u, float v) {
  Pixel least{255, 255, 255, 255};
  const int x0 = static_cast<int>(std::floor(u)) - 1;
  const int y0 = static_cast<int>(std::floor(v)) - 1;
  for (int y = std::max(y0, 0); y <= std::min(y0 + 2, kFrameSize - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x0 + 2, kFrameSize - 1); ++x) {
      const Pixel p = picture.at(x, y);
      least = {std::min(least.r, p.r), std::min(least.g, p.g), std::min(least.b, p.b), 255};
    }
  }
  return least;
}

class BetweenWholeScales : public ::testing::TestWithParam<std::tuple<ScaleCase, Target>> {};

// A piece's rim blends only its own colours with what lies under it (the square, the marker's
// ring): no device pixel is darker, in any channel, than every colour it can come from. The
// images' transparent texels keep the colour of the opaque ones beside them, so that linear
// sampling does not draw them in.
TEST_P(BetweenWholeScales, RimsAreNoDarkerThanThePieceAndTheSquare) {
  const float scale = std::get<0>(GetParam()).scale;
  const int width = static_cast<int>(std::lround(kWidth * scale));
  const int height = static_cast<int>(std::lround(kHeight * scale));
  Canvas canvas(std::get<1>(GetParam()), width, height);
  CheckersGUI gui(canvas.renderer());
  ASSERT_EQ(SDL_RenderSetScale(canvas.renderer(), scale, scale), 0) << SDL_GetError();
  ASSERT_EQ(piece_sampling(scale), PieceSampling::linear);
  ASSERT_TRUE(gui.set_texture_scale_mode(SDL_ScaleModeLinear));
  const CheckersGame game = from_picture(kKinds, Color::Red);
  // Nothing selected, then each piece ringed by the marker.
  const Square selections[] = {{0, 0}, {1, 4}, {3, 4}, {5, 4}, {7, 4}};
  for (const Square& selected : selections) {
    SCOPED_TRACE("selected (" + std::to_string(selected.x) + ", " + std::to_string(selected.y) +
                 ")");
    canvas.clear_to_black();
    gui.draw(game, std::vector<Move>{}, selected.x, selected.y);
    canvas.forget_pixels();
    std::optional<Square> marker;
    if (game.get_checker(selected.x, selected.y)) marker = selected;
    Picture logical = expected_picture(game, {}, marker);
    const int side = static_cast<int>(std::lround(kFrameSize * scale));
    int darker = 0;
    std::ostringstream first;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const Pixel got = canvas.at(x, y);
        const Pixel least = darkest_around(logical, (static_cast<float>(x) + 0.5F) / scale,
                                           (static_cast<float>(y) + 0.5F) / scale);
        // One below is rounding: SDL's software blender divides by 256 where it means 255.
        auto darker_than = [](std::uint8_t seen, std::uint8_t bound) { return seen + 1 < bound; };
        if (!darker_than(got.r, least.r) && !darker_than(got.g, least.g) &&
            !darker_than(got.b, least.b)) {
          continue;
        }
        if (darker++ < 4) {
          first << "\n  (" << x << "," << y << ") is " << ::testing::PrintToString(got)
                << ", the darkest around it " << ::testing::PrintToString(least);
        }
      }
    }
    EXPECT_EQ(darker, 0) << "device pixels darker than every colour around them; the first:"
                         << first.str();
  }
}

// On SDL's software renderer, as under Wine and in a window with no GPU, and on each render driver.
INSTANTIATE_TEST_SUITE_P(Renderer, BetweenWholeScales,
                         ::testing::Combine(::testing::Values(ScaleCase{"Scale1_25", 1.25F},
                                                              ScaleCase{"Scale1_5", 1.5F}),
                                            ::testing::ValuesIn(all_targets())),
                         case_and_target_name<ScaleCase>);

// ---- Frames as the game loop paints them.

TEST_P(OnEachRenderer, SecondDrawInAFrameHidesTheFirst) {
  const CheckersGame second = from_picture(kKinds, Color::Red);
  canvas.clear_to_black();
  draw(from_picture(kStartPicture, Color::Red), {to(1, 4), to(3, 4), to(0, 0)}, 2, 5);
  draw(second, {to(2, 3)}, 7, 4);
  EXPECT_TRUE(canvas.shows(expected_picture(second, {{2, 3}}, Square{7, 4})));
}

TEST_P(OnEachRenderer, ClearColourShowsBesideAndBelowTheBoard) {
  canvas.clear_to_black();
  draw(from_picture(kStartPicture, Color::Red), {to(1, 4), to(3, 4)}, 2, 5);
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if ((x >= kFrameSize || y >= kFrameSize) && canvas.at(x, y) != kBlack) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(canvas.at(575, 599 - 24), kFrame);
  EXPECT_EQ(canvas.at(kFrameSize, 0), kBlack);
  EXPECT_EQ(canvas.at(0, kFrameSize), kBlack);
}

// ---- Construction.

TEST_P(OnEachRenderer, MovedRendererKeepsItsTextures) {
  // Each moved-from renderer is destroyed before the last one draws.
  std::optional<CheckersGUI> first(std::in_place, canvas.renderer());
  std::optional<CheckersGUI> second(std::move(*first));
  first.reset();
  CheckersGUI third{canvas.renderer()};
  third = std::move(*second);
  second.reset();
  const CheckersGame game = from_picture(kKinds, Color::Red);
  canvas.clear_to_black();
  third.draw(game, std::vector<Move>{}, 5, 4);
  canvas.forget_pixels();
  EXPECT_TRUE(canvas.shows(expected_picture(game, {}, Square{5, 4})));
}

INSTANTIATE_TEST_SUITE_P(Renderer, OnEachRenderer, ::testing::ValuesIn(all_targets()),
                         [](const ::testing::TestParamInfo<Target>& info) {
                           return info.param.name;
                         });

TEST(RendererConstruction, ImageThatDoesNotDecodeIsReported) {
  const Canvas canvas;
  const std::array<std::uint8_t, 16> garbage{0x89, 'P', 'N', 'G', 1, 2, 3, 4};
  CheckersGUI::Images images;
  for (std::size_t i = 0; i < kImageCount; ++i) images[i] = embedded_png(static_cast<ImageSlot>(i));
  images[2] = garbage;
  try {
    const CheckersGUI gui(canvas.renderer(), images);
    ADD_FAILURE() << "garbage decoded";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("Red man"), std::string::npos) << message;
    // The decoder's own reason follows the image's name.
    EXPECT_GT(message.size(), message.find(": ") + 2) << message;
  }
}

}  // namespace
}  // namespace checkers
