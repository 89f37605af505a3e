#include "audio/snd.h"

#include <SDL_mixer.h>

#include <array>

#include "audio/vorbis.h"
#include "audio/wav.h"
#include "core/mode.h"
#include "match/rng.h"

namespace {

// Sound numbers 1..55 spelled in hex digits, in table order.
constexpr std::array<int, SND_SOUNDS> SOUND_TABLE = {
    0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109,         //
    0x110, 0x111, 0x112, 0x113, 0x114, 0x115, 0x116, 0x117, 0x118, 0x119,  //
    0x120, 0x121, 0x122, 0x123, 0x124, 0x125, 0x126, 0x127, 0x128, 0x129,  //
    0x130, 0x131, 0x132, 0x133, 0x134, 0x135, 0x136, 0x137, 0x138, 0x139,  //
    0x140, 0x141, 0x142, 0x143, 0x144, 0x145, 0x146, 0x147, 0x148, 0x149,  //
    0x150, 0x151, 0x152, 0x153, 0x154, 0x155,
};
static_assert(SOUND_TABLE.size() == SND_SOUNDS && SND_SOUNDS <= SND_SLOTS);

constexpr std::array<int, SND_SHOT_KINDS> FIRE_TABLE = {
    0x119, 0x119, 0x120, 0x120, 0x121, 0x132, 0x122, 0x133, 0x123, 0x123, 0x124, 0x124, 0x125,
    0x134, 0x126, 0x135, 0x127, 0x127, 0x128, 0x128, 0x129, 0x129, 0x130, 0x136, 0x131, 0x137,
};
// Entry 17 is music: that blast replaces the battle music with track 25.
constexpr std::array<int, SND_SHOT_KINDS> BLAST_TABLE = {
    0x138, 0x138, 0x139, 0x139, 0x140, 0x140, 0x141, 0x151, 0x142, 0x142, 0x143, 0x143, 0x144,
    0x152, 0x145, 0x153, 0x146, 25,    0x147, 0x147, 0x148, 0x148, 0x149, 0x154, 0x150, 0x155,
};
static_assert(BLAST_TABLE[17] == 25);

constexpr int MAPS = 12;
// Two battle music candidates per map 1..12.
constexpr std::array<std::array<int, 2>, MAPS> MAP_MUSIC = {{
    {12, 12},
    {1, 2},
    {3, 3},
    {4, 4},
    {5, 5},
    {6, 6},
    {7, 7},
    {8, 8},
    {9, 9},
    {6, 6},
    {10, 10},
    {11, 11},
}};

constexpr int FIRST_EFFECT_ID = 256;

// What the shape check said of a music entry (size and verdict); a track is checked whole,
// page by page, so a track started again is not checked again while the archive stays open.
struct MusicShape {
  size_t size = 0;
  int known = 0;
  VorbisShape shape = VORBIS_NOT_OGG;
};

struct AudioState {
  std::array<Mix_Chunk*, SND_SLOTS> chunks{};
  // The current music: the mixer's object, the stream it decodes from and the archive block
  // under the stream. The block and stream must outlive the music object.
  Mix_Music* music = nullptr;
  SDL_RWops* music_stream = nullptr;
  uint8_t* music_block = nullptr;
  int music_id = 0;
  std::array<MusicShape, FIRST_EFFECT_ID> music_shapes{};
  uint32_t shapes_archive = 0;  // the archive serial the shapes were learned under
  int game_sound = 1;
  int demo_sound = 1;
  std::array<int, SND_LOG_SIZE> sfx_log{};
  int sfx_count = 0;
};

AudioState audio;

// The attract demonstration battle or the how-to-play demonstration.
int demonstration_running() {
  return mode_demo_active() || mode_howto_active();
}

void log_sfx(int id) {
  if (audio.sfx_count < SND_LOG_SIZE) audio.sfx_log[audio.sfx_count++] = id;
}

// Frees the music object, its stream and its block, in that order; keeps the id.
void release_music() {
  if (audio.music) Mix_FreeMusic(audio.music);  // halts it first
  audio.music = nullptr;
  if (audio.music_stream) SDL_RWclose(audio.music_stream);
  audio.music_stream = nullptr;
  res_free(audio.music_block);
  audio.music_block = nullptr;
}

// vorbis_shape of the music entry for id, extracted into block, asked once an archive.
VorbisShape music_shape(int id, const uint8_t* block, size_t size) {
  if (id < 1 || id >= FIRST_EFFECT_ID) return vorbis_shape(block, size);
  if (audio.shapes_archive != res_archive_serial()) {
    audio.music_shapes = {};
    audio.shapes_archive = res_archive_serial();
  }
  MusicShape& known = audio.music_shapes[static_cast<size_t>(id)];
  if (!known.known || known.size != size) known = {size, 1, vorbis_shape(block, size)};
  return known.shape;
}

// Opens the extracted block of music id as looping music; 0 when the mixer cannot load or play it.
int open_music(int id, uint8_t* block, size_t size) {
  audio.music_block = block;
  if (music_shape(id, block, size) == VORBIS_TRIPS_DECODER) return 0;
  audio.music_stream = SDL_RWFromConstMem(block, static_cast<int>(size));
  if (!audio.music_stream) return 0;
  audio.music = Mix_LoadMUS_RW(audio.music_stream, 0);
  if (!audio.music) return 0;
  Mix_VolumeMusic(SND_MUSIC_VOLUME);
  return Mix_PlayMusic(audio.music, -1) == 0 ? 1 : 0;
}

// The track counts as started once its entry is found, so the trace does not depend on the
// device; when the mixer cannot take it, the block and stream go at once (silence).
int start_music(int id) {
  snd_stop_music();
  size_t size = 0;
  uint8_t* block = res_extract(static_cast<ResId>(id), &size);
  if (!block) return 0;
  audio.music_id = id;
  if (open_music(id, block, size)) return 1;
  release_music();
  return 0;
}

// An effect id: plays its table position's slot once; -1 when it is not in the table.
int play_effect(int id) {
  const int position = snd_sound_position(id);
  if (position < 0) return -1;
  return snd_play_slot(position, 0);
}

}  // namespace

