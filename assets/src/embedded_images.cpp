/*
 * Turns a slot into an array index, so the embedded PNGs must be stored in ImageSlot order.
 */
#include "checkers/embedded_images.hpp"

#include "checkers/check.hpp"
#include "embedded_data.hpp"

namespace checkers {

std::span<const std::uint8_t> embedded_png(ImageSlot slot) {
  const auto index = static_cast<std::size_t>(slot);
  check_index(index, kImageCount);
  return assets::kEmbeddedPngs[index];
}

}  // namespace checkers
