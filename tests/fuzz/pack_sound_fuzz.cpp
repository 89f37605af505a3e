// Feeds arbitrary bytes to tollvane-pack's check of a sound file (its own reading of WAV chunks
// and OGG pages, then the game's mixer) as an effect or as music. A refusal must say why, and a
// WAV or OGG accepted as an effect must load through the game's own effect loader, so the pack
// never writes a sound the cabinet then drops. Nothing may crash, hang or leak.
//
// The first byte picks the case: bits 0-1 the kind (0 and 3 a WAV effect, 1 an OGG effect, 2 an
// OGG track); bit 2 rewrites every whole OGG page's checksum first, so that changed pages get
// past the page check and reach the decoder. The rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "core/apart.h"

// The fuzz build links only the game library, so the pack's readers are compiled in here.
#include "tools/pack/names.cpp"
#include "tools/pack/sounds.cpp"

namespace {

constexpr uint32_t EFFECT_ID = SND_COIN;
constexpr uint32_t MUSIC_ID = 1;
constexpr uint8_t KIND_BITS = 0x03;
constexpr uint8_t FIX_CHECKSUMS = 0x04;

// Walks the pages as sounds_ogg_whole does and stores each whole page's right checksum.
void fix_ogg_checksums(std::vector<uint8_t>& b) {
  size_t at = 0;
  while (starts_with(b, at, "OggS", 4) && b.size() >= at + OGG_PAGE_HEADER) {
    const size_t segments = b[at + OGG_SEGMENTS_AT];
    size_t length = OGG_PAGE_HEADER + segments;
    if (b.size() < at + length) return;
    for (size_t i = 0; i < segments; ++i) length += b[at + OGG_PAGE_HEADER + i];
    if (b.size() < at + length) return;
    const uint32_t crc = ogg_crc(b.data() + at, length);
    for (int i = 0; i < 4; ++i) b[at + OGG_CRC_AT + i] = static_cast<uint8_t>(crc >> (8 * i));
    at += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  std::vector<uint8_t> file(data + 1, data + size);
  if (mode & FIX_CHECKSUMS) fix_ogg_checksums(file);
  const int kind_bits = mode & KIND_BITS;
  const ArtKind kind = kind_bits == 1 || kind_bits == 2 ? ART_OGG : ART_WAV;
  const uint32_t id = kind_bits == 2 ? MUSIC_ID : EFFECT_ID;
  std::string why;
  if (!sounds_fit(id, kind, file, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  // The game's own effect loader, apart as the pack's decoding is (it opens the mixer there).
  const auto game_loads = [&file, id](std::string&) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    return snd_open() && snd_load_chunk(file.data(), file.size(), id) >= 0 ? 1 : 0;
  };
  if (id == EFFECT_ID && apart_run(game_loads, DECODE_SECONDS, why) != APART_DONE) std::abort();
  return 0;
}
