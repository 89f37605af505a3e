// The asset pack's audio: every effect of the game's sound table as a 22050 Hz mono WAV that
// the mixer loads, every music id as an OGG Vorbis loop the mixer plays, both the same bytes on
// every run; and the tracker's score reading that the music is written in.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "tools/assetpack/pack.h"
#include "tools/assetpack/synth.h"
#include "tools/assetpack/synth_seq.h"

namespace {

constexpr int RATE = 22050;

// The music ids the game plays.
std::vector<uint32_t> music_ids() {
  return {SND_MUSIC_IDS.begin(), SND_MUSIC_IDS.end()};
}

// Every effect id of the game's sound table.
std::vector<uint32_t> effect_ids() {
  std::vector<uint32_t> ids;
  for (uint32_t id = 0x100; id <= 0x1FF; ++id)
    if (snd_sound_position(static_cast<int>(id)) >= 0) ids.push_back(id);
  return ids;
}

// Decoded samples of a mixer chunk (the device is 16-bit mono, so one sample per frame).
std::vector<int16_t> samples_of(const Mix_Chunk* chunk) {
  const auto* p = reinterpret_cast<const int16_t*>(chunk->abuf);
  return std::vector<int16_t>(p, p + chunk->alen / 2);
}

int peak_of(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

// The active RMS of decoded samples played at gain, in dBFS.
float level_db(const std::vector<int16_t>& s, double gain) {
  std::vector<float> f(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) f[i] = static_cast<float>(s[i] * gain / 32768.0);
  return syn_dbfs(syn_active_rms(f.data(), f.size()));
}

// The battle themes of maps 1-12.
bool is_battle_theme(uint32_t id) {
  return id >= 1 && id <= 12;
}

// The pack's effects and music, made once for the whole suite, with the mixer open on the
// dummy device at the game's own format (22050 Hz, 16-bit, mono).
class AudioPack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_NE(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG, 0) << Mix_GetError();
    ASSERT_EQ(Mix_OpenAudio(RATE, AUDIO_S16LSB, 1, 256), 0) << Mix_GetError();
    pack_add_sounds(sounds);
    pack_add_music(music);
  }
  static void TearDownTestSuite() {
    sounds = Pack();
    music = Pack();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }

  // The entry decoded by the mixer's chunk loader (which takes WAV and OGG alike).
  static std::vector<int16_t> decode(const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return {};
    std::vector<int16_t> s = samples_of(chunk);
    Mix_FreeChunk(chunk);
    return s;
  }

  inline static Pack sounds;
  inline static Pack music;
};

TEST_F(AudioPack, EveryEffectOfTheSoundTableIsA22050HzMonoWavTheMixerLoads) {
  const std::vector<uint32_t> ids = effect_ids();
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(SND_SOUNDS));
  for (uint32_t id : ids) {
    SCOPED_TRACE(id);
    ASSERT_EQ(sounds.entries.count(id), 1u);
    const std::vector<uint8_t>& bytes = sounds.entries.at(id);
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                             &spec, &buffer, &length),
              nullptr)
        << SDL_GetError();
    SDL_FreeWAV(buffer);
    EXPECT_EQ(spec.freq, RATE);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    Mix_FreeChunk(chunk);
  }
}

TEST_F(AudioPack, EffectsAreOnlyTheSoundTableIds) {
  for (const auto& [id, bytes] : sounds.entries)
    EXPECT_GE(snd_sound_position(static_cast<int>(id)), 0) << "stray effect " << id;
}

TEST_F(AudioPack, EffectsAreAudibleUnclippedAndStartAndEndAtRest) {
  for (uint32_t id : effect_ids()) {
    SCOPED_TRACE(id);
    const std::vector<int16_t> s = decode(sounds.entries.at(id));
    ASSERT_GT(s.size(), 100u);
    const int peak = peak_of(s, 0, s.size());
    EXPECT_GT(peak, 32768 / 8) << "too quiet to hear in a battle";
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_LT(std::abs(s.front()), 32768 / 50) << "clicks at its start";
    EXPECT_LT(peak_of(s, s.size() - 16, s.size()), 32768 / 20) << "clicks at its end";
  }
}

