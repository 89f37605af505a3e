// Audio: the sound table and shot tables, the GAME SOUND / DEMO SOUND / demonstration gates,
// scene music, battle music per map, chunk slots and the per-frame effect log.
#include "audio/snd.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/res.h"
#include "core/mode.h"
#include "match/rng.h"
#include "tests/support/archive.h"

namespace {

// A tenth of a second of a quiet saw tooth.
std::vector<uint8_t> make_wav() {
  std::vector<int16_t> samples;
  for (int i = 0; i < 2205; ++i) samples.push_back(static_cast<int16_t>((i % 50) * 400));
  return pcm_wav(samples);
}

// Builds a zip of the given entries with libzip and opens it as the archive.
int open_archive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
  char path[] = "/tmp/snd_test_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  close(fd);
  int err = 0;
  zip_t* z = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return 0;
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) return 0;
  }
  if (zip_close(z) != 0) return 0;
  std::vector<uint8_t> data;
  if (FILE* f = std::fopen(path, "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  std::remove(path);
  return res_open_bytes(data.data(), data.size());
}

std::vector<int> logged() {
  int count = -1;
  const int* ids = snd_sfx_log(&count);
  return std::vector<int>(ids, ids + count);
}

class AudioTest : public ::testing::Test {
 protected:
  int device = 0;

  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    device = snd_open();
    ASSERT_EQ(device, 1) << "the dummy driver gives a device: " << Mix_GetError();
    snd_set_game_sound(1);
    snd_set_demo_sound(1);
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    const std::vector<uint8_t> wav = make_wav();
    // Music 25, 33 and 39 and a few effects; 0x103 is damaged, the rest are missing.
    ASSERT_TRUE(open_archive({{"00000019", wav},
                              {"00000021", wav},
                              {"00000027", wav},
                              {"00000101", wav},
                              {"00000102", wav},
                              {"00000103", {1, 2, 3, 4}},
                              {"00000119", wav},
                              {"00000138", wav},
                              {"00000155", wav}}));
    snd_preload();
    snd_sfx_log_clear();
  }
  void TearDown() override {
    snd_free_chunks();
    snd_stop_music();
    snd_close();
    res_close();
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    snd_sfx_log_clear();
    SDL_Quit();
  }
};

// ---- tables ----

TEST(SoundTables, PositionsFollowTheDecimalSpelling) {
  const struct {
    int id, position;
  } cases[] = {{0x101, 0},  {0x109, 8},  {0x110, 9},  {0x119, 18}, {0x120, 19},
               {0x150, 49}, {0x155, 54}, {0x100, -1}, {0x10A, -1}, {0x11F, -1},
               {0x156, -1}, {0x160, -1}, {25, -1},    {0, -1}};
  for (const auto& c : cases) EXPECT_EQ(snd_sound_position(c.id), c.position) << std::hex << c.id;
}

