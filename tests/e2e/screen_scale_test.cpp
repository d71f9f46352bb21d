// The game on screens whose pixels are small: X11 with the X resource Xft.dpi, and a Wayland
// session (weston) at output scales 1 and 2. The window is as large as the screen's scale makes
// it (Xft.dpi / 96 from 1.25 up, as Windows scales), the framed board is drawn on whole device
// pixels, at a whole scale with every piece texel a block of scale x scale pixels of the image's
// colour, between whole scales with rims blended only from the colours around them, and the
// mouse plays as on any screen.
#include <sys/wait.h>

#include <cctype>
#include <cmath>

#include "checkers/board_geometry.hpp"
#include "e2e/program_window.hpp"
#include "e2e/sharp_board.hpp"

namespace checkers::e2e {
namespace {

// Black thinks half a second per jump; a board that stays put longer than that is Red's turn.
constexpr auto kQuiet = 1200ms;

// Where libdecor's title bar has its close button, in logical pixels from the drawing area's
// top-left corner (its cairo plugin, as Debian ships it): right of the others, above the area.
constexpr int kCloseButtonX = 784;
constexpr int kCloseButtonY = -12;

class ScreenScaleTest : public ProgramWindowTest, public ::testing::WithParamInterface<Screen> {
 protected:
  [[nodiscard]] Screen screen() const override { return GetParam(); }

  // The drawing area as it stands, compared with what `view` reads from it.
  void expect_sharp(const BoardView& view, const char* when) {
    const std::optional<Picture> device = grab_drawing_area();
    ASSERT_TRUE(device) << "the drawing area cannot be grabbed " << when;
    // The cleared area reaches the window's bottom-right corner, 800 x 600 logical pixels.
    EXPECT_EQ(device->at(device_pixels(800) - 1, device_pixels(600) - 1), Rgb{}) << when;
    if (scale() != std::floor(scale())) {
      // Between whole scales the pieces are sampled linearly: the edges sharp, the rims blended.
      SCOPED_TRACE(when);
      expect_framed_board(*device, scale());
      expect_sharp_edges(*device, scale(), view);
      expect_rims_blended(*device, scale(), view);
      return;
    }
    const Sharpness seen = compare_with_board(*device, static_cast<int>(scale()), view);
    EXPECT_EQ(seen.frame_width, kFrameSize * scale()) << when;
    EXPECT_EQ(seen.frame_height, kFrameSize * scale()) << when;
    std::string examples;
    for (const std::string& e : seen.examples) examples += "\n  " + e;
    EXPECT_EQ(seen.wrong_pixels, 0)
        << when << ", of the board:" << ::testing::PrintToString(view) << examples;
  }
};

Bitboard destinations(const MoveList& moves) {
  Bitboard set = 0;
  for (const Move& m : moves) set |= bit_of(m.to_x, m.to_y);
  return set;
}

TEST_P(ScreenScaleTest, DrawsTheBoardTexelForTexelAndPlays) {
  const BoardView first = wait_for_first_frame();
  ASSERT_TRUE(first.faults.empty());
  note(GetParam().name, ": first frame ", startup_time.count(), " ms after start");
  CheckersGame game;
  bool found = false;
  for (const CheckersGame& opening : complete_turns(CheckersGame{})) {
    if (opening.board == first.board) {
      game = opening;
      found = true;
    }
  }
  ASSERT_TRUE(found) << "the first frame is not one Black move from the start:"
                     << ::testing::PrintToString(first);
  expect_sharp(first, "at the first frame");

  // A Red move that ends the turn, its piece clicked at its square's centre.
  Move move;
  for (const Move& m : game.get_legal_moves()) {
    CheckersGame next = game;
    next.make_move(m);
    if (next.turn == Color::Black) move = m;
  }
  ASSERT_FALSE(move == Move{}) << "Red has no move that ends its turn";
  const MoveList moves = game.get_checker_legal_moves(move.from_x, move.from_y);
  // The first frame came after Black's first search, which held the event loop for half a
  // second: a few frames more, and the program has read what the compositor sent meanwhile.
  ASSERT_TRUE(wait_for_frames(3, 10s)) << "the program draws no frames after its first";
  click_square(move.from_x, move.from_y);
  BoardView view;
  ASSERT_TRUE(wait_until(
      [&](const BoardView& v) {
        return v.faults.empty() && v.board == game.board &&
               v.ringed == bit_of(move.from_x, move.from_y) && v.highlighted == destinations(moves);
      },
      5s, view))
      << "a click on the centre of (" << move.from_x << ", " << move.from_y
      << ") did not select it; seen:" << ::testing::PrintToString(view);
  expect_sharp(view, "with a piece selected");

  CheckersGame after = game;
  after.make_move(move);
  click_square(move.to_x, move.to_y);
  const std::optional<CheckersGame> reply =
      wait_for_one_of(complete_turns(after), kQuiet, 30s, view);
  ASSERT_TRUE(reply) << "no Black answer on screen after\n"
                     << describe(after.board) << "seen:" << ::testing::PrintToString(view);
  expect_sharp(view, "after Black's answer");

  std::optional<int> status;
  if (GetParam().weston_scale > 0) {
    // The title bar that SDL draws through libdecor, where the compositor draws none.
    click({{kCloseButtonX, kCloseButtonY}});
    status = wait_for_exit(10s);
    ASSERT_TRUE(status) << "the program still runs 10 s after a click on its close button";
  } else {
    status = close_window(10s);
    ASSERT_TRUE(status) << "the program still runs 10 s after the close request";
  }
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_wait_status(*status);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenScaleTest,
    ::testing::Values(Screen{"X11 at Xft.dpi 96", 96, 0, 1},
                      Screen{"X11 at Xft.dpi 120", 120, 0, 1.25},
                      // On laptops' screens: at 1.5 it fits; at 1.75, and on 1366 x 768 at
                      // 1.25, it is made smaller, to the largest 32nd that fits.
                      Screen{"X11 at Xft.dpi 144", 144, 0, 1.5, 1920, 1080},
                      Screen{"X11 at Xft.dpi 168", 168, 0, 54.0 / 32, 1920, 1080},
                      Screen{"X11 at Xft.dpi 120 on 1366x768", 120, 0, 38.0 / 32, 1366, 768},
                      Screen{"X11 at Xft.dpi 192", 192, 0, 2},
                      Screen{"Wayland at scale 1", 0, 1, 1}, Screen{"Wayland at scale 2", 0, 2, 2}),
    [](const ::testing::TestParamInfo<Screen>& info) {
      std::string name;
      for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
      }
      return name;
    });

}  // namespace
}  // namespace checkers::e2e
