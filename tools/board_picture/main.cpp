// Writes pictures of the board as SDL's software renderer paints it into an 800 x 600 window
// cleared to black, as binary PPM files: the references that the browser page's first frame is
// compared with (tests/web/page.test.mjs). Black moves first, and the program draws its first
// frame after the computer's first move, so that frame is one of the pictures after each of
// Black's first moves; start.ppm is the start position before it:
//   board-picture DIR    writes DIR/start.ppm and DIR/after-FX-FY-TX-TY.ppm for each move
// The pictures have no selection, as a first frame has none.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "checkers/checkers_game.hpp"
#include "checkers/checkers_gui.hpp"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Draws `game` as the program's frame does and writes the window's pixels to `path`.
bool write_picture(SDL_Renderer* renderer, SDL_Surface* surface, const checkers::CheckersGUI& gui,
                   const checkers::CheckersGame& game, const std::string& path) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  gui.draw(game, {}, 0, 0);
  SDL_RenderPresent(renderer);

  std::vector<unsigned char> rgb;
  rgb.reserve(std::size_t{3} * kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < kWidth; ++x) rgb.insert(rgb.end(), row + 4 * x, row + 4 * x + 3);
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight) > 0 &&
                       std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: board-picture DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "board-picture: no software renderer: %s\n", SDL_GetError());
    return 1;
  }
  int status = 0;
  try {
    const checkers::CheckersGUI gui(renderer);
    const checkers::CheckersGame start;
    std::vector<std::pair<checkers::CheckersGame, std::string>> pictures = {{start, "start"}};
    for (const checkers::Move& move : start.get_legal_moves()) {
      checkers::CheckersGame after = start;
      after.make_move(move);
      pictures.emplace_back(after, "after-" + std::to_string(move.from_x) + "-" +
                                       std::to_string(move.from_y) + "-" +
                                       std::to_string(move.to_x) + "-" + std::to_string(move.to_y));
    }
    for (const auto& [game, name] : pictures) {
      const std::string path = dir + "/" + name + ".ppm";
      if (!write_picture(renderer, surface, gui, game, path)) {
        std::fprintf(stderr, "board-picture: cannot write %s\n", path.c_str());
        status = 1;
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "board-picture: %s\n", error.what());
    status = 1;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return status;
}
