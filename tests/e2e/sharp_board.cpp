#include "e2e/sharp_board.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "checkers/board_geometry.hpp"

namespace checkers::e2e {

namespace {

struct Texel {
  Rgb colour;
  bool opaque = false;
};
using Image = std::array<Texel, 64 * 64>;

// The images are all opaque or all transparent texel by texel (no partial alpha), so a texel
// either replaces the square or leaves it.
Image load(const char* name) {
  const std::string path = str(CHECKERS_ASSETS_DIR, "/", name);
  SDL_Surface* decoded = IMG_Load(path.c_str());
  if (decoded == nullptr) throw std::runtime_error(str("cannot read ", path, ": ", IMG_GetError()));
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr || rgba->w != 64 || rgba->h != 64) throw std::runtime_error(path);
  Image image;
  for (int y = 0; y < 64; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t* p = row + 4 * x;
      image[static_cast<std::size_t>(y * 64 + x)] = {{p[0], p[1], p[2]}, p[3] == 255};
    }
  }
  SDL_FreeSurface(rgba);
  return image;
}

struct Images {
  Image pieces[2][2];  // [colour][king]
  Image marker;
};

const Images& images() {
  static const Images all{{{load("black_checker.png"), load("black_king.png")},
                           {load("red_checker.png"), load("red_king.png")}},
                          load("selection_marker.png")};
  return all;
}

constexpr Rgb kFrame{76, 63, 45};
constexpr Rgb kLight{255, 255, 255};
constexpr Rgb kDark{0, 117, 43};
constexpr Rgb kHighlight{0, 226, 48};

// The colour of logical pixel (x, y) of the framed board that `view` shows.
Rgb expected_at(const BoardView& view, int x, int y) {
  const int bx = x - kBoardOrigin;
  const int by = y - kBoardOrigin;
  if (bx < 0 || by < 0 || bx >= 8 * kSquareSize || by >= 8 * kSquareSize) return kFrame;
  const auto sx = static_cast<std::uint64_t>(bx / kSquareSize);
  const auto sy = static_cast<std::uint64_t>(by / kSquareSize);
  const std::size_t texel = static_cast<std::size_t>((by % kSquareSize) * 64 + bx % kSquareSize);
  Rgb colour = (sx + sy) % 2 == 0 ? kLight : kDark;
  if ((view.highlighted & bit_of(sx, sy)) != 0) colour = kHighlight;
  const Cell cell = view.board[sx + 8 * sy];
  if (!cell) return colour;
  if ((view.ringed & bit_of(sx, sy)) != 0 && images().marker[texel].opaque) {
    colour = images().marker[texel].colour;
  }
  const Texel& piece =
      images().pieces[cell->color == Color::Black ? 0 : 1][cell->is_king ? 1 : 0][texel];
  return piece.opaque ? piece.colour : colour;
}

// A length in logical pixels in device pixels, rounded as the program's window is.
int device_pixels(double scale, int logical) {
  return static_cast<int>(std::lround(logical * scale));
}

}  // namespace

Sharpness compare_with_board(const Picture& device, int scale, const BoardView& view) {
  Sharpness seen;
  while (seen.frame_width < device.width() && device.at(seen.frame_width, 0) == kFrame) {
    ++seen.frame_width;
  }
  while (seen.frame_height < device.height() && device.at(0, seen.frame_height) == kFrame) {
    ++seen.frame_height;
  }
  const int side = kFrameSize * scale;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const Rgb expected = expected_at(view, x / scale, y / scale);
      const Rgb found = device.at(x, y);
      if (found == expected) continue;
      if (++seen.wrong_pixels <= 8) {
        seen.examples.push_back(
            str("device pixel (", x, ", ", y, ") is ", found, ", not ", expected));
      }
    }
  }
  return seen;
}

void expect_framed_board(const Picture& device, double scale) {
  const int size = device_pixels(scale, kFrameSize);
  const int strip = device_pixels(scale, 10);
  int across = 0;
  while (across < device.width() && device.at(across, strip) == kFrameColour) ++across;
  int down = 0;
  while (down < device.height() && device.at(strip, down) == kFrameColour) ++down;
  EXPECT_EQ(across, size) << "the framed board's width in device pixels";
  EXPECT_EQ(down, size) << "the framed board's height in device pixels";
  EXPECT_EQ(device.at(size, strip), kClearedColour);
  EXPECT_EQ(device.at(strip, size), kClearedColour);
}

