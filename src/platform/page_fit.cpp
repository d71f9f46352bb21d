#include "page_fit.hpp"

#include <algorithm>
#include <cmath>

#include "checkers/board_geometry.hpp"
#include "render_scale.hpp"

namespace checkers {

namespace {

// The framed board's side in logical pixels: the least that the viewport should show.
constexpr double kFramedBoardSide = kFrameSize;

// A whole scale this much of the largest that fits, or more, is taken instead of it.
constexpr float kWholeScaleAllowance = 15.0F / 16;

// A size that the browser reported, or 1 where it reported nothing usable.
double usable(double value) { return std::isfinite(value) && value >= 1.0 ? value : 1.0; }

}  // namespace

PageFit fit_page(double css_width, double css_height, double device_pixel_ratio) {
  const double ratio =
      std::isfinite(device_pixel_ratio) && device_pixel_ratio > 0.0 ? device_pixel_ratio : 1.0;
  const double width = usable(css_width);
  const double height = usable(css_height);
  const double room = std::min(width, height);
  // Never above the ratio, so that the framed board stays whole on the screen.
  const float largest = scale_step_at_most(ratio * std::min(1.0, room / kFramedBoardSide));
  // A whole scale draws each texel of the pieces as a block of device pixels, where one between
  // whole numbers blends their rims: within a sixteenth of the largest, the whole one is taken.
  const float whole = std::floor(largest);
  const float scale = whole >= 1.0F && whole >= largest * kWholeScaleAllowance ? whole : largest;
  return {static_cast<int>(std::max(1.0, std::round(width * ratio))),
          static_cast<int>(std::max(1.0, std::round(height * ratio))), scale};
}

}  // namespace checkers
