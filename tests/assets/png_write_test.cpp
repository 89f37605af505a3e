// Screen shots written as PNG: read back with an independent decoder (SDL_image), pixel for
// pixel, for pictures that need one data chunk and many; and the refusals.
#include "assets/png_write.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/png.h"

namespace {

std::string temp_path(const char* name) {
  return testing::TempDir() + "png_write_" + std::to_string(getpid()) + "_" + name;
}

bool file_exists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

struct SizeCase {
  const char* name;
  int w, h;
  int pad;     // extra pixels at the end of each row (pitch beyond the row)
  bool noise;  // pixels that barely compress, so the data runs over several chunks
};

class PngWriteRoundTrip : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PngWriteRoundTrip, ReadsBackTheSamePixels) {
  const SizeCase& c = GetParam();
  const int stride = c.w + c.pad;
  std::vector<uint32_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(c.h));
  uint32_t seed = 12345;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < stride; ++x) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t rgb = c.noise ? (seed >> 8) & 0xFFFFFF
                                   : (static_cast<uint32_t>(x * 7) << 16) |
                                         (static_cast<uint32_t>(y * 5 & 0xFF) << 8) | 0x5A;
      // Alpha is not written: any value must come back as the same colour.
      pixels[static_cast<size_t>(y * stride + x)] = (x < c.w ? (seed & 0xFF000000u) : 0) | rgb;
    }
  }
  const std::string path = temp_path(c.name);
  ASSERT_EQ(png_write(path.c_str(), pixels.data(), c.w, c.h, stride * 4), 0);
  Picture back;
  ASSERT_TRUE(load_picture(path, back));
  ASSERT_EQ(back.w, c.w);
  ASSERT_EQ(back.h, c.h);
  int wrong = 0;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      wrong += back.at(x, y) != (pixels[static_cast<size_t>(y * stride + x)] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngWriteRoundTrip,
                         ::testing::Values(SizeCase{"OnePixel", 1, 1, 0, false},
                                           SizeCase{"OddWidthPaddedRows", 3, 5, 2, false},
                                           SizeCase{"Screen", 320, 240, 0, false},
                                           SizeCase{"NoiseOverManyChunks", 320, 240, 7, true}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                           return info.param.name;
                         });

TEST(PngWrite, RefusesWhatIsNotAPictureAndLeavesNoFile) {
  std::vector<uint32_t> pixels(16, 0xFF00FF00u);
  const std::string path = temp_path("refused.png");
  std::remove(path.c_str());
  EXPECT_EQ(png_write(path.c_str(), pixels.data(), 0, 4, 16), -1);
  EXPECT_EQ(png_write(path.c_str(), pixels.data(), 4, -1, 16), -1);
  EXPECT_EQ(png_write(path.c_str(), pixels.data(), 4, 4, 12), -1);  // rows overlap
  EXPECT_EQ(png_write(path.c_str(), nullptr, 4, 4, 16), -1);
  EXPECT_EQ(png_write(nullptr, pixels.data(), 4, 4, 16), -1);
  EXPECT_FALSE(file_exists(path));
  // A folder that does not exist, and a full disc: a failure, with nothing left behind.
  EXPECT_EQ(png_write((temp_path("no_such_dir") + "/shot.png").c_str(), pixels.data(), 4, 4, 16),
            -1);
  // A device is reported but never removed.
  if (file_exists("/dev/full")) {
    EXPECT_EQ(png_write("/dev/full", pixels.data(), 4, 4, 16), -1);
    EXPECT_TRUE(file_exists("/dev/full"));
  }
}

}  // namespace
