#include "piece_images.hpp"

#include <cstddef>
#include <span>

namespace checkers::make_images {
namespace {

// A run of columns in one row, both ends included.
struct Run {
  int row;
  int first;
  int last;
};

// The discs are listed by their upper half only (rows 0..31); row 63 - y repeats row y.
// The shapes are drawn by hand, so they are data rather than a circle formula.
constexpr Run kMarkerDisc[] = {
    {0, 27, 36}, {1, 23, 40}, {2, 20, 43}, {3, 18, 45}, {4, 16, 47}, {5, 15, 48}, {6, 13, 50},
    {7, 12, 51}, {8, 11, 52}, {9, 10, 53}, {10, 9, 54}, {11, 8, 55}, {12, 7, 56}, {13, 6, 57},
    {14, 6, 57}, {15, 5, 58}, {16, 4, 59}, {17, 4, 59}, {18, 3, 60}, {19, 3, 60}, {20, 2, 61},
    {21, 2, 61}, {22, 2, 61}, {23, 1, 62}, {24, 1, 62}, {25, 1, 62}, {26, 1, 62}, {27, 0, 63},
    {28, 0, 63}, {29, 0, 63}, {30, 0, 63}, {31, 0, 63},
};

constexpr Run kPieceOutline[] = {
    {4, 27, 36},  {5, 23, 40},  {6, 21, 42},  {7, 19, 44},  {8, 17, 46},  {9, 16, 47}, {10, 15, 48},
    {11, 13, 50}, {12, 12, 51}, {13, 11, 52}, {14, 11, 52}, {15, 10, 53}, {16, 9, 54}, {17, 8, 55},
    {18, 8, 55},  {19, 7, 56},  {20, 7, 56},  {21, 6, 57},  {22, 6, 57},  {23, 5, 58}, {24, 5, 58},
    {25, 5, 58},  {26, 5, 58},  {27, 4, 59},  {28, 4, 59},  {29, 4, 59},  {30, 4, 59}, {31, 4, 59},
};

constexpr Run kPieceFill[] = {
    {8, 28, 35},  {9, 24, 39},  {10, 22, 41}, {11, 20, 43}, {12, 19, 44}, {13, 17, 46},
    {14, 16, 47}, {15, 15, 48}, {16, 14, 49}, {17, 13, 50}, {18, 13, 50}, {19, 12, 51},
    {20, 11, 52}, {21, 11, 52}, {22, 10, 53}, {23, 10, 53}, {24, 9, 54},  {25, 9, 54},
    {26, 9, 54},  {27, 9, 54},  {28, 8, 55},  {29, 8, 55},  {30, 8, 55},  {31, 8, 55},
};

// The crown is not symmetric top to bottom, so every row is listed, one line per row.
// clang-format off
constexpr Run kCrown[] = {
    {22, 31, 32},
    {23, 31, 32},
    {24, 30, 33},
    {25, 24, 24}, {25, 30, 33}, {25, 39, 39},
    {26, 24, 24}, {26, 29, 34}, {26, 39, 39},
    {27, 23, 25}, {27, 29, 34}, {27, 38, 40},
    {28, 17, 17}, {28, 23, 25}, {28, 28, 35}, {28, 38, 40}, {28, 46, 46},
    {29, 17, 18}, {29, 22, 26}, {29, 28, 35}, {29, 37, 41}, {29, 45, 46},
    {30, 17, 18}, {30, 22, 41}, {30, 45, 46},
    {31, 17, 19}, {31, 21, 42}, {31, 44, 46},
    {32, 17, 19}, {32, 21, 42}, {32, 44, 46},
    {33, 17, 46},
    {34, 15, 48},
    {35, 15, 48},
    {36, 17, 46},
    {37, 17, 46},
    {38, 17, 46},
    {39, 15, 48},
    {40, 15, 48},
};
// clang-format on

constexpr Rgba kTransparent{0, 0, 0, 0};
constexpr Rgba kWhite{255, 255, 255, 255};

struct PieceColors {
  Rgba fill;
  Rgba rim;
};
constexpr PieceColors kBlack{{50, 60, 57, 255}, {34, 32, 52, 255}};
constexpr PieceColors kRed{{217, 87, 99, 255}, {172, 50, 50, 255}};

void paint_runs(Pixels& pixels, std::span<const Run> runs, Rgba color) {
  for (const Run& run : runs) {
    for (int x = run.first; x <= run.last; ++x) {
      pixels[static_cast<std::size_t>(run.row * kSize + x)] = color;
    }
  }
}

void paint_disc(Pixels& pixels, std::span<const Run> upper_half, Rgba color) {
  paint_runs(pixels, upper_half, color);
  for (Run run : upper_half) {
    run.row = kSize - 1 - run.row;
    paint_runs(pixels, std::span(&run, 1), color);
  }
}

// Gives each transparent texel the colour of the nearest opaque one (the first in row order of
// those equally near), its alpha left 0. A renderer that samples the image linearly between
// texels, at a scale that is not whole, then blends a rim only with the piece's own colour and
// not with black; drawn texel for texel, nothing changes.
void colour_transparent_texels(Pixels& pixels) {
  const Pixels painted = pixels;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Rgba& texel = pixels[static_cast<std::size_t>(y * kSize + x)];
      if (texel.a != 0) continue;
      int nearest = -1;
      int best = 0;
      for (int i = 0; i < kSize * kSize; ++i) {
        if (painted[static_cast<std::size_t>(i)].a == 0) continue;
        const int dx = i % kSize - x;
        const int dy = i / kSize - y;
        const int distance = dx * dx + dy * dy;
        if (nearest < 0 || distance < best) {
          nearest = i;
          best = distance;
        }
      }
      if (nearest >= 0) {
        const Rgba colour = painted[static_cast<std::size_t>(nearest)];
        texel = {colour.r, colour.g, colour.b, 0};
      }
    }
  }
}

