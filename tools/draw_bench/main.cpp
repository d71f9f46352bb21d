// Times one draw of a full board (24 pieces, a selection and its destinations) into SDL's
// software renderer on an 800 x 600 surface and prints the median over many draws.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "checkers/checkers_game.hpp"
#include "checkers/checkers_gui.hpp"

int main(int argc, char** argv) {
  using checkers::CheckersGame;
  using checkers::Color;
  using Clock = std::chrono::steady_clock;

  // atoi gives 0 for text that isn't a number, and the lower bound of 1 keeps the list of times
  // from being empty when it is indexed below.
  const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "draw-bench: no software renderer: %s\n", SDL_GetError());
    return 1;
  }

  int status = 0;
  try {
    // Lives only inside the try block, so it is gone before the renderer it was built with is
    // destroyed.
    const checkers::CheckersGUI gui(renderer);
    CheckersGame game;
    // Black moves first in a new game, but the piece selected at (2, 5) is red, so the turn is
    // handed to Red.
    game.turn = Color::Red;
    const checkers::MoveList moves = game.get_checker_legal_moves(2, 5);

    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(iterations));
    for (int i = 0; i < iterations + 50; ++i) {
      const Clock::time_point start = Clock::now();
      gui.draw(game, moves, 2, 5);
      // SDL may queue draw calls, so without the flush the clock could stop before the pixels are
      // painted.
      SDL_RenderFlush(renderer);
      const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
      if (i >= 50) micros.push_back(spent.count());  // the first draws warm the caches
    }
    std::sort(micros.begin(), micros.end());
    // For 2000 draws these are entries 1000, 200 and 1800 of the sorted times; for a single draw
    // all three are entry 0.
    std::printf("draw of a full board: median %.1f us, p10 %.1f us, p90 %.1f us over %d draws\n",
                micros[micros.size() / 2], micros[micros.size() / 10],
                micros[micros.size() * 9 / 10], iterations);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "draw-bench: %s\n", error.what());
    status = 1;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return status;
}
