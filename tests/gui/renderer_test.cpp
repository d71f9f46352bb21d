// The board renderer drawn into SDL's software renderer, compared pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "checkers/checkers_gui.hpp"
#include "checkers/embedded_images.hpp"
#include "support/board_picture.hpp"

namespace checkers {
namespace {

using testing::from_picture;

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
constexpr int kFrameSide = 576;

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
  std::vector<Pixel> pixels = std::vector<Pixel>(kFrameSide * kFrameSide, kFrame);

  Pixel& at(int x, int y) { return pixels[y * kFrameSide + x]; }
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

// An 800 x 600 RGBA surface with SDL's software renderer on it; no window.
class Canvas {
 public:
  Canvas()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
    if (renderer_ == nullptr) throw std::runtime_error(SDL_GetError());
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }

  void clear_to_black() const {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  [[nodiscard]] Pixel at(int x, int y) const {
    SDL_RenderFlush(renderer_);
    const auto* p =
        static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }

  // The frame area against a picture: how many pixels differ, and the first of them.
  [[nodiscard]] ::testing::AssertionResult shows(Picture expected) const {
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < kFrameSide; ++y) {
      for (int x = 0; x < kFrameSide; ++x) {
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
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

class Renderer : public ::testing::Test {
 protected:
  void draw(const CheckersGame& game, const std::vector<Move>& moves, std::uint64_t selected_x,
            std::uint64_t selected_y) {
    gui.draw(game, moves, selected_x, selected_y);
  }

  Canvas canvas;
  CheckersGUI gui{canvas.renderer()};
};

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

constexpr const char* kStart = R"(
  . b . b . b . b
  b . b . b . b .
  . b . b . b . b
  . . . . . . . .
  . . . . . . . .
  r . r . r . r .
  . r . r . r . r
  r . r . r . r .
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

class Frame : public Renderer, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(Frame, ShowsTheBoard) {
  const FrameCase& c = GetParam();
  const CheckersGame game = from_picture(c.board, Color::Red);
  canvas.clear_to_black();
  draw(game, c.moves, c.selected.x, c.selected.y);
  EXPECT_TRUE(canvas.shows(expected_picture(game, c.highlighted, c.marker)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Renderer, Frame,
    ::testing::Values(
        FrameCase{"EmptyBoard", kEmpty, {}, {0, 0}, {}, {}},
        FrameCase{"StartPosition", kStart, {}, {0, 0}, {}, {}},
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
        FrameCase{"SelectionWithItsDestinations", kStart, {to(1, 4), to(3, 4)}, {2, 5},
                  {{1, 4}, {3, 4}}, Square{2, 5}},
        FrameCase{"NothingSelectedMarksNothing", kKinds, {}, {0, 0}, {}, {}},
        FrameCase{"EmptySelectedSquareMarksNothing", kKinds, {}, {2, 3}, {}, {}},
        FrameCase{"SelectionOffTheBoardMarksNothing", kKinds, {}, {9, 4}, {}, {}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });
// clang-format on

// ---- The look itself, at a few telling pixels, so that the reference above is checked too.

TEST_F(Renderer, ColoursOnScreen) {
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

class SelectedPiece : public Renderer, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(SelectedPiece, ShowsAWhiteRingInsideTheSquare) {
  const PieceCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Renderer, SelectedPiece,
                         ::testing::Values(PieceCase{"BlackMan", {1, 4}, kBlackFill},
                                           PieceCase{"BlackKing", {3, 4}, kBlackFill},
                                           PieceCase{"RedMan", {5, 4}, kRedFill},
                                           PieceCase{"RedKing", {7, 4}, kRedFill}),
                         [](const ::testing::TestParamInfo<PieceCase>& info) {
                           return info.param.name;
                         });

// ---- Frames as the game loop paints them.

TEST_F(Renderer, SecondDrawInAFrameHidesTheFirst) {
  const CheckersGame second = from_picture(kKinds, Color::Red);
  canvas.clear_to_black();
  draw(from_picture(kStart, Color::Red), {to(1, 4), to(3, 4), to(0, 0)}, 2, 5);
  draw(second, {to(2, 3)}, 7, 4);
  EXPECT_TRUE(canvas.shows(expected_picture(second, {{2, 3}}, Square{7, 4})));
}

TEST_F(Renderer, ClearColourShowsBesideAndBelowTheBoard) {
  canvas.clear_to_black();
  draw(from_picture(kStart, Color::Red), {to(1, 4), to(3, 4)}, 2, 5);
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if ((x >= kFrameSide || y >= kFrameSide) && canvas.at(x, y) != kBlack) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(canvas.at(575, 599 - 24), kFrame);
  EXPECT_EQ(canvas.at(576, 0), kBlack);
  EXPECT_EQ(canvas.at(0, 576), kBlack);
}

// ---- Construction.

TEST_F(Renderer, MovedRendererKeepsItsTextures) {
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
  EXPECT_TRUE(canvas.shows(expected_picture(game, {}, Square{5, 4})));
}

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
