#include <gtest/gtest.h>
#include <pthread.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/stack.h>
#elif defined(_WIN32)
#include <process.h>
#include <windows.h>
#endif

#include <algorithm>
#include <chrono>
#include <functional>

#include "checkers/checkers_bot.hpp"
#include "checkers/checkers_bot/move_order.hpp"
#include "support/board_picture.hpp"

namespace checkers {
namespace {

using testing::from_picture;
using testing::kStartPicture;

CheckersBot small_bot() { return CheckersBot(TranspositionTable(1), ZobristHashing::from_seed(1)); }

TimeBudget milliseconds(std::uint32_t ms) { return TimeBudget{0, ms * 1'000'000U}; }

bool is_legal(const CheckersGame& game, const Move& move) {
  const MoveList legal = game.get_legal_moves();
  return std::find(legal.begin(), legal.end(), move) != legal.end();
}

TEST(Evaluate, CountsMenOneAndKingsThreeForBlack) {
  struct Case {
    const char* picture;
    std::int32_t score;
  };
  const Case cases[] = {
      {kStartPicture, 0},
      {R"(. B . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . . . .
          r . r . . . . .
          . . . . . . . .
          . . . . . . . .)",
       1},
      {R"(. . . . . . . .
          . . . . . . . .
          . . . . . . . .
          . . . . R . . .
          . . . . . . . .
          . . . . . . . .
          . . . . . b . .
          . . . . . . . .)",
       -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckersBot::evaluate(from_picture(c.picture, Color::Black)), c.score) << c.picture;
  }
}

TEST(MoveOrder, RotatesTheMovesBeforeTheRememberedIndex) {
  PackedMoveList moves;
  for (std::uint8_t i = 0; i < 5; ++i) moves.push_back(PackedMove{i, 0, false, false});
  const auto order = [&] {
    std::vector<int> v;
    for (const PackedMove m : moves) v.push_back(m.from);
    return v;
  };
  rotate_first(moves, 3);
  EXPECT_EQ(order(), (std::vector<int>{2, 0, 1, 3, 4}));
  rotate_first(moves, 1);
  EXPECT_EQ(order(), (std::vector<int>{2, 0, 1, 3, 4})) << "one move rotated is no change";
  rotate_first(moves, 5);
  EXPECT_EQ(order(), (std::vector<int>{4, 2, 0, 1, 3}));
}

// Black's man on (1,0) must jump (2,1) and then chooses its second jump: over (4,3) to a safe
// square, or over (2,3) onto (1,4), where the man on (0,5) takes it back.
constexpr const char* kChoiceOfContinuation = R"(
  . b . . . . . .
  . . r . . . . .
  . . . . . . . .
  . . r . r . . .
  . . . . . . . .
  r . . . . . . .
  . . . . . . . .
  . . . . . . . .)";

TEST(Search, TheJumpingSideChoosesItsOwnContinuation) {
  CheckersBot bot = small_bot();
  const CheckersGame game = from_picture(kChoiceOfContinuation, Color::Black);
  // After the safe continuation Black keeps one man against two: -1. Were the opponent to choose
  // the continuation, it would pick the recapture and the score would be -2.
  for (const std::uint64_t depth : {3U, 6U, 9U}) {
    EXPECT_EQ(
        bot.minimax(game, depth, kMinusInfinity, kPlusInfinity, true, Clock::time_point::max()), -1)
        << "depth " << depth;
  }
  CheckersGame jumping = game;
  jumping.make_move(Move{1, 0, 3, 2, true, false});
  ASSERT_EQ(jumping.turn, Color::Black);
  ASSERT_EQ(jumping.continue_jump_from, (Square{3, 2}));
  EXPECT_EQ(bot.get_best_move(jumping, true, milliseconds(50)), (Move{3, 2, 5, 4, true, false}));
}

TEST(Search, RedAsTheJumpingSideAlsoChoosesItsOwnContinuation) {
  // The same position seen from the other side: Red's man on (6,7) jumps (5,6), then chooses.
  const CheckersGame game = from_picture(R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . b
    . . . . . . . .
    . . . b . b . .
    . . . . . . . .
    . . . . . b . .
    . . . . . . r .)",
                                         Color::Red);
  CheckersBot bot = small_bot();
  EXPECT_EQ(bot.minimax(game, 6, kMinusInfinity, kPlusInfinity, false, Clock::time_point::max()),
            1);
}

