#include "render_scale.hpp"

#include <algorithm>
#include <cmath>

namespace checkers {

namespace {

constexpr double kMinimum = 1.0 / kScaleSteps;

bool positive(double ratio) { return std::isfinite(ratio) && ratio > 0.0; }

}  // namespace

float nearest_scale_step(double ratio) {
  if (!positive(ratio)) return 1.0F;
  return static_cast<float>(std::max(std::round(ratio * kScaleSteps) / kScaleSteps, kMinimum));
}

float scale_step_at_most(double ratio) {
  if (!positive(ratio)) return 1.0F;
  // The allowance keeps a ratio that is a whole number of steps from rounding below it.
  return static_cast<float>(
      std::max(std::floor(ratio * kScaleSteps + 1e-9) / kScaleSteps, kMinimum));
}

WindowScale window_scale(int window_width, int drawable_width, float enlargement) {
  const float times = positive(enlargement) ? enlargement : 1.0F;
  // A drawable that SDL reports in points rounds its size to whole units: 1001 pixels over 801
  // units is 1.25 still, hence the nearest step.
  const double ratio = window_width > 0 && drawable_width > 0
                           ? static_cast<double>(drawable_width) / window_width
                           : 1.0;
  return {nearest_scale_step(times * ratio), times};
}

float desktop_scale(double ratio) {
  if (!positive(ratio)) return 1.0F;
  const float step = nearest_scale_step(std::min(ratio, 16.0));
  return step < 1.25F ? 1.0F : step;
}

float enlargement_for_xft_dpi(std::optional<double> xft_dpi) {
  if (!xft_dpi) return 1.0F;
  return desktop_scale(*xft_dpi / 96.0);
}

float fitting_scale(float scale, int usable_width, int usable_height) {
  if (usable_width <= 0 || usable_height <= 0 || !positive(scale)) return scale;
  const int title_bar = static_cast<int>(std::ceil(kTitleBarHeight * static_cast<double>(scale)));
  const auto fits = [&](double s) {
    return std::ceil(800.0 * s) <= usable_width &&
           std::ceil(600.0 * s) + title_bar <= usable_height;
  };
  if (fits(scale)) return scale;
  for (int steps = static_cast<int>(std::ceil(scale * kScaleSteps)) - 1; steps > kScaleSteps;
       --steps) {
    const double s = static_cast<double>(steps) / kScaleSteps;
    if (fits(s)) return static_cast<float>(s);
  }
  return std::min(scale, 1.0F);
}

PieceSampling piece_sampling(float scale) {
  return scale == std::floor(scale) ? PieceSampling::nearest : PieceSampling::linear;
}

}  // namespace checkers
