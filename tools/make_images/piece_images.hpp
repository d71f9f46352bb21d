// The five built-in images as pixels, painted from their shape tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

}  // namespace checkers::make_images
