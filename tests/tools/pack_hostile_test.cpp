// tollvane-pack against hostile art folders: a PNG that claims a huge size is refused from its
// header before any decoding, every sound is loaded by the game's own mixer (cut or bit-flipped
// OGG refused), entries past the game's limit are refused, and a FIFO in the folder or as the
// archive is refused at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/res_limits.h"
#include "tests/support/archive.h"
#include "tests/support/headless.h"
#include "tools/assetpack/synth.h"
#include "tools/pack/folder.h"
#include "tools/pack/pixels.h"
#include "tools/pack/sounds.h"
#include "tools/pack/zipio.h"

namespace fs = std::filesystem;

namespace {

void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void put_be32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// A PNG signature and image header claiming w x h, then a megabyte of junk where the pixels
// would be: decoding it would have to allocate the claimed size first.
std::vector<uint8_t> png_claiming(uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  put_be32(b, 13);
  for (char c : std::string("IHDR")) b.push_back(static_cast<uint8_t>(c));
  put_be32(b, w);
  put_be32(b, h);
  b.insert(b.end(), {8, 6, 0, 0, 0});
  put_be32(b, 0);  // checksum left wrong: the header is read before any checksum
  b.resize(b.size() + (1 << 20), 0x55);
  return b;
}

std::vector<uint8_t> short_ogg() {
  SynWave wave(22050, 0.0f);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = (i / 40) % 2 ? 0.4f : -0.4f;
  return syn_ogg(wave, 0.3f, 7);
}

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/pack_hostile_XXXXXX";
    const char* made = mkdtemp(tmpl);
    path = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TEST(PackHostile, AHugePngIsRefusedFromItsHeader) {
  TempDir t;
  struct {
    uint32_t w, h;
    const char* phrase;
  } cases[] = {
      {20000, 20000, "too large for the game (20000 x 20000"},
      {RES_MAX_FRAME_SIDE + 1, 1, "too large for the game"},
      {2049, 2048, "too large for the game"},  // just past the pixels a frame
      {64, 64, "damaged PNG"},                 // within the limits: decoded, and the junk found
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const fs::path png = t.path / "FD000100.png";
    write_bytes(png, png_claiming(c.w, c.h));
    Canvas canvas;
    std::string why;
    EXPECT_EQ(pixels_load_png(png.string(), canvas, why), 0);
    EXPECT_NE(why.find(c.phrase), std::string::npos) << why;
  }
}

std::vector<uint8_t> some_wav() {
  std::vector<int16_t> samples(400);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 40) * 500);
  return pcm_wav(samples);
}

std::vector<uint8_t> cut(const std::vector<uint8_t>& b, size_t keep) {
  return std::vector<uint8_t>(b.begin(), b.begin() + static_cast<long>(std::min(keep, b.size())));
}

TEST(PackHostile, CutOrBitFlippedSoundsAreFound) {
  const std::vector<uint8_t> ogg = short_ogg();
  ASSERT_GT(ogg.size(), 400u);
  std::vector<uint8_t> flipped = ogg;
  flipped[flipped.size() - 50] ^= 0x10;
  std::vector<uint8_t> trailing = ogg;
  trailing.push_back(0);
  const std::vector<uint8_t> wav = some_wav();
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int (*check)(const std::vector<uint8_t>&, std::string&);
    int whole;
  } cases[] = {
      {"whole OGG", ogg, sounds_ogg_whole, 1},
      {"OGG cut in half", cut(ogg, ogg.size() / 2), sounds_ogg_whole, 0},
      {"OGG cut at a page end", cut(ogg, 58), sounds_ogg_whole, 0},
      {"OGG with one bit flipped", flipped, sounds_ogg_whole, 0},
      {"OGG with a byte after its end", trailing, sounds_ogg_whole, 0},
      {"whole WAV", wav, sounds_wav_whole, 1},
      {"WAV cut short", cut(wav, wav.size() - 100), sounds_wav_whole, 0},
      {"WAV header only", cut(wav, 12), sounds_wav_whole, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(c.check(c.bytes, why), c.whole) << why;
  }
}

