// The computer opponent: alpha-beta minimax with iterative deepening under a wall-clock deadline,
// a transposition table and a material evaluation. Scores are absolute: positive favours Black.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>

#include "checkers/checkers_bot/deadline.hpp"
#include "checkers/checkers_bot/transposition_table.hpp"
#include "checkers/checkers_bot/zobrist.hpp"
#include "checkers/checkers_game.hpp"

namespace checkers {

struct TimeBudget {
  std::uint64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
};

inline constexpr std::int32_t kMinusInfinity = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kPlusInfinity = std::numeric_limits<std::int32_t>::max();

// When a search stops. The node budget stops it exactly where and as the deadline would, at the
// first check that finds that many nodes searched, so that tests and benchmarks can cut a search
// at a point that does not depend on the machine's speed.
struct SearchLimits {
  Clock::time_point deadline = Clock::time_point::max();
  std::uint64_t max_depth = std::numeric_limits<std::uint64_t>::max();  // the last iteration
  std::uint64_t max_nodes = std::numeric_limits<std::uint64_t>::max();
};

// What the last root search did.
struct SearchStats {
  std::uint64_t nodes = 0;            // minimax calls
  std::uint64_t completed_depth = 0;  // the deepest iteration that finished, 0 if none
  std::uint64_t deepest_ply = 0;      // the most nested minimax calls below the root
};

class CheckersBot {
 public:
  static constexpr std::uint64_t kFirstDepth = 5;

  CheckersBot(TranspositionTable table, ZobristHashing zobrist);

  // The move to play, searched deeper and deeper until the budget has passed; the all-zero move,
  // at once, when the side to move has none. `maximizing` tells whether the side to move is the
  // maximising one (the frame loop passes true for Black).
  Move get_best_move(const CheckersGame& game, bool maximizing, TimeBudget time_budget);

  // The same iterative deepening under explicit limits.
  Move search_root(const CheckersGame& game, bool maximizing, const SearchLimits& limits);

  // The score of `game` searched `depth` plies deep in the window (alpha, beta); 0 when the
  // deadline struck inside.
  std::int32_t minimax(const CheckersGame& game, std::uint64_t depth, std::int32_t alpha,
                       std::int32_t beta, bool maximizing, Clock::time_point deadline);
  // The same under the deadline and the node budget of `limits` (its `max_depth` is the root's).
  std::int32_t minimax(const CheckersGame& game, std::uint64_t depth, std::int32_t alpha,
                       std::int32_t beta, bool maximizing, const SearchLimits& limits);

  // Material: men 1, kings 3, Black's minus Red's.
  static std::int32_t evaluate(const CheckersGame& game);

  TranspositionTable table;
  ZobristHashing zobrist;
  SearchStats stats;

 private:
  class Search;
};

}  // namespace checkers
