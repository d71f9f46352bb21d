#include "checkers/checkers_bot.hpp"

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>

#include "checkers/checkers_bot/deadline.hpp"
#include "checkers/checkers_bot/move_order.hpp"

namespace checkers {

namespace {

// A continued jump keeps the side to move, so the child keeps the parent's role.
bool child_maximizes(const CheckersGame& parent, const CheckersGame& child, bool maximizing) {
  return child.turn == parent.turn ? maximizing : !maximizing;
}

Clock::time_point deadline_after(Clock::time_point start, TimeBudget budget) {
  constexpr std::uint64_t kLongest = 1'000'000'000;  // seconds: beyond any game, and no overflow
  if (budget.seconds >= kLongest) return Clock::time_point::max();
  return start + std::chrono::seconds(budget.seconds) +
         std::chrono::nanoseconds(budget.nanoseconds);
}

}  // namespace

// One search: the deadline, the node count, and the recursive node.
class CheckersBot::Search {
 public:
  Search(CheckersBot& bot, Clock::time_point deadline) : bot_(bot), deadline_(deadline) {}

  bool out_of_time() { return deadline_.passed(); }
  [[nodiscard]] std::uint64_t nodes() const { return nodes_; }

  std::int32_t node(const CheckersGame& game, std::uint64_t key, std::uint64_t depth,
                    std::int32_t alpha, std::int32_t beta, bool maximizing) {
    ++nodes_;
    const std::int32_t received_alpha = alpha;
    TranspositionTable& table = bot_.table;
    const ProbeResult probe = table.probe(key, depth, alpha, beta);
    if (probe.score) return *probe.score;
    alpha = probe.alpha;
    beta = probe.beta;
    // A leaf needs no move list: its value is the evaluation either way.
    if (depth == 0) return evaluate(game);
    PackedMoveList moves;
    game.get_legal_moves(moves);
    if (moves.empty()) return evaluate(game);
    if (probe.hint && *probe.hint != 0 && *probe.hint <= moves.size()) {
      rotate_first(moves, *probe.hint);
    }

    // The children are made before any is searched, so that every child's slot can start
    // loading now and its probe finds it in the cache. Twelve pieces a side have at most 48 moves.
    check(moves.size() <= kMaxMoves, "a side has more pieces than a game can have");
    union Children {
      Children() {}  // left unset: each child is copied in below
      CheckersGame games[kMaxMoves];
    } children;
    std::uint64_t child_keys[kMaxMoves];
    for (std::size_t i = 0; i < moves.size(); ++i) {
      CheckersGame& child = *std::construct_at(&children.games[i], game);
      child.make_move(moves[i]);
      child_keys[i] = bot_.zobrist.hash_after(game, key, child, moves[i]);
      table.prefetch(child_keys[i]);
    }

    std::int32_t best = maximizing ? kMinusInfinity : kPlusInfinity;
    std::uint64_t best_index = 255;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      check_index(i, moves.size());
      const CheckersGame& child = children.games[i];
      const std::int32_t score = node(child, child_keys[i], depth - 1, alpha, beta,
                                      child_maximizes(game, child, maximizing));
      if (out_of_time()) return 0;
      if (maximizing) {
        if (score > best) {
          best = score;
          best_index = i;
        }
        alpha = std::max(alpha, best);
      } else {
        if (score < best) {
          best = score;
          best_index = i;
        }
        beta = std::min(beta, best);
      }
      if (beta <= alpha) break;
    }

    Bound bound = Bound::Exact;
    if (best <= received_alpha) {
      bound = Bound::UpperBound;
    } else if (best >= beta) {
      bound = Bound::LowerBound;
    }
    table.store(probe.slot, key, best, depth, best_index, bound);
    return best;
  }

 private:
  CheckersBot& bot_;
  Deadline deadline_;
  std::uint64_t nodes_ = 0;
};

CheckersBot::CheckersBot(TranspositionTable table, ZobristHashing zobrist)
    : table(std::move(table)), zobrist(zobrist) {
  Deadline::counter_ticks_per_ns();  // measured now rather than inside the first search
}

Move CheckersBot::get_best_move(const CheckersGame& game, bool maximizing, TimeBudget time_budget) {
  return search_root(game, maximizing, {deadline_after(Clock::now(), time_budget)});
}

Move CheckersBot::search_root(const CheckersGame& game, bool maximizing,
                              const SearchLimits& limits) {
  stats = {};
  PackedMoveList moves;
  game.get_legal_moves(moves);
  if (moves.empty()) return Move{};

  Search search(*this, limits.deadline);
  const auto past_deadline = [&] { return Clock::now() > limits.deadline; };
  const std::uint64_t root_key = zobrist.hash_position(game);
  PackedMove answer = moves[0];
  std::int32_t best = maximizing ? kMinusInfinity : kPlusInfinity;
  std::size_t best_index = 0;
  for (std::uint64_t depth = kFirstDepth;; depth += 2) {
    bool interrupted = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      CheckersGame child = game;
      child.make_move(moves[i]);
      const std::uint64_t child_key = zobrist.hash_after(game, root_key, child, moves[i]);
      const std::int32_t score = search.node(child, child_key, depth, kMinusInfinity, kPlusInfinity,
                                             child_maximizes(game, child, maximizing));
      if (past_deadline()) {
        interrupted = true;
        break;
      }
      if (maximizing ? score > best : score < best) {
        answer = moves[i];
        best_index = i;
        best = score;
      }
    }
    stats.nodes = search.nodes();
    if (interrupted || past_deadline()) break;
    stats.completed_depth = depth;
    if (depth >= limits.max_depth) break;
    if (best_index >= 1) rotate_first(moves, best_index);
  }
  return unpack(answer);
}

std::int32_t CheckersBot::minimax(const CheckersGame& game, std::uint64_t depth, std::int32_t alpha,
                                  std::int32_t beta, bool maximizing, Clock::time_point deadline) {
  Search search(*this, deadline);
  const std::int32_t score =
      search.node(game, zobrist.hash_position(game), depth, alpha, beta, maximizing);
  stats.nodes = search.nodes();
  return score;
}

std::int32_t CheckersBot::evaluate(const CheckersGame& game) {
  const Board& b = game.board;
  const auto count = [](Bitboard bits) { return static_cast<std::int32_t>(std::popcount(bits)); };
  return count(b.black & ~b.kings) + 3 * count(b.black & b.kings) - count(b.red & ~b.kings) -
         3 * count(b.red & b.kings);
}

}  // namespace checkers