TEST(PackHostile, EverySoundIsLoadedByTheGamesMixer) {
  const std::vector<uint8_t> ogg = short_ogg();
  const std::vector<uint8_t> wav = some_wav();
  std::vector<uint8_t> bad_format = wav;
  bad_format[20] = 0x77;  // an encoding the mixer does not know
  // Our short tone with one byte of its setup header changed and every page checksum made right
  // again (found by the sound fuzz target): decoding it divides by zero inside the Vorbis
  // decoder, which would take the tool down with it.
  const std::string divides =
      read_file(TV_SOURCE_DIR "/tests/tools/data/vorbis_setup_divides_by_zero.ogg");
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    int music;
    int loads;
  } cases[] = {
      {"OGG effect", ogg, 0, 1},
      {"OGG track", ogg, 1, 1},
      {"WAV effect", wav, 0, 1},
      {"WAV of an unknown encoding", bad_format, 0, 0},
      {"OGG headers only", cut(ogg, 58), 1, 0},
      {"noise", std::vector<uint8_t>(4000, 0x3C), 0, 0},
      {"OGG that crashes the decoder", std::vector<uint8_t>(divides.begin(), divides.end()), 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(sounds_mixer_loads(c.bytes, c.music, why), c.loads) << why;
    if (!c.loads) {
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(PackHostile, DamagedSoundsInAFolderAreNamed) {
  TempDir t;
  const std::vector<uint8_t> ogg = short_ogg();
  const std::vector<uint8_t> wav = some_wav();
  write_bytes(t.path / "00000001.ogg", cut(ogg, ogg.size() / 2));
  write_bytes(t.path / "00000101.wav", cut(wav, wav.size() - 100));
  const std::string divides =
      read_file(TV_SOURCE_DIR "/tests/tools/data/vorbis_setup_divides_by_zero.ogg");
  write_bytes(t.path / "00000102.ogg", std::vector<uint8_t>(divides.begin(), divides.end()));
  ZipEntries entries;
  FolderReport report;
  EXPECT_FALSE(folder_build(t.path.string(), entries, report));
  ASSERT_EQ(report.errors.size(), 3u);
  std::string all;
  for (const std::string& error : report.errors) all += error + "\n";
  EXPECT_NE(all.find("00000001.ogg: damaged OGG"), std::string::npos) << all;
  EXPECT_NE(all.find("00000101.wav: damaged WAV"), std::string::npos) << all;
  EXPECT_NE(all.find("00000102.ogg: damaged OGG: a codebook in its Vorbis set-up"),
            std::string::npos)
      << all;
}

// The game drops an entry past its limit, so packing refuses it (a sparse file: no disk used).
TEST(PackHostile, AnEntryPastTheGamesLimitIsRefused) {
  TempDir t;
  const fs::path big = t.path / "00000020.bin";
  write_bytes(big, {1});
  fs::resize_file(big, RES_MAX_ENTRY_BYTES + 1);
  ZipEntries entries;
  FolderReport report;
  EXPECT_FALSE(folder_build(t.path.string(), entries, report));
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("64 MB"), std::string::npos) << report.errors[0];
}

TEST(PackHostile, AFifoIsRefusedAtOnce) {
  TempDir t;
  const fs::path art = t.path / "art";
  fs::create_directory(art);
  ASSERT_EQ(mkfifo((art / "FD000100.png").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((art / "00000101.wav").c_str(), 0600), 0);
  ZipEntries entries;
  FolderReport report;
  EXPECT_FALSE(folder_build(art.string(), entries, report));  // returns: a read would block
  EXPECT_EQ(report.errors.size(), 2u);

  const fs::path archive = t.path / "Resource.zip";
  ASSERT_EQ(mkfifo(archive.c_str(), 0600), 0);
  std::vector<std::string> skipped;
  std::string error;
  EXPECT_EQ(zipio_read(archive.string(), entries, skipped, error), 0);
  EXPECT_NE(error.find("no regular file"), std::string::npos) << error;
}

}  // namespace
