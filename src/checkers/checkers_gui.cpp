/*
 * Paints the board through SDL with five textures decoded once from PNG data. The one-argument
 * constructor delegates to the other, which turns each image into a surface, then an RGBA surface,
 * then a texture of the given renderer. The object owns the textures and hands them over when
 * moved, but never destroys the renderer. Drawing goes back to front and does not present the
 * result, which is left to the caller.
 */
#include "checkers/checkers_gui.hpp"

#include <SDL_image.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "checkers/embedded_images.hpp"

namespace checkers {

namespace {

constexpr std::size_t kMarkerSlot = static_cast<std::size_t>(ImageSlot::SelectionMarker);

constexpr std::array<const char*, CheckersGUI::kTextureCount> kImageNames = {
    "Black man", "Black king", "Red man", "Red king", "selection marker"};

// Colour picks a pair of slots and rank the slot within it, so a Red king gives 2 * 1 + 1 = 3. The
// assertions below break the build if ImageSlot is reordered.
constexpr std::size_t slot_of(const Checker& checker) {
  return 2 * static_cast<std::size_t>(checker.color) + (checker.is_king ? 1 : 0);
}
static_assert(slot_of({Color::Black, false}) == static_cast<std::size_t>(ImageSlot::BlackChecker));
static_assert(slot_of({Color::Black, true}) == static_cast<std::size_t>(ImageSlot::BlackKing));
static_assert(slot_of({Color::Red, false}) == static_cast<std::size_t>(ImageSlot::RedChecker));
static_assert(slot_of({Color::Red, true}) == static_cast<std::size_t>(ImageSlot::RedKing));

CheckersGUI::Images built_in_images() {
  CheckersGUI::Images images;
  for (std::size_t slot = 0; slot < images.size(); ++slot) {
    images[slot] = embedded_png(static_cast<ImageSlot>(slot));
  }
  return images;
}

[[noreturn]] void decode_failed(std::size_t slot, const char* step) {
  throw std::runtime_error(std::string("cannot ") + step + " the built-in image \"" +
                           kImageNames[slot] + "\": " + SDL_GetError());
}

// Decodes PNG bytes (the format named, not sniffed) into an 8-bit RGBA texture.
SDL_Texture* texture_from_png(SDL_Renderer* renderer, std::span<const std::uint8_t> png,
                              std::size_t slot) {
  SDL_RWops* source = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  if (source == nullptr) decode_failed(slot, "read");
  // The argument 1 makes SDL_image close `source` even when decoding fails, so no path here closes
  // it.
  SDL_Surface* decoded = IMG_LoadTyped_RW(source, 1, "PNG");
  if (decoded == nullptr) decode_failed(slot, "decode");
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the result is checked, so a failed conversion does not leak the decoded surface.
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) decode_failed(slot, "convert");
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rgba);
  SDL_FreeSurface(rgba);
  if (texture == nullptr) decode_failed(slot, "upload");
  if (SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear) != 0 ||
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
    // The texture is not yet in `textures_`, so the constructor's cleanup could not reach it.
    SDL_DestroyTexture(texture);
    decode_failed(slot, "set up");
  }
  return texture;
}

// Both coordinates must be below 8: (7, 7) gives bit 63, and a shift by 64 or more is undefined.
constexpr std::uint64_t square_bit(std::uint64_t x, std::uint64_t y) {
  return std::uint64_t{1} << (x + 8 * y);
}

}  // namespace

CheckersGUI::CheckersGUI(SDL_Renderer* renderer) : CheckersGUI(renderer, built_in_images()) {}

CheckersGUI::CheckersGUI(SDL_Renderer* renderer, const Images& images) : renderer_(renderer) {
  try {
    for (std::size_t slot = 0; slot < kTextureCount; ++slot) {
      textures_[slot] = texture_from_png(renderer_, images[slot], slot);
    }
  } catch (...) {
    // The destructor does not run for a constructor that throws.
    destroy_textures();
    throw;
  }
}