// Effects the game repeats while a button is held or a tank moves must not outlast their
// repeat, or they pile up on the mixer's channels; one-off effects stay short too.
TEST_F(AudioPack, EffectsFitHowOftenTheyRepeat) {
  struct Case {
    uint32_t id;
    double max_seconds;
  };
  const Case cases[] = {
      {0x103, 0.2},   // cursor, once per move
      {0x107, 0.35},  // driving, every 18 frames
      {0x111, 0.55},  // the plane, every 27 frames
      {0x112, 0.3},   // timer tick, once a second
      {0x113, 0.3},   // urgent tick
      {0x115, 0.12},  // aiming, every 6 frames
      {0x117, 0.13},  // charging, every 7 frames
      {0x118, 0.6},   // ground sinking, every 30 frames
  };
  for (const Case& c : cases) {
    const double seconds = decode(sounds.entries.at(c.id)).size() / static_cast<double>(RATE);
    EXPECT_LE(seconds, c.max_seconds) << "effect " << c.id;
  }
  for (uint32_t id : effect_ids()) {
    const double seconds = decode(sounds.entries.at(id)).size() / static_cast<double>(RATE);
    EXPECT_LE(seconds, 3.0) << "effect " << id;
  }
}

TEST_F(AudioPack, NoTwoEffectsOrTracksAreTheSame) {
  std::set<std::vector<uint8_t>> seen;
  for (const auto& [id, bytes] : sounds.entries) EXPECT_TRUE(seen.insert(bytes).second) << id;
  for (const auto& [id, bytes] : music.entries) EXPECT_TRUE(seen.insert(bytes).second) << id;
}

TEST_F(AudioPack, EveryMusicIdIsAnOggVorbisTrackTheMixerPlays) {
  EXPECT_EQ(music.entries.size(), music_ids().size());
  for (uint32_t id : music_ids()) {
    SCOPED_TRACE(id);
    ASSERT_EQ(music.entries.count(id), 1u);
    const std::vector<uint8_t>& bytes = music.entries.at(id);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* m = Mix_LoadMUS_RW(rw, 1);
    ASSERT_NE(m, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(m), MUS_OGG);
    EXPECT_EQ(Mix_PlayMusic(m, -1), 0) << Mix_GetError();
    Mix_FreeMusic(m);
  }
}

// A loop starts and ends at rest, so the repeat does not click, and never clips. The battle
// themes play for a whole battle, so they run 60 to 90 s before they repeat; the other tracks
// are scene music and jingles, long enough not to nag and short enough to keep the pack small.
TEST_F(AudioPack, TracksLoopAtRestAndBattleThemesRunAMinuteOrMore) {
  const std::size_t edge = RATE / 1000;  // the first and last millisecond
  for (uint32_t id : music_ids()) {
    SCOPED_TRACE(id);
    const std::vector<int16_t> s = decode(music.entries.at(id));
    const double seconds = s.size() / static_cast<double>(RATE);
    if (is_battle_theme(id)) {
      EXPECT_GE(seconds, 60.0);
      EXPECT_LE(seconds, 90.0);
    } else {
      EXPECT_GE(seconds, 10.0);
      EXPECT_LE(seconds, 45.0);
    }
    const int peak = peak_of(s, 0, s.size());
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_LT(peak_of(s, 0, edge), 32768 / 10) << "loud at the loop's start";
    EXPECT_LT(peak_of(s, s.size() - edge, s.size()), 32768 / 10) << "loud at the loop's end";
  }
}

// The mixer jumps from a loop's last sample to its first. That step is a click when the music
// itself never steps that far from one sample to the next: it must stay within the track's own
// largest steps (its 99.9th percentile).
TEST_F(AudioPack, LoopSeamsStepNoFurtherThanTheMusicDoes) {
  for (uint32_t id : music_ids()) {
    SCOPED_TRACE(id);
    const std::vector<int16_t> s = decode(music.entries.at(id));
    ASSERT_GT(s.size(), 1000u);
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const int usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), usual) << "the loop seam clicks";
  }
}

// Every effect leaves 3 dB of headroom, so that an effect, another on top and the music do not
// clip together at the device.
TEST_F(AudioPack, EveryEffectPeaksAtMostMinus3dBFS) {
  const int ceiling = static_cast<int>(32768.0 * std::pow(10.0, -3.0 / 20.0));  // 23197
  for (uint32_t id : effect_ids()) {
    const std::vector<int16_t> s = decode(sounds.entries.at(id));
    EXPECT_LE(peak_of(s, 0, s.size()), ceiling) << "effect " << id;
  }
}

