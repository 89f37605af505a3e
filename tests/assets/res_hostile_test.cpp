// Hostile archives against the archive reader and the sprite cache: a damaged entry is extracted
// once a scene, decoded pictures stay within their budget, a picture whose header claims more
// than the budget has room for is never extracted, and only regular files are read as archives.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/res.h"
#include "assets/res_failed.h"
#include "assets/res_limits.h"
#include "core/platform.h"
#include "tests/support/archive.h"

namespace fs = std::filesystem;

namespace {

constexpr ResId LOGO = 0xFD000001;
constexpr int FRAMES_PER_SCENE = 60;
// 2048 x 2048 at 4 bytes: 16 MiB decoded, so the budget holds exactly this many.
constexpr int BIG_SIDE = 2048;
constexpr int BIG_FITTING =
    static_cast<int>(RES_MAX_DECODED_BYTES / (uint64_t{BIG_SIDE} * BIG_SIDE * 4));

std::string archive_path_value;
std::string test_archive_path(const char*) {
  return archive_path_value;
}

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// One stored (uncompressed) entry whose payload has a byte flipped after the zip was written:
// its length is right, its checksum is not.
std::vector<uint8_t> archive_with_bad_checksum(ResId id, size_t size) {
  std::vector<uint8_t> payload(size);
  for (size_t i = 0; i < size; ++i) payload[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
  const std::string path = ::testing::TempDir() + "hostile_crc_" + std::to_string(getpid());
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  char name[16];
  std::snprintf(name, sizeof name, "%08X", id);
  zip_source_t* src = zip_source_buffer(zip, payload.data(), payload.size(), 0);
  const zip_int64_t index = zip_file_add(zip, name, src, 0);
  zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  zip_close(zip);
  std::vector<uint8_t> bytes = read_bytes(path);
  std::remove(path.c_str());
  auto at = std::search(bytes.begin(), bytes.end(), payload.begin(), payload.begin() + 64);
  if (at != bytes.end()) at[static_cast<long>(size / 2)] ^= 0x5A;
  return bytes;
}

// One deflated entry: size bytes of zeros (the "huge empty logo").
std::vector<uint8_t> archive_with_zeros(ResId id, size_t size) {
  const std::string path = ::testing::TempDir() + "hostile_zeros_" + std::to_string(getpid());
  write_test_archive(path, {{id, std::vector<uint8_t>(size, 0)}});
  std::vector<uint8_t> bytes = read_bytes(path);
  std::remove(path.c_str());
  return bytes;
}

class HostileArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    gfx_set_renderer(renderer);
    gfx_release_all();
  }
  void TearDown() override {
    gfx_release_all();
    res_close();
    plat_install(PlatformSeams{});
    gfx_set_renderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
  // What one scene does with a picture it draws every frame.
  void draw_for_a_scene(ResId id) {
    for (int f = 0; f < FRAMES_PER_SCENE; ++f) gfx_draw(0, 0, id);
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};

struct BadEntryCase {
  const char* name;
  std::vector<uint8_t> (*archive)();
};

const BadEntryCase BAD_ENTRIES[] = {
    {"checksum fails", [] { return archive_with_bad_checksum(LOGO, 1 << 20); }},
    {"zeros, not a picture", [] { return archive_with_zeros(LOGO, 4 << 20); }},
};

TEST_F(HostileArchiveTest, ADamagedEntryIsExtractedOnceAScene) {
  for (const BadEntryCase& c : BAD_ENTRIES) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = c.archive();
    ASSERT_EQ(res_open_bytes(bytes.data(), bytes.size()), 1);
    const int before = res_extraction_count();
    draw_for_a_scene(LOGO);
    EXPECT_EQ(res_extraction_count() - before, 1);
    EXPECT_EQ(gfx_get(LOGO), nullptr);
    gfx_enter_scene();  // the next scene asks once more
    draw_for_a_scene(LOGO);
    EXPECT_EQ(res_extraction_count() - before, 2);
    gfx_release_all();
  }
}

TEST_F(HostileArchiveTest, AnAbsentIdIsLookedUpOnceAScene) {
  ASSERT_TRUE(open_test_archive({{LOGO, solid_picture(4, 4, 0x00FF00)}}));
  draw_for_a_scene(0xFD0000FF);
  EXPECT_EQ(res_failed_count(), 1);
  gfx_release_all();
  EXPECT_EQ(res_failed_count(), 0);
}

// Pictures each as large as the per-frame limit allows: the cache takes as many as its budget
// holds, the rest count as missing, and a scene entry makes room again.
TEST_F(HostileArchiveTest, DecodedPicturesStayWithinTheirBudget) {
  std::map<uint32_t, std::vector<uint8_t>> entries;
  const std::vector<uint8_t> big = solid_picture(BIG_SIDE, BIG_SIDE, 0x123456);
  const int count = BIG_FITTING + 4;
  for (int i = 0; i < count; ++i) entries[LOGO + static_cast<ResId>(i)] = big;
  ASSERT_TRUE(open_test_archive(entries));
  const int missing_before = res_missing_count();  // the record lasts the whole process
  int loaded = 0;
  for (int i = 0; i < count; ++i) loaded += gfx_get(LOGO + static_cast<ResId>(i)) != nullptr;
  EXPECT_EQ(loaded, BIG_FITTING);
  EXPECT_LE(gfx_decoded_bytes(), RES_MAX_DECODED_BYTES);
  EXPECT_EQ(res_missing_count() - missing_before, count - BIG_FITTING);
  EXPECT_EQ(res_missing_id(missing_before), LOGO + static_cast<ResId>(BIG_FITTING));
  // Refused by their headers: the pictures past the budget were never extracted whole.
  const int extracted = res_extraction_count();
  for (int i = BIG_FITTING; i < count; ++i) gfx_get(LOGO + static_cast<ResId>(i));
  EXPECT_EQ(res_extraction_count(), extracted);
  gfx_enter_scene();
  EXPECT_EQ(gfx_decoded_bytes(), 0u);
  EXPECT_NE(gfx_get(LOGO + static_cast<ResId>(count - 1)), nullptr);
}

struct ClaimCase {
  const char* name;
  std::vector<uint8_t> head;
  int fits;
};

TEST(PictureClaim, OnlyAPictureWhoseFirstFrameCannotFitIsRefused) {
  const std::vector<uint8_t> small = solid_picture(8, 8, 0);
  const std::vector<uint8_t> big = solid_picture(BIG_SIDE, BIG_SIDE, 0);
  const std::vector<uint8_t> beyond_frame_limit = solid_picture(4096, 2048, 0);
  const ClaimCase cases[] = {
      {"not a picture", std::vector<uint8_t>(RES_CLAIM_HEAD, 0), 1},
      {"too short to say", std::vector<uint8_t>(big.begin(), big.begin() + 16), 1},
      {"small picture", small, 1},
      {"one big frame fits the empty cache", big, 1},
      {"a frame beyond the frame limits is skipped anyway", beyond_frame_limit, 1},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t n = std::min(c.head.size(), RES_CLAIM_HEAD);
    EXPECT_EQ(gfx_claim_fits(c.head.data(), n), c.fits);
  }
}

// A FIFO, a folder, a device and a file past the archive budget are no archive, and return at
// once: nothing is read from them.
TEST_F(HostileArchiveTest, OnlyARegularFileWithinTheBudgetIsOpened) {
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("hostile_files_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path fifo = dir / "fifo.zip";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = dir / "huge.zip";
  { std::ofstream(huge).put('P'); }
  fs::resize_file(huge, RES_MAX_ARCHIVE_BYTES + 1);  // sparse: costs no disk
  const fs::path good = dir / "good.zip";
  ASSERT_TRUE(write_test_archive(good.string(), {{LOGO, solid_picture(4, 4, 0)}}));
  struct {
    std::string path;
    int opens;
  } cases[] = {{fifo.string(), 0},
               {dir.string(), 0},
               {"/dev/zero", 0},
               {huge.string(), 0},
               {good.string(), 1}};
  PlatformSeams seams;
  seams.archive_path = test_archive_path;
  plat_install(seams);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    archive_path_value = c.path;
    EXPECT_EQ(res_open(), c.opens);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
