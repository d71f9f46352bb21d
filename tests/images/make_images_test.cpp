// The make-images tool: it reproduces the committed piece images and application icons from its
// tables, and the icons are the board's squares with the committed piece images on them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Rgba {
  std::uint8_t r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // rows from the top

  [[nodiscard]] Rgba at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Decodes a PNG file, or PNG bytes when `bytes` is given (`path` then names them in failures).
Image decode(const fs::path& path, const std::vector<std::uint8_t>* bytes = nullptr) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Image image;
  const int begun = bytes != nullptr
                        ? png_image_begin_read_from_memory(&png, bytes->data(), bytes->size())
                        : png_image_begin_read_from_file(&png, path.c_str());
  if (begun == 0) {
    ADD_FAILURE() << path << ": " << png.message;
    return image;
  }
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    ADD_FAILURE() << path << ": " << png.message;
    image = {};
  }
  return image;
}

// A fresh directory under the system's temporary one, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string name = (fs::temp_directory_path() / "make-images-test-XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr) path_ = name;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs make-images with `args` and its output discarded; its exit status, or -1. No shell, so
// the paths reach the tool as they are.
int run_make_images(std::vector<std::string> args) {
  args.insert(args.begin(), CHECKERS_MAKE_IMAGES);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct MadeFile {
  const char* made;       // as written by the tool
  const char* committed;  // relative to the source tree
};

void expect_same_pixels(const fs::path& made, const fs::path& committed) {
  SCOPED_TRACE(committed.string());
  const Image made_image = decode(made);
  const Image committed_image = decode(committed);
  ASSERT_GT(made_image.width, 0);
  EXPECT_EQ(made_image.width, committed_image.width);
  EXPECT_EQ(made_image.height, committed_image.height);
  EXPECT_TRUE(made_image.pixels == committed_image.pixels);
}

// The images of a Windows icon file, each with the size its directory entry gives it.
struct IcoImage {
  int size = 0;
  std::vector<std::uint8_t> png;
};

std::vector<IcoImage> read_ico(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  const auto le = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8U | bytes.at(at + static_cast<std::size_t>(i));
    return v;
  };
  std::vector<IcoImage> images;
  if (bytes.size() < 6 || le(0, 2) != 0 || le(2, 2) != 1) {
    ADD_FAILURE() << path << " is not an icon file";
    return images;
  }
  for (std::size_t i = 0; i < le(4, 2); ++i) {
    const std::size_t entry = 6 + 16 * i;
    if (bytes.size() < entry + 16) {
      ADD_FAILURE() << path << ": entry " << i << " is cut off";
      return {};
    }
    const std::uint32_t width = le(entry, 1);
    EXPECT_EQ(le(entry + 1, 1), width) << "entry " << i << " is not square";
    EXPECT_EQ(le(entry + 4, 2), 1U) << "entry " << i << ": colour planes";
    EXPECT_EQ(le(entry + 6, 2), 32U) << "entry " << i << ": bits per pixel";
    const std::uint32_t size = le(entry + 8, 4);
    const std::uint32_t offset = le(entry + 12, 4);
    if (offset > bytes.size() || size > bytes.size() - offset) {
      ADD_FAILURE() << path << ": entry " << i << " points past the end";
      return {};
    }
    images.push_back({width == 0 ? 256 : static_cast<int>(width),
                      {bytes.begin() + offset, bytes.begin() + offset + size}});
  }
  return images;
}

// The icon file holds the two icon images, as PNG, under their sizes.
void expect_ico_of_icons(const fs::path& ico, const fs::path& icons_dir) {
  SCOPED_TRACE(ico.string());
  const std::vector<IcoImage> images = read_ico(ico);
  ASSERT_EQ(images.size(), 2U);
  for (const IcoImage& image : images) {
    const fs::path png = icons_dir / ("checkers-" + std::to_string(image.size) + ".png");
    SCOPED_TRACE(png.string());
    const Image in_ico = decode(ico, &image.png);
    const Image expected = decode(png);
    ASSERT_GT(expected.width, 0);
    EXPECT_EQ(in_ico.width, image.size);
    EXPECT_EQ(in_ico.height, image.size);
    EXPECT_TRUE(in_ico.pixels == expected.pixels);
  }
  EXPECT_EQ(images[0].size, 128);
  EXPECT_EQ(images[1].size, 256);
}

