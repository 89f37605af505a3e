// The resource archive over zip files built here: entry names from ids, case-insensitive whole
// names, stored and deflated entries, the loaders in order, the raw buffer, damaged archives
// and the record of missing ids.
#include "assets/res.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/ics_write.h"
#include "audio/snd.h"
#include "core/platform.h"

namespace {

// The path the installed platform seam returns. SetUp points it at this test's temporary zip, and
// OverlongArchivePathFailsQuietly swaps it for a moment.
std::string archive_path_value;
// Installed as the archive_path seam, so res_open reads whatever archive_path_value holds at the
// moment of the call. The argument is ignored.
std::string test_archive_path(const char*) {
  return archive_path_value;
}

// One entry for write_zip. The method defaults to stored, so entries written without a method keep
// their bytes verbatim in the file, which the checksum test searches for.
struct ZipEntry {
  std::string name;
  std::vector<uint8_t> data;
  zip_int32_t method = ZIP_CM_STORE;
};

std::vector<uint8_t> bytes_of(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Deterministic filler bytes. The i >> 8 term stops the pattern repeating every 256 bytes, since 7
// * 256 adds nothing modulo 256. With seed 3, byte 0 is 3, byte 1 is 10, and byte 256 is (3 + 1792
// + 1) mod 256 = 4.
std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> v(size);
  for (size_t i = 0; i < size; ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
  return v;
}

// A one-frame picture of a single colour, encoded by ics_write with row RLE. The default width of
// 4 is what PicturesLoadIntoTheCache reads back.
std::vector<uint8_t> picture(uint32_t colour, uint32_t w = 4, uint32_t h = 3) {
  IcsImage image;
  IcsFrame f;
  f.width = w;
  f.height = h;
  f.pixels.assign(static_cast<size_t>(w) * h, colour);
  image.frames = {f};
  return ics_write(image, ICS_ROWS_RLE);
}

// A mono 16-bit WAV of a few silent samples.
std::vector<uint8_t> tiny_wav() {
  std::vector<uint8_t> w;
  // Little-endian 32-bit field; u16 below is the 16-bit form.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint32_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size counts everything after this field: 4 for the WAVE tag, 24 for the fmt chunk, 8
  // for the data header and 16 data bytes, giving 52.
  u32(36 + 16);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  // 22050 Hz, and a byte rate of 22050 * 2 = 44100 for one channel of 2-byte samples, with block
  // align 2 and 16 bits.
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  tag("data");
  // 16 data bytes are eight 16-bit samples, zeroed by the resize below.
  u32(16);
  w.resize(w.size() + 16, 0);
  return w;
}

// Reads a whole file byte by byte. If the file can't be opened it returns an empty vector, which
// the later searches and asserts then catch.
std::vector<uint8_t> read_file(const std::string& path) {
  std::vector<uint8_t> out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return out;
}

// ASSERT_NE in a void helper only returns from this helper when it fails. An empty vector writes
// an empty file, which NoArchiveFindsNothing uses.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Writes a zip file with libzip; the entries keep their order.
void write_zip(const std::string& path, const std::vector<ZipEntry>& entries) {
  std::remove(path.c_str());
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(za, nullptr) << error;
  for (const ZipEntry& e : entries) {
    // With freep 0, libzip neither takes nor frees the buffer. It reads the bytes when zip_close
    // writes the archive, so the caller's entries must stay alive until then.
    zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    ASSERT_NE(src, nullptr);
    // Names that differ only in letter case are distinct names to libzip. That lets the case test
    // store all three spellings.
    zip_int64_t index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << e.name;
    // 9 is the deflate level. The method comes from the entry.
    ASSERT_EQ(zip_set_file_compression(za, static_cast<zip_uint64_t>(index), e.method, 9), 0);
  }
  ASSERT_EQ(zip_close(za), 0);
}

// Linear scan of the missing-id record through its index accessor.
int is_missing(ResId id) {
  for (int i = 0; i < res_missing_count(); ++i) {
    if (res_missing_id(i) == id) return 1;
  }
  return 0;
}

class ResTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps separate runs of the test binary from sharing one file.
    path = ::testing::TempDir() + "res_test_" + std::to_string(getpid()) + ".zip";
    archive_path_value = path;
    PlatformSeams seams;
    seams.archive_path = test_archive_path;
    // The seam must be installed before any res_open, so every open in the test reads the
    // temporary path.
    plat_install(seams);
    // A software renderer on an off-screen surface gives gfx a renderer without a window.
    target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    gfx_set_renderer(renderer);
  }
  void TearDown() override {
    // Cached sprites are released before the archive closes and before the renderer is destroyed.
    gfx_release_all();
    res_close();
    gfx_set_renderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    std::remove(path.c_str());
    // Restores the default seams so later suites don't read this test's path.
    plat_install(PlatformSeams{});
  }
  // Writes the archive and requires that it opens. An assert failure here ends only this helper,
  // not the calling test.
  void open_with(const std::vector<ZipEntry>& entries) {
    write_zip(path, entries);
    ASSERT_EQ(res_open(), 1);
  }