// Music and the battle's shot sounds are heard together, so they sit at about the same level:
// every track, at the volume the game plays music, within 4 dB of the median shot sound. The
// level is the active RMS (syn_active_rms): the RMS of the 100 ms blocks within 10 dB of the
// loudest, which weighs a blast by its body rather than its silent tail and a loop by what it
// plays throughout, and which a peak reading cannot (a blast's crack is short and spiky).
TEST_F(AudioPack, MusicSitsWithinFourDecibelsOfTheShotSounds) {
  std::vector<float> shots;
  for (int kind = 0; kind < SND_SHOT_KINDS; ++kind)
    for (int id : {snd_fire_sound(kind), snd_blast_sound(kind)})
      if (id >= 0x100) shots.push_back(level_db(decode(sounds.entries.at(id)), 1.0));
  std::sort(shots.begin(), shots.end());
  const float effects = shots[shots.size() / 2];
  const double volume = SND_MUSIC_VOLUME / 128.0;
  for (uint32_t id : music_ids()) {
    const float level = level_db(decode(music.entries.at(id)), volume);
    EXPECT_NEAR(level, effects, 4.0) << "track " << id << " against the shot sounds' median";
  }
}

// How a sound's energy spreads over six bands from rumble to hiss, each band's share in dB.
std::array<float, 6> band_profile(const std::vector<int16_t>& s) {
  constexpr std::array<double, 6> CENTRES = {80, 200, 500, 1250, 3000, 7000};
  std::array<double, 6> energy{};
  double total = 1e-12;
  for (std::size_t b = 0; b < CENTRES.size(); ++b) {
    SynFilter filter;
    syn_filter_tune(filter, CENTRES[b], 0.5);
    for (int16_t v : s) {
      const float y = syn_filter(filter, v / 32768.0f).band;
      energy[b] += static_cast<double>(y) * y;
    }
    total += energy[b];
  }
  std::array<float, 6> profile{};
  for (std::size_t b = 0; b < CENTRES.size(); ++b)
    profile[b] = static_cast<float>(10.0 * std::log10(energy[b] / total + 1e-12));
  return profile;
}

// Each shot class has its own blast, not one recipe at another size: one recipe keeps its
// balance of rumble, body and hiss whatever its length (such pairs differ by under 0.6 dB in
// every band), so every two blasts must differ by at least 1.5 dB in some band.
TEST_F(AudioPack, BlastsOfDifferentShotClassesAreDifferentSounds) {
  std::vector<std::pair<int, std::array<float, 6>>> blasts;
  for (int kind = 0; kind < SND_SHOT_KINDS; ++kind) {
    const int id = snd_blast_sound(kind);
    const bool seen =
        std::any_of(blasts.begin(), blasts.end(), [id](const auto& b) { return b.first == id; });
    if (id >= 0x100 && !seen) blasts.push_back({id, band_profile(decode(sounds.entries.at(id)))});
  }
  ASSERT_EQ(blasts.size(), 18u);
  for (std::size_t i = 0; i < blasts.size(); ++i)
    for (std::size_t j = i + 1; j < blasts.size(); ++j) {
      float apart = 0.0f;
      for (std::size_t b = 0; b < 6; ++b)
        apart = std::max(apart, std::fabs(blasts[i].second[b] - blasts[j].second[b]));
      EXPECT_GE(apart, 1.5f) << "blasts " << blasts[i].first << " and " << blasts[j].first;
    }
}

TEST_F(AudioPack, TheSameCallTwiceGivesTheSameBytes) {
  Pack again_sounds, again_music;
  pack_add_sounds(again_sounds);
  pack_add_music(again_music);
  EXPECT_TRUE(again_sounds.entries == sounds.entries);
  EXPECT_TRUE(again_music.entries == music.entries);
}

// ---- Writers ---------------------------------------------------------------------------

TEST(SynthWriters, WavHeaderAndSamples) {
  const SynWave wave = {0.0f, 0.5f, -0.5f, 1.5f, -1.5f};
  const std::vector<uint8_t> w = syn_wav(wave);
  ASSERT_EQ(w.size(), 44u + 2 * wave.size());
  auto u32 = [&w](int at) {
    return w[at] | w[at + 1] << 8 | w[at + 2] << 16 | static_cast<uint32_t>(w[at + 3]) << 24;
  };
  auto s16 = [&w](int at) { return static_cast<int16_t>(w[at] | w[at + 1] << 8); };
  EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), w.size() - 8);
  EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(40), 2 * wave.size());
  EXPECT_EQ(s16(44), 0);
  EXPECT_EQ(s16(46), 16384);
  EXPECT_EQ(s16(48), -16384);
  EXPECT_EQ(s16(50), 32767) << "clamped, not wrapped";
  EXPECT_EQ(s16(52), -32767);
}

