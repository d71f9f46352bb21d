// checkers.exe under Wine on screens of 125%, 150% and 200% (LogPixels 120, 144, 192), each set in
// a Wine prefix of this test's own: the window's client area is 800 × 600 points in device
// pixels, the framed board fills its share of them, the squares' edges fall on whole device
// pixels with no blended colour, at 125% and 150% the pieces' rims blend only the colours around
// them, at 200% the board is its images texel for texel in 2 × 2 blocks, and clicks at the points
// of squares select and move as at 100%.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <thread>

#include "e2e/program_window.hpp"
#include "e2e/sharp_board.hpp"

namespace checkers::e2e {
namespace {

const std::string kLauncher = CHECKERS_PROGRAM_LAUNCHER;
const std::string kWineserver = WINESERVER_PROGRAM;
const std::string kWinePrefix = CHECKERS_E2E_WINE_PREFIX;

struct ScreenCase {
  int log_pixels;  // Windows' dots per inch: 96 is 100%
  double scale;
  const char* name;
};

void PrintTo(const ScreenCase& screen, std::ostream* os) {
  *os << "LogPixels " << screen.log_pixels;
}

const ScreenCase kScreens[] = {
    {120, 1.25, "125percent"},
    {144, 1.5, "150percent"},
    {192, 2.0, "200percent"},
};

// Runs a Wine tool to its end, its output dropped: a Wine server that it starts would otherwise
// keep the pipe open after it.
std::optional<int> run_quietly(const std::vector<std::string>& argv, const Environment& env,
                               std::chrono::milliseconds timeout) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  Process tool = Process::spawn(argv, env, null);
  if (null >= 0) close(null);
  if (!tool.started()) return std::nullopt;
  return tool.wait_for_exit(timeout);
}

class WineScreenScaleTest : public ProgramWindowTest,
                            public ::testing::WithParamInterface<ScreenCase> {
 protected:
  [[nodiscard]] Screen screen() const override { return {GetParam().name, 0, 0, GetParam().scale}; }

  void prepare_screen(Environment& env) override {
    set_variable(env, "WINEPREFIX", kWinePrefix);
    // A server left from the previous case holds that case's desktop; a new one reads the value
    // set here. No server may be running, so its status says nothing.
    run_quietly({kWineserver, "-k"}, env, 30s);
    // The first run in a new prefix makes it, which takes Wine a while.
    const std::optional<int> set =
        run_quietly({kLauncher, "reg", "add", R"(HKCU\Control Panel\Desktop)", "/v", "LogPixels",
                     "/t", "REG_DWORD", "/d", std::to_string(GetParam().log_pixels), "/f"},
                    env, 240s);
    ASSERT_TRUE(set && WIFEXITED(*set) && WEXITSTATUS(*set) == 0)
        << "wine reg add LogPixels " << GetParam().log_pixels << " in " << kWinePrefix << ": "
        << (set ? describe_wait_status(*set) : "did not end");
  }

  void expect_sharp(const BoardView& view) {
    const std::optional<Picture> picture = grab_drawing_area();
    ASSERT_TRUE(picture) << "the window cannot be grabbed";
    expect_framed_board(*picture, scale());
    expect_sharp_edges(*picture, scale(), view);
    if (scale() != std::floor(scale())) {
      expect_rims_blended(*picture, scale(), view);
      return;
    }
    // At a whole scale, every device pixel of the framed board is its logical pixel's colour.
    const Sharpness seen = compare_with_board(*picture, static_cast<int>(scale()), view);
    std::string examples;
    for (const std::string& e : seen.examples) examples += "\n  " + e;
    EXPECT_EQ(seen.wrong_pixels, 0)
        << "of the board:" << ::testing::PrintToString(view) << examples;
  }
};

// A Red piece with a move that ends Red's turn, and that move.
std::optional<std::pair<Square, Move>> simple_move(const CheckersGame& game) {
  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      const MoveList moves = game.get_checker_legal_moves(x, y);
      for (const Move& move : moves) {
        CheckersGame next = game;
        next.make_move(move);
        if (next.turn == Color::Black) return std::pair{Square{x, y}, move};
      }
    }
  }
  return std::nullopt;
}

Bitboard destinations(const MoveList& moves) {
  Bitboard set = 0;
  for (const Move& m : moves) set |= bit_of(m.to_x, m.to_y);
  return set;
}

TEST_P(WineScreenScaleTest, DrawsSharpAtTheScreensScaleAndPlaysWithTheMouse) {
  // Nothing else can be read off a window of another size.
  ASSERT_FALSE(HasFailure()) << "the client area is not 800 x 600 points at LogPixels "
                             << GetParam().log_pixels;
  const BoardView first = wait_for_first_frame();
  ASSERT_TRUE(first.faults.empty());
  const std::vector<CheckersGame> openings = complete_turns(CheckersGame{});
  const auto opening = std::find_if(openings.begin(), openings.end(),
                                    [&](const CheckersGame& g) { return g.board == first.board; });
  ASSERT_NE(opening, openings.end())
      << "not one Black move from the start:" << ::testing::PrintToString(first);
  CheckersGame game = *opening;
  {
    SCOPED_TRACE("the first frame");
    expect_sharp(first);
  }

  const std::optional<std::pair<Square, Move>> play = simple_move(game);
  ASSERT_TRUE(play);
  const auto [piece, move] = *play;
  const MoveList moves = game.get_checker_legal_moves(piece.x, piece.y);
  click_square(piece.x, piece.y);
  BoardView view;
  ASSERT_TRUE(wait_until(
      [&](const BoardView& v) {
        return v.faults.empty() && v.board == game.board && v.ringed == bit_of(piece.x, piece.y) &&
               v.highlighted == destinations(moves);
      },
      5s, view))
      << "a click at the centre of (" << piece.x << ", " << piece.y
      << ") did not select it; seen:" << ::testing::PrintToString(view);
  {
    SCOPED_TRACE("the piece selected, its destinations highlighted");
    expect_sharp(view);
  }

  CheckersGame after = game;
  after.make_move(move);
  click_square(move.to_x, move.to_y);
  const std::optional<CheckersGame> reply =
      wait_for_one_of(complete_turns(after), 1200ms, 30s, view);
  ASSERT_TRUE(reply) << "the move (" << move.from_x << ", " << move.from_y << ") -> (" << move.to_x
                     << ", " << move.to_y << ") and Black's answer are not on screen; seen:"
                     << ::testing::PrintToString(view);

  const std::optional<int> status = close_window(10s);
  ASSERT_TRUE(status) << "the program still runs 10 s after the close request";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_wait_status(*status);
}

INSTANTIATE_TEST_SUITE_P(Screens, WineScreenScaleTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace checkers::e2e
