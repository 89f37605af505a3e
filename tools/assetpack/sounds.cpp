// The 55 sound effects: the cabinet and battle events by id, and the shot sounds made from what
// each shot kind is (a cannon, a rocket, a laser...) and filed under the ids of the game's own
// fire and blast tables. Every effect is 22050 Hz mono 16-bit WAV.
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "audio/snd.h"
#include "tools/assetpack/pack.h"
#include "tools/assetpack/synth.h"
#include "tools/assetpack/synth_layer.h"

namespace {

constexpr int FIRST_EFFECT = 0x100;  // ids below are music

// Level by role, as active RMS (syn_active_rms: the RMS of the part that sounds), so that a
// tick never shouts over a blast. The shot sounds set the battle's level, which the music is
// mastered to meet (music.cpp); every peak stays under CEILING, 3.4 dB below full scale, so
// that an effect, another on top of it and the music leave the device unclipped.
constexpr float LEVEL_QUIET = 0.050f;  // -26 dBFS: repeated while a button is held or a tank drives
constexpr float LEVEL_UI = 0.071f;     // -23 dBFS
constexpr float LEVEL_EVENT = 0.100f;  // -20 dBFS
constexpr float LEVEL_LAUNCH = 0.100f;  // -20 dBFS
constexpr float LEVEL_BLAST = 0.126f;   // -18 dBFS
constexpr float CEILING = 0.676f;       // -3.4 dBFS
constexpr double RELEASE = 0.04;        // seconds for the limiter to let go after a peak

// Finishes an effect: no DC, its role's level with its peaks held, no click at either end.
std::vector<uint8_t> finish(SynWave wave, float level) {
  syn_dc_block(wave);
  syn_master(wave, level, CEILING, RELEASE, false);
  syn_fade_edges(wave, 0.001, 0.006);
  return syn_wav(wave);
}

// A short tonal note of a melody-like effect.
SynLayer note(SynShape shape, double at, double length, double midi, float gain, double decay) {
  return {.shape = shape,
          .at = at,
          .length = length,
          .hz0 = syn_note_hz(midi),
          .duty = 0.5f,
          .attack = 0.002,
          .decay = decay,
          .gain = gain};
}

// A low sine drop: the body of every thump, kick and impact.
SynLayer thump(double at, double hz0, double hz1, double decay, float gain) {
  return {.shape = SYN_SINE,
          .at = at,
          .length = decay,
          .hz0 = hz0,
          .hz1 = hz1,
          .attack = 0.001,
          .decay = decay,
          .gain = gain};
}

// Filtered noise with a swept cutoff.
SynLayer hiss(double at, double length, SynPass pass, double cut0, double cut1, double decay,
              float gain, uint32_t seed, double resonance = 0.0) {
  return {.shape = SYN_NOISE,
          .at = at,
          .length = length,
          .attack = 0.001,
          .decay = decay,
          .gain = gain,
          .pass = pass,
          .cut0 = cut0,
          .cut1 = cut1,
          .resonance = resonance,
          .seed = seed};
}

// ---- Cabinet and battle events ---------------------------------------------------------

// A struck bell's partial: its frequency as a multiple of the note, its level and how long it
// rings (seconds to about -60 dB). Upper partials die first, which is what makes a strike.
struct Partial {
  double ratio;
  float level;
  double decay;
};

// A small hand bell, the coin chime's voice: a bright, slightly inharmonic series.
constexpr std::array<Partial, 6> HAND_BELL = {{
    {1.0, 1.0f, 0.9},
    {2.0, 0.45f, 0.6},
    {2.76, 0.5f, 0.4},
    {4.07, 0.3f, 0.25},
    {5.4, 0.2f, 0.15},
    {8.93, 0.1f, 0.08},
}};

// A clock-tower bell, the continue count's voice: hum, prime, minor-third tierce, quint,
// nominal and the two above, relative to the nominal (the pitch one hears).
constexpr std::array<Partial, 7> TOWER_BELL = {{
    {0.25, 0.35f, 1.2},
    {0.5, 0.45f, 0.9},
    {0.6, 0.5f, 0.8},
    {0.75, 0.2f, 0.6},
    {1.0, 0.6f, 0.7},
    {1.5, 0.3f, 0.4},
    {2.0, 0.2f, 0.3},
}};

// One strike of a bell at hz, its partials summed, with the clink of the striker.
template <std::size_t N>
void add_bell(SynWave& w, double at, double hz, double length, float gain,
              const std::array<Partial, N>& partials, uint32_t seed) {
  for (const Partial& p : partials)
    syn_add_layer(w, {.shape = SYN_SINE,
                      .at = at,
                      .length = std::min(length, p.decay * 1.2),
                      .hz0 = hz * p.ratio,
                      .attack = 0.0015,
                      .decay = p.decay,
                      .gain = gain * p.level});
  syn_add_layer(w, hiss(at, 0.015, SYN_PASS_BAND, std::min(hz * 3.0, 9000.0), 0, 0.015, gain * 0.4f,
                        seed, 0.6));
}

// A coin drops in: the cabinet calls the players with a bright two-note bell chime, B5 then E6.
std::vector<uint8_t> coin() {
  SynWave w;
  add_bell(w, 0.0, syn_note_hz(83), 0.5, 0.5f, HAND_BELL, 1);
  add_bell(w, 0.11, syn_note_hz(88), 0.9, 0.6f, HAND_BELL, 2);
  return finish(w, LEVEL_EVENT);
}

// A player joins: a quick rising arpeggio that lands on a held, wobbling top note.
std::vector<uint8_t> join() {
  SynWave w;
  constexpr std::array<int, 4> RUN = {72, 76, 79, 84};
  for (std::size_t i = 0; i < RUN.size(); ++i) {
    SynLayer n = note(SYN_PULSE, 0.055 * i, 0.06, RUN[i], 0.5f, 0.2);
    n.duty = 0.25f;
    syn_add_layer(w, n);
  }
  SynLayer top = note(SYN_PULSE, 0.22, 0.45, 88, 0.55f, 0.5);
  top.duty = 0.25f;
  top.vibrato_hz = 7.0;
  top.vibrato = 0.25;
  syn_add_layer(w, top);
  syn_add_layer(w, note(SYN_TRIANGLE, 0.22, 0.45, 76, 0.5f, 0.5));
  return finish(w, LEVEL_EVENT);
}

// The selection cursor moves: a short upward blip.
std::vector<uint8_t> cursor() {
  SynWave w;
  syn_add_layer(w, {.shape = SYN_PULSE,
                    .length = 0.05,
                    .hz0 = 1320,
                    .hz1 = 1700,
                    .duty = 0.25f,
                    .attack = 0.001,
                    .decay = 0.06,
                    .gain = 0.6f});
  return finish(w, LEVEL_UI);
}

// A choice is confirmed: a tick and a bright major chord.
std::vector<uint8_t> confirm() {
  SynWave w;
  syn_add_layer(w, note(SYN_PULSE, 0.0, 0.035, 91, 0.4f, 0.04));
  for (int midi : {84, 88, 91}) syn_add_layer(w, note(SYN_TRIANGLE, 0.03, 0.4, midi, 0.4f, 0.4));
  SynLayer ring = note(SYN_PULSE, 0.03, 0.4, 96, 0.15f, 0.3);
  ring.duty = 0.125f;
  syn_add_layer(w, ring);
  return finish(w, LEVEL_UI);
}

// The continue count: a deep tower bell, heard once a second, so it rings out within one.
std::vector<uint8_t> continue_bell() {
  SynWave w;
  add_bell(w, 0.0, 440.0, 0.85, 0.6f, TOWER_BELL, 5);
  syn_add_layer(w, thump(0.0, 180, 90, 0.08, 0.3f));  // the clapper's knock
  return finish(w, LEVEL_EVENT);
}

// The sudden-death banner slams down: an impact with a dark metallic clang.
std::vector<uint8_t> banner_slam() {
  SynWave w;
  syn_add_layer(w, thump(0.0, 110, 38, 0.7, 0.9f));
  syn_add_layer(w, hiss(0.0, 0.6, SYN_PASS_LOW, 2400, 250, 0.5, 0.6f, 6));
  for (double hz : {183.0, 259.0, 377.0})
    syn_add_layer(w, {.shape = SYN_PULSE,
                      .length = 1.0,
                      .hz0 = hz,
                      .duty = 0.3f,
                      .attack = 0.002,
                      .decay = 0.9,
                      .gain = 0.18f,
                      .pass = SYN_PASS_BAND,
                      .cut0 = hz * 2.0,
                      .resonance = 0.6});
  return finish(w, LEVEL_BLAST);
}

// The sudden-death banner rests: a two-tone alarm.
std::vector<uint8_t> banner_alarm() {
  SynWave w;
  syn_add_layer(w, {.shape = SYN_PULSE,
                    .length = 0.16,
                    .hz0 = 880,
                    .duty = 0.35f,
                    .attack = 0.004,
                    .decay = 0.6,
                    .gain = 0.5f});
  syn_add_layer(w, {.shape = SYN_PULSE,
                    .at = 0.16,
                    .length = 0.2,
                    .hz0 = 622,
                    .duty = 0.35f,
                    .attack = 0.004,
                    .decay = 0.6,
                    .gain = 0.5f});
  return finish(w, LEVEL_EVENT);
}

// The tank drives: an engine chug with track clatter, heard every 18 steps.
std::vector<uint8_t> driving() {
  SynWave w;
  syn_add_layer(w, {.shape = SYN_CRUNCH,
                    .length = 0.3,
                    .hz0 = 70,
                    .hz1 = 82,
                    .attack = 0.03,
                    .decay = 0.6,
                    .gain = 0.8f,
                    .pass = SYN_PASS_LOW,
                    .cut0 = 420,
                    .chop_hz = 22,
                    .chop = 0.6f,
                    .seed = 7});
  syn_add_layer(w, {.shape = SYN_PULSE,
                    .length = 0.3,
                    .hz0 = 55,
                    .hz1 = 60,
                    .duty = 0.3f,
                    .attack = 0.03,
                    .decay = 0.6,
                    .gain = 0.35f,
                    .pass = SYN_PASS_LOW,
                    .cut0 = 300});
  for (int i = 0; i < 4; ++i)
    syn_add_layer(w, hiss(0.02 + 0.07 * i, 0.03, SYN_PASS_BAND, 2400, 0, 0.03, 0.25f, 70 + i, 0.4));
  return finish(w, LEVEL_QUIET);
}

// The tank cannot move on: a low grind and two falling buzzes.
std::vector<uint8_t> stuck() {
  SynWave w;
  syn_add_layer(w, {.shape = SYN_PULSE,
                    .length = 0.1,
                    .hz0 = 98,
                    .duty = 0.4f,
                    .attack = 0.002,
                    .decay = 0.4,
                    .gain = 0.5f});
  syn_add_layer(w, {.shape = SYN_PULSE,
                    .at = 0.12,
                    .length = 0.16,
                    .hz0 = 78,
                    .duty = 0.4f,
                    .attack = 0.002,
                    .decay = 0.4,
                    .gain = 0.5f});
  syn_add_layer(w, {.shape = SYN_CRUNCH,
                    .length = 0.28,
                    .hz0 = 300,
                    .hz1 = 120,
                    .attack = 0.005,
                    .decay = 0.3,
                    .gain = 0.35f,
                    .pass = SYN_PASS_LOW,
                    .cut0 = 900,
                    .seed = 8});
  return finish(w, LEVEL_UI);
}

// Loaded with the rest but not played: a soft pop.
std::vector<uint8_t> spare_pop() {
  SynWave w;
  syn_add_layer(w, thump(0.0, 700, 180, 0.09, 0.8f));
  return finish(w, LEVEL_UI);
}

// A homing shell locks on: beep, beep, long beep.
std::vector<uint8_t> homing_lock() {
  SynWave w;
  for (int i = 0; i < 2; ++i) {
    SynLayer b = note(SYN_PULSE, 0.07 * i, 0.045, 95, 0.5f, 0.3);
    b.duty = 0.25f;
    syn_add_layer(w, b);
  }
  SynLayer lock = note(SYN_PULSE, 0.14, 0.2, 100, 0.5f, 0.6);
  lock.duty = 0.25f;
  syn_add_layer(w, lock);
  return finish(w, LEVEL_EVENT);
}

// The supply plane: a propeller drone that overlaps itself into a steady hum.
std::vector<uint8_t> plane() {
  SynWave w;
  syn_add_layer(w, {.shape = SYN_SAW,
                    .length = 0.5,
                    .hz0 = 104,
                    .attack = 0.1,
                    .decay = 1.2,
                    .gain = 0.6f,
                    .pass = SYN_PASS_LOW,
                    .cut0 = 800,
                    .resonance = 0.2,
                    .chop_hz = 31,
                    .chop = 0.7f});
  syn_add_layer(w, hiss(0.0, 0.5, SYN_PASS_BAND, 1400, 0, 1.2, 0.3f, 11, 0.2));
  syn_fade_edges(w, 0.1, 0.12);
  return finish(w, LEVEL_QUIET);
}

// The turn timer ticks: a dry woodblock.
std::vector<uint8_t> tick() {
  SynWave w;
  syn_add_layer(w, thump(0.0, 1250, 1150, 0.05, 0.7f));
  syn_add_layer(w, hiss(0.0, 0.012, SYN_PASS_BAND, 3500, 0, 0.012, 0.5f, 12, 0.5));
  return finish(w, LEVEL_UI * 0.8f);
}

// The last five seconds: a higher, sharper double beep.
std::vector<uint8_t> tick_urgent() {
  SynWave w;
  syn_add_layer(w, thump(0.0, 1900, 1800, 0.05, 0.5f));
  for (int i = 0; i < 2; ++i) {
    SynLayer b = note(SYN_PULSE, 0.075 * i, 0.06, 93, 0.45f, 0.2);
    b.duty = 0.5f;
    syn_add_layer(w, b);
  }
  return finish(w, LEVEL_UI);
}

// The computer wins a round: a mocking "wah wah wah waaah" from a muted horn.
std::vector<uint8_t> cpu_wins() {
  SynWave w;
  constexpr std::array<int, 4> FALL = {67, 66, 65, 64};
  for (std::size_t i = 0; i < FALL.size(); ++i) {
    const bool last = i + 1 == FALL.size();
    syn_add_layer(w, {.shape = SYN_SAW,
                      .at = 0.3 * i,
                      .length = last ? 1.0 : 0.28,
                      .hz0 = syn_note_hz(FALL[i]),
                      .hz1 = syn_note_hz(FALL[i] - (last ? 0.6 : 0.2)),
                      .attack = 0.04,
                      .decay = last ? 2.0 : 0.9,
                      .gain = 0.5f,
                      .pass = SYN_PASS_LOW,
                      .cut0 = 500,
                      .cut1 = last ? 2000.0 : 1500.0,
                      .resonance = 0.5,
                      .vibrato_hz = last ? 5.5 : 0.0,
                      .vibrato = last ? 0.35 : 0.0});
  }
  return finish(w, LEVEL_EVENT);
}

// The barrel turns: a small servo tick, heard every six frames of aiming.
std::vector<uint8_t> aim() {
  SynWave w;
  syn_add_layer(w, {.shape = SYN_PULSE,
                    .length = 0.05,
                    .hz0 = 720,
                    .hz1 = 780,
                    .duty = 0.2f,
                    .attack = 0.001,
                    .decay = 0.05,
                    .gain = 0.5f});
  syn_add_layer(w, hiss(0.0, 0.02, SYN_PASS_HIGH, 4000, 0, 0.02, 0.25f, 15));
  return finish(w, LEVEL_QUIET);
}

// The power charges: a rising blip; repeated, it climbs like a meter filling.
std::vector<uint8_t> charge() {
  SynWave w;
  syn_add_layer(w, {.shape = SYN_SAW,
                    .length = 0.1,
                    .hz0 = 330,
                    .hz1 = 700,
                    .attack = 0.003,
                    .decay = 0.14,
                    .gain = 0.6f,
                    .pass = SYN_PASS_LOW,
                    .cut0 = 1200,
                    .cut1 = 3000,
                    .resonance = 0.4});
  return finish(w, LEVEL_QUIET);
}

// The sudden-death ground sinks a step: a crumbling rumble.
std::vector<uint8_t> ground_sinks() {
  SynWave w;
  syn_add_layer(w, {.shape = SYN_CRUNCH,
                    .length = 0.55,
                    .hz0 = 160,
                    .hz1 = 60,
                    .attack = 0.02,
                    .decay = 0.6,
                    .gain = 0.8f,
                    .pass = SYN_PASS_LOW,
                    .cut0 = 500,
                    .cut1 = 180,
                    .seed = 18});
  syn_add_layer(w, thump(0.0, 70, 40, 0.4, 0.5f));
  for (int i = 0; i < 5; ++i)
    syn_add_layer(w, hiss(0.05 + 0.09 * i, 0.05, SYN_PASS_BAND, 1200 - 150 * i, 0, 0.05, 0.25f,
                          180 + i, 0.3));
  return finish(w, LEVEL_EVENT);
}

struct EventSound {
  int id;
  std::vector<uint8_t> (*make)();
};

// Effects the game plays by id (cabinet, menus, turn timer, tank and battlefield events).
constexpr std::array<EventSound, 18> EVENT_SOUNDS = {{
    {0x101, coin},
    {0x102, join},
    {0x103, cursor},
    {0x104, confirm},
    {0x105, continue_bell},
    {0x106, banner_slam},
    {0x107, driving},
    {0x108, stuck},
    {0x109, spare_pop},
    {0x110, homing_lock},
    {0x111, plane},
    {0x112, tick},
    {0x113, tick_urgent},
    {0x114, cpu_wins},
    {0x115, aim},
    {0x116, banner_alarm},
    {0x117, charge},
    {0x118, ground_sinks},
}};

// ---- Shots -----------------------------------------------------------------------------

enum Launch {
  LAUNCH_CANNON,     // a gun's crack and thump
  LAUNCH_MORTAR,     // a deep tube "thoomp"
  LAUNCH_SPIT,       // a wet dart "thwip"
  LAUNCH_ROCKET,     // ignition and a rising whoosh
  LAUNCH_SALVO,      // several quick cannon pops
  LAUNCH_PNEUMATIC,  // a thunk and a hiss of air
  LAUNCH_SPRING,     // a springy "boing"
  LAUNCH_LASER,      // a falling "pew"
  LAUNCH_WAVER,      // a wobbling energy zap
  LAUNCH_CLUNK,      // a heavy mechanical lob
  LAUNCH_CHARGE,     // a whine that charges up and fires
  LAUNCH_ELECTRIC,   // crackle and buzz
  LAUNCH_PLASMA,     // a deep resonant "vwoom"
};

enum Blast {
  BLAST_BOOM,         // an explosion; size sets its weight and length
  BLAST_QUAKE,        // a deep ground-shaking blast with debris raining down after it
  BLAST_FIREBALL,     // a bright crack and the roar of a fireball, crackling as it burns out
  BLAST_CRACK,        // a sharp, dry crack thrown back by the hills
  BLAST_THUD,         // a heavy, muffled impact in the earth and the clods it throws up
  BLAST_FIRECRACKER,  // a quick string of bright snaps
  BLAST_BOING,        // a pop with the spring still ringing
  BLAST_CHIRP,        // a pop under a falling electronic chirp
  BLAST_SPLAT,        // a wet splash with bubbles
  BLAST_GAS,          // a boom and a long hiss of gas
  BLAST_POP,          // a short crisp pop (for shots that explode many times)
  BLAST_ENERGY,       // a sci-fi blast: a falling tone over noise
  BLAST_SPARKLE,      // small bright energy pops
  BLAST_STRIKE,       // the sky beam's huge strike
  BLAST_ELECTRIC,     // a zap and crackle over a boom
  BLAST_PLASMA,       // a resonant sweep down into a boom
  BLAST_HEAVY,        // an explosion with a metallic ring
};

// What a shot kind sounds like. A sound shared by several kinds is made from the first kind
// that names it in the fire or blast table.
struct ShotVoice {
  Launch launch;
  float launch_size;  // 0..1: light to heavy
  Blast blast;
  float blast_size;  // 0..1: small to huge
};

constexpr std::array<ShotVoice, SND_SHOT_KINDS> SHOT_VOICES = {{
    {LAUNCH_CANNON, 0.6f, BLAST_BOOM, 0.6f},        // 0 shell
    {LAUNCH_CANNON, 0.6f, BLAST_BOOM, 0.6f},        // 1 fire shell
    {LAUNCH_SPIT, 0.5f, BLAST_SPLAT, 0.5f},         // 2 acid
    {LAUNCH_SPIT, 0.5f, BLAST_SPLAT, 0.5f},         // 3 poison
    {LAUNCH_MORTAR, 0.9f, BLAST_QUAKE, 1.0f},       // 4 heavy mortar
    {LAUNCH_CANNON, 0.3f, BLAST_QUAKE, 1.0f},       // 5 light shell
    {LAUNCH_ROCKET, 0.6f, BLAST_FIREBALL, 0.75f},   // 6 rocket
    {LAUNCH_SALVO, 0.3f, BLAST_FIRECRACKER, 0.6f},  // 7 three rockets
    {LAUNCH_PNEUMATIC, 0.6f, BLAST_GAS, 0.6f},      // 8 canister
    {LAUNCH_PNEUMATIC, 0.6f, BLAST_GAS, 0.6f},      // 9 gas canister
    {LAUNCH_SPRING, 0.5f, BLAST_BOING, 0.8f},       // 10 bouncer
    {LAUNCH_SPRING, 0.5f, BLAST_BOING, 0.8f},       // 11 homing bouncer
    {LAUNCH_SALVO, 0.6f, BLAST_CRACK, 0.55f},       // 12 triple shell
    {LAUNCH_SALVO, 1.0f, BLAST_POP, 0.35f},         // 13 barrage of nine
    {LAUNCH_LASER, 0.5f, BLAST_ENERGY, 0.6f},       // 14 laser
    {LAUNCH_WAVER, 0.5f, BLAST_SPARKLE, 0.5f},      // 15 weaving trio
    {LAUNCH_CLUNK, 0.7f, BLAST_THUD, 0.65f},        // 16 heavy lob
    {LAUNCH_CLUNK, 0.7f, BLAST_THUD, 0.65f},        // 17 mine layer (its blast is music)
    {LAUNCH_CHARGE, 0.6f, BLAST_STRIKE, 1.0f},      // 18 beam shot
    {LAUNCH_CHARGE, 0.6f, BLAST_STRIKE, 1.0f},      // 19 sky beam
    {LAUNCH_ELECTRIC, 0.5f, BLAST_ELECTRIC, 0.6f},  // 20 shock
    {LAUNCH_ELECTRIC, 0.5f, BLAST_ELECTRIC, 0.6f},  // 21 stun
    {LAUNCH_PLASMA, 0.7f, BLAST_PLASMA, 0.8f},      // 22 plasma
    {LAUNCH_WAVER, 0.8f, BLAST_SPARKLE, 0.8f},      // 23 weaving pair
    {LAUNCH_SALVO, 0.8f, BLAST_HEAVY, 0.85f},       // 24 heavy triple
    {LAUNCH_SALVO, 0.9f, BLAST_CHIRP, 0.45f},       // 25 homing barrage
}};

void add_cannon(SynWave& w, double at, float size, uint32_t seed) {
  const double s = 0.5 + size;
  syn_add_layer(w, thump(at, 150 / s, 45, 0.25 * s, 0.9f));
  syn_add_layer(w, hiss(at, 0.35 * s, SYN_PASS_LOW, 5000, 400, 0.25 * s, 0.8f, seed));
  syn_add_layer(w, hiss(at, 0.02, SYN_PASS_HIGH, 3000, 0, 0.02, 0.6f, seed + 1));
}

SynWave launch_sound(Launch style, float size, uint32_t seed) {
  SynWave w;
  switch (style) {
    case LAUNCH_CANNON:
      add_cannon(w, 0.0, size, seed);
      break;
    case LAUNCH_MORTAR:
      syn_add_layer(w, thump(0.0, 95, 32, 0.55, 1.0f));
      syn_add_layer(w, hiss(0.0, 0.35, SYN_PASS_BAND, 320, 220, 0.3, 0.7f, seed, 0.8));
      syn_add_layer(w, hiss(0.0, 0.5, SYN_PASS_LOW, 1500, 200, 0.4, 0.5f, seed + 1));
      break;
    case LAUNCH_SPIT:
      syn_add_layer(w, hiss(0.0, 0.18, SYN_PASS_BAND, 2400, 500, 0.16, 0.8f, seed, 0.6));
      syn_add_layer(w, thump(0.0, 900, 180, 0.12, 0.5f));
      break;
    case LAUNCH_ROCKET:
      syn_add_layer(w, thump(0.0, 180, 60, 0.15, 0.6f));
      syn_add_layer(w, {.shape = SYN_NOISE,
                        .length = 0.75,
                        .attack = 0.05,
                        .decay = 0.8,
                        .gain = 0.9f,
                        .pass = SYN_PASS_BAND,
                        .cut0 = 500,
                        .cut1 = 3200,
                        .resonance = 0.5,
                        .seed = seed});
      syn_add_layer(w, {.shape = SYN_CRUNCH,
                        .length = 0.6,
                        .hz0 = 400,
                        .hz1 = 900,
                        .attack = 0.02,
                        .decay = 0.6,
                        .gain = 0.3f,
                        .pass = SYN_PASS_LOW,
                        .cut0 = 1200,
                        .seed = seed + 1});
      break;
    case LAUNCH_SALVO: {
      const int shots = size > 0.85f ? 5 : 3;
      for (int i = 0; i < shots; ++i)
        add_cannon(w, 0.065 * i, 0.25f + 0.3f * size - 0.04f * i, seed + 3 * i);
      break;
    }
    case LAUNCH_PNEUMATIC:
      syn_add_layer(w, thump(0.0, 220, 90, 0.16, 0.8f));
      syn_add_layer(w, hiss(0.01, 0.4, SYN_PASS_HIGH, 2500, 5000, 0.35, 0.6f, seed));
      break;
    case LAUNCH_SPRING:
      syn_add_layer(w, thump(0.0, 160, 80, 0.1, 0.6f));
      syn_add_layer(w, {.shape = SYN_TRIANGLE,
                        .length = 0.45,
                        .hz0 = 180,
                        .hz1 = 520,
                        .attack = 0.003,
                        .decay = 0.45,
                        .gain = 0.7f,
                        .vibrato_hz = 14,
                        .vibrato = 1.5});
      break;
    case LAUNCH_LASER:
      syn_add_layer(w, {.shape = SYN_PULSE,
                        .length = 0.22,
                        .hz0 = 2200,
                        .hz1 = 260,
                        .duty = 0.3f,
                        .attack = 0.001,
                        .decay = 0.25,
                        .gain = 0.6f});
      syn_add_layer(w, {.shape = SYN_SINE,
                        .length = 0.22,
                        .hz0 = 1100,
                        .hz1 = 130,
                        .attack = 0.001,
                        .decay = 0.25,
                        .gain = 0.5f});
      break;
    case LAUNCH_WAVER:
      for (int i = 0; i < (size > 0.7f ? 2 : 1); ++i)
        syn_add_layer(w, {.shape = SYN_PULSE,
                          .at = 0.06 * i,
                          .length = 0.4,
                          .hz0 = 1500 + 200.0 * i,
                          .hz1 = 400,
                          .duty = 0.4f,
                          .attack = 0.002,
                          .decay = 0.4,
                          .gain = 0.45f,
                          .vibrato_hz = 24,
                          .vibrato = 2.0});
      syn_echo(w, 0.07, 0.35f, 0.5f);
      break;
    case LAUNCH_CLUNK:
      syn_add_layer(w, thump(0.0, 130, 50, 0.35, 0.9f));
      syn_add_layer(w, note(SYN_TRIANGLE, 0.0, 0.3, 81, 0.35f, 0.25));
      syn_add_layer(w, note(SYN_TRIANGLE, 0.0, 0.3, 87.4, 0.2f, 0.2));
      syn_add_layer(w, hiss(0.0, 0.3, SYN_PASS_LOW, 2500, 300, 0.2, 0.5f, seed));
      break;
    case LAUNCH_CHARGE:
      syn_add_layer(w, {.shape = SYN_SAW,
                        .length = 0.32,
                        .hz0 = 250,
                        .hz1 = 1600,
                        .attack = 0.25,
                        .decay = 0.5,
                        .gain = 0.5f,
                        .pass = SYN_PASS_LOW,
                        .cut0 = 800,
                        .cut1 = 5000,
                        .resonance = 0.5});
      syn_add_layer(w, {.shape = SYN_PULSE,
                        .at = 0.3,
                        .length = 0.25,
                        .hz0 = 1800,
                        .hz1 = 200,
                        .duty = 0.25f,
                        .attack = 0.001,
                        .decay = 0.25,
                        .gain = 0.55f});
      break;
    case LAUNCH_ELECTRIC:
      syn_add_layer(w, {.shape = SYN_CRUNCH,
                        .length = 0.4,
                        .hz0 = 4000,
                        .hz1 = 1500,
                        .attack = 0.002,
                        .decay = 0.4,
                        .gain = 0.5f,
                        .chop_hz = 37,
                        .chop = 0.9f,
                        .seed = seed});
      syn_add_layer(w, {.shape = SYN_SAW,
                        .length = 0.4,
                        .hz0 = 120,
                        .hz1 = 110,
                        .attack = 0.002,
                        .decay = 0.4,
                        .gain = 0.45f,
                        .pass = SYN_PASS_LOW,
                        .cut0 = 1800});
      break;
    case LAUNCH_PLASMA:
      syn_add_layer(w, {.shape = SYN_SAW,
                        .length = 0.45,
                        .hz0 = 70,
                        .hz1 = 330,
                        .attack = 0.005,
                        .decay = 0.45,
                        .gain = 0.7f,
                        .pass = SYN_PASS_LOW,
                        .cut0 = 200,
                        .cut1 = 3500,
                        .resonance = 0.85});
      syn_add_layer(w, hiss(0.0, 0.3, SYN_PASS_LOW, 3000, 600, 0.25, 0.35f, seed));
      break;
  }
  return w;
}

// An explosion: a sinking thump, a bright crack, a noisy body, crackling debris and a long
// low rumble that carries the size.
void add_boom(SynWave& w, double at, float size, uint32_t seed) {
  const double s = 0.4 + size;
  syn_add_layer(w, thump(at, 95, 28, 0.5 * s, 1.0f));
  syn_add_layer(w, hiss(at, 0.3, SYN_PASS_LOW, 6000, 900, 0.25, 0.7f, seed));
  syn_add_layer(w, hiss(at, 1.0 * s, SYN_PASS_LOW, 2000, 250, 0.8 * s, 0.8f, seed + 3));
  syn_add_layer(w, {.shape = SYN_CRUNCH,
                    .at = at,
                    .length = 0.6 * s,
                    .hz0 = 1100,
                    .hz1 = 90,
                    .attack = 0.001,
                    .decay = 0.45 * s,
                    .gain = 0.35f,
                    .seed = seed + 1});
  SynLayer rumble = hiss(at, 1.4 * s, SYN_PASS_LOW, 260, 110, 1.4 * s, 1.2f, seed + 2);
  rumble.attack = 0.04;
  syn_add_layer(w, rumble);
}

// Debris falling back: count small ticks spread over seconds, each a little quieter.
void add_debris(SynWave& w, double at, double seconds, int count, double cut, float gain,
                uint32_t seed) {
  SynNoise spread = syn_noise_seeded(seed);
  for (int i = 0; i < count; ++i) {
    const double when = at + seconds * (i + 0.5 + 0.45 * syn_noise(spread)) / count;
    const double hz = cut * (0.7 + 0.3 * syn_noise(spread));
    syn_add_layer(w, hiss(when, 0.03, SYN_PASS_BAND, hz, 0, 0.03, gain * (1.0f - 0.7f * i / count),
                          seed + 1 + i, 0.5));
  }
}

void add_quake(SynWave& w, float size, uint32_t seed) {
  const double s = 0.5 + size;
  syn_add_layer(w, thump(0.0, 70, 22, 0.9 * s, 1.0f));
  syn_add_layer(w, hiss(0.0, 0.2, SYN_PASS_LOW, 3000, 500, 0.15, 0.5f, seed));
  SynLayer rumble = hiss(0.0, 1.6 * s, SYN_PASS_LOW, 180, 60, 1.5 * s, 1.4f, seed + 1, 0.3);
  rumble.attack = 0.06;
  syn_add_layer(w, rumble);
  add_debris(w, 0.35, 1.2, 14, 1800, 0.25f, seed + 10);
}

void add_fireball(SynWave& w, float size, uint32_t seed) {
  syn_add_layer(w, hiss(0.0, 0.05, SYN_PASS_HIGH, 2500, 0, 0.04, 0.9f, seed));
  syn_add_layer(w, thump(0.0, 120, 40, 0.4, 0.7f));
  SynLayer roar =
      hiss(0.01, 0.9 * (0.5 + size), SYN_PASS_BAND, 1400, 220, 0.8, 1.0f, seed + 1, 0.55);
  roar.attack = 0.03;
  syn_add_layer(w, roar);
  for (int i = 0; i < 10; ++i)  // it burns out crackling
    syn_add_layer(w, hiss(0.25 + 0.07 * i + 0.02 * (i % 3), 0.012, SYN_PASS_HIGH, 4500, 0, 0.012,
                          0.35f - 0.025f * i, seed + 2 + i));
}

void add_crack(SynWave& w, float size, uint32_t seed) {
  syn_add_layer(w, hiss(0.0, 0.12, SYN_PASS_BAND, 3200, 1200, 0.08, 1.0f, seed, 0.3));
  syn_add_layer(w, thump(0.0, 220, 80, 0.12 + 0.1 * size, 0.7f));
  syn_add_layer(w, hiss(0.0, 0.35, SYN_PASS_LOW, 2500, 400, 0.25, 0.4f, seed + 1));
  syn_echo(w, 0.13, 0.35f, 0.55f);  // thrown back by the hills
}

void add_thud(SynWave& w, float size, uint32_t seed) {
  const double s = 0.5 + size;
  syn_add_layer(w, thump(0.0, 85, 35, 0.45 * s, 1.0f));
  syn_add_layer(w, hiss(0.0, 0.6 * s, SYN_PASS_LOW, 700, 140, 0.45 * s, 1.0f, seed, 0.2));
  add_debris(w, 0.12, 0.5, 8, 700, 0.4f, seed + 10);
}

void add_firecracker(SynWave& w, float size, uint32_t seed) {
  for (int i = 0; i < 3; ++i) {
    const double at = 0.07 * i + 0.015 * (i == 1);
    syn_add_layer(w, hiss(at, 0.05, SYN_PASS_HIGH, 1800, 0, 0.04, 0.9f, seed + 2 * i));
    syn_add_layer(w, thump(at, 400 - 60.0 * i, 120, 0.06 + 0.05 * size, 0.6f));
  }
  syn_add_layer(w, hiss(0.0, 0.5, SYN_PASS_BAND, 2500, 800, 0.4, 0.3f, seed + 9, 0.3));
}

void add_boing(SynWave& w, float size, uint32_t seed) {
  syn_add_layer(w, thump(0.0, 160, 50, 0.2 * (0.5 + size), 0.9f));
  syn_add_layer(w, hiss(0.0, 0.2, SYN_PASS_LOW, 5000, 400, 0.15, 0.7f, seed));
  syn_add_layer(w, {.shape = SYN_TRIANGLE,
                    .at = 0.02,
                    .length = 0.5,
                    .hz0 = 420,
                    .hz1 = 150,
                    .attack = 0.002,
                    .decay = 0.5,
                    .gain = 0.5f,
                    .vibrato_hz = 18,
                    .vibrato = 2.5});
}

void add_chirp(SynWave& w, float size, uint32_t seed) {
  syn_add_layer(w, thump(0.0, 200, 60, 0.15 * (0.5 + size), 0.8f));
  syn_add_layer(w, hiss(0.0, 0.15, SYN_PASS_LOW, 6000, 500, 0.1, 0.6f, seed));
  syn_add_layer(w, {.shape = SYN_PULSE,
                    .length = 0.18,
                    .hz0 = 3200,
                    .hz1 = 700,
                    .duty = 0.25f,
                    .attack = 0.001,
                    .decay = 0.18,
                    .gain = 0.35f});
  syn_add_layer(w, {.shape = SYN_PULSE,
                    .at = 0.09,
                    .length = 0.12,
                    .hz0 = 2400,
                    .hz1 = 600,
                    .duty = 0.25f,
                    .attack = 0.001,
                    .decay = 0.12,
                    .gain = 0.2f});
}

struct BlastFamily {
  Blast style;
  void (*add)(SynWave&, float, uint32_t);
};

// The blast families made by one function each, beside the switch below.
constexpr std::array<BlastFamily, 7> FAMILIES = {{
    {BLAST_QUAKE, add_quake},
    {BLAST_FIREBALL, add_fireball},
    {BLAST_CRACK, add_crack},
    {BLAST_THUD, add_thud},
    {BLAST_FIRECRACKER, add_firecracker},
    {BLAST_BOING, add_boing},
    {BLAST_CHIRP, add_chirp},
}};

SynWave blast_sound(Blast style, float size, uint32_t seed) {
  SynWave w;
  for (const BlastFamily& f : FAMILIES)
    if (f.style == style) {
      f.add(w, size, seed);
      return w;
    }
  switch (style) {
    case BLAST_BOOM:
      add_boom(w, 0.0, size, seed);
      break;
    case BLAST_SPLAT:
      syn_add_layer(w, hiss(0.0, 0.25, SYN_PASS_BAND, 1500, 300, 0.2, 0.9f, seed, 0.7));
      syn_add_layer(w, thump(0.0, 140, 60, 0.2, 0.6f));
      for (int i = 0; i < 5; ++i)
        syn_add_layer(w, {.shape = SYN_SINE,
                          .at = 0.12 + 0.07 * i,
                          .length = 0.06,
                          .hz0 = 420.0 + 110.0 * ((i * 3) % 5),
                          .hz1 = 900.0 + 120.0 * i,
                          .attack = 0.003,
                          .decay = 0.06,
                          .gain = 0.3f});
      syn_add_layer(w, hiss(0.05, 0.7, SYN_PASS_HIGH, 3000, 6000, 0.6, 0.25f, seed + 1));
      break;
    case BLAST_GAS:
      add_boom(w, 0.0, size * 0.8f, seed);
      syn_add_layer(w, {.shape = SYN_NOISE,
                        .at = 0.05,
                        .length = 1.4,
                        .attack = 0.15,
                        .decay = 1.4,
                        .gain = 0.4f,
                        .pass = SYN_PASS_HIGH,
                        .cut0 = 2000,
                        .cut1 = 3500,
                        .seed = seed + 7});
      break;
    case BLAST_POP:
      syn_add_layer(w, thump(0.0, 140, 40, 0.25 * (0.5 + size), 1.0f));
      syn_add_layer(w, hiss(0.0, 0.4 * (0.5 + size), SYN_PASS_LOW, 6000, 300, 0.3 * (0.5 + size),
                            0.9f, seed));
      syn_add_layer(w, {.shape = SYN_CRUNCH,
                        .length = 0.2,
                        .hz0 = 1800,
                        .hz1 = 300,
                        .attack = 0.001,
                        .decay = 0.15,
                        .gain = 0.35f,
                        .seed = seed + 1});
      break;
    case BLAST_ENERGY:
      syn_add_layer(w, {.shape = SYN_SINE,
                        .length = 0.6,
                        .hz0 = 1400,
                        .hz1 = 70,
                        .attack = 0.001,
                        .decay = 0.6,
                        .gain = 0.8f});
      syn_add_layer(w, {.shape = SYN_PULSE,
                        .length = 0.4,
                        .hz0 = 900,
                        .hz1 = 60,
                        .duty = 0.15f,
                        .attack = 0.001,
                        .decay = 0.35,
                        .gain = 0.3f});
      syn_add_layer(w, hiss(0.0, 0.7, SYN_PASS_BAND, 4000, 400, 0.6, 0.6f, seed, 0.4));
      syn_add_layer(w, thump(0.0, 90, 35, 0.5, 0.7f));
      break;
    case BLAST_SPARKLE: {
      // Three high pops for the trio, two lower, fuller ones for the pair.
      const bool pair = size > 0.7f;
      for (int i = 0; i < (pair ? 2 : 3); ++i)
        syn_add_layer(w, {.shape = SYN_PULSE,
                          .at = (pair ? 0.08 : 0.045) * i,
                          .length = 0.25,
                          .hz0 = (2600.0 - 400.0 * i) * (pair ? 0.45 : 1.0),
                          .hz1 = pair ? 180.0 : 500.0,
                          .duty = pair ? 0.4f : 0.2f,
                          .attack = 0.001,
                          .decay = 0.22,
                          .gain = 0.35f});
      syn_add_layer(w, hiss(0.0, 0.35, SYN_PASS_HIGH, 3000, 1200, 0.3, pair ? 0.3f : 0.6f, seed));
      syn_add_layer(w, thump(0.0, 130, 45, 0.3 * (0.5 + size), 0.8f));
      break;
    }
    case BLAST_STRIKE:
      add_boom(w, 0.0, 1.2f, seed);
      syn_add_layer(w, {.shape = SYN_SAW,
                        .length = 1.6,
                        .hz0 = 600,
                        .hz1 = 40,
                        .attack = 0.002,
                        .decay = 1.6,
                        .gain = 0.5f,
                        .pass = SYN_PASS_LOW,
                        .cut0 = 4000,
                        .cut1 = 150,
                        .resonance = 0.7});
      syn_add_layer(w, hiss(0.0, 0.5, SYN_PASS_HIGH, 5000, 1500, 0.4, 0.5f, seed + 9));
      break;
    case BLAST_ELECTRIC:
      add_boom(w, 0.0, size * 0.7f, seed);
      syn_add_layer(w, {.shape = SYN_CRUNCH,
                        .length = 0.7,
                        .hz0 = 5000,
                        .hz1 = 800,
                        .attack = 0.001,
                        .decay = 0.7,
                        .gain = 0.45f,
                        .chop_hz = 23,
                        .chop = 0.95f,
                        .seed = seed + 5});
      syn_add_layer(w, {.shape = SYN_SAW,
                        .length = 0.5,
                        .hz0 = 100,
                        .hz1 = 95,
                        .attack = 0.001,
                        .decay = 0.5,
                        .gain = 0.3f,
                        .pass = SYN_PASS_LOW,
                        .cut0 = 2500});
      break;
    case BLAST_PLASMA:
      add_boom(w, 0.08, size * 0.8f, seed);
      syn_add_layer(w, {.shape = SYN_SAW,
                        .length = 0.6,
                        .hz0 = 300,
                        .hz1 = 55,
                        .attack = 0.002,
                        .decay = 0.6,
                        .gain = 0.6f,
                        .pass = SYN_PASS_LOW,
                        .cut0 = 4000,
                        .cut1 = 200,
                        .resonance = 0.85});
      break;
    case BLAST_HEAVY:
      add_boom(w, 0.0, size, seed);
      for (double hz : {210.0, 316.0, 439.0, 877.0})  // the clang of heavy plate
        syn_add_layer(w, {.shape = SYN_TRIANGLE,
                          .length = 1.0,
                          .hz0 = hz,
                          .hz1 = hz * 0.97,
                          .attack = 0.002,
                          .decay = 0.9,
                          .gain = 0.3f});
      break;
    default:  // made by FAMILIES above
      break;
  }
  return w;
}

// Adds the fire and blast sounds of every shot kind, each id once.
void add_shot_sounds(Pack& pack, std::set<int>& done) {
  for (int kind = 0; kind < SND_SHOT_KINDS; ++kind) {
    const ShotVoice& v = SHOT_VOICES[kind];
    const uint32_t seed = 1000 + 16 * kind;
    const int fire = snd_fire_sound(kind);
    if (fire >= FIRST_EFFECT && done.insert(fire).second)
      pack.add(fire, finish(launch_sound(v.launch, v.launch_size, seed), LEVEL_LAUNCH));
    // A blast entry below the effect ids is music (the mine layer's track), made elsewhere.
    const int blast = snd_blast_sound(kind);
    if (blast >= FIRST_EFFECT && done.insert(blast).second)
      pack.add(blast, finish(blast_sound(v.blast, v.blast_size, seed + 8), LEVEL_BLAST));
  }
}

}  // namespace

void pack_add_sounds(Pack& pack) {
  std::set<int> done;
  for (const EventSound& e : EVENT_SOUNDS) {
    pack.add(e.id, e.make());
    done.insert(e.id);
  }
  add_shot_sounds(pack, done);
}
