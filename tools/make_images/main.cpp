// make-images OUTDIR: writes the five built-in piece images as small PNG files.
// make-images --icons OUTDIR: writes the application icon, 128 and 256 pixels square, as
// checkers-128.png and checkers-256.png, and both in checkers.ico for Windows; and the web page's
// framed icons, checkers-192.png, checkers-512.png and checkers-180.png (Safari's).
//
// Each image is encoded with every filter and zlib strategy at maximum compression, and the
// smallest result is kept, so the built-in ones stay well under the 600 bytes they are allowed.
#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "piece_images.hpp"

namespace {

using checkers::make_images::Icon;
using checkers::make_images::kSize;
using checkers::make_images::NamedImage;
using checkers::make_images::Rgba;

// Pixels of a square image, rows from the top.
struct SquareImage {
  int size;
  std::span<const Rgba> pixels;
};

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
bool encode_into(SquareImage image, Encoding encoding, std::vector<std::uint8_t>& out,
                 std::vector<png_bytep>& rows) {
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
  const auto size = static_cast<png_uint_32>(image.size);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_set_compression_level(png, Z_BEST_COMPRESSION);
  png_set_compression_mem_level(png, MAX_MEM_LEVEL);
  png_set_compression_strategy(png, encoding.strategy);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, encoding.filters);
  // Large enough for the whole compressed stream, so it goes out as a single IDAT chunk.
  png_set_compression_buffer_size(png, 1 << 16);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // libpng takes non-const row pointers but only reads them when writing.
    rows[y] = reinterpret_cast<png_bytep>(const_cast<Rgba*>(&image.pixels[y * rows.size()]));
  }
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::optional<std::vector<std::uint8_t>> smallest_png(SquareImage image) {
  static_assert(sizeof(Rgba) == 4);
  constexpr std::array kFilters{PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                                PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
  constexpr std::array kStrategies{Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE};
  std::optional<std::vector<std::uint8_t>> best;
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.size));
  for (int filters : kFilters) {
    for (int strategy : kStrategies) {
      std::vector<std::uint8_t> out;
      if (!encode_into(image, {filters, strategy}, out, rows)) return std::nullopt;
      if (!best || out.size() < best->size()) best = std::move(out);
    }
  }
  return best;
}

// A path as UTF-8 text for messages. path::c_str() is a wide string on Windows, and
// path::string() there is in the system's code page, which may not hold every name.
std::string text_of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

bool write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

// Writes `bytes` to `path` and says so; false after saying why on stderr.
bool save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (!write_file(path, bytes)) {
    std::fprintf(stderr, "make-images: cannot write %s\n", text_of(path).c_str());
    return false;
  }
  std::printf("%s: %zu bytes\n", text_of(path).c_str(), bytes.size());
  return true;
}

// Encodes `image` as PNG; nothing after saying why on stderr.
std::optional<std::vector<std::uint8_t>> encode(const std::filesystem::path& path,
                                                SquareImage image,
                                                std::optional<std::size_t> max_size) {
  auto png = smallest_png(image);
  if (!png) {
    std::fprintf(stderr, "make-images: cannot encode %s\n", text_of(path).c_str());
    return std::nullopt;
  }
  if (max_size && png->size() >= *max_size) {
    std::fprintf(stderr, "make-images: %s would be %zu bytes, the limit is under %zu\n",
                 text_of(path).c_str(), png->size(), *max_size);
    return std::nullopt;
  }
  return png;
}

void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A Windows icon file holding PNG images (which Windows Vista and later read) of the given
// sizes: a 6-byte header, a 16-byte entry per image, then the images.
std::vector<std::uint8_t> ico_of(
    const std::vector<std::pair<int, std::vector<std::uint8_t>>>& pngs) {
  std::vector<std::uint8_t> out;
  put_le(out, 0, 2);  // reserved
  put_le(out, 1, 2);  // an icon, not a cursor
  put_le(out, static_cast<std::uint32_t>(pngs.size()), 2);
  std::size_t offset = 6 + 16 * pngs.size();
  for (const auto& [size, png] : pngs) {
    // 256 is written as 0: the field is one byte.
    put_le(out, static_cast<std::uint32_t>(size == 256 ? 0 : size), 1);
    put_le(out, static_cast<std::uint32_t>(size == 256 ? 0 : size), 1);
    put_le(out, 0, 1);   // no palette
    put_le(out, 0, 1);   // reserved
    put_le(out, 1, 2);   // colour planes
    put_le(out, 32, 2);  // bits per pixel
    put_le(out, static_cast<std::uint32_t>(png.size()), 4);
    put_le(out, static_cast<std::uint32_t>(offset), 4);
    offset += png.size();
  }
  for (const auto& entry : pngs) out.insert(out.end(), entry.second.begin(), entry.second.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool icons = argc == 3 && std::string_view(argv[1]) == "--icons";
  // A lone option is a mistyped command, not a directory to fill.
  const bool images = argc == 2 && argv[1][0] != '-';
  if (!images && !icons) {
    std::fprintf(stderr, "usage: make-images OUTDIR\n       make-images --icons OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out_dir = argv[argc - 1];
  std::error_code error;
  std::filesystem::create_directories(out_dir, error);
  if (error) {
    std::fprintf(stderr, "make-images: cannot create %s: %s\n", text_of(out_dir).c_str(),
                 error.message().c_str());
    return 1;
  }
  if (icons) {
    std::vector<std::pair<int, std::vector<std::uint8_t>>> pngs;
    for (const int scale : {1, 2}) {
      const Icon icon = checkers::make_images::paint_icon(scale);
      const auto path = out_dir / ("checkers-" + std::to_string(icon.size) + ".png");
      auto png = encode(path, {icon.size, icon.pixels}, std::nullopt);
      if (!png || !save(path, *png)) return 1;
      pngs.emplace_back(icon.size, std::move(*png));
    }
    if (!save(out_dir / "checkers.ico", ico_of(pngs))) return 1;
    // The 192 is a corner of the board as drawn: a frame half a square wide around squares of
    // the images' own size. 512 is no whole multiple of that, so the larger takes three pixels
    // for each of the images' and a frame a third of a square wide. The 180 is the size that
    // iOS asks of a home screen's icon (apple-touch-icon), with a frame of 26.
    struct Framed {
      int scale;
      int frame;
    };
    for (const Framed framed : {Framed{1, 32}, Framed{3, 64}, Framed{1, 26}}) {
      const Icon icon = checkers::make_images::paint_icon(framed.scale, framed.frame);
      const auto path = out_dir / ("checkers-" + std::to_string(icon.size) + ".png");
      const auto png = encode(path, {icon.size, icon.pixels}, std::nullopt);
      if (!png || !save(path, *png)) return 1;
    }
    return 0;
  }
  for (const NamedImage& image : checkers::make_images::paint_all()) {
    const auto path = out_dir / image.file_name;
    const auto png = encode(path, {kSize, image.pixels}, kMaxFileSize);
    if (!png || !save(path, *png)) return 1;
  }
  return 0;
}
