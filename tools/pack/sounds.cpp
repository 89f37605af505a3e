#include "tools/pack/sounds.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "audio/snd.h"
#include "audio/vorbis.h"
#include "audio/wav.h"
#include "core/apart.h"
#include "tools/pack/names.h"

namespace {

constexpr size_t OGG_PAGE_HEADER = 27;  // up to the segment count
constexpr size_t OGG_SEGMENTS_AT = 26;
constexpr uint8_t OGG_FIRST_PAGE = 0x02;
constexpr size_t OGG_FLAGS_AT = 5;
constexpr char VORBIS_ID[] = "\x01vorbis";
constexpr size_t VORBIS_ID_SIZE = sizeof VORBIS_ID - 1;
// A decode that takes longer than this is a decoder caught in a crafted stream.
constexpr unsigned DECODE_SECONDS = 30;

// The mixer opened as the game opens it, on SDL's dummy audio driver (no sound card needed).
struct MixerState {
  int tried = 0;
  int open = 0;
};

MixerState mixer;

int open_mixer() {
  if (mixer.tried) return mixer.open;
  mixer.tried = 1;
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  Mix_Init(MIX_INIT_OGG);
  mixer.open = Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 256) == 0 ? 1 : 0;
  return mixer.open;
}

int starts_with(const std::vector<uint8_t>& b, size_t at, const char* text, size_t n) {
  return b.size() >= at + n && std::memcmp(b.data() + at, text, n) == 0;
}

constexpr size_t OGG_CRC_AT = 22;
constexpr uint8_t OGG_LAST_PAGE = 0x04;
constexpr uint32_t OGG_CRC_POLY = 0x04C11DB7;

uint32_t le32_at(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The page checksum: CRC-32 with the polynomial 0x04C11DB7, most significant bit first, over
// the page with its checksum field read as zero.
uint32_t ogg_crc(const uint8_t* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = (i >= OGG_CRC_AT && i < OGG_CRC_AT + 4) ? 0 : page[i];
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ OGG_CRC_POLY : crc << 1;
  }
  return crc;
}

// The page at `at` and its length; 0 when it is cut short or its checksum is wrong.
size_t ogg_page(const std::vector<uint8_t>& b, size_t at) {
  if (!starts_with(b, at, "OggS", 4) || b.size() < at + OGG_PAGE_HEADER) return 0;
  const size_t segments = b[at + OGG_SEGMENTS_AT];
  size_t length = OGG_PAGE_HEADER + segments;
  if (b.size() < at + length) return 0;
  for (size_t i = 0; i < segments; ++i) length += b[at + OGG_PAGE_HEADER + i];
  if (b.size() < at + length) return 0;
  return ogg_crc(b.data() + at, length) == le32_at(b, at + OGG_CRC_AT) ? length : 0;
}

// Loads the bytes in this process, the mixer already open.
int mixer_loads_here(const std::vector<uint8_t>& bytes, int music, std::string& why) {
  if (!open_mixer()) {
    why = std::string("the mixer cannot be opened (") + Mix_GetError() + ")";
    return 0;
  }
  const int size = static_cast<int>(bytes.size());
  // The whole file is decoded, as the game does for an effect, so a damaged or cut stream is
  // found here and not by the cabinet.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), size), 1);
  if (!chunk) {
    why = Mix_GetError();
    return 0;
  }
  Mix_FreeChunk(chunk);
  if (!music) return 1;
  Mix_Music* track = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), size), 1);
  if (!track) {
    why = Mix_GetError();
    return 0;
  }
  Mix_FreeMusic(track);
  return 1;
}

