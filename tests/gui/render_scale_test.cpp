// The renderer's scale, the desktop's and the page's: whole 32nds of device pixels per logical
// pixel, the pointer's divisor, the X11 window's enlargement and the pieces' sampling.
#include "render_scale.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "checkers/board_geometry.hpp"

namespace checkers {

inline void PrintTo(const WindowScale& s, std::ostream* os) {
  *os << "scale " << s.scale << ", pointer / " << s.pointer_divisor;
}

namespace {

struct WindowCase {
  const char* system;
  int window_width, drawable_width;
  float enlargement;
  WindowScale expected;
};

TEST(RenderScale, IsTheDrawablesDevicePixelsPerLogicalPixelInWhole32nds) {
  const WindowCase kCases[] = {
      // No high-DPI drawable, no enlargement: today's window.
      {"1x", 800, 800, 1, {1.0F, 1.0F}},
      // A drawable in device pixels under a window in points: Wayland, macOS, Windows.
      {"Wayland at 2x", 800, 1600, 1, {2.0F, 1.0F}},
      {"Wayland at 3x", 800, 2400, 1, {3.0F, 1.0F}},
      {"Windows at 125%", 800, 1000, 1, {1.25F, 1.0F}},
      {"Windows at 150%", 800, 1200, 1, {1.5F, 1.0F}},
      {"Windows at 175%", 800, 1400, 1, {1.75F, 1.0F}},
      // Points rounded to whole units after a resize still give the system's scale.
      {"Windows at 125%, resized", 801, 1001, 1, {1.25F, 1.0F}},
      {"Windows at 150%, resized", 667, 1000, 1, {1.5F, 1.0F}},
      {"resized at 2x", 1023, 2046, 1, {2.0F, 1.0F}},
      // A ratio between steps goes to the nearest 32nd.
      {"Windows at 110%", 800, 880, 1, {35.0F / 32, 1.0F}},
      // X11: the window itself enlarged, drawn at that scale, the pointer divided back.
      {"X11 at Xft.dpi 192", 1600, 1600, 2, {2.0F, 2.0F}},
      {"X11 at Xft.dpi 192, resized", 1234, 1234, 2, {2.0F, 2.0F}},
      {"X11 at Xft.dpi 288", 2400, 2400, 3, {3.0F, 3.0F}},
      {"X11 at Xft.dpi 120", 1000, 1000, 1.25F, {1.25F, 1.25F}},
      {"X11 at Xft.dpi 144", 1200, 1200, 1.5F, {1.5F, 1.5F}},
      // Made smaller in points than 800 x 600 to fit the screen: Windows at 175% drawn at 1.6875.
      {"Windows at 175%, fitted", 772, 1351, 54.0F / 32 / 1.75F, {54.0F / 32, 54.0F / 32 / 1.75F}},
      // What SDL should not report still gives a usable scale.
      {"no window size", 0, 1600, 1, {1.0F, 1.0F}},
      {"no drawable size", 800, 0, 1, {1.0F, 1.0F}},
      {"no enlargement", 800, 800, 0, {1.0F, 1.0F}},
  };
  for (const WindowCase& c : kCases) {
    EXPECT_EQ(window_scale(c.window_width, c.drawable_width, c.enlargement), c.expected)
        << c.system;
  }
}

// At every scale the desktop or the page takes, the frame's and the squares' edges (multiples of
// 32 logical pixels) fall on whole device pixels, so that no edge pixel is blended.
TEST(RenderScale, PutsEveryEdgeOfTheBoardOnAWholeDevicePixel) {
  for (double ratio = 0.3; ratio < 4.0; ratio += 0.0137) {
    for (const float scale : {nearest_scale_step(ratio), scale_step_at_most(ratio)}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", scale " << scale);
      for (int edge = 0; edge <= kFrameSize; edge += 32) {
        const float device = static_cast<float>(edge) * scale;
        EXPECT_EQ(device, std::floor(device));
      }
    }
    EXPECT_LE(scale_step_at_most(ratio), ratio);
    EXPECT_GT(scale_step_at_most(ratio) + 1.0 / kScaleSteps, ratio);
    EXPECT_LE(std::abs(nearest_scale_step(ratio) - ratio), 0.5 / kScaleSteps + 1e-6);
  }
}

struct StepCase {
  double ratio;
  float nearest, at_most;
};

TEST(RenderScale, RoundsRatiosToSteps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const StepCase kCases[] = {
      {1.0, 1.0F, 1.0F},
      {2.0, 2.0F, 2.0F},
      {2.625, 84.0F / 32, 84.0F / 32},  // a phone's
      // Chromium reports 110% zoom as a float.
      {1.100000023841858, 35.0F / 32, 35.0F / 32},
      // A hair below a step is that step, for both.
      {2.0 - 1e-12, 2.0F, 2.0F},
      {1.24969, 40.0F / 32, 39.0F / 32},
      {0.01, 1.0F / 32, 1.0F / 32},
      {0.0, 1.0F, 1.0F},
      {-2.0, 1.0F, 1.0F},
      {nan, 1.0F, 1.0F},
      {inf, 1.0F, 1.0F},
  };
  for (const StepCase& c : kCases) {
    EXPECT_EQ(nearest_scale_step(c.ratio), c.nearest) << c.ratio;
    EXPECT_EQ(scale_step_at_most(c.ratio), c.at_most) << c.ratio;
  }
}

// X11 follows the rule of Windows' scales: Xft.dpi / 96 in 32nds, 1 below 1.25.
TEST(RenderScale, EnlargesTheX11WindowAsWindowsScalesFrom125Percent) {
  const struct {
    std::optional<double> dpi;
    float expected;
  } kCases[] = {
      {std::nullopt, 1.0F},
      {96, 1.0F},
      {110, 1.0F},
      {118, 1.0F},   // 39/32, below 1.25
      {119, 1.25F},  // nearest to 40/32
      {120, 1.25F},
      {144, 1.5F},
      {168, 1.75F},
      {192, 2.0F},
      {240, 2.5F},
      {288, 3.0F},
      {100000, 16.0F},
      {0, 1.0F},
      {-96, 1.0F},
      {std::numeric_limits<double>::quiet_NaN(), 1.0F},
      {std::numeric_limits<double>::infinity(), 1.0F},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(enlargement_for_xft_dpi(c.dpi), c.expected) << c.dpi.value_or(-1);
  }
}

TEST(RenderScale, DesktopScalesAreWhole32ndsFrom125Percent) {
  const struct {
    double ratio;
    float expected;
  } kCases[] = {
      {1.0, 1.0F},   {1.2, 1.0F},       {1.25, 1.25F}, {1.5, 1.5F},   {1.75, 1.75F}, {2.0, 2.0F},
      {2.25, 2.25F}, {1.3, 42.0F / 32}, {0.5, 1.0F},   {20.0, 16.0F}, {0.0, 1.0F},   {-1.0, 1.0F},
  };
  for (const auto& c : kCases) EXPECT_EQ(desktop_scale(c.ratio), c.expected) << c.ratio;
}

// A window that does not fit its screen's usable area with a title bar takes the largest 32nd
// that does, never below 1.
TEST(RenderScale, FitsTheWindowAndItsTitleBarOnTheScreen) {
  const struct {
    const char* screen;
    float scale;
    int width, height;
    float expected;
  } kCases[] = {
      {"1080p at 1.5: 1200 x 900 and 48", 1.5F, 1920, 1080, 1.5F},
      {"1080p at 1.75: 1350 x 1013 and 56", 1.75F, 1920, 1080, 54.0F / 32},
      {"1080p less a panel at 1.75", 1.75F, 1920, 1040, 52.0F / 32},
      {"1366 x 768 at 1.25: 950 x 713 and 40", 1.25F, 1366, 768, 38.0F / 32},
      {"1366 x 768 at 1", 1.0F, 1366, 768, 1.0F},
      {"just fits at 2", 2.0F, 1600, 1264, 2.0F},
      {"a row short at 2", 2.0F, 1600, 1263, 63.0F / 32},
      {"a column short at 2", 2.0F, 1599, 1264, 63.0F / 32},
      {"too small even at 1", 1.5F, 640, 480, 1.0F},
      {"too small at 1", 1.0F, 640, 480, 1.0F},
      {"nothing known", 1.75F, 0, 0, 1.75F},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(fitting_scale(c.scale, c.width, c.height), c.expected) << c.screen;
  }
}

TEST(RenderScale, SamplesThePiecesNearestOnlyAtWholeNumbers) {
  for (const float scale : {1.0F, 2.0F, 3.0F, 4.0F}) {
    EXPECT_EQ(piece_sampling(scale), PieceSampling::nearest) << scale;
  }
  for (const float scale : {0.5F, 35.0F / 32, 1.25F, 1.5F, 1.75F, 65.0F / 32, 84.0F / 32}) {
    EXPECT_EQ(piece_sampling(scale), PieceSampling::linear) << scale;
  }
}

}  // namespace
}  // namespace checkers
