// Thousands of random clicks anywhere in the window: the program keeps running, shows only
// boards that can occur, and still answers and closes cleanly at the end.
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <random>
#include <thread>

#include "e2e/program_window.hpp"

namespace checkers::e2e {
namespace {

constexpr int kClicks = 2000;
constexpr int kClicksPerRun = 25;    // one xdotool run
constexpr int kClicksPerLook = 100;  // a screenshot check after this many
constexpr std::uint32_t kSeed = 20241216;

int count(Bitboard set) { return std::popcount(set); }

Bitboard destinations(const MoveList& moves) {
  Bitboard set = 0;
  for (const Move& m : moves) set |= bit_of(m.to_x, m.to_y);
  return set;
}

// What a selection may highlight. The screen does not tell whether a Red multi-jump is pending:
// without one, the piece's legal moves; with one on the ringed piece, its captures; with one
// elsewhere, nothing.
bool highlight_fits(const BoardView& view) {
  if (view.ringed == 0) return view.highlighted == 0;
  const auto index = static_cast<std::uint64_t>(std::countr_zero(view.ringed));
  const std::uint64_t x = index % 8;
  const std::uint64_t y = index / 8;
  if (view.highlighted == 0) return true;
  CheckersGame game = CheckersGame::empty(Color::Red);
  game.board = view.board;
  if (view.highlighted == destinations(game.get_checker_legal_moves(x, y))) return true;
  game.continue_jump_from = Square{x, y};
  const MoveList continuing = game.get_checker_legal_moves(x, y);
  const bool all_captures =
      std::all_of(continuing.begin(), continuing.end(), [](const Move& m) { return m.is_capture; });
  return all_captures && view.highlighted == destinations(continuing);
}

// Checks one reading against the rules of what can be on screen, and against the last counts.
void expect_possible(const BoardView& view, int& black, int& red, int clicks_so_far) {
  SCOPED_TRACE(str("after ", clicks_so_far, " clicks:", ::testing::PrintToString(view)));
  EXPECT_TRUE(view.faults.empty());
  EXPECT_EQ(view.board.occupied() & kLightSquares, 0U) << "a piece on a light square";
  EXPECT_EQ(view.highlighted & kLightSquares, 0U) << "a light square highlighted";
  EXPECT_EQ(view.highlighted & view.board.occupied(), 0U) << "an occupied square highlighted";
  EXPECT_LE(count(view.ringed), 1) << "more than one selection ring";
  EXPECT_TRUE(highlight_fits(view)) << "the highlight is not the ringed piece's moves";
  const int now_black = count(view.board.black);
  const int now_red = count(view.board.red);
  EXPECT_LE(now_black, black) << "Black has more pieces than before";
  EXPECT_LE(now_red, red) << "Red has more pieces than before";
  black = now_black;
  red = now_red;
}

TEST_F(ProgramWindowTest, SurvivesAStormOfRandomClicks) {
  const BoardView first = wait_for_first_frame();
  ASSERT_TRUE(first.faults.empty());
  int black = 12;
  int red = 12;
  expect_possible(first, black, red, 0);

  std::mt19937 rng(kSeed);
  std::uniform_int_distribution<int> pick_x(0, 799);
  std::uniform_int_distribution<int> pick_y(0, 599);
  std::bernoulli_distribution right_button(0.25);
  // Clicks anywhere seldom hit a piece and then one of its destinations, so part of the storm
  // aims: a Red piece of the last board seen, then a square one or two diagonal steps away.
  std::bernoulli_distribution aimed(0.3);
  std::uniform_int_distribution<int> step(-2, 2);

  const auto start = Clock::now();
  int looks = 0;
  int changes = 0;
  BoardView last = first;
  int done = 0;
  for (int next_look = kClicksPerLook; done < kClicks;) {
    std::vector<Click> run;
    while (static_cast<int>(run.size()) < kClicksPerRun) {
      if (aimed(rng) && last.board.red != 0) {
        // Wait past a frame after each of the two, so that they count as separate clicks.
        Bitboard pieces = last.board.red;
        for (int skip = static_cast<int>(rng() % static_cast<unsigned>(count(pieces))); skip > 0;
             --skip) {
          pieces &= pieces - 1;
        }
        const int index = std::countr_zero(pieces);
        const int x = index % 8;
        const int y = index / 8;
        const int dx = step(rng);
        const int dy = (dx < 0 ? -dx : dx) * (rng() % 2 == 0 ? 1 : -1);
        run.push_back({square_centre(x), square_centre(y), Button::Left, 40});
        // Kept inside the window: xdotool would read a negative coordinate as an option.
        run.push_back({std::clamp(square_centre(x) + 64 * dx, 0, 799),
                       std::clamp(square_centre(y) + 64 * dy, 0, 599), Button::Left, 40});
      } else {
        run.push_back(
            {pick_x(rng), pick_y(rng), right_button(rng) ? Button::Right : Button::Left, 5});
      }
    }
    click(run);
    done += static_cast<int>(run.size());
    if (done < next_look) continue;
    next_look += kClicksPerLook;
    ASSERT_TRUE(program_running())
        << "the program ended after " << done
        << " clicks: " << describe_wait_status(program_status().value_or(0));
    const BoardView view = look();
    expect_possible(view, black, red, done);
    ++looks;
    if (view.board != last.board) ++changes;
    last = view;
  }
  const auto storm_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  note(done, " clicks (seed ", kSeed, ") in ", storm_ms, " ms; ", looks,
       " checks, the board changed between ", changes, " of them; pieces left: Black ", black,
       ", Red ", red);

  // Let the computer finish its turn, then drop any selection and select a piece: the program
  // still takes input and repaints.
  BoardView view;
  std::optional<Board> board;
  auto since = Clock::now();
  ASSERT_TRUE(wait_until(
      [&](const BoardView& v) {
        if (!board || *board != v.board) {
          board = v.board;
          since = Clock::now();
        }
        return v.faults.empty() && Clock::now() - since >= 1200ms;
      },
      30s, view))
      << "the board does not settle:" << ::testing::PrintToString(view);
  expect_possible(view, black, red, done);
  note("board after the storm:\n", describe(view));

  click({{700, 300, Button::Right}});
  ASSERT_TRUE(
      wait_until([](const BoardView& v) { return v.ringed == 0 && v.highlighted == 0; }, 5s, view))
      << "the right button did not drop the selection:" << ::testing::PrintToString(view);
  ASSERT_NE(view.board.occupied(), 0U);
  const auto index = static_cast<std::uint64_t>(
      std::countr_zero(view.board.red != 0 ? view.board.red : view.board.black));
  click_square(index % 8, index / 8);
  ASSERT_TRUE(
      wait_until([&](const BoardView& v) { return v.ringed == Bitboard{1} << index; }, 5s, view))
      << "clicking the piece on (" << index % 8 << ", " << index / 8
      << ") shows no ring:" << ::testing::PrintToString(view);

  const std::optional<int> status = close_window(10s);
  ASSERT_TRUE(status) << "the program still runs 10 s after the close request";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << describe_wait_status(*status);
}

}  // namespace
}  // namespace checkers::e2e
