#include "checkers/checkers_bot.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "checkers/checkers_bot/deadline.hpp"
#include "checkers/checkers_bot/move_order.hpp"

namespace checkers {

namespace {

// A continued jump keeps the side to move, so the child keeps the parent's role.
bool child_maximizes(const CheckersGame& parent, const CheckersGame& child, bool maximizing) {
  return child.turn == parent.turn ? maximizing : !maximizing;
}

// What a man and a king are worth to the evaluation.
constexpr std::int32_t kManValue = 1;
constexpr std::int32_t kKingValue = 3;

// The evaluation's term for the piece on `square`, positive for Black.
std::int32_t piece_value(const Board& board, unsigned square) {
  const std::int32_t value = ((board.kings >> square) & 1U) != 0 ? kKingValue : kManValue;
  if (((board.black >> square) & 1U) != 0) return value;
  if (((board.red >> square) & 1U) != 0) return -value;
  return 0;
}

// What `move` does to the evaluation: a man crowned becomes worth 3, a captured piece goes.
std::int32_t material_change(const Board& board, PackedMove move) {
  std::int32_t change = 0;
  if (move.promotes && ((board.kings >> move.from) & 1U) == 0) {
    // The man's term is +kManValue or -kManValue, and its sign is the crowned king's.
    change = piece_value(board, move.from) / kManValue * (kKingValue - kManValue);
  }
  if (move.is_capture) change -= piece_value(board, middle_of(move.from, move.to));
  return change;
}

Clock::time_point deadline_after(Clock::time_point start, TimeBudget budget) {
  constexpr std::uint64_t kLongest = 1'000'000'000;  // seconds: beyond any game, and no overflow
  if (budget.seconds >= kLongest) return Clock::time_point::max();
  return start + std::chrono::seconds(budget.seconds) +
         std::chrono::nanoseconds(budget.nanoseconds);
}

}  // namespace

// One search: the limits, the node count, and the recursive node.
class CheckersBot::Search {
 public:
  Search(CheckersBot& bot, const SearchLimits& limits)
      : bot_(bot), deadline_(limits.deadline), max_nodes_(limits.max_nodes) {}

  // The one stopping test of the search, at the root as in every node: at or past the deadline,
  // or at or past the node budget.
  bool must_stop() { return nodes_ >= max_nodes_ || deadline_.passed(); }
  [[nodiscard]] std::uint64_t nodes() const { return nodes_; }
  [[nodiscard]] std::uint64_t deepest_ply() const { return deepest_ply_; }

  // A node `ply` levels below the root, searched `depth` plies deep; `material` is the game's
  // evaluation, carried down from the root so that no node needs to count pieces.
  std::int32_t node(const CheckersGame& game, std::uint64_t key, std::int32_t material,
                    std::uint64_t depth, std::int32_t alpha, std::int32_t beta, bool maximizing,
                    std::uint64_t ply) {
    if (depth == 1) return frontier(game, key, material, alpha, beta, maximizing, ply);
    if (depth == 0) return leaf(key, material, alpha, beta, ply);
    ++nodes_;
    deepest_ply_ = std::max(deepest_ply_, ply);
    // The moves and the children's keys come before the probe's answer is looked at: the work
    // overlaps the slot's load, and every child's slot starts loading early.
    PackedMoveList moves;
    game.get_legal_moves(moves);
    std::uint64_t keys[kMaxMoves];
    key_children(game, key, moves, keys);
    const ProbeResult probe = bot_.table.probe(key, depth, alpha, beta);
    if (probe.score) return *probe.score;
    if (moves.empty()) return material;
    reorder(probe, moves, std::span(keys, moves.size()));

    Window window(probe.alpha, probe.beta, maximizing);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      check_index(i, moves.size());
      // Each child is made only when its turn comes: a node cut off early does not pay for the
      // others.
      CheckersGame child = game;
      child.make_move(moves[i]);
      const std::int32_t score =
          node(child, keys[i], material + material_change(game.board, moves[i]), depth - 1,
               window.alpha, window.beta, child_maximizes(game, child, maximizing), ply + 1);
      if (must_stop()) return 0;
      if (window.take(score, i)) break;
    }
    return store(probe.slot, key, depth, alpha, window);
  }

 private:
  // The best of a node's children so far, with the window narrowed by each score.
  struct Window {
    std::int32_t alpha;
    std::int32_t beta;
    bool maximizing;
    std::int32_t best;
    std::uint64_t best_index = 255;

    Window(std::int32_t a, std::int32_t b, bool max)
        : alpha(a), beta(b), maximizing(max), best(max ? kMinusInfinity : kPlusInfinity) {}

    // Takes the score of the child at `index`; true on a cut-off.
    bool take(std::int32_t score, std::uint64_t index) {
      if (maximizing) {
        if (score > best) {
          best = score;
          best_index = index;
        }
        alpha = std::max(alpha, best);
      } else {
        if (score < best) {
          best = score;
          best_index = index;
        }
        beta = std::min(beta, best);
      }
      return beta <= alpha;
    }
  };