TEST(SynthWriters, OggCarriesTheGivenSerialNumber) {
  SynWave wave(RATE / 2);
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = 0.3f * syn_sine(440.0 * i / RATE);
  const std::vector<uint8_t> a = syn_ogg(wave, 0.2f, 0x1234ABCD);
  ASSERT_GT(a.size(), 27u);
  EXPECT_EQ(std::string(a.begin(), a.begin() + 4), "OggS");
  const uint32_t serial = a[14] | a[15] << 8 | a[16] << 16 | static_cast<uint32_t>(a[17]) << 24;
  EXPECT_EQ(serial, 0x1234ABCDu);
  EXPECT_EQ(syn_ogg(wave, 0.2f, 0x1234ABCD), a);
}

TEST(SynthWriters, NoiseIsTheSameForTheSameSeed) {
  SynNoise a = syn_noise_seeded(7), b = syn_noise_seeded(7), c = syn_noise_seeded(8);
  int differs = 0;
  for (int i = 0; i < 100; ++i) {
    const float x = syn_noise(a);
    EXPECT_EQ(x, syn_noise(b));
    EXPECT_LE(std::fabs(x), 1.0f);
    differs += x != syn_noise(c);
  }
  EXPECT_GT(differs, 90);
}

// ---- Levels ----------------------------------------------------------------------------

// A tone of amplitude a, for seconds, then silence for rest seconds.
SynWave tone(float a, double seconds, double rest) {
  const auto sounding = static_cast<std::size_t>(RATE * seconds);
  SynWave w(sounding + static_cast<std::size_t>(RATE * rest), 0.0f);
  for (std::size_t i = 0; i < sounding; ++i) w[i] = a * syn_sine(440.0 * i / RATE);
  return w;
}