int snd_open() {
  res_set_sound_loader(snd_load_chunk);
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) return 0;
  return Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 256) == 0 ? 1 : 0;
}

void snd_close() {
  Mix_CloseAudio();
  Mix_Quit();
}

int snd_sound_position(int id) {
  for (int i = 0; i < SND_SOUNDS; ++i) {
    if (SOUND_TABLE[i] == id) return i;
  }
  return -1;
}

int snd_load_chunk(const uint8_t* data, size_t size, ResId id) {
  if (!data || size == 0 || id > 0xFFFF) return -1;
  const int position = snd_sound_position(static_cast<int>(id));
  if (position < 0) return -1;
  // A WAV whose chunks claim more than the entry holds is refused before SDL would ask for the
  // claimed memory, an OGG whose set-up would crash the Vorbis decoder before it gets there.
  if (wav_is_riff_wave(data, size) && wav_shape(data, size) != WAV_WHOLE) return -1;
  if (vorbis_shape(data, size) == VORBIS_TRIPS_DECODER) return -1;
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!stream) return -1;
  // Closed here on every path: asked to close it, the mixer leaves it open on some refusals.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
  SDL_RWclose(stream);
  if (!chunk) return -1;
  if (audio.chunks[position]) Mix_FreeChunk(audio.chunks[position]);
  audio.chunks[position] = chunk;
  return position;
}

void snd_preload() {
  // res_load hands every effect entry to snd_load_chunk, which fills the slot.
  for (int id : SOUND_TABLE) (void)res_load(static_cast<ResId>(id), 0);
}

void snd_free_chunks() {
  for (Mix_Chunk*& chunk : audio.chunks) {
    if (chunk) Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
}

int snd_play_slot(int slot, int loop) {
  if (slot < 0 || slot >= SND_SLOTS) return -1;
  // Logged before the chunk check so the trace does not depend on the sound card.
  if (slot < SND_SOUNDS) log_sfx(SOUND_TABLE[slot]);
  Mix_Chunk* chunk = audio.chunks[slot];
  if (!chunk) return -1;
  return Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
}

int snd_play(int id) {
  if (id < FIRST_EFFECT_ID) return start_music(id);
  const int position = snd_sound_position(id);
  return position < 0 ? 0 : snd_play_slot(position, 0);
}

int snd_play_sfx(int id) {
  if (!audio.game_sound) return 0;
  if (demonstration_running() && id != SND_COIN) return 0;
  snd_play(id);
  return 1;
}

int snd_fire_sound(int index) {
  return index >= 0 && index < SND_SHOT_KINDS ? FIRE_TABLE[index] : 0;
}

int snd_blast_sound(int index) {
  return index >= 0 && index < SND_SHOT_KINDS ? BLAST_TABLE[index] : 0;
}

int snd_play_fire(int index) {
  if (!audio.game_sound || demonstration_running()) return 0;
  const int id = snd_fire_sound(index);
  if (!id) return 0;
  snd_play(id);
  return 1;
}

int snd_play_blast(int index) {
  if (!audio.game_sound || demonstration_running()) return 0;
  const int id = snd_blast_sound(index);
  if (!id) return 0;
  snd_play(id);
  return 1;
}

int snd_play_scene_music(int id) {
  snd_stop_music();
  if (id == 0) return 1;
  if (demonstration_running()) return 0;
  if (id == SND_TITLE_MUSIC) return audio.demo_sound ? start_music(id) : 0;
  if (!audio.game_sound || id < 0) return 0;
  // An effect id here plays that effect, as snd_play would.
  return id < FIRST_EFFECT_ID ? start_music(id) : (play_effect(id) >= 0 ? 1 : 0);
}

void snd_stop_music() {
  release_music();
  audio.music_id = 0;
}

int snd_map_music(int map) {
  if (map < 1 || map > MAPS) return 0;
  return MAP_MUSIC[map - 1][random_below(2)];
}

void snd_set_game_sound(int flag) {
  audio.game_sound = flag ? 1 : 0;
}
void snd_set_demo_sound(int flag) {
  audio.demo_sound = flag ? 1 : 0;
}
int snd_game_sound() {
  return audio.game_sound;
}
int snd_demo_sound() {
  return audio.demo_sound;
}

int snd_music_loads(int id) {
  if (id < 1 || id >= 256) return 0;
  size_t size = 0;
  uint8_t* block = res_extract(static_cast<ResId>(id), &size);
  if (!block) return 0;
  const bool trips = music_shape(id, block, size) == VORBIS_TRIPS_DECODER;
  SDL_RWops* stream = trips ? nullptr : SDL_RWFromConstMem(block, static_cast<int>(size));
  Mix_Music* music = stream ? Mix_LoadMUS_RW(stream, 0) : nullptr;
  if (music) Mix_FreeMusic(music);
  if (stream) SDL_RWclose(stream);
  res_free(block);
  return music ? 1 : 0;
}

int snd_current_music() {
  return audio.music_id;
}

const int* snd_sfx_log(int* count) {
  if (count) *count = audio.sfx_count;
  return audio.sfx_log.data();
}

void snd_sfx_log_clear() {
  audio.sfx_count = 0;
}
