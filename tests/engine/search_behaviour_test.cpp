// The search's behaviour seen from outside: what the root answers, what the nodes leave in the
// table and what they return. Only the public interface is used, so that these tests hold while
// the search's inner workings change for speed.
//
// Many fixtures give one side no pieces: a node whose side to move cannot move returns its
// material at once and stores nothing, so a seeded table entry decides what such a child scores
// and keeps deciding it for as long as the entry's depth allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "checkers/checkers_bot.hpp"
#include "support/board_picture.hpp"
#include "support/printers.hpp"

namespace checkers {
namespace {

using testing::from_picture;

const Clock::time_point kNever = Clock::time_point::max();
constexpr std::uint64_t kNoDepthLimit = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kNoNodeLimit = std::numeric_limits<std::uint64_t>::max();

CheckersBot small_bot() {
  return CheckersBot(TranspositionTable(1), ZobristHashing::from_seed(20261216));
}

CheckersGame after(const CheckersGame& game, const Move& move) {
  CheckersGame child = game;
  child.make_move(move);
  return child;
}

std::uint64_t key_of(const CheckersBot& bot, const CheckersGame& game) {
  return bot.zobrist.hash_position(game);
}

const TableEntry& entry_of(const CheckersBot& bot, const CheckersGame& game) {
  return bot.table.entry(bot.table.slot_of(key_of(bot, game)));
}

void seed(CheckersBot& bot, const CheckersGame& game, std::int32_t score, std::uint64_t depth,
          Bound bound = Bound::Exact, std::uint64_t best_move_index = 255) {
  const std::uint64_t key = key_of(bot, game);
  bot.table.store(bot.table.slot_of(key), key, score, depth, best_move_index, bound);
}

bool untouched(const TableEntry& e) {
  const TableEntry fresh;
  return e.hash == fresh.hash && e.score == fresh.score && e.depth == fresh.depth &&
         e.best_move_index == fresh.best_move_index && e.bound == fresh.bound;
}

std::vector<std::size_t> touched_slots(const TranspositionTable& table) {
  std::vector<std::size_t> slots;
  for (std::size_t slot = 0; slot < table.size(); ++slot) {
    if (!untouched(table.entry(slot))) slots.push_back(slot);
  }
  return slots;
}

// The position of `move` in the legal-move list, or -1.
int index_in(const MoveList& moves, const Move& move) {
  const auto it = std::find(moves.begin(), moves.end(), move);
  return it == moves.end() ? -1 : static_cast<int>(it - moves.begin());
}

// ---------------------------------------------------------------------------------------------
// Iterative deepening at the root.

// Black men only: Red, to move in every root child, cannot move, so each child scores Black's
// material, 3, unless a seeded entry answers for it. Root moves in generation order:
//   m0 (1,0)-(2,1), m1 (1,0)-(0,1), m2 (5,0)-(6,1), m3 (5,0)-(4,1), m4 (7,2)-(6,3).
constexpr const char* kBlackMenAlone = R"(
  . b . . . b . .
  . . . . . . . .
  . . . . . . . b
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .)";

// Two men a side, far apart: every root child has replies, and since men only move forwards no
// root child can recur inside another one's tree, so each root child's slot ends up holding the
// result of its own search in the last iteration.
constexpr const char* kQuietMen = R"(
  . b . b . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . r . r .
  . . . . . . . .)";

