// The board renderer: the framed board, the highlighted destinations, the selection marker and
// the pieces, drawn with textures made once from the built-in images.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "checkers/board_geometry.hpp"
#include "checkers/checkers_game.hpp"

namespace checkers {

// A colour as four channels in 0.0 to 1.0.
struct Rgba {
  float r = 0.0F;
  float g = 0.0F;
  float b = 0.0F;
  float a = 1.0F;
};

// Channel to 8 bits: times 255, fraction cut off.
constexpr std::uint8_t to_8bit(float channel) {
  return static_cast<std::uint8_t>(channel * 255.0F);
}

inline constexpr Rgba kFrameColour{0.30F, 0.25F, 0.18F, 1.0F};
inline constexpr Rgba kLightSquareColour{1.0F, 1.0F, 1.0F, 1.0F};
inline constexpr Rgba kDarkSquareColour{0.0F, 0.46F, 0.17F, 1.0F};
inline constexpr Rgba kHighlightColour{0.0F, 0.89F, 0.19F, 1.0F};
inline constexpr Rgba kTextureTint{1.0F, 1.0F, 1.0F, 1.0F};

class CheckersGUI {
 public:
  static constexpr std::size_t kTextureCount = 5;
  // PNG data for the five slots: Black man, Black king, Red man, Red king, selection marker.
  using Images = std::array<std::span<const std::uint8_t>, kTextureCount>;

  // Textures from the built-in images. Throws std::runtime_error naming the image and the
  // decoder's reason if one does not decode.
  explicit CheckersGUI(SDL_Renderer* renderer);
  // The same from other PNG data, so that a failing decode can be shown.
  CheckersGUI(SDL_Renderer* renderer, const Images& images);

  CheckersGUI(const CheckersGUI&) = delete;
  CheckersGUI& operator=(const CheckersGUI&) = delete;
  CheckersGUI(CheckersGUI&& other) noexcept;
  CheckersGUI& operator=(CheckersGUI&& other) noexcept;
  ~CheckersGUI();

  // Paints the kFrameSize-square board frame from the window's top-left corner: the squares, the
  // destinations of `moves` highlighted, the marker under the piece on (selected_x, selected_y)
  // and every piece. (0, 0) never holds a piece, so it stands for "nothing selected".
  void draw(const CheckersGame& game, std::span<const Move> moves, std::uint64_t selected_x,
            std::uint64_t selected_y) const;

  // How the images are sampled when the renderer's scale draws them larger or smaller than their
  // 64 texels; linear until told otherwise. The choice for a scale is the platform's
  // (src/platform/render_scale.hpp). False if SDL refused it.
  bool set_texture_scale_mode(SDL_ScaleMode mode);

 private:
  void destroy_textures();
  void fill(int x, int y, int w, int h, const Rgba& colour) const;
  void put(SDL_Texture* texture, int x, int y) const;

  SDL_Renderer* renderer_ = nullptr;
  // Indexed by slot: 2 * colour + king for the pieces, then the marker.
  std::array<SDL_Texture*, kTextureCount> textures_{};
};

static_assert(!std::is_copy_constructible_v<CheckersGUI>);
static_assert(std::is_nothrow_move_constructible_v<CheckersGUI>);

}  // namespace checkers
