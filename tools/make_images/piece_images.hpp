// The five built-in images as pixels, painted from their shape tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace checkers::make_images {

inline constexpr int kSize = 64;

struct Rgba {
  std::uint8_t r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Rows from the top, 64 pixels each.
using Pixels = std::array<Rgba, kSize * kSize>;

struct NamedImage {
  std::string_view file_name;
  Pixels pixels;
};

// In slot order: Black man, Black king, Red man, Red king, selection marker.
std::array<NamedImage, 5> paint_all();

// The application icon, for the desktop menu: two squares of the board's dark colour holding a
// Black man and a Red king, between two light squares, each square one piece image in size.
// `scale` pixels of the icon stand for one pixel of the images. With a `frame`, the squares lie
// inside a border of that many pixels in the board frame's colour, as on the board (the web
// page's icons, which a home screen may crop to a circle).
struct Icon {
  int size;                  // width and height: 128 * scale + 2 * frame
  std::vector<Rgba> pixels;  // rows from the top
};
Icon paint_icon(int scale, int frame = 0);

}  // namespace checkers::make_images
