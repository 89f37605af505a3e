#include "audio/wav.h"

#include <cstring>

namespace {

constexpr size_t RIFF_HEADER = 12;
constexpr size_t CHUNK_HEADER = 8;

uint32_t le32_at(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

}  // namespace

int wav_is_riff_wave(const uint8_t* data, size_t size) {
  return data && size >= RIFF_HEADER && std::memcmp(data, "RIFF", 4) == 0 &&
         std::memcmp(data + 8, "WAVE", 4) == 0;
}

WavShape wav_shape(const uint8_t* data, size_t size) {
  if (!data) return WAV_NO_DATA;
  size_t at = RIFF_HEADER;
  while (at + CHUNK_HEADER <= size) {
    // 64 bits, so a claim near 4 GB cannot wrap round the sum.
    const uint64_t length = le32_at(data + at + 4);
    if (at + CHUNK_HEADER + length > size) return WAV_CUT_SHORT;
    if (std::memcmp(data + at, "data", 4) == 0) return WAV_WHOLE;
    // A chunk of odd length is followed by one pad byte.
    at += CHUNK_HEADER + static_cast<size_t>(length) + (length & 1);
  }
  return WAV_NO_DATA;
}
