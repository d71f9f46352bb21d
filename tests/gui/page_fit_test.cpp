// The browser page's fit: one CSS pixel per logical pixel where the framed board fits, the
// drawing scaled down where it does not, the backing store in device pixels, and pointer
// positions that come back to the logical point drawn under them.
#include "page_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "checkers/board_geometry.hpp"

namespace checkers {

inline void PrintTo(const PageFit& f, std::ostream* os) {
  *os << f.canvas_width << " x " << f.canvas_height << " at " << f.scale;
}

namespace {

struct FitCase {
  const char* screen;
  double css_width, css_height, ratio;
  PageFit expected;
};

TEST(PageFit, FitsTheFramedBoardToTheScreen) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const FitCase kCases[] = {
      // One to one where the framed board fits, at any ratio.
      {"desktop", 800, 600, 1, {800, 600, 1.0F}},
      {"desktop at 2x", 1280, 900, 2, {2560, 1800, 2.0F}},
      {"tablet", 768, 1024, 2, {1536, 2048, 2.0F}},
      {"exactly the board", kFrameSize, kFrameSize, 1, {kFrameSize, kFrameSize, 1.0F}},
      {"zoomed desktop", 1000, 700, 1.25, {1250, 875, 1.25F}},
      // Scaled down where it does not: the board fills the narrower side, to a 32nd.
      // A whole scale within a sixteenth below the largest is taken, texel for texel.
      {"phone", 390, 844, 3, {1170, 2532, 2.0F}},
      {"phone turned", 844, 390, 3, {2532, 1170, 2.0F}},
      {"34/32 at 2x", 306, 600, 2, {612, 1200, 1.0F}},
      // Farther from a whole scale, the largest 32nd.
      {"phone at 2.625x", 412, 915, 2.625, {1082, 2402, 60.0F / 32}},
      {"phone at 2x", 360, 740, 2, {720, 1480, 40.0F / 32}},
      {"phone at 2.25x", 360, 740, 2.25, {810, 1665, 45.0F / 32}},
      {"narrow window", 575, 900, 1, {575, 900, 31.0F / 32}},
      {"short window", 1000, 300, 1, {1000, 300, 16.0F / 32}},
      // What no browser should report still gives a canvas and a scale.
      {"tiny", 3, 3, 1, {3, 3, 1.0F / 32}},
      {"nothing", 0, nan, nan, {1, 1, 1.0F / 32}},
  };
  for (const FitCase& c : kCases) {
    EXPECT_EQ(fit_page(c.css_width, c.css_height, c.ratio), c.expected) << c.screen;
  }
}

// The framed board covers kFrameSize x scale device pixels, never more than the narrower side.
TEST(PageFit, KeepsTheWholeBoardOnScreenWithSquareEdgesOnWholeDevicePixels) {
  for (double ratio : {1.0, 1.5, 2.0, 2.625, 3.0}) {
    for (double side = 200; side < 700; side += 7.25) {
      SCOPED_TRACE(testing::Message() << side << " CSS px at " << ratio);
      const PageFit fit = fit_page(side, 2 * side, ratio);
      EXPECT_LE(kFrameSize * fit.scale, side * ratio + 1e-9);
      if (side < kFrameSize) {
        const double edge = 32.0 * fit.scale;
        EXPECT_EQ(edge, std::floor(edge));
        // No more than one step of 32 smaller than the room allows, or a whole scale no more
        // than a sixteenth smaller than that.
        const bool whole = fit.scale == std::floor(fit.scale);
        const double largest = whole ? fit.scale * 16.0 / 15 : fit.scale;
        EXPECT_GT(kFrameSize * (largest + 1.0 / 32), side * ratio);
      }
    }
  }
}

// A pointer on device pixel p (the window's pixels) is at logical p / scale; at every square's
// edge the pixel where the next square is drawn is that square's, and the one before is not.
TEST(PageFit, BringsEveryDevicePixelBackToTheSquareDrawnThere) {
  for (const PageFit fit : {fit_page(390, 844, 3), fit_page(360, 740, 2), fit_page(500, 500, 1)}) {
    SCOPED_TRACE(testing::Message() << fit.scale);
    for (int edge = 32; edge <= 544; edge += 64) {
      const float device_edge = static_cast<float>(edge) * fit.scale;  // whole, see above
      const float at = device_edge / fit.scale;
      const float before = (device_edge - 1) / fit.scale;
      EXPECT_EQ(at, static_cast<float>(edge));
      EXPECT_LT(before, static_cast<float>(edge));
      EXPECT_GT(before, static_cast<float>(edge - 64));
    }
  }
}

}  // namespace
}  // namespace checkers
