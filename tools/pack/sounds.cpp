#include "tools/pack/sounds.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "audio/snd.h"

namespace {

constexpr size_t OGG_PAGE_HEADER = 27;  // up to the segment count
constexpr size_t OGG_SEGMENTS_AT = 26;
constexpr uint8_t OGG_FIRST_PAGE = 0x02;
constexpr size_t OGG_FLAGS_AT = 5;
constexpr char VORBIS_ID[] = "\x01vorbis";
constexpr size_t VORBIS_ID_SIZE = sizeof VORBIS_ID - 1;

int starts_with(const std::vector<uint8_t>& b, size_t at, const char* text, size_t n) {
  return b.size() >= at + n && std::memcmp(b.data() + at, text, n) == 0;
}

}  // namespace

int sounds_is_wav(const std::vector<uint8_t>& bytes) {
  return starts_with(bytes, 0, "RIFF", 4) && starts_with(bytes, 8, "WAVE", 4);
}

int sounds_wav_readable(const std::vector<uint8_t>& bytes, std::string& why) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    why = "empty or too large";
    return 0;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) == nullptr) {
    why = SDL_GetError();
    return 0;
  }
  SDL_FreeWAV(buffer);
  return 1;
}

int sounds_is_ogg_vorbis(const std::vector<uint8_t>& bytes) {
  if (!starts_with(bytes, 0, "OggS", 4) || bytes.size() < OGG_PAGE_HEADER) return 0;
  if (!(bytes[OGG_FLAGS_AT] & OGG_FIRST_PAGE)) return 0;
  size_t packet = OGG_PAGE_HEADER + bytes[OGG_SEGMENTS_AT];
  return starts_with(bytes, packet, VORBIS_ID, VORBIS_ID_SIZE);
}

int sounds_game_plays(uint32_t id) {
  if (id > 0xFFFF) return 0;
  int n = static_cast<int>(id);
  return snd_sound_position(n) >= 0 ||
         std::find(SND_MUSIC_IDS.begin(), SND_MUSIC_IDS.end(), n) != SND_MUSIC_IDS.end();
}