TEST(Search, PositionsDifferingOnlyInTheSideToMoveDoNotShareResults) {
  const char* picture = R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . b . . . . .
    . . . r . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .)";
  const auto never = Clock::time_point::max();
  const auto score = [&](CheckersBot& bot, Color turn) {
    return bot.minimax(from_picture(picture, turn), 4, kMinusInfinity, kPlusInfinity,
                       turn == Color::Black, never);
  };
  // Whoever moves takes the other's man. Either side searched first must not answer for the other.
  for (const Color first : {Color::Black, Color::Red}) {
    CheckersBot bot = small_bot();
    const Color second = opponent(first);
    EXPECT_EQ(score(bot, first), first == Color::Black ? 1 : -1);
    EXPECT_EQ(score(bot, second), second == Color::Black ? 1 : -1);
  }
}

TEST(Search, NoLegalMoveGivesTheAllZeroMoveAtOnce) {
  const char* pictures[] = {
      // Black has no pieces.
      R"(. . . . . . . .
         . . . . . . . .
         . . . . . . . .
         . . . . . . . .
         . . . . . . . .
         r . . . . . . .
         . . . . . . . .
         . . . . . . . .)",
      // Black's only man is blocked: its step is taken and its jump has no landing square.
      R"(. . . . . . . .
         b . . . . . . .
         . r . . . . . .
         . . r . . . . .
         . . . . . . . .
         . . . . . . . .
         . . . . . . . .
         . . . . . . . .)",
  };
  for (const char* picture : pictures) {
    CheckersBot bot = small_bot();
    const auto start = Clock::now();
    const Move move = bot.get_best_move(from_picture(picture, Color::Black), true, {10, 0});
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(move, Move{}) << picture;
    EXPECT_LT(elapsed, std::chrono::seconds(5)) << "it must not wait for the budget";
  }
}

TEST(Search, ASingleLegalMoveIsReturnedOnlyAfterTheBudget) {
  const CheckersGame game = from_picture(R"(
    . . . . . . . .
    b . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . r
    . . . . . . . .)",
                                         Color::Black);
  CheckersBot bot = small_bot();
  const auto start = Clock::now();
  const Move move = bot.get_best_move(game, true, milliseconds(100));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_EQ(move, (Move{0, 1, 1, 2, false, false}));
  EXPECT_GT(bot.stats.completed_depth, CheckersBot::kFirstDepth) << "it kept deepening";
}

TEST(Search, AmongEqualScoresTheFirstSearchedMoveStays) {
  // No capture is within reach of a depth-5 iteration, so every move scores 0.
  const CheckersGame game = from_picture(R"(
    . b . . . b . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    r . . . . . . .)",
                                         Color::Black);
  CheckersBot bot = small_bot();
  EXPECT_EQ(bot.search_root(game, true, {.max_depth = 5}), (Move{1, 0, 2, 1, false, false}));
}

TEST(Search, TheAnswerIsLegalWhateverTheTableHolds) {
  const CheckersGame game;
  CheckersBot bot = small_bot();
  // Poison the slots of the start position's children and grandchildren with hints beyond their
  // move lists and scores no position can have.
  PackedMoveList moves;
  game.get_legal_moves(moves);
  std::uint8_t hint = 0;
  for (const PackedMove move : moves) {
    CheckersGame child = game;
    child.make_move(move);
    const std::uint64_t key = bot.zobrist.hash_position(child);
    bot.table.store(bot.table.slot_of(key), key, 1000, 3, 200 + hint++, Bound::LowerBound);
    PackedMoveList replies;
    child.get_legal_moves(replies);
    for (const PackedMove reply : replies) {
      CheckersGame grandchild = child;
      grandchild.make_move(reply);
      const std::uint64_t k = bot.zobrist.hash_position(grandchild);
      bot.table.store(bot.table.slot_of(k), k, -1000, 200, replies.size(), Bound::Exact);
    }
  }
  EXPECT_TRUE(is_legal(game, bot.get_best_move(game, true, milliseconds(50))));
}

