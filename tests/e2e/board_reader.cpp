#include "e2e/board_reader.hpp"

#include <bit>
#include <optional>

namespace checkers::e2e {

namespace {

constexpr Rgb kWhite{255, 255, 255};

struct PieceColours {
  Color color;
  Rgb fill;
  Rgb rim;
};
constexpr PieceColours kPieces[] = {
    {Color::Black, {50, 60, 57}, {34, 32, 52}},
    {Color::Red, {217, 87, 99}, {172, 50, 50}},
};

// Offsets inside a square's 64 × 64 image. The corner lies outside the marker and the piece, so
// it shows the square's own colour. The body pixel is fill on a man and a king alike (below the
// crown); the crown pixel is rim-coloured only on a king. The ring pixels lie between the
// square's edges and the piece's outline, so they are white only under the selection marker.
constexpr int kCorner = 2;
constexpr int kBodyX = 32;
constexpr int kBodyY = 48;
constexpr int kCrownX = 32;
constexpr int kCrownY = 30;
constexpr int kRingSpots[4][2] = {{32, 1}, {1, 32}, {62, 32}, {32, 62}};

std::string where(std::uint64_t x, std::uint64_t y) { return str("square (", x, ", ", y, ")"); }

}  // namespace

BoardView read_board(const Picture& picture) {
  BoardView view;
  auto fault = [&view](const auto&... parts) { view.faults.push_back(str(parts...)); };

  // Around the squares: the frame, and the cleared window area right of and below it.
  const int frame_spots[][2] = {{10, 10}, {560, 300}, {300, 560}, {16, 500}, {565, 565}};
  for (const auto& spot : frame_spots) {
    const Rgb c = picture.at(spot[0], spot[1]);
    if (c != kFrameColour) {
      fault("frame pixel (", spot[0], ", ", spot[1], ") is ", c);
    }
  }
  const int cleared_spots[][2] = {{700, 300}, {300, 590}, {790, 590}};
  for (const auto& spot : cleared_spots) {
    const Rgb c = picture.at(spot[0], spot[1]);
    if (c != kClearedColour) {
      fault("pixel (", spot[0], ", ", spot[1], ") beside the board is ", c);
    }
  }

  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      const int left = 32 + 64 * static_cast<int>(x);
      const int top = 32 + 64 * static_cast<int>(y);
      const bool light = (x + y) % 2 == 0;
      const Rgb square = picture.at(left + kCorner, top + kCorner);
      if (square == kHighlightColour) {
        view.highlighted |= bit_of(x, y);
      } else if (square != (light ? kLightColour : kDarkColour)) {
        fault(where(x, y), " has the colour ", square);
        continue;
      }

      const Rgb body = picture.at(left + kBodyX, top + kBodyY);
      if (body == square) continue;  // empty
      std::optional<PieceColours> piece;
      for (const PieceColours& p : kPieces) {
        if (body == p.fill) piece = p;
      }
      if (!piece) {
        fault(where(x, y), " shows ", body, " where a piece's fill would be");
        continue;
      }
      const Rgb crown = picture.at(left + kCrownX, top + kCrownY);
      if (crown != piece->rim && crown != piece->fill) {
        fault(where(x, y), " shows ", crown, " where a crown would be");
      }
      view.board.set(x + 8 * y, Checker{piece->color, crown == piece->rim});

      if (light) continue;  // a ring would not show on white
      int white = 0;
      int plain = 0;
      for (const auto& spot : kRingSpots) {
        const Rgb c = picture.at(left + spot[0], top + spot[1]);
        if (c == kWhite) ++white;
        if (c == square) ++plain;
      }
      if (white == 4) {
        view.ringed |= bit_of(x, y);
      } else if (plain != 4) {
        fault(where(x, y), " has a broken ring around its piece");
      }
    }
  }
  return view;
}

namespace {

char piece_letter(const Cell& cell) {
  if (!cell) return 0;
  const char letter = cell->color == Color::Black ? 'b' : 'r';
  return cell->is_king ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

std::string describe(const BoardView& view) {
  std::string text;
  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      const Bitboard bit = bit_of(x, y);
      const Cell cell = view.board[x + 8 * y];
      char c = (view.highlighted & bit) != 0 ? '*' : ((x + y) % 2 == 0 ? '.' : '-');
      if (cell) c = piece_letter(cell);
      const bool ringed = (view.ringed & bit) != 0;
      text += ringed ? '[' : ' ';
      text += c;
      text += ringed ? ']' : ' ';
    }
    text += '\n';
  }
  for (const std::string& fault : view.faults) text += str("  ", fault, "\n");
  return text;
}

std::string describe(const Board& board) {
  BoardView view;
  view.board = board;
  return describe(view);
}

void PrintTo(const BoardView& view, std::ostream* os) { *os << "\n" << describe(view); }

}  // namespace checkers::e2e