Pixels blank() {
  Pixels pixels;
  pixels.fill(kTransparent);
  return pixels;
}

Pixels piece(PieceColors colors, bool king) {
  Pixels pixels = blank();
  paint_disc(pixels, kPieceOutline, colors.rim);
  paint_disc(pixels, kPieceFill, colors.fill);
  if (king) paint_runs(pixels, kCrown, colors.rim);
  colour_transparent_texels(pixels);
  return pixels;
}

Pixels marker() {
  Pixels pixels = blank();
  paint_disc(pixels, kMarkerDisc, kWhite);
  colour_transparent_texels(pixels);
  return pixels;
}

// The board's square colours as the window shows them.
constexpr Rgba kLightSquare{255, 255, 255, 255};
constexpr Rgba kDarkSquare{0, 117, 43, 255};
constexpr Rgba kFrame{76, 63, 45, 255};

// `top` over `bottom` where `top` is opaque; the images have no partial transparency.
Rgba over(Rgba top, Rgba bottom) { return top.a == 0 ? bottom : top; }

}  // namespace

Icon paint_icon(int scale, int frame) {
  struct Cell {
    Rgba square;
    const Pixels* piece;
  };
  const Pixels black_man = piece(kBlack, false);
  const Pixels red_king = piece(kRed, true);
  // Row by row, as on the board: a light square at the top left.
  const Cell cells[2][2] = {{{kLightSquare, nullptr}, {kDarkSquare, &black_man}},
                            {{kDarkSquare, &red_king}, {kLightSquare, nullptr}}};
  const int squares = 2 * kSize * scale;
  Icon icon{squares + 2 * frame, {}};
  icon.pixels.resize(static_cast<std::size_t>(icon.size) * static_cast<std::size_t>(icon.size),
                     kFrame);
  for (int y = frame; y < frame + squares; ++y) {
    for (int x = frame; x < frame + squares; ++x) {
      const int image_x = (x - frame) / scale;
      const int image_y = (y - frame) / scale;
      const Cell& cell = cells[image_y / kSize][image_x / kSize];
      Rgba colour = cell.square;
      if (cell.piece != nullptr) {
        const int pixel = (image_y % kSize) * kSize + image_x % kSize;
        colour = over((*cell.piece)[static_cast<std::size_t>(pixel)], colour);
      }
      icon.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.size) +
                  static_cast<std::size_t>(x)] = colour;
    }
  }
  return icon;
}

std::array<NamedImage, 5> paint_all() {
  return {{
      {"black_checker.png", piece(kBlack, false)},
      {"black_king.png", piece(kBlack, true)},
      {"red_checker.png", piece(kRed, false)},
      {"red_king.png", piece(kRed, true)},
      {"selection_marker.png", marker()},
  }};
}

}  // namespace checkers::make_images