TEST(IterativeDeepening, IterationsGoFiveSevenNine) {
  struct Case {
    std::uint64_t limit;
    std::uint64_t iterations;  // 5; 5, 7; 5, 7, 9
  };
  for (const Case c : {Case{5, 1}, Case{7, 2}, Case{9, 3}}) {
    SCOPED_TRACE(c.limit);
    {
      // Every root child is one node that cannot move, so each iteration costs one node a move.
      const CheckersGame game = from_picture(kBlackMenAlone, Color::Black);
      CheckersBot bot = small_bot();
      bot.search_root(game, true, {kNever, c.limit});
      EXPECT_EQ(bot.stats.completed_depth, c.limit);
      EXPECT_EQ(bot.stats.nodes, 5 * c.iterations);
    }
    {
      // The depth each iteration searched, as the root children's entries record it.
      const CheckersGame game = from_picture(kQuietMen, Color::Black);
      const MoveList moves = game.get_legal_moves();
      CheckersBot bot = small_bot();
      std::vector<std::size_t> slots;
      for (const Move& m : moves) slots.push_back(bot.table.slot_of(key_of(bot, after(game, m))));
      std::sort(slots.begin(), slots.end());
      ASSERT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end())
          << "the root children must not share a slot";
      bot.search_root(game, true, {kNever, c.limit});
      EXPECT_EQ(bot.stats.completed_depth, c.limit);
      for (const Move& m : moves) {
        const CheckersGame child = after(game, m);
        const TableEntry& e = entry_of(bot, child);
        EXPECT_EQ(e.hash, key_of(bot, child));
        EXPECT_EQ(std::uint64_t{e.depth}, c.limit) << "each root child is searched that deep";
      }
    }
  }
}

// The same with Red's men alone, Red to move; each child scores -3. Root moves:
//   m0 (0,5)-(1,4), m1 (2,7)-(1,6), m2 (2,7)-(3,6), m3 (6,7)-(5,6), m4 (6,7)-(7,6).
constexpr const char* kRedMenAlone = R"(
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  r . . . . . . .
  . . . . . . . .
  . . r . . . r .)";

// An exact score for root move `move`, valid for iterations up to `depth`.
struct Seed {
  std::size_t move;
  std::int32_t score;
  std::uint64_t depth;
};

struct RootCase {
  const char* name;
  const char* picture;
  Color turn;
  std::vector<Seed> seeds;
  std::uint64_t max_depth;
  int answer;  // the index of the expected answer in the legal-move list
};

void check_root_answers(const RootCase& c) {
  SCOPED_TRACE(c.name);
  const CheckersGame game = from_picture(c.picture, c.turn);
  const MoveList moves = game.get_legal_moves();
  ASSERT_EQ(moves.size(), 5U);
  const std::int32_t material = CheckersBot::evaluate(game);
  ASSERT_EQ(material, c.turn == Color::Black ? 3 : -3);
  CheckersBot bot = small_bot();
  for (const Seed& s : c.seeds) seed(bot, after(game, moves[s.move]), s.score, s.depth);
  const Move answer = bot.search_root(game, c.turn == Color::Black, {kNever, c.max_depth});
  EXPECT_EQ(bot.stats.completed_depth, c.max_depth);
  EXPECT_EQ(index_in(moves, answer), c.answer);
}

TEST(IterativeDeepening, ALaterIterationReplacesTheAnswerOnlyWithAStrictlyBetterScore) {
  const RootCase cases[] = {
      // Depth 5: m1 scores 8 and leads. Depth 7: m1 falls to 3 and m3 still scores 5, the best
      // of this iteration, yet below the 8 carried over from the first one.
      {"a lower best later", kBlackMenAlone, Color::Black, {{1, 8, 5}, {3, 5, 255}}, 7, 1},
      {"a lower best later, minimising",
       kRedMenAlone,
       Color::Red,
       {{1, -8, 5}, {3, -5, 255}},
       7,
       1},
      // m3 ties m1's 8 at depth 5, where m1 came first; at depth 7 its 8 only equals the
      // carried best, so m1 stays.
      {"an equal score later", kBlackMenAlone, Color::Black, {{1, 8, 5}, {3, 8, 255}}, 7, 1},
      // Depth 5: m2's 2 leads the 1s. Depth 7: every move scores 3, better than 2, and the first
      // searched takes it: m1, which the rotation by index 2 put first.
      {"a better score later",
       kBlackMenAlone,
       Color::Black,
       {{0, 1, 5}, {1, 1, 5}, {2, 2, 5}, {3, 1, 5}, {4, 1, 5}},
       7,
       1},
  };
  for (const RootCase& c : cases) check_root_answers(c);
}

