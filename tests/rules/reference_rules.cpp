/*
 * Works out moves, compulsory captures and the result of a move by looking at one cell at a time.
 * piece_moves is the base: legal_moves gathers its results for the side to move, or asks it about
 * the one jumping piece, and after() asks it again to see whether a capture goes on. The counters
 * recurse through legal_moves and after(), by whole turns or by single plies. Each move is made on
 * a copy, so branches share no state.
 */
#include "reference_rules.hpp"

#include <array>
#include <span>

namespace checkers::reference {

namespace {

// Takes signed numbers so that a neighbour at -1 is seen as off the board. It has to be asked
// before at(), whose cast would turn -1 into a huge index.
bool on_board(int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

Cell at(const CheckersGame& game, int x, int y) {
  return game.get_checker(static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y));
}

struct Offset {
  int dx;
  int dy;
};

// The order of the offsets is the order of the moves in the results, which the playout test
// compares element by element.
constexpr std::array<Offset, 4> kKing = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
constexpr std::array<Offset, 2> kRedMan = {{{-1, -1}, {1, -1}}};
constexpr std::array<Offset, 2> kBlackMan = {{{1, 1}, {-1, 1}}};

std::span<const Offset> directions_of(const Checker& piece) {
  if (piece.is_king) return kKing;
  if (piece.color == Color::Red) return kRedMan;
  return kBlackMan;
}

int crowning_row(Color c) { return c == Color::Black ? 7 : 0; }

Move make(int fx, int fy, int tx, int ty, bool capture, bool promotes) {
  return Move{static_cast<std::uint64_t>(fx),
              static_cast<std::uint64_t>(fy),
              static_cast<std::uint64_t>(tx),
              static_cast<std::uint64_t>(ty),
              capture,
              promotes};
}

// Every position reachable by finishing the turn that `game` is in, one per chain of plies.
void turn_ends(const CheckersGame& game, std::vector<CheckersGame>& out) {
  // The recursion ends because every further jump removes a piece. A side without moves adds
  // nothing to `out`.
  for (const Move& move : legal_moves(game)) {
    const CheckersGame next = after(game, move);
    if (next.turn == game.turn) {
      turn_ends(next, out);
    } else {
      out.push_back(next);
    }
  }
}

}  // namespace

PieceMoves piece_moves(const CheckersGame& game, int x, int y) {
  const Cell cell = at(game, x, y);
  if (!cell) return {};
  const Checker piece = *cell;
  std::array<Move, 4> steps;
  std::array<Move, 4> captures;
  std::size_t step_count = 0;
  std::size_t capture_count = 0;
  for (const Offset d : directions_of(piece)) {
    const int nx = x + d.dx;
    const int ny = y + d.dy;
    if (!on_board(nx, ny)) continue;
    const Cell neighbour = at(game, nx, ny);
    if (!neighbour) {
      steps[step_count++] = make(x, y, nx, ny, false, ny == crowning_row(piece.color));
      continue;
    }
    const int lx = x + 2 * d.dx;
    const int ly = y + 2 * d.dy;
    if (neighbour->color != piece.color && on_board(lx, ly) && !at(game, lx, ly)) {
      captures[capture_count++] = make(x, y, lx, ly, true, ly == crowning_row(piece.color));
    }
  }
  // One capture hides all the steps of the same piece.
  if (capture_count > 0) return {{captures.begin(), captures.begin() + capture_count}, true};
  return {{steps.begin(), steps.begin() + step_count}, false};
}

bool side_has_capture(const CheckersGame& game, Color side) {
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Cell cell = at(game, x, y);
      if (cell && cell->color == side && piece_moves(game, x, y).has_capture) return true;
    }
  }
  return false;
}

std::vector<Move> legal_moves(const CheckersGame& game) {
  if (game.continue_jump_from) {
    const Square s = *game.continue_jump_from;
    // after() sets this field only when the piece has a capture, so for its positions these are
    // captures only.
    return piece_moves(game, static_cast<int>(s.x), static_cast<int>(s.y)).moves;
  }
  std::vector<Move> steps;
  std::vector<Move> captures;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Cell cell = at(game, x, y);
      if (!cell || cell->color != game.turn) continue;
      const PieceMoves own = piece_moves(game, x, y);
      std::vector<Move>& into = own.has_capture ? captures : steps;
      into.insert(into.end(), own.moves.begin(), own.moves.end());
    }
  }
  // A capture by any one piece rules out the steps of all the others.
  return captures.empty() ? steps : captures;
}

CheckersGame after(const CheckersGame& game, const Move& move) {
  CheckersGame next = game;
  Cell piece = next.get_checker(move.from_x, move.from_y);
  next.set_checker(move.from_x, move.from_y, std::nullopt);
  // Crowned before the check for a further jump, so that a man reaching the far row can go on
  // backwards as a king.
  if (piece && move.promotes) piece->is_king = true;
  next.set_checker(move.to_x, move.to_y, piece);
  if (move.is_capture) {
    // Removed before that check too, or a king could count the piece it has just jumped as one to
    // jump back over.
    next.set_checker((move.from_x + move.to_x) / 2, (move.from_y + move.to_y) / 2, std::nullopt);
    if (piece_moves(next, static_cast<int>(move.to_x), static_cast<int>(move.to_y)).has_capture) {
      next.continue_jump_from = Square{move.to_x, move.to_y};
      return next;
    }
  }
  next.turn = opponent(next.turn);
  next.continue_jump_from.reset();
  return next;
}

std::uint64_t count_turns(const CheckersGame& game, unsigned depth) {
  // A position at depth 0 counts as one; a side that is stuck earlier adds 0.
  if (depth == 0) return 1;
  std::vector<CheckersGame> ends;
  turn_ends(game, ends);
  std::uint64_t total = 0;
  for (const CheckersGame& end : ends) total += count_turns(end, depth - 1);
  return total;
}

std::uint64_t count_plies(const CheckersGame& game, unsigned depth) {
  if (depth == 0) return 1;
  std::uint64_t total = 0;
  // Each jump uses up one level here, so a double jump is two plies but one turn.
  for (const Move& move : legal_moves(game)) total += count_plies(after(game, move), depth - 1);
  return total;
}

}  // namespace checkers::reference
