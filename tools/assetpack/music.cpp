// The 23 music tracks: battle themes 1-12, the round-win jingles, sudden death and the scene
// music, each written as a short score for the tracker and encoded as a seamless OGG Vorbis
// loop (22050 Hz mono).
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "audio/snd.h"
#include "tools/assetpack/pack.h"
#include "tools/assetpack/synth.h"
#include "tools/assetpack/synth_seq.h"

namespace {

// ---- Instruments -----------------------------------------------------------------------

enum Voice {
  SQUARE_LEAD,
  CHIP_LEAD,
  SAW_LEAD,
  BRASS,
  FLUTE,
  BELL,
  VIBES,
  EPIANO,
  ORGAN,
  PLUCK,
  CHIP_ARP,
  STAB,
  CHUG,
  STRINGS,
  WARM_PAD,
  BASS_SAW,
  BASS_PICK,
  BASS_SUB,
  BASS_FM,
  TUBA,
  WAH,
  VOICE_COUNT,
  NONE = -1
};

constexpr std::array<SynInstrument, VOICE_COUNT> VOICES = {{
    // SQUARE_LEAD: a chorused square with a late vibrato.
    {.shape = SYN_PULSE,
     .duty = 0.25f,
     .shape2 = SYN_PULSE,
     .level2 = 0.35f,
     .detune2 = 0.07,
     .attack = 0.004,
     .decay = 0.25,
     .sustain = 0.65,
     .release = 0.08,
     .cutoff = 3800,
     .cutoff_env = 2500,
     .filter_decay = 0.15,
     .vibrato_hz = 5.5,
     .vibrato = 0.18,
     .vibrato_delay = 0.2,
     .gain = 0.5f},
    // CHIP_LEAD: a thin, bright pulse.
    {.shape = SYN_PULSE,
     .duty = 0.125f,
     .attack = 0.002,
     .decay = 0.1,
     .sustain = 0.7,
     .release = 0.05,
     .vibrato_hz = 6.0,
     .vibrato = 0.15,
     .vibrato_delay = 0.15,
     .gain = 0.45f},
    // SAW_LEAD: two detuned saws through a singing filter.
    {.shape = SYN_SAW,
     .shape2 = SYN_SAW,
     .level2 = 0.7f,
     .detune2 = 0.12,
     .attack = 0.01,
     .decay = 0.3,
     .sustain = 0.7,
     .release = 0.12,
     .cutoff = 2400,
     .cutoff_env = 2500,
     .filter_decay = 0.2,
     .resonance = 0.25,
     .vibrato_hz = 5.0,
     .vibrato = 0.2,
     .vibrato_delay = 0.25,
     .gain = 0.42f},
    // BRASS: a slow-opening filter on bright saws.
    {.shape = SYN_SAW,
     .shape2 = SYN_SAW,
     .level2 = 0.8f,
     .detune2 = -0.08,
     .attack = 0.035,
     .decay = 0.4,
     .sustain = 0.75,
     .release = 0.15,
     .cutoff = 800,
     .cutoff_env = 2600,
     .filter_decay = 0.3,
     .resonance = 0.15,
     .vibrato_hz = 5.0,
     .vibrato = 0.12,
     .vibrato_delay = 0.3,
     .gain = 0.45f},
    // FLUTE: a soft triangle with a breath of octave.
    {.shape = SYN_TRIANGLE,
     .shape2 = SYN_SINE,
     .level2 = 0.25f,
     .detune2 = 12.0,
     .attack = 0.05,
     .decay = 0.2,
     .sustain = 0.85,
     .release = 0.15,
     .vibrato_hz = 5.0,
     .vibrato = 0.22,
     .vibrato_delay = 0.15,
     .gain = 0.6f},
    // BELL: FM with an inharmonic modulator.
    {.shape = SYN_SINE,
     .fm_ratio = 3.5,
     .fm_index = 2.2,
     .fm_decay = 0.5,
     .attack = 0.002,
     .decay = 1.4,
     .sustain = 0.0,
     .release = 0.4,
     .gain = 0.45f},
    // VIBES: a mellow struck bar.
    {.shape = SYN_SINE,
     .fm_ratio = 4.0,
     .fm_index = 1.0,
     .fm_decay = 0.15,
     .attack = 0.002,
     .decay = 0.9,
     .sustain = 0.0,
     .release = 0.3,
     .gain = 0.5f},
    // EPIANO: a bell-tined electric piano.
    {.shape = SYN_SINE,
     .fm_ratio = 1.0,
     .fm_index = 1.8,
     .fm_decay = 0.4,
     .attack = 0.003,
     .decay = 1.0,
     .sustain = 0.25,
     .release = 0.2,
     .gain = 0.4f},
    // ORGAN: sine and its octave, with a slight wobble.
    {.shape = SYN_SINE,
     .shape2 = SYN_SINE,
     .level2 = 0.6f,
     .detune2 = 12.0,
     .attack = 0.01,
     .decay = 0.1,
     .sustain = 1.0,
     .release = 0.05,
     .vibrato_hz = 6.0,
     .vibrato = 0.05,
     .gain = 0.35f},
    // PLUCK: a plucked square with a snapping filter.
    {.shape = SYN_PULSE,
     .duty = 0.5f,
     .attack = 0.001,
     .decay = 0.2,
     .sustain = 0.0,
     .release = 0.05,
     .cutoff = 900,
     .cutoff_env = 3500,
     .filter_decay = 0.08,
     .resonance = 0.3,
     .gain = 0.4f},
    // CHIP_ARP: a quick chiptune arpeggio pulse.
    {.shape = SYN_PULSE,
     .duty = 0.25f,
     .attack = 0.001,
     .decay = 0.12,
     .sustain = 0.2,
     .release = 0.04,
     .gain = 0.28f},
    // STAB: a short synth-brass hit.
    {.shape = SYN_SAW,
     .shape2 = SYN_SAW,
     .level2 = 0.9f,
     .detune2 = 0.15,
     .attack = 0.002,
     .decay = 0.18,
     .sustain = 0.25,
     .release = 0.08,
     .cutoff = 1200,
     .cutoff_env = 3500,
     .filter_decay = 0.1,
     .resonance = 0.3,
     .gain = 0.3f},
    // CHUG: a palm-muted power chord.
    {.shape = SYN_SAW,
     .shape2 = SYN_PULSE,
     .level2 = 0.6f,
     .detune2 = 0.1,
     .attack = 0.002,
     .decay = 0.1,
     .sustain = 0.55,
     .release = 0.03,
     .cutoff = 1300,
     .cutoff_env = 1500,
     .filter_decay = 0.06,
     .resonance = 0.2,
     .gain = 0.26f},
    // STRINGS: a slow ensemble of saws.
    {.shape = SYN_SAW,
     .shape2 = SYN_SAW,
     .level2 = 0.9f,
     .detune2 = 0.1,
     .attack = 0.35,
     .decay = 0.5,
     .sustain = 0.85,
     .release = 0.5,
     .cutoff = 1600,
     .vibrato_hz = 5.0,
     .vibrato = 0.08,
     .gain = 0.2f},
    // WARM_PAD: a soft, dark pad.
    {.shape = SYN_TRIANGLE,
     .shape2 = SYN_SAW,
     .level2 = 0.4f,
     .detune2 = 0.07,
     .attack = 0.5,
     .decay = 0.5,
     .sustain = 0.9,
     .release = 0.7,
     .cutoff = 1100,
     .gain = 0.25f},
    // BASS_SAW: a resonant synth bass with a sub octave.
    {.shape = SYN_SAW,
     .shape2 = SYN_PULSE,
     .level2 = 0.5f,
     .detune2 = -12.0,
     .attack = 0.002,
     .decay = 0.25,
     .sustain = 0.55,
     .release = 0.05,
     .cutoff = 380,
     .cutoff_env = 1400,
     .filter_decay = 0.12,
     .resonance = 0.45,
     .gain = 0.6f},
    // BASS_PICK: a picked electric bass.
    {.shape = SYN_PULSE,
     .duty = 0.35f,
     .shape2 = SYN_SAW,
     .level2 = 0.3f,
     .attack = 0.002,
     .decay = 0.3,
     .sustain = 0.5,
     .release = 0.04,
     .cutoff = 700,
     .cutoff_env = 1200,
     .filter_decay = 0.1,
     .gain = 0.55f},
    // BASS_SUB: a round, deep triangle.
    {.shape = SYN_TRIANGLE,
     .attack = 0.005,
     .decay = 0.4,
     .sustain = 0.9,
     .release = 0.08,
     .gain = 0.8f},
    // BASS_FM: a punchy FM bass.
    {.shape = SYN_SINE,
     .fm_ratio = 1.0,
     .fm_index = 2.5,
     .fm_decay = 0.12,
     .attack = 0.002,
     .decay = 0.4,
     .sustain = 0.6,
     .release = 0.06,
     .gain = 0.7f},
    // TUBA: a round, blowing low brass.
    {.shape = SYN_SAW,
     .attack = 0.03,
     .decay = 0.3,
     .sustain = 0.7,
     .release = 0.1,
     .cutoff = 400,
     .cutoff_env = 500,
     .filter_decay = 0.2,
     .gain = 0.6f},
    // WAH: a muted horn that opens and closes.
    {.shape = SYN_SAW,
     .attack = 0.03,
     .decay = 0.35,
     .sustain = 0.6,
     .release = 0.15,
     .cutoff = 500,
     .cutoff_env = 1800,
     .filter_decay = 0.35,
     .resonance = 0.6,
     .vibrato_hz = 5.0,
     .vibrato = 0.2,
     .vibrato_delay = 0.3,
     .gain = 0.5f},
}};

// ---- Drum grooves ----------------------------------------------------------------------

enum GrooveId {
  ROCK,
  DRIVE,
  MARCH,
  HALFTIME,
  SHUFFLE,
  BREAK,
  GALLOP,
  WALTZ,
  FOUR,
  TOMS,
  TICKTOCK,
  FANFARE,
  SPARSE,
  GROOVE_COUNT,
  NO_DRUMS = -1
};

struct Beat {
  SynDrum drum;
  const char* pattern;  // one bar; nullptr ends the list
};

// A groove: its bar, and the fill that replaces it at the end of a section.
struct Groove {
  std::array<Beat, 5> bar;
  std::array<Beat, 4> fill;
  int crash;  // 1: a crash cymbal opens each section
};

constexpr const char* FILL_SNARE = "x . x . x . x . x x x x X X X X";
constexpr const char* FILL_KICK = "x . . . . . . . x . . . . . . .";

constexpr std::array<Groove, GROOVE_COUNT> GROOVES = {{
    // ROCK
    {{{{SYN_KICK, "x . . . . . . . x . x . . . . ."},
       {SYN_SNARE, ". . . . x . . . . . . . x . . ."},
       {SYN_HAT, "x . x . x . x . x . x . x . x ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, FILL_KICK},
       {SYN_SNARE, ". . . . x . . . x . x . . . . ."},
       {SYN_TOM_HIGH, ". . . . . . . . . . . . x x . ."},
       {SYN_TOM_LOW, ". . . . . . . . . . . . . . x x"}}},
     1},
    // DRIVE
    {{{{SYN_KICK, "x . . . x . . . x . . . x . . ."},
       {SYN_SNARE, ". . . . X . . . . . . . X . . ."},
       {SYN_HAT, "x o x o x o x o x o x o x o x o"},
       {SYN_OPEN_HAT, ". . . . . . . . . . . . . . x ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . . . x . . . x . . . x . . ."},
       {SYN_SNARE, FILL_SNARE},
       {SYN_KICK, nullptr}}},
     1},
    // MARCH
    {{{{SYN_KICK, "x . . . . . . . x . . . . . . ."},
       {SYN_SNARE, "x . o x x . o . x . o x o . x o"},
       {SYN_TIMPANI, "x . . . . . . . . . . . . . . ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, FILL_KICK},
       {SYN_SNARE, "x o x o x o x o x x x x X X X X"},
       {SYN_TIMPANI, "x . . . x . . . x . . . x . x ."},
       {SYN_KICK, nullptr}}},
     1},
    // HALFTIME
    {{{{SYN_KICK, "x . . . . . . . . . x . . . . ."},
       {SYN_SNARE, ". . . . . . . . X . . . . . . ."},
       {SYN_HAT, "x . x . x . x . x . x . x . x ."},
       {SYN_OPEN_HAT, ". . . . . . . . . . . . . . x ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . . . . . . . . . x . . . . ."},
       {SYN_SNARE, ". . . . . . . . X . . . x x X X"},
       {SYN_TOM_LOW, ". . . . x . x . . . . . . . . ."},
       {SYN_KICK, nullptr}}},
     1},
    // SHUFFLE: straight eighths that the track's swing turns into a shuffle
    {{{{SYN_KICK, "x . . . . . x . x . . . . . . ."},
       {SYN_SNARE, ". . . . x . . . . . o . x . . ."},
       {SYN_HAT, "x . x . x . x . x . x . x . x ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . . . . . x . x . . . . . . ."},
       {SYN_SNARE, ". . . . x . . . x . x . x . x ."},
       {SYN_KICK, nullptr}}},
     0},
    // BREAK
    {{{{SYN_KICK, "x . . x . . x . . . x . . x . ."},
       {SYN_SNARE, ". . . . X . . o . o . . X . . ."},
       {SYN_HAT, "x . x x x . x x x . x x x . x x"},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . . x . . x . . . . . . . . ."},
       {SYN_SNARE, ". . . . X . . o . . x x X x X X"},
       {SYN_HAT, "x . x x x . x x . . . . . . . ."},
       {SYN_KICK, nullptr}}},
     1},
    // GALLOP
    {{{{SYN_KICK, "x . x x x . x x x . x x x . x x"},
       {SYN_SNARE, ". . . . X . . . . . . . X . . ."},
       {SYN_HAT, "x . . . x . . . x . . . x . . ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . x x x . x x x . . . . . . ."},
       {SYN_SNARE, FILL_SNARE},
       {SYN_KICK, nullptr}}},
     1},
    // WALTZ: 3/4
    {{{{SYN_KICK, "x . . . . . . . . . . ."},
       {SYN_SNARE, ". . . . x . . . x . . ."},
       {SYN_HAT, "x . x . x . x . x . x ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . . . . . . . . . . ."},
       {SYN_SNARE, ". . . . x . x . x x X X"},
       {SYN_KICK, nullptr}}},
     1},
    // FOUR
    {{{{SYN_KICK, "x . . . x . . . x . . . x . . ."},
       {SYN_CLAP, ". . . . x . . . . . . . x . . ."},
       {SYN_HAT, "x x . x x x . x x x . x x x . x"},
       {SYN_OPEN_HAT, ". . x . . . x . . . x . . . x ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . . . x . . . x . . . x . . ."},
       {SYN_SNARE, ". . . . . . . . x x x x X X X X"},
       {SYN_CLAP, ". . . . x . . . . . . . . . . ."},
       {SYN_KICK, nullptr}}},
     1},
    // TOMS
    {{{{SYN_KICK, "x . . x . . . . x . . x . . . ."},
       {SYN_TOM_LOW, ". . x . . . x . . . x . . . x ."},
       {SYN_TOM_HIGH, ". . . . . . x . . . . . . . x x"},
       {SYN_SHAKER, "x o x o x o x o x o x o x o x o"},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . . x . . . . x . . . . . . ."},
       {SYN_TOM_HIGH, ". . . . x . x . x x . . . . . ."},
       {SYN_TOM_LOW, ". . x . . . . . . . x x x x X X"},
       {SYN_KICK, nullptr}}},
     0},
    // TICKTOCK: a clock and a heartbeat
    {{{{SYN_KICK, "x . x . . . . . x . x . . . . ."},
       {SYN_RIM, "x . . . . . . . x . . . . . . ."},
       {SYN_SHAKER, ". . . . o . . . . . . . o . . ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . x . . . . . x . x . . . . ."},
       {SYN_RIM, "x . . . . . . . x . . . x . x ."},
       {SYN_KICK, nullptr}}},
     0},
    // FANFARE
    {{{{SYN_TIMPANI, "x . . . . . . . x . . . . . . ."},
       {SYN_SNARE, "o . . . o . o o o . . . o . o o"},
       {SYN_KICK, "x . . . . . . . . . . . . . . ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_TIMPANI, "x . . . x . . . x . x . x x x x"},
       {SYN_SNARE, "x o x o x o x o x x x x X X X X"},
       {SYN_KICK, nullptr}}},
     1},
    // SPARSE
    {{{{SYN_KICK, "x . . . . . . . . . . . x . . ."},
       {SYN_HAT, ". . . . . . . . x . . . . . . ."},
       {SYN_KICK, nullptr}}},
     {{{SYN_KICK, "x . . . . . . . . . . . x . . ."},
       {SYN_TOM_LOW, ". . . . . . . . . . . . x . x x"},
       {SYN_KICK, nullptr}}},
     0},
}};

// ---- Tracks ----------------------------------------------------------------------------

// A section of a track: its chords (one bar per '|') and what each part plays over them.
struct Section {
  const char* chords = "";
  const char* lead = "";     // melody, or "" for none
  const char* counter = "";  // a second melody, or ""
  const char* bass = "";     // one-bar chord-tone pattern, or ""
  const char* comp = "";     // one-bar chord-tone pattern (arpeggio, stabs), or ""
  int pad = 0;               // 1: the pad holds the chords
  int groove = NO_DRUMS;
  int fill = 0;  // 1: the last bar plays the groove's fill
};

struct Track {
  int id;
  double bpm;
  int beats;  // per bar
  double swing;
  Voice lead, counter, bass, comp, pad;
  float reverb;      // wet level
  const char* form;  // section letters in play order; lower case plays the section without
                     // its lead melody, '+' raises the rest a whole tone, spaces only read
                     // easier. A battle theme is two parts: the theme, then a part without
                     // the lead that leads into the theme again a tone higher.
  std::array<Section, 4> sections;  // A, B, C, D
};

constexpr int SECTIONS = 4;

// Every track, in id order. Melodies are eighths unless a bar says otherwise; the sections'
// letters in the form give the order they play in.
constexpr std::array<Track, 23> TRACKS = {{
    // 1 "Iron Ridge": A minor rock, square lead over picked bass and palm-muted chords.
    {.id = 1,
     .bpm = 140,
     .beats = 4,
     .swing = 0.0,
     .lead = SQUARE_LEAD,
     .counter = NONE,
     .bass = BASS_PICK,
     .comp = CHUG,
     .pad = NONE,
     .reverb = 0.18f,
     .form = "ABAC ab +ABAC",
     .sections = {{
         {.chords = "Am | F | G | Am",
          .lead = "A4 - C5 - E5 - A5 - | G5 - F5 - E5 - C5 - | D5 - - - B4 - G4 - | "
                  "A4 - - - - - C5 D5",
          .bass = "1 1 8 1 1 1 8 1",
          .comp = "x . x x . x x .",
          .groove = ROCK},
         {.chords = "F | G | Em | Am",
          .lead = "F5 - - - A5 - G5 F5 | D5 - - - G5 - - - | E5 - G5 - B5 - A5 G5 | "
                  "A5 - - - - - - -",
          .bass = "1 1 8 1 1 1 8 1",
          .comp = "x . x x . x x .",
          .groove = ROCK,
          .fill = 1},
         {.chords = "Dm | Am | F | E",
          .lead = "D5 - F5 - A5 - F5 - | E5 - C5 - A4 - C5 - | F5 - E5 - D5 - C5 - | "
                  "B4 - - - G#4 - - -",
          .bass = "1 1 8 1 1 1 8 1",
          .comp = "x . x x . x x .",
          .groove = ROCK,
          .fill = 1},
     }}},
    // 2 "Dust Devils": E Phrygian gallop, brass over a galloping bass and strings.
    {.id = 2,
     .bpm = 150,
     .beats = 4,
     .swing = 0.0,
     .lead = BRASS,
     .counter = NONE,
     .bass = BASS_SAW,
     .comp = NONE,
     .pad = STRINGS,
     .reverb = 0.2f,
     .form = "AABA abAB +AABA",
     .sections = {{
         {.chords = "Em | F | Em | D",
          .lead = "E5 - - - B4 - E5 - | F5 - - - E5 - D5 - | E5 - G5 - B5 - A5 G5 | "
                  "F#5 - - - D5 - - -",
          .bass = "1 . 1 1 1 . 1 1 1 . 1 1 1 . 1 1",
          .pad = 1,
          .groove = GALLOP},
         {.chords = "C | D | Em | B",
          .lead = "G5 - - - E5 - C5 - | A5 - - - F#5 - D5 - | G5 - F#5 - E5 - B4 - | "
                  "D#5 - - - F#5 - B5 -",
          .bass = "1 . 1 1 1 . 1 1 1 . 1 1 1 . 1 1",
          .pad = 1,
          .groove = GALLOP,
          .fill = 1},
     }}},
    // 3 "Forward March": D minor march, brass and tuba, snare rolls and timpani.
    {.id = 3,
     .bpm = 116,
     .beats = 4,
     .swing = 0.0,
     .lead = BRASS,
     .counter = NONE,
     .bass = TUBA,
     .comp = NONE,
     .pad = STRINGS,
     .reverb = 0.25f,
     .form = "ABCB ac +ABCB",
     .sections = {{
         {.chords = "Dm | A | Dm | C",
          .lead = "D5 - - D5 A4 - - - | C#5 - E5 - A5 - - - | F5 - E5 - D5 - C5 - | "
                  "E5 - - - C5 - - -",
          .bass = "1 . 5 . 1 . 5 .",
          .pad = 1,
          .groove = MARCH},
         {.chords = "F | Gm | A | Dm",
          .lead = "F5 - - F5 C5 - F5 - | G5 - Bb5 - G5 - D5 - | E5 - C#5 - A4 - C#5 - | "
                  "D5 - - - - - - -",
          .bass = "1 . 5 . 1 . 5 .",
          .pad = 1,
          .groove = MARCH,
          .fill = 1},
         {.chords = "Bb | F | Gm | A",
          .lead = "D5 - - - F5 - Bb5 - | A5 - - - F5 - C5 - | Bb4 - D5 - G5 - F5 E5 | "
                  "E5 - - - C#5 - - -",
          .bass = "1 . 5 . 1 . 5 .",
          .pad = 1,
          .groove = MARCH,
          .fill = 1},
     }}},
    // 4 "Cold Front": B minor half-time, flute over vibraphone arpeggios and a warm pad.
    {.id = 4,
     .bpm = 124,
     .beats = 4,
     .swing = 0.0,
     .lead = FLUTE,
     .counter = NONE,
     .bass = BASS_SUB,
     .comp = VIBES,
     .pad = WARM_PAD,
     .reverb = 0.3f,
     .form = "AABA ab +AABA",
     .sections = {{
         {.chords = "Bm | G | D | A",
          .lead = "F#5 - - - - - E5 D5 | D5 - - - B4 - - - | A4 - D5 - F#5 - A5 - | "
                  "G5 - F#5 - E5 - - -",
          .bass = "1 - - - - - 1 - 5 - - - 1 - - -",
          .comp = "1 5 8 5 3 5 8 5 1 5 8 5 3 5 8 5",
          .pad = 1,
          .groove = HALFTIME},
         {.chords = "Em | G | Bm | F#",
          .lead = "G5 - - - B5 - - - | A5 - G5 - F#5 - D5 - | F#5 - - - E5 - D5 - | "
                  "C#5 - - - A#4 - - -",
          .bass = "1 - - - - - 1 - 5 - - - 1 - - -",
          .comp = "1 5 8 5 3 5 8 5 1 5 8 5 3 5 8 5",
          .pad = 1,
          .groove = HALFTIME,
          .fill = 1},
     }}},
    // 5 "Dune Buggy": G Mixolydian romp, chip lead and arpeggios over bouncing octaves.
    {.id = 5,
     .bpm = 156,
     .beats = 4,
     .swing = 0.0,
     .lead = CHIP_LEAD,
     .counter = NONE,
     .bass = BASS_PICK,
     .comp = CHIP_ARP,
     .pad = NONE,
     .reverb = 0.15f,
     .form = "ABAC abAC +ABAC",
     .sections = {{
         {.chords = "G | F | C | G",
          .lead = "D5 - G5 - B5 - A5 G5 | A5 - F5 - C5 - F5 - | E5 - G5 - C6 - B5 A5 | "
                  "G5 - - - D5 - - -",
          .bass = "1 8 1 8 5 8 1 8",
          .comp = "1 3 5 3 1 3 5 3",
          .groove = DRIVE},
         {.chords = "Em | C | D | D",
          .lead = "E5 - G5 - B5 - G5 - | C6 - - - G5 - E5 - | F#5 - A5 - D6 - C6 - | "
                  "A5 - - - F#5 - D5 -",
          .bass = "1 8 1 8 5 8 1 8",
          .comp = "1 3 5 3 1 3 5 3",
          .groove = DRIVE,
          .fill = 1},
         {.chords = "C | D | G | G",
          .lead = "E5 - - - G5 - C6 - | D6 - - - C6 - A5 - | B5 - - - G5 - D5 - | "
                  "G5 - - - - - - -",
          .bass = "1 8 1 8 5 8 1 8",
          .comp = "1 3 5 3 1 3 5 3",
          .groove = DRIVE,
          .fill = 1},
     }}},
    // 6 "Steel Rain": C minor breakbeat, saw lead over plucked sixteenths and FM bass.
    {.id = 6,
     .bpm = 134,
     .beats = 4,
     .swing = 0.0,
     .lead = SAW_LEAD,
     .counter = NONE,
     .bass = BASS_FM,
     .comp = PLUCK,
     .pad = WARM_PAD,
     .reverb = 0.22f,
     .form = "AABA ab +AABA",
     .sections = {{
         {.chords = "Cm | Ab | Bb | G",
          .lead = "G5 - - - Eb5 - C5 - | Ab5 - - - Eb5 - C5 - | Bb4 - D5 - F5 - Bb5 - | "
                  "B4 - - - D5 - G5 -",
          .bass = "1 . . 1 . . 1 . 1 . . 1 . . 5 .",
          .comp = "1 3 5 8 5 3 1 3 5 8 5 3 1 3 5 8",
          .pad = 1,
          .groove = BREAK},
         {.chords = "Fm | Ab | Bb | G7",
          .lead = "F5 - Ab5 - C6 - Ab5 - | Ab5 - Eb5 - C5 - Eb5 - | D5 - F5 - Bb5 - Ab5 G5 | "
                  "G5 - - - F5 - D5 -",
          .bass = "1 . . 1 . . 1 . 1 . . 1 . . 5 .",
          .comp = "1 3 5 8 5 3 1 3 5 8 5 3 1 3 5 8",
          .pad = 1,
          .groove = BREAK,
          .fill = 1},
     }}},
    // 7 "Skirmish Shuffle": a twelve-bar F blues, organ lead over a boogie bass.
    {.id = 7,
     .bpm = 118,
     .beats = 4,
     .swing = 0.33,
     .lead = ORGAN,
     .counter = NONE,
     .bass = BASS_PICK,
     .comp = EPIANO,
     .pad = NONE,
     .reverb = 0.2f,
     .form = "A a +B",
     .sections = {{
         {.chords = "F7 | Bb7 | F7 | F7 | Bb7 | Bb7 | F7 | F7 | C7 | Bb7 | F7 | C7",
          .lead = "C5 - Eb5 - F5 - Eb5 C5 | D5 - Bb4 - Ab4 - F4 - | C5 - Eb5 - F5 - Ab5 F5 | "
                  "Eb5 - C5 - - - . . | Bb4 - D5 - F5 - Ab5 - | G5 - F5 - D5 - Bb4 - | "
                  "C5 - Eb5 - F5 - Eb5 C5 | A4 - - - C5 - - - | G5 - - - E5 - C5 - | "
                  "F5 - - - D5 - Bb4 - | A4 - C5 - F5 - C5 - | E5 - - - G5 - - -",
          .bass = "1 3 5 6 7 6 5 3",
          .comp = ". x . x . x . x",
          .groove = SHUFFLE,
          .fill = 1},
         {.chords = "F7 | Bb7 | F7 | F7 | Bb7 | Bb7 | F7 | F7 | C7 | Bb7 | F7 | C7",
          .lead = "F5 - - - F5 - Eb5 C5 | Ab5 - - - F5 - - - | F5 - - - F5 - Eb5 C5 | "
                  "Eb5 - F5 - - - . . | Bb5 - - - Bb5 - Ab5 F5 | Db6 - - - Bb5 - - - | "
                  "F5 - - - F5 - Eb5 C5 | Eb5 - F5 - - - . . | G5 - - - G5 - E5 C5 | "
                  "Ab5 - F5 - D5 - Bb4 - | C5 - A4 - F4 - A4 - | C5 - - - E5 - G5 -",
          .bass = "1 3 5 6 7 6 5 3",
          .comp = "x . . x . . x .",
          .groove = SHUFFLE,
          .fill = 1},
     }}},
    // 8 "Night Artillery": F# minor, slow and dark, bell lead over strings and a deep sub.
    {.id = 8,
     .bpm = 96,
     .beats = 4,
     .swing = 0.0,
     .lead = BELL,
     .counter = NONE,
     .bass = BASS_SUB,
     .comp = VIBES,
     .pad = STRINGS,
     .reverb = 0.35f,
     .form = "ABab +ABAB",
     .sections = {{
         {.chords = "F#m | D | E | C#",
          .lead = "C#5 - - - F#5 - - - | A5 - - - F#5 - - - | G#5 - - - E5 - B4 - | "
                  "C#5 - - - - - - -",
          .bass = "1 - - - - - - 1 - - 1 - - - - -",
          .comp = "1 . 5 . 8 . 5 .",
          .pad = 1,
          .groove = HALFTIME},
         {.chords = "Bm | D | C#sus4 | C#",
          .lead = "D5 - - - F#5 - B5 - | A5 - - - F#5 - D5 - | F#5 - - - F#5 - E5 - | "
                  "E#5 - - - C#5 - - -",
          .bass = "1 - - - - - - 1 - - 1 - - - - -",
          .comp = "1 . 5 . 8 . 5 .",
          .pad = 1,
          .groove = HALFTIME,
          .fill = 1},
     }}},
    // 9 "Rolling Thunder Waltz": a fast D minor waltz, oom-pah-pah under a square lead.
    {.id = 9,
     .bpm = 168,
     .beats = 3,
     .swing = 0.0,
     .lead = SQUARE_LEAD,
     .counter = NONE,
     .bass = TUBA,
     .comp = STAB,
     .pad = NONE,
     .reverb = 0.2f,
     .form = "ABA ab +ABA",
     .sections = {{
         {.chords = "Dm | Dm | A | A | A7 | A7 | Dm | Dm",
          .lead = "A4 - D5 | F5 - D5 | E5 - C#5 | A4 - - | G4 - A4 | Bb4 - G4 | A4 - F4 | "
                  "D4 - -",
          .bass = "1 . .",
          .comp = ". x x",
          .groove = WALTZ},
         {.chords = "Gm | Gm | Dm | Dm | Bb | A | Dm | A7",
          .lead = "Bb4 - D5 | G5 - Bb5 | A5 - F5 | D5 - - | F5 - E5 | E5 - C#5 | D5 - A4 | "
                  "C#5 - E5",
          .bass = "1 . .",
          .comp = ". x x",
          .groove = WALTZ,
          .fill = 1},
     }}},
    // 10 "Thunderhead": E minor four-to-the-floor, saw lead, octave bass and brass stabs.
    {.id = 10,
     .bpm = 142,
     .beats = 4,
     .swing = 0.0,
     .lead = SAW_LEAD,
     .counter = NONE,
     .bass = BASS_SAW,
     .comp = STAB,
     .pad = NONE,
     .reverb = 0.2f,
     .form = "ABaB ab +ABAB",
     .sections = {{
         {.chords = "Em | C | D | B",
          .lead = "B4 - E5 - G5 - F#5 E5 | E5 - - - C5 - - - | D5 - F#5 - A5 - G5 F#5 | "
                  "D#5 - - - B4 - - -",
          .bass = "1 . 8 . 1 . 8 . 1 . 8 . 1 . 8 .",
          .comp = ". . x . . . x . . x . . . . x .",
          .groove = FOUR},
         {.chords = "Am | C | D | D",
          .lead = "C5 - E5 - A5 - G5 E5 | G5 - - - E5 - C5 - | F#5 - - - A5 - - - | "
                  "D6 - - - C6 - B5 A5",
          .bass = "1 . 8 . 1 . 8 . 1 . 8 . 1 . 8 .",
          .comp = ". . x . . . x . . x . . . . x .",
          .groove = FOUR,
          .fill = 1},
     }}},
    // 11 "Canyon Echo": D Mixolydian, flute over tribal toms and plucked arpeggios.
    {.id = 11,
     .bpm = 132,
     .beats = 4,
     .swing = 0.0,
     .lead = FLUTE,
     .counter = NONE,
     .bass = BASS_FM,
     .comp = PLUCK,
     .pad = WARM_PAD,
     .reverb = 0.35f,
     .form = "ABAb ab +ABAB",
     .sections = {{
         {.chords = "D | C | G | D",
          .lead = "A4 - D5 - E5 - F#5 - | G5 - E5 - C5 - - - | D5 - B4 - G4 - B4 - | "
                  "A4 - - - - - - -",
          .bass = "1 . . 1 . . 5 .",
          .comp = "1 5 8 5 1 5 8 5",
          .pad = 1,
          .groove = TOMS},
         {.chords = "Bm | C | D | D",
          .lead = "B4 - D5 - F#5 - B5 - | G5 - - - E5 - C5 - | D5 - F#5 - A5 - C6 - | "
                  "A5 - - - - - - -",
          .bass = "1 . . 1 . . 5 .",
          .comp = "1 5 8 5 1 5 8 5",
          .pad = 1,
          .groove = TOMS,
          .fill = 1},
     }}},
    // 12 "Last Stand": G harmonic minor at full gallop, saw lead over chip arpeggios.
    {.id = 12,
     .bpm = 162,
     .beats = 4,
     .swing = 0.0,
     .lead = SAW_LEAD,
     .counter = NONE,
     .bass = BASS_SAW,
     .comp = CHIP_ARP,
     .pad = STRINGS,
     .reverb = 0.18f,
     .form = "AABA abAB +AABA",
     .sections = {{
         {.chords = "Gm | Eb | Cm | D",
          .lead = "G5 - - - D5 - G5 - | Bb5 - - - G5 - Eb5 - | C5 - Eb5 - G5 - C6 - | "
                  "A5 - - - F#5 - D5 -",
          .bass = "1 1 1 1 1 1 1 1",
          .comp = "1 3 5 8 1 3 5 8 1 3 5 8 1 3 5 8",
          .pad = 1,
          .groove = GALLOP},
         {.chords = "Gm | F | Eb | D",
          .lead = "Bb5 - A5 - G5 - D5 - | C5 - D5 - Eb5 - F5 - | G5 - F5 - Eb5 - D5 - | "
                  "F#5 - - - A5 - - -",
          .bass = "1 1 1 1 1 1 1 1",
          .comp = "1 3 5 8 1 3 5 8 1 3 5 8 1 3 5 8",
          .pad = 1,
          .groove = GALLOP,
          .fill = 1},
     }}},
    // 23: a human wins the round: a C major brass fanfare with timpani.
    {.id = 23,
     .bpm = 128,
     .beats = 4,
     .swing = 0.0,
     .lead = BRASS,
     .counter = NONE,
     .bass = TUBA,
     .comp = STAB,
     .pad = STRINGS,
     .reverb = 0.3f,
     .form = "AB",
     .sections = {{
         {.chords = "C | C | F | G",
          .lead = "G4 - C5 - E5 - G5 - | C6 - - - G5 - C6 - | A5 - - - F5 - A5 - | "
                  "B5 - - - G5 - D5 -",
          .bass = "1 . 5 . 1 . 5 .",
          .comp = "x . . . x . x .",
          .pad = 1,
          .groove = FANFARE},
         {.chords = "C | Am | F G | C",
          .lead = "E5 - - - C5 - E5 - | A5 - - - E5 - C5 - | F5 - A5 - G5 - B5 - | "
                  "C6 - - - - - - -",
          .bass = "1 . 5 . 1 . 5 .",
          .comp = "x . . . x . x .",
          .pad = 1,
          .groove = FANFARE,
          .fill = 1},
     }}},
    // 24: the computer wins the round: a mocking muted horn falling in C minor.
    {.id = 24,
     .bpm = 100,
     .beats = 4,
     .swing = 0.0,
     .lead = WAH,
     .counter = NONE,
     .bass = TUBA,
     .comp = NONE,
     .pad = WARM_PAD,
     .reverb = 0.3f,
     .form = "Aa",
     .sections = {{
         {.chords = "Cm | Ab | Fm G | Cm",
          .lead = "Eb5 - D5 - Db5 - C5 - | C5 - - - . . . . | Ab4 - G4 - F4 - G4 - | "
                  "C4 - - - - - . .",
          .bass = "1 . 5 . 1 . 5 .",
          .pad = 1,
          .groove = SPARSE},
     }}},
    // 25: sudden death: a racing E minor alarm over a galloping bass and chugs.
    {.id = 25,
     .bpm = 172,
     .beats = 4,
     .swing = 0.0,
     .lead = SQUARE_LEAD,
     .counter = NONE,
     .bass = BASS_SAW,
     .comp = CHUG,
     .pad = NONE,
     .reverb = 0.15f,
     .form = "AABA",
     .sections = {{
         {.chords = "Em | F | Em | Bb",
          .lead = "B4 - C5 - B4 - G4 - | A4 - C5 - F5 - E5 - | B4 - C5 - B4 - E5 - | "
                  "F5 - - - D5 - Bb4 -",
          .bass = "1 . 1 1 1 . 1 1 1 . 1 1 1 . 1 1",
          .comp = "x . . x . . x . x . . x . . x .",
          .groove = DRIVE},
         {.chords = "Em | C | Am | B",
          .lead = "E5 - G5 - B5 - G5 - | C6 - B5 - G5 - E5 - | A5 - C6 - E6 - C6 - | "
                  "B5 - - - D#5 - F#5 -",
          .bass = "1 . 1 1 1 . 1 1 1 . 1 1 1 . 1 1",
          .comp = "x . . x . . x . x . . x . . x .",
          .groove = DRIVE,
          .fill = 1},
     }}},
    // 32: a new challenger: an urgent A minor alarm call over a breakbeat.
    {.id = 32,
     .bpm = 152,
     .beats = 4,
     .swing = 0.0,
     .lead = SQUARE_LEAD,
     .counter = NONE,
     .bass = BASS_SAW,
     .comp = STAB,
     .pad = NONE,
     .reverb = 0.2f,
     .form = "AB",
     .sections = {{
         {.chords = "Am | Am | F | G",
          .lead = "A5 - A5 - E5 - A5 - | C6 - B5 - A5 - E5 - | F5 - A5 - C6 - A5 - | "
                  "B5 - G5 - D5 - G5 -",
          .bass = "1 8 1 8 1 8 1 8",
          .comp = ". . x . . . x .",
          .groove = BREAK},
         {.chords = "Am | Am | Bb | E",
          .lead = "A5 - C6 - E6 - C6 - | A5 - E5 - C5 - E5 - | D5 - F5 - Bb5 - F5 - | "
                  "E5 - G#5 - B5 - E6 -",
          .bass = "1 8 1 8 1 8 1 8",
          .comp = ". . x . . . x .",
          .groove = BREAK,
          .fill = 1},
     }}},
    // 33: character selection: a bright E major chip anthem.
    {.id = 33,
     .bpm = 150,
     .beats = 4,
     .swing = 0.0,
     .lead = CHIP_LEAD,
     .counter = NONE,
     .bass = BASS_SAW,
     .comp = CHIP_ARP,
     .pad = NONE,
     .reverb = 0.15f,
     .form = "AABA",
     .sections = {{
         {.chords = "E | B | C#m | A",
          .lead = "B4 - E5 - G#5 - F#5 E5 | F#5 - - - D#5 - B4 - | C#5 - E5 - G#5 - B5 - | "
                  "A5 - G#5 F#5 E5 - F#5 -",
          .bass = "1 8 1 8 1 8 1 8",
          .comp = "1 3 5 8 1 3 5 8 1 3 5 8 1 3 5 8",
          .groove = DRIVE},
         {.chords = "A | B | G#m C#m | A B",
          .lead = "C#6 - B5 - A5 - E5 - | D#5 - F#5 - B5 - A5 G#5 | G#5 - D#5 - E5 - C#5 - | "
                  "A4 - C#5 - B4 - D#5 -",
          .bass = "1 8 1 8 1 8 1 8",
          .comp = "1 3 5 8 1 3 5 8 1 3 5 8 1 3 5 8",
          .groove = DRIVE,
          .fill = 1},
     }}},
    // 34: versus map selection: D minor, brass over tom-toms, weighing the field.
    {.id = 34,
     .bpm = 126,
     .beats = 4,
     .swing = 0.0,
     .lead = BRASS,
     .counter = NONE,
     .bass = BASS_FM,
     .comp = PLUCK,
     .pad = STRINGS,
     .reverb = 0.25f,
     .form = "AB",
     .sections = {{
         {.chords = "Dm | Bb | C | A",
          .lead = "D5 - - - A4 - D5 - | F5 - - - E5 - D5 - | E5 - - - C5 - G5 - | "
                  "E5 - - - C#5 - A4 -",
          .bass = "1 . . 1 . . 1 .",
          .comp = "1 5 8 5 1 5 8 5 1 5 8 5 1 5 8 5",
          .pad = 1,
          .groove = TOMS},
         {.chords = "Gm | Bb | A | A7",
          .lead = "G5 - - - D5 - G5 - | F5 - - - D5 - Bb4 - | C#5 - E5 - A5 - - - | "
                  "G5 - F5 - E5 - C#5 -",
          .bass = "1 . . 1 . . 1 .",
          .comp = "1 5 8 5 1 5 8 5 1 5 8 5 1 5 8 5",
          .pad = 1,
          .groove = TOMS,
          .fill = 1},
     }}},
    // 35: continue: a ticking clock and a heartbeat under a falling bell, A minor.
    {.id = 35,
     .bpm = 120,
     .beats = 4,
     .swing = 0.0,
     .lead = BELL,
     .counter = NONE,
     .bass = BASS_SUB,
     .comp = NONE,
     .pad = WARM_PAD,
     .reverb = 0.3f,
     .form = "AB",
     .sections = {{
         {.chords = "Am | G | F | E",
          .lead = "E5 - - - A5 - - - | D5 - - - G5 - - - | C5 - - - F5 - - - | "
                  "B4 - - - G#5 - - -",
          .bass = "1 1 1 1 1 1 1 1",
          .pad = 1,
          .groove = TICKTOCK},
         {.chords = "Am | G | F | E7",
          .lead = "E5 - - - C6 - - - | B5 - - - G5 - - - | A5 - - - F5 - - - | "
                  "G#5 - - - B5 - - -",
          .bass = "1 1 1 1 1 1 1 1",
          .pad = 1,
          .groove = TICKTOCK,
          .fill = 1},
     }}},
    // 36: game over: a slow C minor lament, flute over strings and electric piano.
    {.id = 36,
     .bpm = 70,
     .beats = 4,
     .swing = 0.0,
     .lead = FLUTE,
     .counter = NONE,
     .bass = BASS_SUB,
     .comp = EPIANO,
     .pad = STRINGS,
     .reverb = 0.4f,
     .form = "AB",
     .sections = {{
         {.chords = "Cm | Ab | Fm | G",
          .lead = "G4 - - - Eb5 - D5 C5 | C5 - - - - - Bb4 Ab4 | Ab4 - - - C5 - Bb4 Ab4 | "
                  "G4 - - - - - - -",
          .bass = "1 - 1 -",
          .comp = "1 5 8 5 3 5 8 5",
          .pad = 1},
         {.chords = "Cm | Eb | Fm G | Cm",
          .lead = "G4 - - - Eb5 - F5 G5 | G5 - F5 Eb5 Bb4 - - - | C5 - Ab4 - D5 - B4 - | "
                  "C5 - - - - - - -",
          .bass = "1 - 1 -",
          .comp = "1 5 8 5 3 5 8 5",
          .pad = 1},
     }}},
    // 37: the item shop: a relaxed swinging F major tune on vibraphone and electric piano.
    {.id = 37,
     .bpm = 112,
     .beats = 4,
     .swing = 0.33,
     .lead = VIBES,
     .counter = NONE,
     .bass = BASS_PICK,
     .comp = EPIANO,
     .pad = NONE,
     .reverb = 0.25f,
     .form = "AAB",
     .sections = {{
         {.chords = "Fmaj7 | Dm7 | Gm7 | C7",
          .lead = "A4 - C5 - E5 - D5 C5 | D5 - - - A4 - F4 - | Bb4 - D5 - F5 - E5 D5 | "
                  "E5 - - - C5 - - -",
          .bass = "1 3 5 6",
          .comp = ". . x . . . x .",
          .groove = SHUFFLE},
         {.chords = "Bbmaj7 | Bbm6 | Am7 | D7 | Gm7 | C7 | F | C7",
          .lead = "D5 - F5 - A5 - - - | G5 - F5 - Db5 - - - | C5 - E5 - G5 - E5 - | "
                  "F#5 - - - D5 - C5 - | Bb4 - D5 - F5 - D5 - | E5 - G5 - Bb5 - G5 - | "
                  "A5 - - - F5 - - - | G5 - - - E5 - C5 -",
          .bass = "1 3 5 6",
          .comp = ". . x . . . x .",
          .groove = SHUFFLE,
          .fill = 1},
     }}},
    // 38: the ending: a broad D major anthem, brass and strings with timpani.
    {.id = 38,
     .bpm = 96,
     .beats = 4,
     .swing = 0.0,
     .lead = BRASS,
     .counter = FLUTE,
     .bass = BASS_PICK,
     .comp = PLUCK,
     .pad = STRINGS,
     .reverb = 0.35f,
     .form = "AB",
     .sections = {{
         {.chords = "D | A | Bm | G | D | A | G | A",
          .lead = "F#5 - - - E5 - D5 - | E5 - - - A4 - - - | B4 - C#5 - D5 - F#5 - | "
                  "G5 - - - F#5 - E5 - | F#5 - - - A5 - F#5 - | E5 - - - C#5 - A4 - | "
                  "B4 - D5 - G5 - F#5 E5 | E5 - - - - - - -",
          .bass = "1 - - - 5 - - -",
          .comp = "1 5 8 5 3 5 8 5",
          .pad = 1,
          .groove = FANFARE},
         {.chords = "G | A | F#m | Bm | G | A | D | D",
          .lead = "D5 - E5 - G5 - - - | C#5 - E5 - A5 - - - | A5 - G5 - F#5 - E5 - | "
                  "F#5 - D5 - B4 - - - | B5 - A5 - G5 - B5 - | A5 - - - E5 - C#5 - | "
                  "D5 - - - - - - - | . . . . A4 - C#5 E5",
          .counter = "D6 - - - - - - - | C#6 - - - - - - - | C#6 - - - - - - - | "
                     "B5 - - - - - - - | D6 - - - - - - - | C#6 - - - E6 - - - | "
                     "F#6 - - - - - - - | - - - - . . . .",
          .bass = "1 - - - 5 - - -",
          .comp = "1 5 8 5 3 5 8 5",
          .pad = 1,
          .groove = FANFARE,
          .fill = 1},
     }}},
    // 39: the title: the game's A minor theme, saw lead over rock drums and strings.
    {.id = 39,
     .bpm = 132,
     .beats = 4,
     .swing = 0.0,
     .lead = SAW_LEAD,
     .counter = BRASS,
     .bass = BASS_SAW,
     .comp = CHUG,
     .pad = STRINGS,
     .reverb = 0.25f,
     .form = "ABAC",
     .sections = {{
         {.chords = "Am | F | C | G",
          .lead = "A4 - - C5 E5 - D5 C5 | F5 - - E5 C5 - A4 - | G4 - C5 - E5 - G5 - | "
                  "F5 - E5 D5 D5 - - -",
          .bass = "1 1 8 1 1 1 8 1",
          .comp = "x . . x . . x .",
          .pad = 1,
          .groove = ROCK},
         {.chords = "F | G | Em | Am",
          .lead = "A5 - - G5 F5 - E5 - | D5 - - E5 F5 - G5 - | E5 - - - B4 - C5 D5 | "
                  "E5 - - - - - - -",
          .counter = "C5 - - - - - - - | D5 - - - - - - - | B4 - - - - - - - | "
                     "C5 - - - - - - -",
          .bass = "1 1 8 1 1 1 8 1",
          .comp = "x . . x . . x .",
          .pad = 1,
          .groove = ROCK,
          .fill = 1},
         {.chords = "Dm | F | E | E",
          .lead = "D5 - F5 - A5 - G5 F5 | F5 - C5 - A4 - C5 - | B4 - - C5 D5 - E5 - | "
                  "G#5 - - - E5 - - -",
          .bass = "1 1 8 1 1 1 8 1",
          .comp = "x . . x . . x .",
          .pad = 1,
          .groove = ROCK,
          .fill = 1},
     }}},
}};

// The pack composes exactly the tracks the game plays, in the game's order.
constexpr bool tracks_are_the_games() {
  for (size_t i = 0; i < TRACKS.size(); ++i)
    if (TRACKS[i].id != SND_MUSIC_IDS[i]) return false;
  return true;
}
static_assert(TRACKS.size() == SND_MUSIC_IDS.size() && tracks_are_the_games());

// A battle theme (maps 1-12) has two parts: at least two different sections, and a second
// part that starts after the lead drops out.
constexpr bool has_two_parts(const Track& t) {
  int letters = 0;
  bool breakdown = false;
  for (const char* f = t.form; *f; ++f) {
    if (*f >= 'A' && *f <= 'D') letters |= 1 << (*f - 'A');
    breakdown = breakdown || (*f >= 'a' && *f <= 'd');
  }
  return breakdown && (letters & (letters - 1)) != 0;
}
constexpr bool battle_themes_have_two_parts() {
  for (const Track& t : TRACKS)
    if (t.id <= 12 && !has_two_parts(t)) return false;
  return true;
}
static_assert(battle_themes_have_two_parts());

// ---- Rendering -------------------------------------------------------------------------

// Part levels in the mix.
constexpr float LEAD_LEVEL = 0.9f;
constexpr float COUNTER_LEVEL = 0.6f;
constexpr float BASS_LEVEL = 0.85f;
constexpr float COMP_LEVEL = 0.6f;
constexpr float PAD_LEVEL = 0.6f;
// Octaves the parts are written around.
constexpr int BASS_BASE = 33;   // A1: bass roots A1..G#2
constexpr int COMP_BASE = 57;   // A3
constexpr int PAD_CENTRE = 64;  // E4
// Master: the level (active RMS, syn_active_rms) and the limiter. The game plays music at
// SND_MUSIC_VOLUME of 128 (-9.7 dB), so the tracks are mastered that much hotter than the shot
// sounds (sounds.cpp) for the two to meet in the battle's mix.
constexpr float MUSIC_LEVEL = 0.282f;  // -11 dBFS here, -20.7 dBFS as played
constexpr float CEILING = 0.71f;       // -3 dBFS: the decoder overshoots by up to 2 dB
constexpr double RELEASE = 0.08;
constexpr double SEAM_FADE = 0.015;
constexpr float QUALITY = 0.2f;
constexpr uint32_t SERIAL_BASE = 0x54560000u;  // plus the track id

void add_drums(SynSong& song, int groove, int fill, int at, int bars) {
  if (groove < 0 || bars <= 0) return;
  const Groove& g = GROOVES[groove];
  const int plain = fill ? bars - 1 : bars;
  for (const Beat& b : g.bar)
    if (b.pattern) syn_add_beat(song, b.drum, b.pattern, at, plain, 1.0f);
  if (fill)
    for (const Beat& b : g.fill)
      if (b.pattern)
        syn_add_beat(song, b.drum, b.pattern, at + plain * syn_bar_ticks(song), 1, 1.0f);
  if (g.crash) song.hits.push_back({at, SYN_CRASH, 0.8f});
}

// The chords of a section, from tick at, raised by transpose semitones.
std::vector<SynChange> section_chords(SynSong& song, const Section& s, int at, int transpose,
                                      int& bars) {
  std::vector<SynChange> changes = syn_chords(song, s.chords, at, bars);
  for (SynChange& c : changes) c.chord.root = (c.chord.root + transpose) % 12;
  return changes;
}

// Adds one section at tick at, raised by transpose semitones; returns its length in bars.
int add_section(SynSong& song, const Track& track, const Section& s, bool with_lead, int at,
                int transpose) {
  int bars = 0;
  const std::vector<SynChange> changes = section_chords(song, s, at, transpose, bars);
  const int end = at + bars * syn_bar_ticks(song);
  // A melody that does not fill its section exactly is a mistake in the score.
  if (with_lead && track.lead != NONE && s.lead[0] &&
      syn_add_melody(song, track.lead, s.lead, at, transpose, LEAD_LEVEL) != bars)
    ++song.errors;
  if (track.counter != NONE && s.counter[0] &&
      syn_add_melody(song, track.counter, s.counter, at, transpose, COUNTER_LEVEL) != bars)
    ++song.errors;
  if (track.bass != NONE && s.bass[0])
    syn_add_pattern(song, track.bass, changes, s.bass, at, bars, BASS_BASE, BASS_LEVEL);
  if (track.comp != NONE && s.comp[0])
    syn_add_pattern(song, track.comp, changes, s.comp, at, bars, COMP_BASE, COMP_LEVEL);
  if (track.pad != NONE && s.pad)
    syn_add_pad(song, track.pad, changes, at, end, PAD_CENTRE, PAD_LEVEL);
  add_drums(song, s.groove, s.fill, at, bars);
  return bars;
}

constexpr int KEY_CHANGE = 2;  // '+' in a form: a whole tone up

SynSong compose(const Track& track) {
  SynSong song;
  song.bpm = track.bpm;
  song.beats_per_bar = track.beats;
  song.swing = track.swing;
  song.instruments.assign(VOICES.begin(), VOICES.end());
  song.drum_gain = 0.8f;
  int at = 0, transpose = 0;
  for (const char* f = track.form; *f; ++f) {
    if (*f == ' ') continue;
    if (*f == '+') {
      transpose += KEY_CHANGE;
      continue;
    }
    const bool lower = *f >= 'a' && *f <= 'd';
    const int index = lower ? *f - 'a' : *f - 'A';
    if (index < 0 || index >= SECTIONS) {
      ++song.errors;
      continue;
    }
    at += add_section(song, track, track.sections[index], !lower, at, transpose) *
          syn_bar_ticks(song);
  }
  song.ticks = at;
  return song;
}

// Mixes down, adds the room, sets the level and closes the loop seam.
SynWave master(SynWave wave, float reverb) {
  syn_dc_block(wave);
  syn_reverb(wave, reverb, 0.6f, true);
  syn_master(wave, MUSIC_LEVEL, CEILING, RELEASE, true);
  syn_fade_edges(wave, SEAM_FADE, SEAM_FADE);
  return wave;
}

// The track's OGG file; empty when its score has a mistake, so that a broken score shows as a
// missing track rather than as a quietly wrong one.
std::vector<uint8_t> make_track(const Track& track) {
  const SynSong song = compose(track);
  if (song.errors) {
    std::fprintf(stderr, "music: track %d: %d mistakes in the score\n", track.id, song.errors);
    return {};
  }
  return syn_ogg(master(syn_render(song), track.reverb), QUALITY,
                 SERIAL_BASE + static_cast<uint32_t>(track.id));
}

}  // namespace

void pack_add_music(Pack& pack) {
  // The tracks are independent, so every core takes the next one still to make; each track's
  // bytes depend on nothing but its score, so the pack is the same whichever thread made what.
  std::array<std::vector<uint8_t>, TRACKS.size()> made;
  std::atomic<std::size_t> next{0};
  auto work = [&made, &next] {
    for (std::size_t i = next++; i < TRACKS.size(); i = next++) made[i] = make_track(TRACKS[i]);
  };
  const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 2u, 8u) - 1;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (std::size_t i = 0; i < TRACKS.size(); ++i)
    if (!made[i].empty()) pack.add(TRACKS[i].id, std::move(made[i]));
}