void expect_sharp_edges(const Picture& device, double scale, const BoardView& view) {
  // Where a line between cells lies in device pixels: k = 0 is the frame's inner edge at the left
  // or top, 8 the one at the right or bottom.
  const auto edge = [scale](int k) { return device_pixels(scale, kBoardOrigin + kSquareSize * k); };
  auto cell_colour = [&](int x, int y) {
    if (x < 0 || y < 0 || x > 7 || y > 7) return kFrameColour;
    const auto ux = static_cast<std::uint64_t>(x);
    const auto uy = static_cast<std::uint64_t>(y);
    if ((view.highlighted & bit_of(ux, uy)) != 0) return kHighlightColour;
    return (x + y) % 2 == 0 ? kLightColour : kDarkColour;
  };
  // Near the squares' corners, where no piece or marker reaches.
  const int corner = device_pixels(scale, 4);
  int wrong = 0;
  std::string first_wrong;
  auto expect_at = [&](int x, int y, Rgb colour) {
    const Rgb seen = device.at(x, y);
    if (seen == colour) return;
    if (wrong++ == 0) first_wrong = str("(", x, ", ", y, ") is ", seen, ", not ", colour);
  };
  for (int row = 0; row < 8; ++row) {
    for (int k = 0; k <= 8; ++k) {
      // The line between cells k - 1 and k of this row, crossed by rows near its two ends...
      const Rgb left = cell_colour(k - 1, row);
      const Rgb right = cell_colour(k, row);
      for (int y = edge(row); y < edge(row + 1); ++y) {
        if (y >= edge(row) + corner && y < edge(row + 1) - corner) continue;
        for (int d = 1; d <= 2; ++d) {
          expect_at(edge(k) - d, y, left);
          expect_at(edge(k) + d - 1, y, right);
        }
      }
      // ...and the line between cells k - 1 and k of this column, by columns.
      const Rgb above = cell_colour(row, k - 1);
      const Rgb below = cell_colour(row, k);
      for (int x = edge(row); x < edge(row + 1); ++x) {
        if (x >= edge(row) + corner && x < edge(row + 1) - corner) continue;
        for (int d = 1; d <= 2; ++d) {
          expect_at(x, edge(k) - d, above);
          expect_at(x, edge(k) + d - 1, below);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "device pixels beside the squares' edges that are not the squares' or "
                         "the frame's colour; the first: "
                      << first_wrong;
}

void expect_rims_blended(const Picture& device, double scale, const BoardView& view) {
  const int side = device_pixels(scale, kFrameSize);
  long darker = 0;
  std::string examples;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // The logical pixels that a linear sample at this device pixel's centre may draw on.
      const int u = static_cast<int>(std::floor((x + 0.5) / scale)) - 1;
      const int v = static_cast<int>(std::floor((y + 0.5) / scale)) - 1;
      Rgb least{255, 255, 255};
      for (int ly = std::max(v, 0); ly <= std::min(v + 2, kFrameSize - 1); ++ly) {
        for (int lx = std::max(u, 0); lx <= std::min(u + 2, kFrameSize - 1); ++lx) {
          const Rgb c = expected_at(view, lx, ly);
          least = {std::min(least.r, c.r), std::min(least.g, c.g), std::min(least.b, c.b)};
        }
      }
      // One below is a blender's rounding (a division by 256 where 255 is meant).
      const Rgb seen = device.at(x, y);
      if (seen.r + 1 >= least.r && seen.g + 1 >= least.g && seen.b + 1 >= least.b) continue;
      if (++darker <= 4) {
        examples += str("\n  (", x, ", ", y, ") is ", seen, ", the darkest around it ", least);
      }
    }
  }
  EXPECT_EQ(darker, 0) << "device pixels darker than every colour around them, of the board:"
                       << ::testing::PrintToString(view) << "; the first:" << examples;
}

}  // namespace checkers::e2e