// When every move of an iteration scores the same and beats the carried best, the first move
// searched becomes the answer, so the answer shows the order in which the iteration went.
TEST(IterativeDeepening, EachIterationRotatesTheMovesBeforeTheBestIndex) {
  const auto lead = [](std::size_t best, std::uint64_t depth) {
    std::vector<Seed> seeds;
    for (std::size_t i = 0; i < 5; ++i) seeds.push_back({i, i == best ? 2 : 1, depth});
    return seeds;
  };
  const RootCase cases[] = {
      // Best index 3 after depth 5: depth 7 searches m2 m0 m1 m3 m4.
      {"index 3", kBlackMenAlone, Color::Black, lead(3, 5), 7, 2},
      // Best index 4: m3 m0 m1 m2 m4.
      {"index 4", kBlackMenAlone, Color::Black, lead(4, 5), 7, 3},
      // Rotating one move, or none, leaves the order alone.
      {"index 1", kBlackMenAlone, Color::Black, lead(1, 5), 7, 0},
      {"index 0", kBlackMenAlone, Color::Black, lead(0, 5), 7, 0},
      {"index 3, minimising", kRedMenAlone, Color::Red,
       std::vector<Seed>{{0, -1, 5}, {1, -1, 5}, {2, -1, 5}, {3, -2, 5}, {4, -1, 5}}, 7, 2},
      // m3 leads at depths 5 and 7, so nothing at depth 7 beats it and index 3 stands, although
      // the move list has been reordered: depth 7 goes m2 m0 m1 m3 m4, depth 9 m1 m2 m0 m3 m4,
      // where every move scores 3.
      {"index 3 kept through an iteration", kBlackMenAlone, Color::Black, lead(3, 7), 9, 1},
  };
  for (const RootCase& c : cases) check_root_answers(c);
}

// ---------------------------------------------------------------------------------------------
// What a node stores.

// Black's man on (6,1) has two plain steps, the man on (1,6) two steps that crown it; Red's man
// has two plain steps. Material +1; after a crowning +3.
constexpr const char* kCrowningAhead = R"(
  . . . . . . . .
  . . . . . . b .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . b . . . . . .
  . . . . r . . .)";

TEST(NodeResult, TheStoredBoundTellsWhatTheScoreMeans) {
  struct Case {
    const char* name;
    Color turn;
    std::int32_t alpha;
    std::int32_t beta;
    std::int32_t score;
    int best_index;
    Bound bound;
  };
  // Depth 1. Black's children score 1, 1, 3, 3; Red's children 1, 1.
  const Case cases[] = {
      {"maximising inside the window", Color::Black, kMinusInfinity, kPlusInfinity, 3, 2,
       Bound::Exact},
      // The first crowning reaches beta 2 and cuts off the second.
      {"maximising at or above beta", Color::Black, kMinusInfinity, 2, 3, 2, Bound::LowerBound},
      {"maximising at or below alpha", Color::Black, 3, kPlusInfinity, 3, 2, Bound::UpperBound},
      // A minimising node lowers beta to its best score, so its result always counts as
      // reaching beta once it is above the alpha it was given.
      {"minimising inside the window", Color::Red, kMinusInfinity, kPlusInfinity, 1, 0,
       Bound::LowerBound},
      {"minimising at or below alpha", Color::Red, 1, kPlusInfinity, 1, 0, Bound::UpperBound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckersGame game = from_picture(kCrowningAhead, c.turn);
    CheckersBot bot = small_bot();
    const std::int32_t score =
        bot.minimax(game, 1, c.alpha, c.beta, c.turn == Color::Black, kNever);
    EXPECT_EQ(score, c.score);
    const TableEntry& e = entry_of(bot, game);
    EXPECT_EQ(e.hash, key_of(bot, game));
    EXPECT_EQ(e.score, c.score);
    EXPECT_EQ(int{e.depth}, 1);
    EXPECT_EQ(int{e.best_move_index}, c.best_index);
    EXPECT_EQ(e.bound, c.bound);
  }
}

// Black's man on (2,3) must take Red's last man and then Red cannot move.
constexpr const char* kLastRedManTaken = R"(
  . . . . . . . .
  . . . . . . b .
  . . . . . . . .
  . . b . . . . .
  . . . r . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .)";