// Decodes in a child process, so a decoder that crashes or hangs on a crafted stream takes only
// the child with it and the file is refused (seen: a damaged Vorbis setup header behind right
// page checksums makes the decoder divide by zero). The child opens the mixer itself: this
// process never runs an audio thread, whose locks a child could inherit held.
int mixer_loads_apart(const std::vector<uint8_t>& bytes, int music, std::string& why) {
  std::string reason;
  const auto work = [&bytes, music](std::string& r) { return mixer_loads_here(bytes, music, r); };
  switch (apart_run(work, DECODE_SECONDS, reason)) {
    case APART_DONE:
      return 1;
    case APART_REFUSED:
      why = reason.empty() ? "the decoder refused it" : reason;
      return 0;
    case APART_CRASHED:
      why = "the decoder crashed on it";
      return 0;
    case APART_TIMED_OUT:
      why = "the decoder did not finish in " + std::to_string(DECODE_SECONDS) + " s";
      return 0;
    case APART_NO_CHILD:
      break;
  }
  why = "the decoder cannot be started";
  return 0;
}

}  // namespace

int sounds_is_wav(const std::vector<uint8_t>& bytes) {
  return wav_is_riff_wave(bytes.data(), bytes.size());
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

int sounds_mixer_loads(const std::vector<uint8_t>& bytes, int music, std::string& why) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    why = "empty or too large";
    return 0;
  }
  return mixer_loads_apart(bytes, music, why);
}

int sounds_ogg_whole(const std::vector<uint8_t>& bytes, std::string& why) {
  size_t at = 0;
  uint8_t flags = 0;
  while (at < bytes.size()) {
    const size_t length = ogg_page(bytes, at);
    if (length == 0) {
      why = "damaged or cut short at byte " + std::to_string(at);
      return 0;
    }
    flags = bytes[at + OGG_FLAGS_AT];
    at += length;
  }
  if (!(flags & OGG_LAST_PAGE)) {
    why = "cut short (no last page)";
    return 0;
  }
  return 1;
}

int sounds_wav_whole(const std::vector<uint8_t>& bytes, std::string& why) {
  switch (wav_shape(bytes.data(), bytes.size())) {
    case WAV_WHOLE:
      return 1;
    case WAV_CUT_SHORT:
      why = "cut short (a chunk runs past the end of the file)";
      return 0;
    case WAV_NO_DATA:
      break;
  }
  why = "no sound data";
  return 0;
}

int sounds_fit(uint32_t id, ArtKind kind, const std::vector<uint8_t>& bytes, std::string& why) {
  IdRange range = names_range(id);
  if (kind == ART_BIN) return 1;
  if (range == RANGE_PICTURE) {
    why = "id " + names_entry(id) + " is a picture id; pictures are .png";
    return 0;
  }
  if (range == RANGE_MUSIC && kind != ART_OGG) {
    why = "id " + names_entry(id) + " is a music id (1-255); music is OGG Vorbis (.ogg)";
    return 0;
  }
  if (kind == ART_OGG && !sounds_is_ogg_vorbis(bytes)) {
    why = "not an OGG Vorbis file";
    return 0;
  }
  std::string sdl;
  // The file's own structure first: SDL's reader believes a chunk's claimed size and asks for
  // that much memory (4 GB for a 1 KB file claiming it) before it finds the file shorter.
  if (kind == ART_OGG && !sounds_ogg_whole(bytes, sdl)) {
    why = "damaged OGG: " + sdl;
    return 0;
  }
  if (kind == ART_OGG && vorbis_shape(bytes.data(), bytes.size()) == VORBIS_TRIPS_DECODER) {
    why =
        "damaged OGG: a codebook in its Vorbis set-up does not make a whole code (the decoder "
        "refuses it, then crashes when asked again)";
    return 0;
  }
  if (kind == ART_WAV && sounds_is_wav(bytes) && !sounds_wav_whole(bytes, sdl)) {
    why = "damaged WAV: " + sdl;
    return 0;
  }
  if (kind == ART_WAV && !sounds_wav_readable(bytes, sdl)) {
    why = "not a WAV file SDL can read (" + sdl + ")";
    return 0;
  }
  if (!sounds_mixer_loads(bytes, range == RANGE_MUSIC ? 1 : 0, sdl)) {
    why = "damaged: the game's mixer cannot load it (" + sdl + ")";
    return 0;
  }
  return 1;
}
