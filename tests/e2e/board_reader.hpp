// Reads what the program shows: the pieces, the highlighted squares and the selection ring, from
// a few pixels of each square.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "checkers/checkers_game.hpp"
#include "e2e/x_session.hpp"

namespace checkers::e2e {

// The window area that a reading needs: the board frame and a strip of the cleared area beside
// and below it.
inline constexpr int kGrabWidth = 800;
inline constexpr int kGrabHeight = 600;

// The colours of the frame, the squares and the window's cleared area, as the program draws them.
inline constexpr Rgb kFrameColour{76, 63, 45};
inline constexpr Rgb kLightColour{255, 255, 255};
inline constexpr Rgb kDarkColour{0, 117, 43};
inline constexpr Rgb kHighlightColour{0, 226, 48};
inline constexpr Rgb kClearedColour{0, 0, 0};

struct BoardView {
  Board board;               // the pieces as drawn (light squares included, if anything is there)
  Bitboard highlighted = 0;  // squares in the highlight colour, bit x + 8 * y
  Bitboard ringed = 0;       // squares with the white selection ring around their piece
  std::vector<std::string> faults;  // pixels whose colour fits nothing that may be drawn there

  friend bool operator==(const BoardView&, const BoardView&) = default;
};

inline constexpr Bitboard bit_of(std::uint64_t x, std::uint64_t y) {
  return Bitboard{1} << (x + 8 * y);
}

// Squares with x + y even.
inline constexpr Bitboard kLightSquares = [] {
  Bitboard light = 0;
  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      if ((x + y) % 2 == 0) light |= bit_of(x, y);
    }
  }
  return light;
}();

BoardView read_board(const Picture& picture);

// Window coordinates of the centre of a square.
inline constexpr int square_centre(std::uint64_t index) {
  return 64 + 64 * static_cast<int>(index);
}

// Eight rows: '.' light square, '-' empty dark square, '*' highlighted, b/B/r/R pieces, and the
// ringed piece in brackets; then the faults.
std::string describe(const BoardView& view);
std::string describe(const Board& board);

void PrintTo(const BoardView& view, std::ostream* os);

}  // namespace checkers::e2e
