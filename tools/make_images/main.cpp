// make-images OUTDIR: writes the five built-in piece images as small PNG files.
//
// Each image is encoded with every filter and zlib strategy at maximum compression, and the
// smallest result is kept, so the files stay well under the 600 bytes they are allowed.
#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "piece_images.hpp"

namespace {

using checkers::make_images::kSize;
using checkers::make_images::NamedImage;
using checkers::make_images::Pixels;

constexpr std::size_t kMaxFileSize = 600;

struct Encoding {
  int filters;
  int strategy;
};

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::exception& e) {
    png_error(png, e.what());
  }
}

void flush_nothing(png_structp) {}

// libpng reports errors by longjmp, so no object with a destructor lives in this frame after
// setjmp; the output vector and the row pointers belong to the caller.
bool encode_into(const Pixels& pixels, Encoding encoding, std::vector<std::uint8_t>& out,
                 std::array<png_bytep, kSize>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, append_bytes, flush_nothing);
  png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_compression_level(png, Z_BEST_COMPRESSION);
  png_set_compression_mem_level(png, MAX_MEM_LEVEL);
  png_set_compression_strategy(png, encoding.strategy);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, encoding.filters);
  // Large enough for the whole compressed stream, so it goes out as a single IDAT chunk.
  png_set_compression_buffer_size(png, 1 << 16);
  for (int y = 0; y < kSize; ++y) {
    // libpng takes non-const row pointers but only reads them when writing.
    rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(
        const_cast<checkers::make_images::Rgba*>(&pixels[static_cast<std::size_t>(y * kSize)]));
  }
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::optional<std::vector<std::uint8_t>> smallest_png(const Pixels& pixels) {
  static_assert(sizeof(checkers::make_images::Rgba) == 4);
  constexpr std::array kFilters{PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                                PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
  constexpr std::array kStrategies{Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE};
  std::optional<std::vector<std::uint8_t>> best;
  std::array<png_bytep, kSize> rows{};
  for (int filters : kFilters) {
    for (int strategy : kStrategies) {
      std::vector<std::uint8_t> out;
      if (!encode_into(pixels, {filters, strategy}, out, rows)) return std::nullopt;
      if (!best || out.size() < best->size()) best = std::move(out);
    }
  }
  return best;
}

bool write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-images OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out_dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out_dir, error);
  if (error) {
    std::fprintf(stderr, "make-images: cannot create %s: %s\n", out_dir.c_str(),
                 error.message().c_str());
    return 1;
  }
  for (const NamedImage& image : checkers::make_images::paint_all()) {
    const std::filesystem::path path = out_dir / image.file_name;
    const auto png = smallest_png(image.pixels);
    if (!png) {
      std::fprintf(stderr, "make-images: cannot encode %s\n", path.c_str());
      return 1;
    }
    if (png->size() >= kMaxFileSize) {
      std::fprintf(stderr, "make-images: %s would be %zu bytes, the limit is under %zu\n",
                   path.c_str(), png->size(), kMaxFileSize);
      return 1;
    }
    if (!write_file(path, *png)) {
      std::fprintf(stderr, "make-images: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), png->size());
  }
  return 0;
}
