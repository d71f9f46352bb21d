#include "page_fit.hpp"

#include <algorithm>
#include <cmath>

#include "checkers/board_geometry.hpp"
#include "render_scale.hpp"

namespace checkers {

namespace {

// The framed board's side in logical pixels: the least that the viewport should show.
constexpr double kFramedBoardSide = kFrameSize;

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
  const float scale = scale_step_at_most(ratio * std::min(1.0, room / kFramedBoardSide));
  return {static_cast<int>(std::max(1.0, std::round(width * ratio))),
          static_cast<int>(std::max(1.0, std::round(height * ratio))), scale};
}

}  // namespace checkers