  // A node of depth 1, whose children are leaves searched in place: a leaf only probes its slot
  // and is evaluated, so every leaf's slot is asked for at once and the loads overlap.
  [[gnu::noinline]] std::int32_t frontier(const CheckersGame& game, std::uint64_t key,
                                          std::int32_t material, std::int32_t alpha,
                                          std::int32_t beta, bool maximizing, std::uint64_t ply) {
    ++nodes_;
    PackedMoveList moves;
    game.get_legal_moves(moves);
    std::uint64_t keys[kMaxMoves];
    const std::size_t n = moves.size();
    key_children(game, key, moves, keys);
    const ProbeResult probe = bot_.table.probe(key, 1, alpha, beta);
    // The node itself is a call at `ply`; when it searches its leaves, they are the deeper calls.
    if (probe.score || n == 0) {
      deepest_ply_ = std::max(deepest_ply_, ply);
      return probe.score ? *probe.score : material;
    }
    reorder(probe, moves, std::span(keys, n));

    deepest_ply_ = std::max(deepest_ply_, ply + 1);
    Window window(probe.alpha, probe.beta, maximizing);
    for (std::size_t i = 0; i < n; ++i) {
      check_index(i, n);
      ++nodes_;
      // A leaf's evaluation is made only when its slot has no answer, and only for the leaves
      // that a cut-off leaves to search.
      const ProbeResult leaf = bot_.table.probe(keys[i], 0, window.alpha, window.beta);
      const std::int32_t score =
          leaf.score ? *leaf.score : material + material_change(game.board, moves[i]);
      if (window.take(score, i)) break;
    }
    // One stopping check for all the leaves: they neither store nor take long, so a deadline or a
    // node budget reached among them ends this node exactly as a check after each one would, with
    // 0 and no store, only some nanoseconds (or leaves) later.
    if (must_stop()) return 0;
    return store(probe.slot, key, 1, alpha, window);
  }

  // A node of depth 0 on its own, as minimax is asked for one.
  std::int32_t leaf(std::uint64_t key, std::int32_t material, std::int32_t alpha, std::int32_t beta,
                    std::uint64_t ply) {
    ++nodes_;
    deepest_ply_ = std::max(deepest_ply_, ply);
    const ProbeResult probe = bot_.table.probe(key, 0, alpha, beta);
    return probe.score ? *probe.score : material;
  }

  // Every child's key, its slot asked for at once.
  void key_children(const CheckersGame& game, std::uint64_t key, const PackedMoveList& moves,
                    std::uint64_t* keys) const {
    check(moves.size() <= kMaxMoves, "a side has more pieces than a game can have");
    // A side that can capture has only captures, so one move tells the kind of them all.
    if (moves.empty() || !moves[0].is_capture) {
      for (std::size_t i = 0; i < moves.size(); ++i) {
        keys[i] = bot_.zobrist.hash_after_step(game, key, moves[i]);
        bot_.table.prefetch(keys[i]);
      }
      return;
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
      // Whether the piece jumps on, and so the key, needs the board after the capture.
      CheckersGame child = game;
      child.make_move(moves[i]);
      keys[i] = bot_.zobrist.hash_after(game, key, child, moves[i]);
      bot_.table.prefetch(keys[i]);
    }
  }

  // The remembered best-move index b, when there is one and 1 <= b <= the number of moves,
  // rotates the first b children one place towards the end; the lists move together.
  template <class First, class Second>
  static void reorder(const ProbeResult& probe, First&& first, Second&& second) {
    if (!probe.hint || *probe.hint == 0 || *probe.hint > first.size()) return;
    rotate_first(first, *probe.hint);
    rotate_first(second, *probe.hint);
  }

  // Classifies a fully searched node's result against the alpha it received and the working
  // beta, and offers it to the table.
  std::int32_t store(std::size_t slot, std::uint64_t key, std::uint64_t depth,
                     std::int32_t received_alpha, const Window& window) {
    Bound bound = Bound::Exact;
    if (window.best <= received_alpha) {
      bound = Bound::UpperBound;
    } else if (window.best >= window.beta) {
      bound = Bound::LowerBound;
    }
    bot_.table.store(slot, key, window.best, depth, window.best_index, bound);
    return window.best;
  }

  CheckersBot& bot_;
  Deadline deadline_;
  std::uint64_t max_nodes_;
  std::uint64_t nodes_ = 0;
  std::uint64_t deepest_ply_ = 0;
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

  Search search(*this, limits);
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
      const std::int32_t score =
          search.node(child, child_key, evaluate(child), depth, kMinusInfinity, kPlusInfinity,
                      child_maximizes(game, child, maximizing), 1);
      if (search.must_stop()) {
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
    stats.deepest_ply = search.deepest_ply();
    if (interrupted || search.must_stop()) break;
    stats.completed_depth = depth;
    if (depth >= limits.max_depth) break;
    if (best_index >= 1) rotate_first(moves, best_index);
  }
  return unpack(answer);
}

std::int32_t CheckersBot::minimax(const CheckersGame& game, std::uint64_t depth, std::int32_t alpha,
                                  std::int32_t beta, bool maximizing, Clock::time_point deadline) {
  return minimax(game, depth, alpha, beta, maximizing, SearchLimits{.deadline = deadline});
}

std::int32_t CheckersBot::minimax(const CheckersGame& game, std::uint64_t depth, std::int32_t alpha,
                                  std::int32_t beta, bool maximizing, const SearchLimits& limits) {
  Search search(*this, limits);
  const std::int32_t score = search.node(game, zobrist.hash_position(game), evaluate(game), depth,
                                         alpha, beta, maximizing, 0);
  stats.nodes = search.nodes();
  stats.deepest_ply = search.deepest_ply();
  return score;
}

std::int32_t CheckersBot::evaluate(const CheckersGame& game) {
  const Board& b = game.board;
  const auto count = [](Bitboard bits) { return static_cast<std::int32_t>(count_bits(bits)); };
  return kManValue * (count(b.black & ~b.kings) - count(b.red & ~b.kings)) +
         kKingValue * (count(b.black & b.kings) - count(b.red & b.kings));
}

}  // namespace checkers