  std::string path;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// --- Names ---------------------------------------------------------------------------------

struct NameCase {
  ResId id;
  const char* entry;  // the name stored in the archive
  // 1 when res should find the id under this entry name.
  int found;
};

// An entry matches only when its whole name is the id as eight hex digits, in any letter case.
// Names fail if they are shorter, carry an extension, a directory, a leading slash, space or sign,
// a 0x prefix or a non-hex digit, or have nine digits. For example, 0xABC needs "00000ABC", so
// "ABC" is not found.
constexpr NameCase NAME_CASES[] = {
    {0x101, "00000101", 1},           {0x7, "00000007", 1},
    {0xFDB420A0, "FDB420A0", 1},      {0xFDB420A1, "fdb420a1", 1},
    {0xFDB420A2, "FdB420a2", 1},      {0xABC, "ABC", 0},
    {0xABD, "00000ABD.ics", 0},       {0xFD000010, "pics/FD000010", 0},
    {0xFD000011, "pics/fd000011", 0}, {0xFD000012, "/FD000012", 0},
    {0xFFFFFFFF, "ffffffff", 1},      {0x0, "00000000", 1},
    {0x345678, "0x345678", 0},        {0xABE, " 0000ABE", 0},
    {0xABF, "+0000ABF", 0},           {0xFD000013, "FD00013G", 0},
    {0xFD000014, "0FD000014", 0},
};

// Each case opens a fresh archive. The README beside the entry has a name that is no id, so it
// must be ignored.
TEST_F(ResTest, EntryIsTheWholeIdInHexIgnoringCase) {
  for (const NameCase& c : NAME_CASES) {
    SCOPED_TRACE(c.entry);
    std::vector<uint8_t> content = pattern(40, static_cast<uint8_t>(c.id));
    open_with({{c.entry, content}, {"README", bytes_of("not an id")}});
    // Starts at 99 so a miss is seen to reset the size to 0, not just leave it alone.
    size_t size = 99;
    uint8_t* block = res_extract(c.id, &size);
    if (c.found) {
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(size, content.size());
      EXPECT_EQ(std::memcmp(block, content.data(), size), 0);
      EXPECT_FALSE(is_missing(c.id));
    } else {
      EXPECT_EQ(block, nullptr);
      EXPECT_EQ(size, 0u);
      EXPECT_TRUE(is_missing(c.id));
    }
    res_free(block);
  }
}

// Names equal but for case: the one first in the archive is the entry, whichever ids come
// between them and in whatever order the archive lists its entries.
TEST_F(ResTest, OfNamesEqualButForCaseTheFirstInTheArchiveCounts) {
  // The three spellings of 0xABCD are split by other ids, and one of those ids sorts below them.
  // Only "first" may be returned.
  open_with({{"0000ABCD", bytes_of("first")},
             {"FD000002", bytes_of("other")},
             {"0000abcd", bytes_of("second")},
             {"00000001", bytes_of("low")},
             {"0000AbCd", bytes_of("third")}});
  for (ResId id : {0xABCDu, 0xFD000002u, 0x1u}) {
    size_t size = 0;
    uint8_t* block = res_extract(id, &size);
    ASSERT_NE(block, nullptr) << id;
    const std::string got(reinterpret_cast<const char*>(block), size);
    res_free(block);
    EXPECT_EQ(got, id == 0xABCD ? "first" : id == 1 ? "low" : "other") << id;
  }
  // The neighbours of 0xABCD are absent, so a lookup never lands on a nearby entry.
  EXPECT_EQ(res_has(0xABCC), 0);
  EXPECT_EQ(res_has(0xABCE), 0);
}

TEST_F(ResTest, StoredAndDeflatedEntriesExtractWhole) {
  std::vector<uint8_t> big = pattern(50000, 3);
  // The runs deflate to far fewer than 70000 bytes, so extraction must size the block from the
  // uncompressed length.
  std::vector<uint8_t> runs(70000, 0x41);
  open_with({{"00000001", big, ZIP_CM_STORE},
             {"00000002", big, ZIP_CM_DEFLATE},
             {"00000003", runs, ZIP_CM_DEFLATE},
             {"00000004", {}, ZIP_CM_STORE}});
  for (ResId id : {1u, 2u, 3u}) {
    size_t size = 0;
    uint8_t* block = res_extract(id, &size);
    const std::vector<uint8_t>& want = id == 3 ? runs : big;
    ASSERT_NE(block, nullptr) << id;
    ASSERT_EQ(size, want.size());
    EXPECT_EQ(std::memcmp(block, want.data(), size), 0) << id;
    res_free(block);
  }
  // An empty entry gives a non-null block with size 0, which tells it apart from a missing id.
  size_t size = 5;
  uint8_t* empty = res_extract(4, &size);
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(size, 0u);
  res_free(empty);
}

// --- Loaders -------------------------------------------------------------------------------

TEST_F(ResTest, PicturesLoadIntoTheCache) {
  open_with({{"FD000001", picture(0xFF00FF00), ZIP_CM_DEFLATE}});
  ResLoaded loaded = res_load(0xFD000001, 0);
  ASSERT_EQ(loaded.kind, RES_IMAGE);
  ASSERT_NE(loaded.sprite, nullptr);
  EXPECT_EQ(loaded.sprite->frames[0].width, 4u);
  // The cached picture carries no surface; only the kept load in the next test has one.
  EXPECT_EQ(loaded.sprite->frames[0].surface, nullptr);
  EXPECT_EQ(gfx_get(0xFD000001), loaded.sprite);
}

TEST_F(ResTest, KeptLoadIsAFreshEditableCopyBehindTheCachedOne) {
  open_with({{"FD000001", picture(0xFF00FF00)}});
  // gfx_get loads the picture itself here; no res_load comes first.
  Sprite* cached = gfx_get(0xFD000001);
  ASSERT_NE(cached, nullptr);
  ResLoaded kept = res_load_kept(0xFD000001);
  ASSERT_EQ(kept.kind, RES_IMAGE);
  EXPECT_NE(kept.sprite, cached);
  EXPECT_NE(kept.sprite->frames[0].surface, nullptr);
  EXPECT_EQ(gfx_get(0xFD000001), cached);  // the oldest node wins lookups
  // The cached node plus the kept copy.
  EXPECT_EQ(gfx_cache_count(), 2);
}

TEST_F(ResTest, NonPicturesEndInTheRawBuffer) {
  // The explicit length of 26 keeps the embedded zero bytes. The data starts like a WAV but the id
  // lies outside the sound range, so it ends up raw.
  std::vector<uint8_t> text = bytes_of(std::string("RIFF\x10\0\0\0WAVE, not a picture", 26));
  open_with({{"FD000002", text}, {"00000200", picture(0xFFFFFFFF)}});
  ResLoaded raw = res_load(0xFD000002, 0);
  ASSERT_EQ(raw.kind, RES_RAW);
  ASSERT_EQ(raw.raw_size, text.size());
  EXPECT_EQ(std::memcmp(raw.raw, text.data(), text.size()), 0);
  EXPECT_EQ(gfx_get(0xFD000002), nullptr);
  // Pictures are tried first, also for ids in the sound range.
  EXPECT_EQ(res_load(0x200, 0).kind, RES_IMAGE);
}

TEST_F(ResTest, RawBufferKeepsAtMost2048BytesAndTheRestOfTheLastLoad) {
  std::vector<uint8_t> long_entry = pattern(3000, 11);
  std::vector<uint8_t> short_entry = pattern(10, 200);
  open_with({{"FD000003", long_entry, ZIP_CM_DEFLATE}, {"FD000004", short_entry}});
  ResLoaded first = res_load(0xFD000003, 0);
  ASSERT_EQ(first.kind, RES_RAW);
  // The 3000-byte entry is cut to RES_RAW_SIZE bytes.
  EXPECT_EQ(first.raw_size, RES_RAW_SIZE);
  EXPECT_EQ(std::memcmp(first.raw, long_entry.data(), RES_RAW_SIZE), 0);
  ResLoaded second = res_load(0xFD000004, 0);
  ASSERT_EQ(second.kind, RES_RAW);
  // Both loads share one buffer, so a caller must copy raw data before the next load. A 10-byte
  // load overwrites only bytes 0 to 9, and bytes 10 to RES_RAW_SIZE - 1 still hold the long entry.
  EXPECT_EQ(second.raw, first.raw);
  EXPECT_EQ(second.raw_size, 10u);
  EXPECT_EQ(std::memcmp(second.raw, short_entry.data(), 10), 0);
  EXPECT_EQ(std::memcmp(second.raw + 10, long_entry.data() + 10, RES_RAW_SIZE - 10), 0);
}

TEST_F(ResTest, SoundIdsGoToTheSoundLoader) {
  // Skips rather than fails when no audio device opens.
  if (!snd_open()) GTEST_SKIP() << "no audio device, not even the dummy one";
  std::vector<uint8_t> wav = tiny_wav();
  open_with({{"00000101", wav}, {"FD000101", wav}, {"000001FF", wav}});
  ResLoaded sound = res_load(0x101, 0);
  EXPECT_EQ(sound.kind, RES_SOUND);
  // The slot is the id's position in the sound table.
  EXPECT_EQ(sound.sound_slot, snd_sound_position(0x101));
  // Outside 256-511 a sound is raw data; an id in the range but not in the sound table too.
  EXPECT_EQ(res_load(0xFD000101, 0).kind, RES_RAW);
  EXPECT_EQ(res_load(0x1FF, 0).kind, RES_RAW);
  // Chunks are freed before the device closes.
  snd_free_chunks();
  snd_close();
}

// --- Damaged and absent archives -----------------------------------------------------------

TEST_F(ResTest, NoArchiveFindsNothing) {
  // No file exists, so res_open fails. Every lookup then gives nothing and the size is set to 0.
  std::remove(path.c_str());
  EXPECT_EQ(res_open(), 0);
  EXPECT_EQ(res_load(0xFD000005, 0).kind, RES_NONE);
  EXPECT_EQ(res_load_kept(0xFD000006).kind, RES_NONE);
  size_t size = 7;
  EXPECT_EQ(res_extract(9, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(gfx_get(0xFD000005), nullptr);

  // Both an empty file and 5000 bytes of filler are refused as archives.
  write_file(path, {});
  EXPECT_EQ(res_open(), 0);
  write_file(path, pattern(5000, 1));
  EXPECT_EQ(res_open(), 0);
  EXPECT_EQ(res_load(0xFD000005, 0).kind, RES_NONE);
}

TEST_F(ResTest, OverlongArchivePathFailsQuietly) {
  // A path of over 5000 characters must make res_open return 0. The path is restored so TearDown
  // removes the right file.
  archive_path_value = "/tmp/" + std::string(5000, 'x') + "/Resource.zip";
  EXPECT_EQ(res_open(), 0);
  archive_path_value = path;
}

TEST_F(ResTest, ReopeningReplacesTheArchive) {
  open_with({{"FD000007", pattern(5, 1)}});
  // The second archive replaces the first entirely, so the old entry is no longer found.
  write_zip(path, {{"FD000008", pattern(5, 2)}});
  ASSERT_EQ(res_open(), 1);
  EXPECT_EQ(res_load(0xFD000007, 0).kind, RES_NONE);
  EXPECT_EQ(res_load(0xFD000008, 0).kind, RES_RAW);
}

TEST_F(ResTest, EntryFailingItsChecksumIsNotFound) {
  // 64 bytes stored uncompressed, so the first 32 appear verbatim in the file. Offset 40 still
  // lies inside the 64 and changes one data byte, which makes the CRC fail.
  std::vector<uint8_t> content(64, 0x5A);
  write_zip(path, {{"FD000009", content}, {"FD00000A", pattern(8, 3)}});
  std::vector<uint8_t> file = read_file(path);
  auto at = std::search(file.begin(), file.end(), content.begin(), content.begin() + 32);
  ASSERT_NE(at, file.end());
  at[40] = 0x5B;
  write_file(path, file);
  ASSERT_EQ(res_open(), 1);
  EXPECT_EQ(res_load(0xFD000009, 0).kind, RES_NONE);
  EXPECT_TRUE(is_missing(0xFD000009));
  // The damage is per entry, so the other entry in the same archive still loads.
  EXPECT_EQ(res_load(0xFD00000A, 0).kind, RES_RAW);
}

TEST_F(ResTest, EntryClaimingAGigabyteIsNotFound) {
  write_zip(path, {{"FD00000B", pattern(100, 4)}});
  std::vector<uint8_t> file = read_file(path);
  const uint8_t central[4] = {'P', 'K', 1, 2};
  // The zip central directory header signature. The little-endian uncompressed size sits at offset
  // 24 within it, while the local header and the data stay as written.
  auto at = std::search(file.begin(), file.end(), central, central + 4);
  ASSERT_NE(at, file.end());
  at[24] = 0;  // uncompressed size 0x40000000
  at[25] = 0;
  at[26] = 0;
  at[27] = 0x40;
  write_file(path, file);
  // res_open may refuse the whole archive or open it and refuse the entry. Either way, loading the
  // id gives nothing.
  if (res_open() == 1) {
    size_t size = 1;
    EXPECT_EQ(res_extract(0xFD00000B, &size), nullptr);
    EXPECT_EQ(size, 0u);
  }
  EXPECT_TRUE(res_load(0xFD00000B, 0).kind == RES_NONE);
}

TEST_F(ResTest, ArchiveFromBytes) {
  write_zip(path, {{"FD00000C", picture(0xFF123456)}});
  std::vector<uint8_t> file = read_file(path);
  // Opens a copy of the archive from memory.
  ASSERT_EQ(res_open_bytes(file.data(), file.size()), 1);
  EXPECT_EQ(res_load(0xFD00000C, 0).kind, RES_IMAGE);
  std::vector<uint8_t> junk = pattern(300, 9);
  // A failed open from bytes also drops the archive that was open, so the picture is no longer
  // found.
  EXPECT_EQ(res_open_bytes(junk.data(), junk.size()), 0);
  EXPECT_EQ(res_load(0xFD00000C, 0).kind, RES_NONE);
}

// --- Missing ids ---------------------------------------------------------------------------

TEST_F(ResTest, MissingIdsAreRecordedOnceInFirstAskedOrder) {
  open_with({{"FD000010", picture(0xFF00FF00)}});
  // The record lasts across tests in the process, so counts are taken relative to what is already
  // there.
  int before = res_missing_count();
  res_load(0xFD000020, 0);
  res_extract(0x21, nullptr);
  res_load_kept(0xFD000022);
  res_load(0xFD000020, 0);
  // 0xFD000020 and 0xFD000022 are asked for again, through res_load and gfx_get, and are not
  // recorded twice. The found id is not recorded.
  gfx_get(0xFD000022);
  res_load(0xFD000010, 0);  // found: not missing
  ASSERT_EQ(res_missing_count(), before + 3);
  EXPECT_EQ(res_missing_id(before), 0xFD000020u);
  EXPECT_EQ(res_missing_id(before + 1), 0x21u);
  EXPECT_EQ(res_missing_id(before + 2), 0xFD000022u);
  // Indexes out of range, either negative or at the count, give 0.
  EXPECT_EQ(res_missing_id(-1), 0u);
  EXPECT_EQ(res_missing_id(res_missing_count()), 0u);
}

// Fills the record, so it stays the last test of the file.
TEST_F(ResTest, MissingRecordStopsQuietlyWhenFull) {
  // With the archive closed every load misses. Ids count upward, so each one is new until the
  // record holds 8192, earlier tests' ids included.
  res_close();
  for (ResId id = 0xF0000000; res_missing_count() < 8192; ++id) res_load(id, 0);
  res_load(0xEEEEEEEE, 0);
  res_extract(0xEEEEEEEF, nullptr);
  // Once the record is full, new ids are dropped silently and the earliest entries stay.
  EXPECT_EQ(res_missing_count(), 8192);
  EXPECT_FALSE(is_missing(0xEEEEEEEE));
  EXPECT_TRUE(is_missing(0xF0000000));
}

}  // namespace