// The source is left with null textures, so its destructor frees nothing and each texture keeps
// one owner.
CheckersGUI::CheckersGUI(CheckersGUI&& other) noexcept
    : renderer_(other.renderer_), textures_(std::exchange(other.textures_, {})) {}

CheckersGUI& CheckersGUI::operator=(CheckersGUI&& other) noexcept {
  // Without this test a self-move would destroy the very textures it is meant to keep.
  if (this != &other) {
    destroy_textures();
    renderer_ = other.renderer_;
    textures_ = std::exchange(other.textures_, {});
  }
  return *this;
}

CheckersGUI::~CheckersGUI() { destroy_textures(); }

// Null slots are skipped, which lets this clean up a half-built object, and freed ones are nulled,
// so a second call does nothing. It must run before the renderer is destroyed, because
// SDL_DestroyRenderer frees the renderer's textures itself.
void CheckersGUI::destroy_textures() {
  for (SDL_Texture*& texture : textures_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
  }
}

// A refusal does not end the loop, so the remaining textures still get the new mode.
bool CheckersGUI::set_texture_scale_mode(SDL_ScaleMode mode) {
  bool all = true;
  for (SDL_Texture* texture : textures_) {
    if (texture != nullptr && SDL_SetTextureScaleMode(texture, mode) != 0) all = false;
  }
  return all;
}

void CheckersGUI::fill(int x, int y, int w, int h, const Rgba& colour) const {
  // An opaque colour replaces what is under it; saying so spares software renderers the
  // per-pixel blend, with the same result.
  SDL_SetRenderDrawBlendMode(renderer_,
                             to_8bit(colour.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, to_8bit(colour.r), to_8bit(colour.g), to_8bit(colour.b),
                         to_8bit(colour.a));
  const SDL_Rect rect{x, y, w, h};
  SDL_RenderFillRect(renderer_, &rect);
}

// The whole texture is scaled to one square. The present tint converts to 255 in each channel,
// which leaves the image's own colours and alpha unchanged.
void CheckersGUI::put(SDL_Texture* texture, int x, int y) const {
  SDL_SetTextureColorMod(texture, to_8bit(kTextureTint.r), to_8bit(kTextureTint.g),
                         to_8bit(kTextureTint.b));
  SDL_SetTextureAlphaMod(texture, to_8bit(kTextureTint.a));
  const SDL_Rect target{x, y, kSquareSize, kSquareSize};
  SDL_RenderCopy(renderer_, texture, nullptr, &target);
}

void CheckersGUI::draw(const CheckersGame& game, std::span<const Move> moves,
                       std::uint64_t selected_x, std::uint64_t selected_y) const {
  // Destinations as one bit per square; one off the board matches no square.
  std::uint64_t highlighted = 0;
  for (const Move& move : moves) {
    if (move.to_x < 8 && move.to_y < 8) highlighted |= square_bit(move.to_x, move.to_y);
  }

  fill(0, 0, kFrameSize, kFrameSize, kFrameColour);

  for (std::uint64_t y = 0; y < 8; ++y) {
    for (std::uint64_t x = 0; x < 8; ++x) {
      // An even coordinate sum is a light square, so (0, 0) is light and (1, 0) dark, matching the
      // odd-sum squares on which the start board places its men.
      const Rgba* colour = (x + y) % 2 == 0 ? &kLightSquareColour : &kDarkSquareColour;
      if (highlighted != 0 && (highlighted & square_bit(x, y)) != 0) colour = &kHighlightColour;
      const int left = kBoardOrigin + kSquareSize * static_cast<int>(x);
      const int top = kBoardOrigin + kSquareSize * static_cast<int>(y);
      fill(left, top, kSquareSize, kSquareSize, *colour);

      const Cell cell = game.board[x + 8 * y];
      if (!cell) continue;
      // The marker goes down first so that the piece covers it. An empty selected square shows no
      // marker, since the loop has already moved on.
      if (x == selected_x && y == selected_y) put(textures_[kMarkerSlot], left, top);
      put(textures_[slot_of(*cell)], left, top);
    }
  }
}

}  // namespace checkers
