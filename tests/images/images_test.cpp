// The built-in images, decoded the way the renderer decodes them (SDL_image, PNG named
// explicitly), and their bytes as stored.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "checkers/embedded_images.hpp"

namespace checkers {
namespace {

constexpr int kSize = 64;

struct Rgba {
  std::uint8_t r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}

constexpr Rgba kWhite{255, 255, 255, 255};

// A transparent texel has the colour of the opaque ones nearest to it, the outer ring's (the
// rim of a piece, the marker's white), so that a renderer sampling between texels blends the
// rim with the square and not with black.
constexpr Rgba transparent(Rgba rim) { return {rim.r, rim.g, rim.b, 0}; }

enum class Kind { Man, King, Marker };

struct ImageCase {
  ImageSlot slot;
  const char* file_name;
  Kind kind;
  Rgba fill;
  Rgba rim;  // the marker's is its white
};

constexpr Rgba kBlackFill{50, 60, 57, 255};
constexpr Rgba kBlackRim{34, 32, 52, 255};
constexpr Rgba kRedFill{217, 87, 99, 255};
constexpr Rgba kRedRim{172, 50, 50, 255};

constexpr std::array<ImageCase, kImageCount> kImages{{
    {ImageSlot::BlackChecker, "black_checker.png", Kind::Man, kBlackFill, kBlackRim},
    {ImageSlot::BlackKing, "black_king.png", Kind::King, kBlackFill, kBlackRim},
    {ImageSlot::RedChecker, "red_checker.png", Kind::Man, kRedFill, kRedRim},
    {ImageSlot::RedKing, "red_king.png", Kind::King, kRedFill, kRedRim},
    {ImageSlot::SelectionMarker, "selection_marker.png", Kind::Marker, kWhite, kWhite},
}};

// Names the case in failure messages by its file rather than by its bytes.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.file_name; }

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // rows from the top

  Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Decodes as the renderer does: PNG by name, then 8-bit RGBA.
Image decode(std::span<const std::uint8_t> png) {
  Image image;
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  if (rw == nullptr) {
    ADD_FAILURE() << "SDL_RWFromConstMem: " << SDL_GetError();
    return image;
  }
  SDL_Surface* decoded = IMG_LoadTyped_RW(rw, 1, "PNG");
  if (decoded == nullptr) {
    ADD_FAILURE() << "IMG_LoadTyped_RW: " << IMG_GetError();
    return image;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) {
    ADD_FAILURE() << "SDL_ConvertSurfaceFormat: " << SDL_GetError();
    return image;
  }
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<std::size_t>(rgba->w * rgba->h));
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&image.pixels[static_cast<std::size_t>(y * rgba->w)],
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * sizeof(Rgba));
  }
  SDL_FreeSurface(rgba);
  return image;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::size_t count(const Image& image, Rgba color) {
  return static_cast<std::size_t>(std::ranges::count(image.pixels, color));
}

Image mirrored_left_right(const Image& image) {
  Image out = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      out.pixels[static_cast<std::size_t>(y * image.width + x)] = image.at(image.width - 1 - x, y);
    }
  }
  return out;
}

Image mirrored_top_bottom(const Image& image) {
  Image out = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      out.pixels[static_cast<std::size_t>(y * image.width + x)] = image.at(x, image.height - 1 - y);
    }
  }
  return out;
}

class BuiltInImage : public ::testing::TestWithParam<ImageCase> {
 protected:
  void SetUp() override {
    image_ = decode(embedded_png(GetParam().slot));
    ASSERT_EQ(image_.width, kSize);
    ASSERT_EQ(image_.height, kSize);
  }

  Image image_;
};

TEST_P(BuiltInImage, HasOnlyItsOwnColoursInTheirCounts) {
  const ImageCase& c = GetParam();
  const Rgba clear = transparent(c.rim);
  std::vector<Rgba> palette{clear, c.fill};
  if (c.kind != Kind::Marker) palette.push_back(c.rim);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      ASSERT_NE(std::ranges::find(palette, image_.at(x, y)), palette.end())
          << "pixel (" << x << ", " << y << ") is " << ::testing::PrintToString(image_.at(x, y));
    }
  }
  switch (c.kind) {
    case Kind::Man:
      EXPECT_EQ(count(image_, c.fill), 1780u);
      EXPECT_EQ(count(image_, c.rim), 660u);
      EXPECT_EQ(count(image_, clear), 1656u);
      break;
    case Kind::King:
      EXPECT_EQ(count(image_, c.fill), 1372u);
      EXPECT_EQ(count(image_, c.rim), 1068u);
      EXPECT_EQ(count(image_, clear), 1656u);
      break;
    case Kind::Marker:
      EXPECT_EQ(count(image_, clear), 920u);
      EXPECT_EQ(count(image_, kWhite), 64u * 64u - 920u);
      break;
  }
}

TEST_P(BuiltInImage, IsMirrorSymmetricLeftRightAndTopBottomUnlessAKing) {
  EXPECT_TRUE(mirrored_left_right(image_).pixels == image_.pixels);
  if (GetParam().kind == Kind::King) {
    EXPECT_FALSE(mirrored_top_bottom(image_).pixels == image_.pixels);
  } else {
    EXPECT_TRUE(mirrored_top_bottom(image_).pixels == image_.pixels);
  }
}

