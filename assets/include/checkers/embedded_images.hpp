// The five built-in images, compiled into the program as PNG data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace checkers {

enum class ImageSlot : std::size_t {
  BlackChecker,
  BlackKing,
  RedChecker,
  RedKing,
  SelectionMarker
};
inline constexpr std::size_t kImageCount = 5;

// The PNG bytes of a built-in image.
std::span<const std::uint8_t> embedded_png(ImageSlot slot);

}  // namespace checkers