TEST(SoundTables, ShotTablesByKind) {
  const struct {
    int index, fire, blast;
  } cases[] = {{0, 0x119, 0x138},  {5, 0x132, 0x140}, {7, 0x133, 0x151},  {13, 0x134, 0x152},
               {16, 0x127, 0x146}, {17, 0x127, 25},   {22, 0x130, 0x149}, {25, 0x137, 0x155},
               {-1, 0, 0},         {26, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(snd_fire_sound(c.index), c.fire) << "kind " << c.index;
    EXPECT_EQ(snd_blast_sound(c.index), c.blast) << "kind " << c.index;
  }
  // Every shot sound but blast 17 is an effect of the table.
  for (int i = 0; i < SND_SHOT_KINDS; ++i) {
    EXPECT_GE(snd_sound_position(snd_fire_sound(i)), 0) << "fire " << i;
    if (i != 17) {
      EXPECT_GE(snd_sound_position(snd_blast_sound(i)), 0) << "blast " << i;
    }
  }
}

TEST(SoundTables, BattleMusicPerMapDrawsOneNumber) {
  const int candidates[12][2] = {{12, 12}, {1, 2}, {3, 3}, {4, 4}, {5, 5},   {6, 6},
                                 {7, 7},   {8, 8}, {9, 9}, {6, 6}, {10, 10}, {11, 11}};
  seed_random();
  std::vector<int> draws;
  for (int i = 0; i < 36; ++i) draws.push_back(random_below(2));
  seed_random();
  for (int i = 0; i < 36; ++i) {
    const int map = i % 12 + 1;
    EXPECT_EQ(snd_map_music(map), candidates[map - 1][draws[i]]) << "map " << map;
  }
  // Map 2 picks afresh each battle: both tracks come up.
  int seen[3] = {};
  for (int i = 0; i < 40; ++i) ++seen[snd_map_music(2)];
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  // No map, no music and no draw.
  seed_random();
  const uint32_t first = random_u32();
  seed_random();
  EXPECT_EQ(snd_map_music(0), 0);
  EXPECT_EQ(snd_map_music(13), 0);
  EXPECT_EQ(random_u32(), first);
}

// ---- effect gates ----

struct SfxCase {
  int game_sound, demo, howto, id;
  int result;
  std::vector<int> log;
};

TEST_F(AudioTest, EffectGates) {
  const SfxCase cases[] = {
      {1, 0, 0, 0x103, 1, {0x103}},  // plays even though its entry is damaged
      {1, 0, 0, 0x104, 1, {0x104}},  // and when it is missing
      {0, 0, 0, 0x103, 0, {}},       // GAME SOUND off silences everything
      {0, 0, 0, 0x101, 0, {}},       // the coin included
      {1, 1, 0, 0x101, 1, {0x101}},  // the coin is heard in the demo battle
      {1, 1, 0, 0x102, 0, {}},
      {1, 0, 1, 0x101, 1, {0x101}},  // and in the how-to-play demonstration
      {1, 0, 1, 0x117, 0, {}},
      {1, 0, 0, 0x10A, 1, {}},  // not an effect: plays nothing
  };
  for (const SfxCase& c : cases) {
    snd_set_game_sound(c.game_sound);
    mode_set_demo_active(c.demo);
    mode_set_howto_active(c.howto);
    snd_sfx_log_clear();
    EXPECT_EQ(snd_play_sfx(c.id), c.result) << "case " << (&c - cases);
    EXPECT_EQ(logged(), c.log) << "case " << (&c - cases);
  }
}

TEST_F(AudioTest, ShotSoundGatesHaveNoException) {
  EXPECT_EQ(snd_play_fire(0), 1);
  EXPECT_EQ(snd_play_blast(7), 1);
  EXPECT_EQ(logged(), (std::vector<int>{0x119, 0x151}));
  snd_sfx_log_clear();
  for (int demo = 0; demo < 2; ++demo) {
    mode_set_demo_active(demo);
    mode_set_howto_active(!demo);
    EXPECT_EQ(snd_play_fire(0), 0);
    EXPECT_EQ(snd_play_blast(0), 0);
  }
  mode_set_demo_active(0);
  mode_set_howto_active(0);
  snd_set_game_sound(0);
  EXPECT_EQ(snd_play_fire(3), 0);
  EXPECT_EQ(snd_play_blast(3), 0);
  EXPECT_TRUE(logged().empty());
  snd_set_game_sound(1);
  EXPECT_EQ(snd_play_fire(26), 0);
  EXPECT_EQ(snd_play_blast(-1), 0);
  EXPECT_TRUE(logged().empty());
}

TEST_F(AudioTest, BlastOfKind17StartsMusic25) {
  ASSERT_EQ(snd_play_scene_music(5), 0) << "no entry for track 5";
  EXPECT_EQ(snd_play_scene_music(33), 1);
  EXPECT_EQ(snd_play_blast(17), 1);
  EXPECT_EQ(snd_current_music(), 25);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_TRUE(logged().empty()) << "music is not an effect";
}

// ---- scene music ----

struct SceneCase {
  int game_sound, demo_sound, demo, howto, id;
  int result, music;
};

TEST_F(AudioTest, SceneMusicRules) {
  const SceneCase cases[] = {
      {0, 1, 0, 0, 39, 1, 39},  // the title needs only DEMO SOUND
      {1, 0, 0, 0, 39, 0, 0},  {1, 1, 0, 0, 33, 1, 33},
      {0, 1, 0, 0, 33, 0, 0},                           // other tracks need GAME SOUND
      {1, 0, 0, 0, 33, 1, 33}, {1, 1, 1, 0, 39, 0, 0},  // no music during demonstrations
      {1, 1, 0, 1, 33, 0, 0},  {1, 1, 0, 0, 0, 1, 0},   // 0 is silence, and succeeds
      {1, 1, 1, 0, 0, 1, 0},   {1, 1, 0, 0, -1, 0, 0},
      {1, 1, 0, 0, 7, 0, 0},  // no such entry
  };
  for (const SceneCase& c : cases) {
    ASSERT_EQ(snd_play(25), 1);  // something playing beforehand, always stopped
    snd_set_game_sound(c.game_sound);
    snd_set_demo_sound(c.demo_sound);
    mode_set_demo_active(c.demo);
    mode_set_howto_active(c.howto);
    EXPECT_EQ(snd_play_scene_music(c.id), c.result) << "case " << (&c - cases);
    EXPECT_EQ(snd_current_music(), c.music) << "case " << (&c - cases);
    EXPECT_EQ(Mix_PlayingMusic(), c.music ? 1 : 0) << "case " << (&c - cases);
    mode_set_demo_active(0);
    mode_set_howto_active(0);
  }
}

TEST_F(AudioTest, SceneMusicWithAnEffectIdPlaysTheEffect) {
  EXPECT_EQ(snd_play_scene_music(0x102), 1);
  EXPECT_EQ(logged(), std::vector<int>{0x102});
  EXPECT_EQ(snd_current_music(), 0);
}

TEST_F(AudioTest, StopMusicReleasesTheTrack) {
  ASSERT_EQ(snd_play(39), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  snd_stop_music();
  EXPECT_EQ(snd_current_music(), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  snd_stop_music();  // twice is harmless
  ASSERT_EQ(snd_play(33), 1);
  ASSERT_EQ(snd_play(39), 1) << "a new track replaces the old";
  EXPECT_EQ(snd_current_music(), 39);
}

// ---- chunks and the log ----

TEST_F(AudioTest, PreloadFillsTheSlotsOfTheTablePositions) {
  const struct {
    int slot, loaded;
  } cases[] = {{0, 1}, {1, 1}, {2, 0}, {3, 0}, {18, 1}, {37, 1}, {54, 1}};
  for (const auto& c : cases) {
    const int channel = snd_play_slot(c.slot, 0);
    if (c.loaded) {
      EXPECT_GE(channel, 0) << "slot " << c.slot;
    } else {
      EXPECT_EQ(channel, -1) << "slot " << c.slot;
    }
  }
  for (int slot : {55, 63, 64, -1}) EXPECT_EQ(snd_play_slot(slot, 0), -1) << "slot " << slot;
  Mix_HaltChannel(-1);
  EXPECT_EQ(logged(), (std::vector<int>{0x101, 0x102, 0x103, 0x104, 0x119, 0x138, 0x155}))
      << "every table slot is logged, loaded or not; the empty slots are not";
}

TEST_F(AudioTest, LoopingSlotPlaysUntilHalted) {
  const int channel = snd_play_slot(0, 1);
  ASSERT_GE(channel, 0);
  SDL_Delay(150);  // longer than the 0.1 s sound
  EXPECT_EQ(Mix_Playing(channel), 1);
  Mix_HaltChannel(channel);
}

TEST_F(AudioTest, ChunkLoaderRefusesOtherIds) {
  const std::vector<uint8_t> wav = make_wav();
  for (ResId id : {ResId{0x100}, ResId{0x10A}, ResId{25}, ResId{0xFD000000}}) {
    EXPECT_EQ(snd_load_chunk(wav.data(), wav.size(), id), -1) << std::hex << id;
  }
  EXPECT_EQ(snd_load_chunk(nullptr, 0, 0x101), -1);
  EXPECT_EQ(snd_load_chunk(wav.data(), 0, 0x101), -1);
  EXPECT_EQ(snd_load_chunk(wav.data(), wav.size(), 0x104), 3);
  EXPECT_GE(snd_play_slot(3, 0), 0);
}

TEST_F(AudioTest, ChunkLoaderRefusesAWavClaimingMoreThanItHolds) {
  std::vector<uint8_t> wav = make_wav();
  ASSERT_EQ(snd_load_chunk(wav.data(), wav.size(), 0x104), 3);
  const size_t data = std::string(wav.begin(), wav.end()).find("data");
  ASSERT_NE(data, std::string::npos);
  for (uint32_t claim : {0xFFFFFFF0u, static_cast<uint32_t>(wav.size())}) {
    for (int i = 0; i < 4; ++i) wav[data + 4 + i] = static_cast<uint8_t>(claim >> (8 * i));
    EXPECT_EQ(snd_load_chunk(wav.data(), wav.size(), 0x104), -1) << claim;
  }
}

std::vector<uint8_t> read_bytes(const char* path) {
  std::vector<uint8_t> data;
  if (FILE* f = std::fopen(path, "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return data;
}

// One tone twice, in as many bytes: whole, and with a set-up that crashes the decoder.
struct Tracks {
  std::vector<uint8_t> tone;
  std::vector<uint8_t> trips;
};

Tracks read_tracks() {
  Tracks t;
  t.tone = read_bytes(TV_SOURCE_DIR "/tests/fuzz/seeds/pack_sound_fuzz/tone_effect.ogg");
  if (!t.tone.empty()) t.tone.erase(t.tone.begin());  // the fuzz target's mode byte
  t.trips = read_bytes(TV_SOURCE_DIR "/tests/tools/data/vorbis_setup_divides_by_zero.ogg");
  return t;
}

// A tone whose Vorbis set-up has one codebook that does not make a whole code: libvorbis refuses
// it once, and SDL_mixer's next try runs into a zeroed book and divides by zero (SIGFPE), so
// these calls killed the game before the set-up was checked.
TEST_F(AudioTest, AVorbisSetUpThatCrashesTheDecoderIsNeverHandedToIt) {
  const Tracks tracks = read_tracks();
  const std::vector<uint8_t>& tone = tracks.tone;
  const std::vector<uint8_t>& trips = tracks.trips;
  ASSERT_FALSE(tone.empty());
  ASSERT_EQ(trips.size(), tone.size());
  EXPECT_EQ(snd_load_chunk(tone.data(), tone.size(), 0x104), 3) << "the whole tone loads";
  EXPECT_EQ(snd_load_chunk(trips.data(), trips.size(), 0x104), -1);

  snd_free_chunks();
  res_close();
  ASSERT_TRUE(open_archive({{"00000021", trips}, {"00000027", tone}, {"00000104", trips}}));
  snd_preload();
  EXPECT_EQ(snd_play_slot(3, 0), -1) << "the effect stays silent";
  EXPECT_EQ(snd_music_loads(33), 0);
  EXPECT_EQ(snd_music_loads(39), 1);
  EXPECT_EQ(snd_play(33), 0);
  EXPECT_EQ(snd_current_music(), 33) << "the track counts as started, as any silent track does";
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(snd_play(39), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// A track's set-up check is remembered while its archive stays open, and only then: the same id
// with as many bytes in the next archive is checked afresh, whichever way the first check went.
TEST_F(AudioTest, ATracksCheckHoldsOnlyForTheArchiveItCameFrom) {
  const Tracks tracks = read_tracks();
  ASSERT_FALSE(tracks.tone.empty());
  ASSERT_EQ(tracks.trips.size(), tracks.tone.size());
  for (const std::vector<uint8_t>* track :
       {&tracks.trips, &tracks.tone, &tracks.trips, &tracks.tone}) {
    const int plays = track == &tracks.tone;
    SCOPED_TRACE(plays ? "tone" : "trips");
    snd_stop_music();
    res_close();
    ASSERT_TRUE(open_archive({{"00000021", *track}}));
    for (int start = 0; start < 2; ++start) {  // the second start takes the remembered check
      EXPECT_EQ(snd_music_loads(33), plays);
      EXPECT_EQ(snd_play(33), plays);
      EXPECT_EQ(Mix_PlayingMusic(), plays);
    }
  }
}

TEST_F(AudioTest, EffectLogKeepsOrderAndRefusesOverflow) {
  for (int i = 0; i < SND_LOG_SIZE + 10; ++i) snd_play_sfx(i % 2 ? 0x112 : 0x113);
  int count = 0;
  const int* ids = snd_sfx_log(&count);
  ASSERT_EQ(count, SND_LOG_SIZE);
  EXPECT_EQ(ids[0], 0x113);
  EXPECT_EQ(ids[1], 0x112);
  EXPECT_EQ(ids[SND_LOG_SIZE - 1], 0x112);
  snd_sfx_log_clear();
  EXPECT_TRUE(logged().empty());
  snd_play_sfx(0x118);
  EXPECT_EQ(logged(), std::vector<int>{0x118});
}

// Without an audio device the game is silent, nothing fails loudly, and the trace is the same.
TEST(AudioWithoutDevice, SilentButTracedAlike) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_Init(0), 0);
  snd_set_game_sound(1);
  snd_set_demo_sound(1);
  const std::vector<uint8_t> wav = make_wav();
  ASSERT_TRUE(open_archive({{"00000019", wav}, {"00000101", wav}}));
  snd_preload();
  snd_sfx_log_clear();
  EXPECT_EQ(snd_play_slot(0, 0), -1) << "no chunk could be made";
  EXPECT_EQ(snd_play_sfx(0x101), 1);
  EXPECT_EQ(snd_play_blast(17), 1);
  EXPECT_EQ(snd_current_music(), 25) << "the entry exists, so the trace names the track";
  EXPECT_EQ(logged(), (std::vector<int>{0x101, 0x101}));
  EXPECT_EQ(snd_play_scene_music(33), 0);
  snd_free_chunks();
  snd_stop_music();
  EXPECT_EQ(snd_current_music(), 0);
  snd_close();
  res_close();
  snd_sfx_log_clear();
  SDL_Quit();
}

}  // namespace