TEST_P(BuiltInImage, EdgesShowTheSquareUnderneath) {
  const Rgba clear = transparent(GetParam().rim);
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) {
    EXPECT_EQ(image_.at(x, y), clear) << "corner (" << x << ", " << y << ")";
  }
  if (GetParam().kind == Kind::Marker) {
    // The disc touches each edge over ten pixels in its middle, and nowhere else.
    for (int i = 0; i < kSize; ++i) {
      const Rgba expected = (i >= 27 && i <= 36) ? kWhite : clear;
      EXPECT_EQ(image_.at(i, 0), expected) << "top edge, column " << i;
      EXPECT_EQ(image_.at(i, 63), expected) << "bottom edge, column " << i;
      EXPECT_EQ(image_.at(0, i), expected) << "left edge, row " << i;
      EXPECT_EQ(image_.at(63, i), expected) << "right edge, row " << i;
    }
  } else {
    // A piece keeps four pixels clear on every side, where the marker's ring shows.
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool border = x < 4 || x >= 60 || y < 4 || y >= 60;
        if (border) {
          ASSERT_EQ(image_.at(x, y), clear) << "(" << x << ", " << y << ")";
        }
      }
    }
  }
}

std::uint32_t big_endian(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

TEST_P(BuiltInImage, IsASmallPngOfFourChunks) {
  const std::span<const std::uint8_t> png = embedded_png(GetParam().slot);
  EXPECT_LT(png.size(), 600u);
  constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_GE(png.size(), kSignature.size());
  ASSERT_TRUE(std::ranges::equal(png.first(kSignature.size()), kSignature));

  struct Chunk {
    std::string type;
    std::span<const std::uint8_t> data;
  };
  std::vector<Chunk> chunks;
  for (std::size_t at = kSignature.size(); at < png.size();) {
    ASSERT_LE(at + 12, png.size()) << "truncated chunk header at byte " << at;
    const std::size_t length = big_endian(png, at);
    ASSERT_LE(at + 12 + length, png.size()) << "truncated chunk at byte " << at;
    chunks.push_back(
        {std::string(png.begin() + at + 4, png.begin() + at + 8), png.subspan(at + 8, length)});
    at += 12 + length;
  }
  std::vector<std::string> types;
  for (const Chunk& chunk : chunks) types.push_back(chunk.type);
  ASSERT_EQ(types, (std::vector<std::string>{"IHDR", "sRGB", "IDAT", "IEND"}));

  const auto ihdr = chunks[0].data;
  ASSERT_EQ(ihdr.size(), 13u);
  EXPECT_EQ(big_endian(ihdr, 0), 64u) << "width";
  EXPECT_EQ(big_endian(ihdr, 4), 64u) << "height";
  EXPECT_EQ(ihdr[8], 8) << "bit depth";
  EXPECT_EQ(ihdr[9], 6) << "colour type";
  EXPECT_EQ(ihdr[12], 0) << "interlace";
  ASSERT_EQ(chunks[1].data.size(), 1u);
  EXPECT_EQ(chunks[1].data[0], 0) << "sRGB rendering intent";
}

TEST_P(BuiltInImage, EmbeddedBytesAreTheCommittedFile) {
  const std::vector<std::uint8_t> file =
      read_file(std::filesystem::path(CHECKERS_ASSETS_DIR) / GetParam().file_name);
  EXPECT_TRUE(std::ranges::equal(embedded_png(GetParam().slot), file));
}

INSTANTIATE_TEST_SUITE_P(AllSlots, BuiltInImage, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<ImageCase>& info) {
                           std::string name = info.param.file_name;
                           name.erase(name.find('.'));
                           return name;
                         });

Image decode_slot(ImageSlot slot) { return decode(embedded_png(slot)); }

// Both colours share one shape per rank, and a king is its man with the crown painted over
// the fill: the crown is what tells them apart, so its place and orientation matter.
TEST(BuiltInImages, KingIsItsManWithAnUprightCrownOverTheFill) {
  struct Pair {
    ImageSlot man;
    ImageSlot king;
    Rgba fill;
    Rgba rim;
  };
  for (const Pair& p : {Pair{ImageSlot::BlackChecker, ImageSlot::BlackKing, kBlackFill, kBlackRim},
                        Pair{ImageSlot::RedChecker, ImageSlot::RedKing, kRedFill, kRedRim}}) {
    SCOPED_TRACE(p.fill == kBlackFill ? "Black" : "Red");
    const Image man = decode_slot(p.man);
    const Image king = decode_slot(p.king);
    ASSERT_EQ(man.pixels.size(), king.pixels.size());
    int crown_pixels = 0;
    int top = kSize;
    int bottom = -1;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (man.at(x, y) == king.at(x, y)) continue;
        ASSERT_EQ(man.at(x, y), p.fill) << "(" << x << ", " << y << ") differs outside the fill";
        ASSERT_EQ(king.at(x, y), p.rim) << "(" << x << ", " << y << ")";
        ++crown_pixels;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(crown_pixels, 408);
    // The centre spike's tip is at the top, the band at the bottom.
    EXPECT_EQ(top, 22);
    EXPECT_EQ(bottom, 40);
    EXPECT_EQ(king.at(31, 22), p.rim);
    EXPECT_EQ(king.at(24, 22), p.fill);
    EXPECT_EQ(king.at(15, 40), p.rim);
  }
}

// Which of the three colours a pixel has, so that shapes can be compared across colours.
std::vector<int> shape_of(const Image& image, Rgba fill) {
  std::vector<int> shape;
  for (const Rgba& c : image.pixels) shape.push_back(c.a == 0 ? 0 : c == fill ? 1 : 2);
  return shape;
}

TEST(BuiltInImages, BlackAndRedShareTheirShapes) {
  EXPECT_EQ(shape_of(decode_slot(ImageSlot::BlackChecker), kBlackFill),
            shape_of(decode_slot(ImageSlot::RedChecker), kRedFill));
  EXPECT_EQ(shape_of(decode_slot(ImageSlot::BlackKing), kBlackFill),
            shape_of(decode_slot(ImageSlot::RedKing), kRedFill));
}

}  // namespace
}  // namespace checkers
