#include "e2e/sharp_board.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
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

}  // namespace checkers::e2e