#ifdef __EMSCRIPTEN__
// Without threads `work` runs on the main stack, which tests/engine.cmake makes 1 MiB here.
void on_stack_of(std::size_t bytes, const std::function<void()>& work) {
  ASSERT_LE(emscripten_stack_get_base() - emscripten_stack_get_end(), bytes);
  work();
}
#elif defined(_WIN32)
// Windows reserves a thread's stack at the program's default size (2 MiB with mingw-w64) unless it
// is told that the size is the reservation; winpthreads passes the size as the first commit only,
// so its thread would have 2 MiB here. 1 MiB is the main-thread stack of a program built by MSVC.
void on_stack_of(std::size_t bytes, const std::function<void()>& work) {
  auto run = [](void* argument) -> unsigned {
    (*static_cast<const std::function<void()>*>(argument))();
    return 0;
  };
  const auto thread = reinterpret_cast<HANDLE>(_beginthreadex(
      nullptr, static_cast<unsigned>(bytes), run, const_cast<std::function<void()>*>(&work),
      STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  ASSERT_NE(thread, nullptr) << "the thread did not start: error " << GetLastError();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}
#else
// Runs `work` on a thread whose stack is `bytes` large: the smallest main-thread stack among
// desktop systems is 1 MiB.
void on_stack_of(std::size_t bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}
#endif

// Few pieces and kings deepen very fast, some 200 plies and more in half a second; the search
// must fit a 1 MiB stack. How deep the clock lets it go depends on the machine and its load, so
// the depth is reached again under a node budget, with no clock.
TEST(Search, SparseEndgamesReturnALegalMoveAtTheRealBudgetOnASmallStack) {
  const CheckersGame king_against_king = from_picture(R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . B . . .
    . . . . . . . .
    . . . . . . . .
    . R . . . . . .
    . . . . . . . .)",
                                                      Color::Black);
  const CheckersGame king_against_man = from_picture(R"(
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . . . .
    . . . B . . . .
    . . . . . . . .
    . . . . . . . .
    . . . . . r . .)",
                                                     Color::Black);
  CheckersBot bot(TranspositionTable(64), ZobristHashing::register_keys());
  // A million nodes, a fraction of what half a second searches here, took each of these some
  // 200 to 270 plies deep (the random keys make it vary from run to run).
  constexpr std::uint64_t kNodes = 1'000'000;
  constexpr std::uint64_t kDeep = 100;
  int run = 0;
  for (const CheckersGame& game : {king_against_king, king_against_man}) {
    for (const bool black_moves : {true, false}) {
      CheckersGame position = game;
      position.turn = black_moves ? Color::Black : Color::Red;
      Move move;
      on_stack_of(std::size_t{1} << 20, [&] {
        move = bot.get_best_move(position, black_moves, {0, 500'000'000});
      });
      EXPECT_TRUE(is_legal(position, move));
      RecordProperty("deepest_ply_" + std::to_string(run++),
                     static_cast<int>(bot.stats.deepest_ply));
      // A fresh table, so that no stored result cuts the deep lines short.
      CheckersBot deep(TranspositionTable(64), ZobristHashing::register_keys());
      on_stack_of(std::size_t{1} << 20,
                  [&] { move = deep.search_root(position, black_moves, {.max_nodes = kNodes}); });
      EXPECT_TRUE(is_legal(position, move));
      EXPECT_GT(deep.stats.deepest_ply, kDeep) << "the endgame did not go deep";
    }
  }
}

}  // namespace
}  // namespace checkers

namespace checkers {
namespace {

// Sixteen Black kings with 49 moves between them: more than a game can reach. The rules list
// them all; the search refuses such a record rather than overrun its per-node storage.
TEST(SearchDeathTest, RefusesMoreMovesThanTwelvePiecesCanHave) {
  const CheckersGame crowded = testing::from_picture(R"(
    B . B . B . B .
    . . . . . . . .
    B . B . B . B .
    . . . . . . . .
    B . B . B . B .
    . . . . . . . .
    B . B . B . B .
    . . . . . . . .)",
                                                     Color::Black);
  const MoveList moves = crowded.get_legal_moves();
  ASSERT_EQ(moves.size(), 49U);
  EXPECT_TRUE(moves.on_heap());
  EXPECT_DEATH(
      {
        CheckersBot bot(TranspositionTable(1), ZobristHashing::from_seed(1));
        bot.minimax(crowded, 1, kMinusInfinity, kPlusInfinity, true, Clock::time_point::max());
      },
      "a side has more pieces than a game can have");
}

}  // namespace
}  // namespace checkers
