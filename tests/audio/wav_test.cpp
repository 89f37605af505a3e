// The WAV container checked as bytes: whole files pass, a chunk that claims more than the file
// holds or a file without sound data does not, and the game's loader refuses what fails.
#include "audio/wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/archive.h"

namespace {

// Writes v as four little-endian bytes over bytes that must already exist at at..at+3; the vector
// is never grown, so writing 0xFFFFFFF0 puts F0 FF FF FF in place.
void put_le32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Appends the four-character tag, a size field holding the unpadded body length, the body, and a
// zero pad byte when that length is odd, so a body of {1, 2, 3} adds 4 + 4 + 3 + 1 = 12 bytes.
void add_chunk(std::vector<uint8_t>& b, const char* tag, std::vector<uint8_t> body) {
  b.insert(b.end(), tag, tag + 4);
  const size_t at = b.size();
  b.resize(at + 4);
  put_le32(b, at, static_cast<uint32_t>(body.size()));
  const bool odd = body.size() % 2 == 1;
  b.insert(b.end(), body.begin(), body.end());
  if (odd) b.push_back(0);
}

// The RIFF size field is left at zero, and the tests below still expect WAV_WHOLE from such files.
std::vector<uint8_t> riff_header() {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  return b;
}

// Offset of the first chunk called tag.
size_t chunk_at(const std::vector<uint8_t>& b, const char* tag) {
  // A plain substring search over all the bytes, so it finds the first match anywhere, not only at
  // a chunk boundary, and gives npos when the tag is absent.
  return std::string(b.begin(), b.end()).find(tag);
}

struct ShapeCase {
  const char* name;
  std::vector<uint8_t> bytes;
  WavShape shape;
};

std::vector<ShapeCase> shape_cases() {
  std::vector<ShapeCase> cases;
  const std::vector<uint8_t> whole = pcm_wav(std::vector<int16_t>(100, 1000));
  cases.push_back({"a whole file", whole, WAV_WHOLE});

  std::vector<uint8_t> claims = whole;
  // The data chunk's size field follows its four-byte tag.
  put_le32(claims, chunk_at(claims, "data") + 4, 0xFFFFFFF0u);  // 4 GB in a short file
  cases.push_back({"sound data claiming 4 GB", claims, WAV_CUT_SHORT});

  std::vector<uint8_t> cut = whole;
  cut.resize(cut.size() - 1);
  cases.push_back({"sound data one byte short", cut, WAV_CUT_SHORT});

  std::vector<uint8_t> odd = riff_header();
  add_chunk(odd, "LIST", {1, 2, 3});  // odd length: a pad byte follows
  add_chunk(odd, "data", {0, 0, 0, 0});
  cases.push_back({"an odd chunk and its pad byte before the data", odd, WAV_WHOLE});

  std::vector<uint8_t> long_list = riff_header();
  add_chunk(long_list, "LIST", {1, 2});
  add_chunk(long_list, "data", {0, 0});
  // Offset 16 is the LIST chunk's size field, after the 12-byte file header and the chunk's tag;
  // the new value claims far more than the file holds.
  put_le32(long_list, 16, 0x7FFFFFFFu);
  cases.push_back({"a chunk before the data running past the end", long_list, WAV_CUT_SHORT});

  std::vector<uint8_t> no_data = riff_header();
  add_chunk(no_data, "fmt ", std::vector<uint8_t>(16, 0));
  cases.push_back({"no sound data", no_data, WAV_NO_DATA});
  cases.push_back({"the file header alone", riff_header(), WAV_NO_DATA});
  return cases;
}

TEST(WavShape, ChunksMustLieWithinTheFile) {
  for (const ShapeCase& c : shape_cases()) {
    // Every case, even the cut and over-claiming ones, still starts with RIFF and WAVE, so only
    // wav_shape tells them apart.
    EXPECT_EQ(wav_is_riff_wave(c.bytes.data(), c.bytes.size()), 1) << c.name;
    EXPECT_EQ(wav_shape(c.bytes.data(), c.bytes.size()), c.shape) << c.name;
  }
}

TEST(WavShape, OnlyRiffWaveFilesAreWavs) {
  const std::vector<uint8_t> wav = pcm_wav({1, 2, 3});
  // Eleven bytes are one short of the twelve that hold RIFF, the size and WAVE.
  EXPECT_EQ(wav_is_riff_wave(wav.data(), 11), 0);
  std::vector<uint8_t> avi = wav;
  // Byte 8 is the first letter of WAVE.
  avi[8] = 'A';
  EXPECT_EQ(wav_is_riff_wave(avi.data(), avi.size()), 0);
  const std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(wav_is_riff_wave(ogg.data(), ogg.size()), 0);
  EXPECT_EQ(wav_is_riff_wave(nullptr, 0), 0);
  EXPECT_EQ(wav_shape(nullptr, 0), WAV_NO_DATA);
}

}  // namespace