// The committed files must be what the tool makes from its tables today, so that a table edit
// without regenerating them (or the reverse) is caught.
TEST(MakeImages, ReproducesTheCommittedFiles) {
  const fs::path source = CHECKERS_SOURCE_DIR;
  const TempDir images;
  const TempDir icons;
  ASSERT_FALSE(images.path().empty());
  ASSERT_FALSE(icons.path().empty());
  ASSERT_EQ(run_make_images({images.path().string()}), 0);
  ASSERT_EQ(run_make_images({"--icons", icons.path().string()}), 0);
  const MadeFile kFiles[] = {
      {"black_checker.png", "assets/black_checker.png"},
      {"black_king.png", "assets/black_king.png"},
      {"red_checker.png", "assets/red_checker.png"},
      {"red_king.png", "assets/red_king.png"},
      {"selection_marker.png", "assets/selection_marker.png"},
  };
  for (const MadeFile& file : kFiles) {
    expect_same_pixels(images.path() / file.made, source / file.committed);
    EXPECT_LT(fs::file_size(images.path() / file.made), 600u) << file.made;
  }
  expect_same_pixels(icons.path() / "checkers-128.png",
                     source / "packaging/icons/checkers-128.png");
  expect_same_pixels(icons.path() / "checkers-256.png",
                     source / "packaging/icons/checkers-256.png");
  expect_same_pixels(icons.path() / "checkers-192.png",
                     source / "packaging/icons/checkers-192.png");
  expect_same_pixels(icons.path() / "checkers-512.png",
                     source / "packaging/icons/checkers-512.png");
  expect_same_pixels(icons.path() / "checkers-180.png",
                     source / "packaging/icons/checkers-180.png");
  expect_ico_of_icons(icons.path() / "checkers.ico", source / "packaging/icons");
  expect_ico_of_icons(source / "packaging/icons/checkers.ico", source / "packaging/icons");
}

TEST(MakeImages, RefusesAnythingButOneDirectory) {
  const TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::vector<std::vector<std::string>> kBadArguments = {
      {},
      {dir.path().string(), dir.path().string()},
      {"--icon", dir.path().string()},
      {"--icons"},
  };
  for (const auto& args : kBadArguments) {
    EXPECT_EQ(run_make_images(args), 2) << args.size() << " arguments";
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

constexpr Rgba kLight{255, 255, 255, 255};
constexpr Rgba kDark{0, 117, 43, 255};
constexpr Rgba kFrame{76, 63, 45, 255};

// Each quadrant of the icon is a board square of one piece image's size: a light one at the top
// left, then dark ones with the committed Black man (top right) and Red king (bottom left)
// blended over them, then light again. The larger icon repeats each pixel `scale` times. The web
// page's icons have them inside a border of `frame` pixels in the board frame's colour.
struct IconCase {
  const char* file;
  int scale;
  int frame;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.file; }

class IconTest : public testing::TestWithParam<IconCase> {};

TEST_P(IconTest, IsTwoLightAndTwoDarkSquaresWithTheCommittedPieces) {
  const fs::path source = CHECKERS_SOURCE_DIR;
  const Image icon = decode(source / "packaging/icons" / GetParam().file);
  const Image black_man = decode(source / "assets/black_checker.png");
  const Image red_king = decode(source / "assets/red_king.png");
  const int scale = GetParam().scale;
  const int frame = GetParam().frame;
  const int squares = 128 * scale;
  ASSERT_EQ(icon.width, squares + 2 * frame);
  ASSERT_EQ(icon.height, squares + 2 * frame);
  ASSERT_EQ(black_man.width, 64);
  ASSERT_EQ(red_king.width, 64);
  struct Quadrant {
    int column, row;
    Rgba square;
    const Image* piece;
  };
  const Quadrant kQuadrants[] = {
      {0, 0, kLight, nullptr},
      {1, 0, kDark, &black_man},
      {0, 1, kDark, &red_king},
      {1, 1, kLight, nullptr},
  };
  for (const Quadrant& q : kQuadrants) {
    int wrong = 0;
    for (int y = 0; y < squares / 2; ++y) {
      for (int x = 0; x < squares / 2; ++x) {
        Rgba expected = q.square;
        if (q.piece != nullptr) {
          const Rgba p = q.piece->at(x / scale, y / scale);
          if (p.a != 0) expected = p;
        }
        if (icon.at(frame + q.column * squares / 2 + x, frame + q.row * squares / 2 + y) !=
            expected) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "quadrant (" << q.column << ", " << q.row << ")";
  }
  int wrong_frame = 0;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const bool inside = x >= frame && x < frame + squares && y >= frame && y < frame + squares;
      if (!inside && icon.at(x, y) != kFrame) ++wrong_frame;
    }
  }
  EXPECT_EQ(wrong_frame, 0) << "pixels of the frame";
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconTest,
                         testing::Values(IconCase{"checkers-128.png", 1, 0},
                                         IconCase{"checkers-256.png", 2, 0},
                                         IconCase{"checkers-192.png", 1, 32},
                                         IconCase{"checkers-512.png", 3, 64},
                                         IconCase{"checkers-180.png", 1, 26}),
                         [](const auto& info) {
                           return "Scale" + std::to_string(info.param.scale) + "Frame" +
                                  std::to_string(info.param.frame);
                         });

}  // namespace