// The active RMS weighs what sounds: silence and a tail 20 dB down do not pull it down, a part
// within a few dB does.
TEST(SynthLevels, ActiveRmsWeighsOnlyTheLoudPart) {
  struct Case {
    const char* what;
    SynWave wave;
    float expected_db;
  };
  SynWave with_tail = tone(0.5f, 1.0, 0.0);
  syn_mix(with_tail, tone(0.05f, 2.0, 0.0), with_tail.size(), 1.0f);
  SynWave two_steps = tone(0.5f, 1.0, 0.0);
  syn_mix(two_steps, tone(0.35f, 1.0, 0.0), two_steps.size(), 1.0f);
  const Case cases[] = {
      {"a steady tone", tone(0.5f, 1.0, 0.0), -9.03f},
      {"the tone then silence", tone(0.5f, 1.0, 3.0), -9.03f},
      {"the tone then a tail 20 dB down", with_tail, -9.03f},
      {"the tone then 3 dB down", two_steps, -10.5f},
      {"a 30 ms blip", tone(0.5f, 0.03, 0.0), -9.03f},
      {"silence", SynWave(RATE, 0.0f), -200.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(syn_dbfs(syn_active_rms(c.wave)), c.expected_db, 0.3f) << c.what;
}

// The limiter holds every sample at the ceiling and leaves what is under it alone; round a
// loop, a peak at the start turns the gain down at the end, so the seam stays continuous.
TEST(SynthLevels, LimiterHoldsPeaksAndWrapsRoundALoop) {
  SynWave w(RATE / 2, 0.3f);
  for (std::size_t i = 0; i < 20; ++i) w[i] = 2.0f;  // a loud start
  syn_limit(w, 0.5f, 0.02, true);
  float peak = 0.0f;
  for (float v : w) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, 0.5f + 1e-6f);
  EXPECT_LT(w.back(), 0.3f * 0.5f) << "the gain falls before the seam";
  EXPECT_NEAR(w[w.size() / 2], 0.3f, 1e-4f) << "the middle is untouched";
  SynWave once(RATE / 2, 0.3f);
  for (std::size_t i = 0; i < 20; ++i) once[i] = 2.0f;
  syn_limit(once, 0.5f, 0.02, false);
  EXPECT_NEAR(once.back(), 0.3f, 1e-4f) << "without wrap the end is left alone";
}

// ---- Score reading ---------------------------------------------------------------------

TEST(SynthScore, NoteNames) {
  struct Case {
    const char* text;
    int note;
  };
  const Case cases[] = {{"C4", 60},  {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"E#5", 77},
                        {"Cb4", 59}, {"H4", -1}, {"C", -1},   {"C#", -1},  {"4C", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(syn_parse_note(c.text, static_cast<int>(std::strlen(c.text))), c.note) << c.text;
}

TEST(SynthScore, ChordSymbols) {
  struct Case {
    const char* text;
    int ok, root;
    std::array<int, 4> tones;
  };
  const Case cases[] = {
      {"Am", 1, 9, {0, 3, 7, -1}},
      {"F", 1, 5, {0, 4, 7, -1}},
      {"G7", 1, 7, {0, 4, 7, 10}},
      {"Bbmaj7", 1, 10, {0, 4, 7, 11}},
      {"C#sus4", 1, 1, {0, 5, 7, -1}},
      {"Em7b5", 1, 4, {0, 3, 6, 10}},
      {"E5", 1, 4, {0, 7, 7, -1}},
      {"Cb", 1, 11, {0, 4, 7, -1}},
      {"Hm", 0, 0, {}},
      {"Cmin", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SynChord chord;
    ASSERT_EQ(syn_parse_chord(c.text, static_cast<int>(std::strlen(c.text)), chord), c.ok)
        << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(chord.root, c.root) << c.text;
    EXPECT_EQ(chord.tones, c.tones) << c.text;
  }
}

// A bar's tokens share it evenly; '-' holds, '.' rests, a new note ends the one before.
TEST(SynthScore, MelodyTimingHoldsAndRests) {
  SynSong song;
  EXPECT_EQ(syn_add_melody(song, 0,
                           "C5 - D5 . | E5 - - F5 - - G5 - - A5 - - B5 - - C6 - - D6 "
                           "- - E6 - - | G4",
                           0, 2, 1.0f),
            3);
  EXPECT_EQ(song.errors, 0);
  ASSERT_EQ(song.notes.size(), 11u);
  EXPECT_EQ(song.notes[0].tick, 0);
  EXPECT_EQ(song.notes[0].length, 24);
  EXPECT_EQ(song.notes[0].note, 74.0) << "transposed by two";
  EXPECT_EQ(song.notes[1].tick, 24);
  EXPECT_EQ(song.notes[1].length, 12) << "the rest ends it";
  EXPECT_EQ(song.notes[2].tick, 48);
  EXPECT_EQ(song.notes[2].length, 6) << "24 tokens: sixteenth triplets";
  EXPECT_EQ(song.notes[10].tick, 96);
  EXPECT_EQ(song.notes[10].length, 48) << "one token fills its bar";
}

TEST(SynthScore, PatternFollowsTheChordAtEachToken) {
  SynSong song;
  int bars = 0;
  const std::vector<SynChange> changes = syn_chords(song, "C Am | G7", 0, bars);
  ASSERT_EQ(bars, 2);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].tick, 24);
  syn_add_pattern(song, 0, changes, "1 3 5 7", 0, 2, 48, 1.0f);
  EXPECT_EQ(song.errors, 0);
  std::vector<double> notes;
  for (const SynNote& n : song.notes) notes.push_back(n.note);
  // C3 E3 | A3 C4 (Am from the second half) | G3 B3 D4 F4.
  EXPECT_EQ(notes, (std::vector<double>{48, 52, 57 + 7, 57 + 10, 55, 59, 62, 65}));
}

TEST(SynthScore, MistakesAreCounted) {
  SynSong song;
  syn_add_melody(song, 0, "C5 D5 Q5 .", 0, 0, 1.0f);
  EXPECT_EQ(song.errors, 1) << "an unknown note";
  song = SynSong();
  syn_add_melody(song, 0, "C5 D5 E5 F5 G5 A5 B5", 0, 0, 1.0f);
  EXPECT_EQ(song.errors, 1) << "seven tokens cannot share a 4/4 bar";
  song = SynSong();
  int bars = 0;
  syn_chords(song, "Am Xyz", 0, bars);
  EXPECT_EQ(song.errors, 1) << "an unknown chord";
  song = SynSong();
  syn_add_beat(song, SYN_KICK, "x . y .", 0, 4, 1.0f);
  EXPECT_EQ(song.errors, 1) << "an unknown drum stroke, counted once for all bars";
}

// A note at the very end of the loop rings on into its start, as it does when the loop plays.
TEST(SynthScore, TailsWrapOntoTheLoopStart) {
  SynSong song;
  song.bpm = 120.0;
  song.ticks = 4 * SYN_TICKS_PER_BEAT;
  SynInstrument organ;
  organ.shape = SYN_SINE;
  organ.release = 0.2;
  song.instruments.push_back(organ);
  song.notes.push_back({song.ticks - 3, 3, 69.0, 1.0f, 0});
  const SynWave loop = syn_render(song);
  ASSERT_EQ(loop.size(), static_cast<std::size_t>(RATE * 2));
  float start_peak = 0.0f;
  for (int i = 0; i < RATE / 20; ++i) start_peak = std::max(start_peak, std::fabs(loop[i]));
  EXPECT_GT(start_peak, 0.05f);
}

}  // namespace