// Black's man on (7,4) cannot step onto (6,5) nor jump it, the landing square being taken.
constexpr const char* kBlackBlocked = R"(
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . b
  . . . . . . r .
  . . . . . R . .
  . . . . . . . .)";

TEST(NodeResult, LeavesStuckNodesAndInterruptedNodesStoreNothing) {
  struct Case {
    const char* name;
    const char* picture;
    std::uint64_t depth;
    bool deadline_due;
    bool from_root;
    bool stores_itself;  // otherwise no slot at all is written
  };
  const Case cases[] = {
      {"a leaf", kCrowningAhead, 0, false, false, false},
      {"a node whose side cannot move", kBlackBlocked, 3, false, false, false},
      // The node stores; its children are leaves.
      {"above leaves", kCrowningAhead, 1, false, false, true},
      // The node stores; its only child is Red unable to move.
      {"above a stuck node", kLastRedManTaken, 3, false, false, true},
      {"a deadline already due", kCrowningAhead, 4, true, false, false},
      {"a root search with its deadline already due", kCrowningAhead, 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckersGame game = from_picture(c.picture, Color::Black);
    CheckersBot bot = small_bot();
    const Clock::time_point deadline =
        c.deadline_due ? Clock::now() - std::chrono::seconds(1) : kNever;
    if (c.from_root) {
      const Move answer = bot.search_root(game, true, {deadline});
      EXPECT_EQ(answer, game.get_legal_moves()[0]) << "nothing searched in time: the first move";
    } else {
      const std::int32_t score =
          bot.minimax(game, c.depth, kMinusInfinity, kPlusInfinity, true, deadline);
      if (c.deadline_due) {
        EXPECT_EQ(score, 0) << "an interrupted search scores 0";
      }
    }
    const std::vector<std::size_t> written = touched_slots(bot.table);
    if (c.stores_itself) {
      ASSERT_EQ(written.size(), 1U);
      EXPECT_EQ(written[0], bot.table.slot_of(key_of(bot, game)));
      EXPECT_EQ(bot.table.entry(written[0]).hash, key_of(bot, game));
    } else {
      EXPECT_TRUE(written.empty()) << written.size() << " slots written";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// A search cut short. A node budget stops the search where the deadline would, at the first
// check that finds the budget reached, so these tests choose the point without the clock.

SearchLimits budget(std::uint64_t nodes, std::uint64_t max_depth = kNoDepthLimit) {
  return SearchLimits{.max_depth = max_depth, .max_nodes = nodes};
}

TEST(InterruptedSearch, NoIterationStartsAfterTheOneCutShort) {
  // Every root child of kBlackMenAlone is one node, in which Red cannot move, and the root checks
  // after each: five nodes an iteration, and a budget of N stops the search after its N-th node.
  const CheckersGame game = from_picture(kBlackMenAlone, Color::Black);
  constexpr std::uint64_t kIterations = 3;  // depths 5, 7 and 9
  for (std::uint64_t n = 1; n <= 5 * kIterations + 2; ++n) {
    SCOPED_TRACE(n);
    CheckersBot bot = small_bot();
    bot.search_root(game, true, budget(n, 9));
    EXPECT_EQ(bot.stats.nodes, std::min(n, 5 * kIterations));
    // An iteration finished when its fifth node came before the budget was reached.
    const std::uint64_t finished = std::min((n - 1) / 5, kIterations);
    EXPECT_EQ(bot.stats.completed_depth, finished == 0 ? 0 : 5 + 2 * (finished - 1));
  }
}

TEST(InterruptedSearch, RootMovesSearchedBeforeTheStopCountAndTheLastOneDoesNot) {
  // m0 scores 2 at depths 5 and 7, the other moves 1 at depth 5 and 3 (their material) deeper.
  // Depth 5 (nodes 1 to 5) leaves m0 the answer with 2; depth 7 searches m0 (node 6), then m1
  // (node 7), whose 3 is the first score to beat 2.
  const CheckersGame game = from_picture(kBlackMenAlone, Color::Black);
  const MoveList moves = game.get_legal_moves();
  const auto seeded_bot = [&] {
    CheckersBot bot = small_bot();
    seed(bot, after(game, moves[0]), 2, 7);
    for (std::size_t i = 1; i < moves.size(); ++i) seed(bot, after(game, moves[i]), 1, 5);
    return bot;
  };
  struct Case {
    std::uint64_t budget;
    int answer;
  };
  const Case cases[] = {
      {1, 0},  // nothing searched in time: the first move
      {6, 0},  // depth 7 stopped after m0, which beat nothing
      {7, 0},  // stopped after m1: its 3 is not taken
      {8, 1},  // m1 searched before the stop: it counts as in a finished iteration
      {kNoNodeLimit, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.budget);
    CheckersBot bot = seeded_bot();
    EXPECT_EQ(index_in(moves, bot.search_root(game, true, budget(c.budget, 9))), c.answer);
  }
}

// Two Black men against a Red king that cannot reach them within the plies searched: every root
// move scores -1 at every depth, so the first move stays the answer however early the search
// stops. A root child cut short returns 0, which would beat -1 if it were taken.
constexpr const char* kBlackBehind = R"(
  . . . . . b . b
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  R . . . . . . .)";

TEST(InterruptedSearch, TheZeroOfAChildCutShortIsNeverTaken) {
  const CheckersGame game = from_picture(kBlackBehind, Color::Black);
  const MoveList moves = game.get_legal_moves();
  ASSERT_EQ(moves.size(), 3U);
  constexpr std::uint64_t kDepth = 9;
  for (const Move& m : moves) {
    for (std::uint64_t depth = 5; depth <= kDepth; depth += 2) {
      CheckersBot bot = small_bot();
      ASSERT_EQ(bot.minimax(after(game, m), depth, kMinusInfinity, kPlusInfinity, false, kNever),
                -1)
          << "every move must score -1 at every depth";
    }
  }
  CheckersBot full = small_bot();
  full.search_root(game, true, budget(kNoNodeLimit, kDepth));
  for (std::uint64_t n = 1; n <= full.stats.nodes; ++n) {
    SCOPED_TRACE(n);
    CheckersBot bot = small_bot();
    EXPECT_EQ(index_in(moves, bot.search_root(game, true, budget(n, kDepth))), 0);
  }
}

TEST(InterruptedSearch, ANodeCutShortStoresNothingAndItsFinishedChildrenStoreAsInAFullSearch) {
  // Red to move: both of Red's steps let Black crown, so the node scores 3 in the window
  // (0, +inf); a 0 taken from a child cut short would cut it off at alpha. Four plies deep no
  // slot is written twice, so every entry that a stopped search leaves is one that the full
  // search leaves too, unless a node stored what it saw before the stop.
  const CheckersGame game = from_picture(kCrowningAhead, Color::Red);
  constexpr std::uint64_t kDepth = 4;
  CheckersBot full = small_bot();
  ASSERT_EQ(full.minimax(game, kDepth, 0, kPlusInfinity, false, kNever), 3);
  const std::size_t own_slot = full.table.slot_of(key_of(full, game));
  ASSERT_EQ(full.table.entry(own_slot).hash, key_of(full, game));
  for (std::uint64_t n = 1; n <= full.stats.nodes + 1; ++n) {
    SCOPED_TRACE(n);
    CheckersBot bot = small_bot();
    const std::int32_t score = bot.minimax(game, kDepth, 0, kPlusInfinity, false, budget(n));
    const bool stopped = n <= full.stats.nodes;
    EXPECT_EQ(score, stopped ? 0 : 3);
    EXPECT_EQ(untouched(bot.table.entry(own_slot)), stopped);
    for (const std::size_t slot : touched_slots(bot.table)) {
      SCOPED_TRACE(slot);
      const TableEntry& e = bot.table.entry(slot);
      const TableEntry& f = full.table.entry(slot);
      EXPECT_TRUE(e.hash == f.hash && e.score == f.score && e.depth == f.depth &&
                  e.best_move_index == f.best_move_index && e.bound == f.bound);
    }
  }
}

// The budget means what the deadline means: a budget that the first check finds reached stops the
// search exactly as a deadline already due does.
TEST(InterruptedSearch, ABudgetOfOneNodeStopsAsADeadlineAlreadyDue) {
  const CheckersGame game;
  const Clock::time_point due = Clock::now() - std::chrono::seconds(1);
  for (const bool from_root : {true, false}) {
    SCOPED_TRACE(from_root);
    const auto run = [&](const SearchLimits& limits, CheckersBot& bot) {
      if (from_root) {
        EXPECT_EQ(bot.search_root(game, true, limits), game.get_legal_moves()[0]);
      } else {
        EXPECT_EQ(bot.minimax(game, 6, kMinusInfinity, kPlusInfinity, true, limits), 0);
      }
    };
    CheckersBot by_clock = small_bot();
    run(SearchLimits{.deadline = due}, by_clock);
    for (const std::uint64_t n : {0U, 1U}) {
      CheckersBot by_budget = small_bot();
      run(budget(n), by_budget);
      EXPECT_EQ(by_budget.stats.nodes, by_clock.stats.nodes);
      EXPECT_EQ(by_budget.stats.completed_depth, 0U);
      EXPECT_EQ(by_budget.stats.deepest_ply, by_clock.stats.deepest_ply);
      EXPECT_TRUE(touched_slots(by_budget.table).empty());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// What a node takes from the table.

TEST(TableUse, ADepthZeroNodeReturnsAUsableStoredScore) {
  struct Case {
    const char* name;
    std::optional<std::size_t> child;  // seed this child of the position, else the position
    bool other_position;               // seed another position in the same slot instead
    std::int32_t score;
    std::uint64_t depth;
    Bound bound;
    std::uint64_t search_depth;
    std::int32_t alpha;
    std::int32_t beta;
    std::int32_t expected;
  };
  // The position's evaluation is +1; at depth 1 Black's best child is a crowning, +3.
  const Case cases[] = {
      {"exact", std::nullopt, false, 17, 0, Bound::Exact, 0, kMinusInfinity, kPlusInfinity, 17},
      {"exact from a deeper search", std::nullopt, false, 17, 6, Bound::Exact, 0, kMinusInfinity,
       kPlusInfinity, 17},
      {"lower bound at beta", std::nullopt, false, 20, 0, Bound::LowerBound, 0, kMinusInfinity, 10,
       20},
      {"upper bound at alpha", std::nullopt, false, -20, 0, Bound::UpperBound, 0, -10,
       kPlusInfinity, -20},
      {"another position in the slot", std::nullopt, true, 17, 0, Bound::Exact, 0, kMinusInfinity,
       kPlusInfinity, 1},
      // The child (6,1)-(7,2) would evaluate to +1; its stored 30 beats the crownings.
      {"a leaf of a search", 0, false, 30, 0, Bound::Exact, 1, kMinusInfinity, kPlusInfinity, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckersGame game = from_picture(kCrowningAhead, Color::Black);
    ASSERT_EQ(CheckersBot::evaluate(game), 1);
    CheckersBot bot = small_bot();
    const CheckersGame seeded = c.child ? after(game, game.get_legal_moves()[*c.child]) : game;
    if (c.other_position) {
      const std::uint64_t other = key_of(bot, seeded) ^ bot.table.size();
      ASSERT_EQ(bot.table.slot_of(other), bot.table.slot_of(key_of(bot, seeded)));
      bot.table.store(bot.table.slot_of(other), other, c.score, c.depth, 255, c.bound);
    } else {
      seed(bot, seeded, c.score, c.depth, c.bound);
    }
    EXPECT_EQ(bot.minimax(game, c.search_depth, c.alpha, c.beta, true, kNever), c.expected);
  }
}

// Black to move, depth 1, no Red piece: m0 (0,3)-(1,4), m1 (7,6)-(6,7) crowning, m2 and m3 the
// king's steps to (3,6) and (5,6). The crowning alone scores 7, the others 5.
constexpr const char* kOneCrowning = R"(
  . . . . . . . .
  . . . . . . . .
  . . . . . . . .
  b . . . . . . .
  . . . . . . . .
  . . . . . . . .
  . . . . . . . b
  . . . . B . . .)";

TEST(TableUse, TheRememberedIndexRotatesTheMovesBeforeIt) {
  struct Case {
    const char* name;
    std::optional<std::uint64_t> hint;  // stored for the position with the bound and depth below
    Bound bound;
    std::int32_t score;
    std::uint64_t depth;
    bool other_position;
    int crowning_searched_at;  // the stored best-move index
  };
  const Case cases[] = {
      {"no entry", std::nullopt, Bound::Exact, 0, 0, false, 1},
      {"hint 0", 0, Bound::Exact, 0, 0, false, 1},
      {"hint 1", 1, Bound::Exact, 0, 0, false, 1},
      {"hint 2: m1 m0 m2 m3", 2, Bound::Exact, 0, 0, false, 0},
      {"hint 3: m2 m0 m1 m3", 3, Bound::Exact, 0, 0, false, 2},
      {"hint 4: m3 m0 m1 m2", 4, Bound::Exact, 0, 0, false, 2},
      {"hint beyond the list", 5, Bound::Exact, 0, 0, false, 1},
      {"none remembered", 255, Bound::Exact, 0, 0, false, 1},
      {"hint of another position", 2, Bound::Exact, 0, 0, true, 1},
      // Deep enough to narrow the window without cutting off: the hint still orders the moves.
      {"lower bound kept searching", 2, Bound::LowerBound, -10, 1, false, 0},
      {"upper bound kept searching", 3, Bound::UpperBound, 10, 1, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckersGame game = from_picture(kOneCrowning, Color::Black);
    const MoveList moves = game.get_legal_moves();
    ASSERT_EQ(moves.size(), 4U);
    ASSERT_EQ(moves[1], (Move{7, 6, 6, 7, false, true}));
    CheckersBot bot = small_bot();
    const std::uint64_t key = key_of(bot, game);
    if (c.hint) {
      const std::uint64_t hash = c.other_position ? key ^ bot.table.size() : key;
      ASSERT_EQ(bot.table.slot_of(hash), bot.table.slot_of(key));
      bot.table.store(bot.table.slot_of(hash), hash, c.score, c.depth, *c.hint, c.bound);
    }
    EXPECT_EQ(bot.minimax(game, 1, kMinusInfinity, kPlusInfinity, true, kNever), 7);
    const TableEntry& e = entry_of(bot, game);
    ASSERT_EQ(e.hash, key);
    EXPECT_EQ(int{e.best_move_index}, c.crowning_searched_at);
  }
}

// ---------------------------------------------------------------------------------------------
// What the statistics say.

TEST(SearchStatistics, TheDeepestPlyCountsEveryCallAtItsOwnPly) {
  struct Case {
    const char* name;
    const char* picture;
    std::uint64_t depth;
    bool seed_children;  // each child answers from the table at any depth up to 1
    std::uint64_t deepest_ply;
  };
  const Case cases[] = {
      {"a leaf alone", kCrowningAhead, 0, false, 0},
      {"leaves below", kCrowningAhead, 1, false, 1},
      {"depth-1 children that search their leaves", kCrowningAhead, 2, false, 2},
      {"depth-1 children answered by the table", kCrowningAhead, 2, true, 1},
      // Red cannot move in any child.
      {"depth-1 children without a move", kBlackMenAlone, 2, false, 1},
      {"deeper children without a move", kBlackMenAlone, 4, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckersGame game = from_picture(c.picture, Color::Black);
    CheckersBot bot = small_bot();
    if (c.seed_children) {
      for (const Move& m : game.get_legal_moves()) seed(bot, after(game, m), 1, 1);
    }
    bot.minimax(game, c.depth, kMinusInfinity, kPlusInfinity, true, kNever);
    EXPECT_EQ(bot.stats.deepest_ply, c.deepest_ply);
  }
}

// ---------------------------------------------------------------------------------------------
// Roles and scores.

TEST(ContinuedJump, TheRootsChildAfterAJumpThatGoesOnKeepsTheRootsRole) {
  struct Case {
    const char* name;
    const char* picture;
    Color turn;
    Move jump;
    std::int32_t child_score;
    Bound child_bound;
  };
  const Case cases[] = {
      // Black's man must take (2,1), then either (4,3), landing safe on (5,4), or (2,3), landing
      // on (1,4) where (0,5) takes it back and Black has nothing left: -2. After the safe jump
      // no piece can reach another within the remaining plies, and no man a crowning row:
      // Black keeps one man against two, -1. Black chooses: -1, and a maximising node with the
      // full window is exact.
      {"Black", R"(
        . b . . . . . .
        . . r . . . . .
        . . . . . . . .
        . . r . r . . .
        . . . . . . . .
        r . . . . . . .
        . . . . . . . .
        . . . . . . . .)",
       Color::Black, Move{1, 0, 3, 2, true, false}, -1, Bound::Exact},
      // The same mirrored for Red: Red chooses +1, and a minimising node counts as a lower bound.
      {"Red", R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . b
        . . . . . . . .
        . . . b . b . .
        . . . . . . . .
        . . . . . b . .
        . . . . . . r .)",
       Color::Red, Move{6, 7, 4, 5, true, false}, 1, Bound::LowerBound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckersGame game = from_picture(c.picture, c.turn);
    ASSERT_EQ(game.get_legal_moves(), MoveList{c.jump});
    const CheckersGame child = after(game, c.jump);
    ASSERT_EQ(child.turn, c.turn) << "the jump goes on";
    CheckersBot bot = small_bot();
    bot.search_root(game, c.turn == Color::Black, {kNever, 5});
    const TableEntry& e = entry_of(bot, child);
    ASSERT_EQ(e.hash, key_of(bot, child));
    EXPECT_EQ(int{e.depth}, 5);
    EXPECT_EQ(e.score, c.child_score);
    EXPECT_EQ(e.bound, c.child_bound);
  }
}

TEST(NoMoves, ASideThatCannotMoveScoresItsMaterial) {
  struct Case {
    const char* name;
    const char* picture;
    Color turn;
    std::uint64_t depth;
    std::int32_t score;
  };
  const Case cases[] = {
      // After the forced capture Red has no piece and, with plies still to go, no move: two
      // Black men, +2.
      {"no piece left", kLastRedManTaken, Color::Black, 2, 2},
      {"no piece left, deeper", kLastRedManTaken, Color::Black, 5, 2},
      // Red's king must take (4,5) and lands on (5,6), which blocks Black's last man behind
      // (6,5): Black, to move without a move, has one man against a king and a man, -3.
      {"blocked", R"(
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . R . . . b
        . . . . b . r .
        . . . . . . . .
        . . . . . . . .)",
       Color::Red, 3, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckersGame game = from_picture(c.picture, c.turn);
    ASSERT_EQ(game.get_legal_moves().size(), 1U);
    CheckersBot bot = small_bot();
    EXPECT_EQ(
        bot.minimax(game, c.depth, kMinusInfinity, kPlusInfinity, c.turn == Color::Black, kNever),
        c.score);
  }
}

}  // namespace
}  // namespace checkers
