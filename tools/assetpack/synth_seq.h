// The asset pack's tracker: instruments, a drum kit, and a score written as short pattern
// strings, rendered into one mono loop whose note tails wrap around onto its start so that the
// track repeats seamlessly.
//
// Score strings are tokens separated by spaces; '|' ends a bar, and a bar's tokens share it
// evenly (4 tokens: quarters, 8: eighths, 16: sixteenths, 12: triplet eighths in 4/4).
//   melody:  a note ("C5", "F#4", "Bb3"), '-' holds the previous note, '.' rests.
//   pattern: tones of the chord sounding at that moment: '1' root, '3' third, '5' fifth,
//            '7' seventh (the chord's own, else a minor seventh), '8' octave, '9' ninth,
//            '2' '4' '6' the second, fourth and sixth; 'x' the whole chord; '^' before a tone
//            raises it an octave, '_' lowers it; '-' holds, '.' rests.
//   drums:   'X' accent, 'x' hit, 'o' ghost, '.' nothing.
//   chords:  chord symbols ("Am", "F", "G7", "Cmaj7", "Dsus4", "E5", "Bdim", "Caug", "Em7b5"),
//            sharing their bar like the tokens above.
// A melody or pattern token may end in '!' for an accent. A token that cannot be read, or a
// bar whose tokens cannot share it evenly, counts in the song's errors (and plays as a rest).
#pragma once

#include <array>
#include <vector>

#include "tools/assetpack/synth.h"

constexpr int SYN_TICKS_PER_BEAT = 12;  // the score grid: sixteenths are 3 ticks

// A pitched instrument: two oscillators (or a two-operator FM sine) into a resonant low-pass
// whose cutoff follows its own decaying envelope.
struct SynInstrument {
  SynShape shape = SYN_SAW;
  float duty = 0.5f;
  SynShape shape2 = SYN_SAW;
  float level2 = 0.0f;    // the second oscillator's level; 0 leaves it out
  double detune2 = 0.0;   // its pitch above the first, semitones (12: an octave up)
  double fm_ratio = 0.0;  // SYN_SINE only: modulator at this multiple of the pitch
  double fm_index = 0.0;  // modulation depth at the note's start, radians
  double fm_decay = 0.3;  // seconds for the modulation to fall to about a third
  double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.1;  // syn_env_adsr
  double cutoff = 0.0;      // low-pass cutoff, Hz; 0 leaves the filter out
  double cutoff_env = 0.0;  // Hz added at the note's start, falling with filter_decay
  double filter_decay = 0.2;
  double resonance = 0.0;
  double vibrato_hz = 0.0, vibrato = 0.0;  // depth in semitones
  double vibrato_delay = 0.0;              // seconds before the vibrato sets in
  double pwm_hz = 0.0;                     // SYN_PULSE width sweep rate
  float pwm = 0.0f;                        // and depth
  float gain = 1.0f;
};

enum SynDrum {
  SYN_KICK,
  SYN_SNARE,
  SYN_HAT,
  SYN_OPEN_HAT,
  SYN_CLAP,
  SYN_TOM_LOW,
  SYN_TOM_HIGH,
  SYN_CRASH,
  SYN_RIM,
  SYN_TIMPANI,
  SYN_SHAKER,
  SYN_DRUM_COUNT
};

// A chord: its root's pitch class (0 = C) and the semitones of its tones above the root.
struct SynChord {
  int root = 0;
  std::array<int, 4> tones = {0, 4, 7, -1};  // -1: no such tone
};

// A chord and the tick where it starts sounding.
struct SynChange {
  int tick;
  SynChord chord;
};

struct SynNote {
  int tick, length;  // score ticks
  double note;       // MIDI note number
  float velocity;
  int instrument;
};

struct SynHit {
  int tick;
  SynDrum drum;
  float velocity;
};

// A song: tempo, feel, its instruments and everything they play. The loop is ticks long.
struct SynSong {
  double bpm = 120.0;
  int beats_per_bar = 4;
  double swing = 0.0;  // delay of each off-beat eighth, as a fraction of an eighth (0..0.4)
  int ticks = 0;
  std::vector<SynInstrument> instruments;
  std::vector<SynNote> notes;
  std::vector<SynHit> hits;
  float drum_gain = 1.0f;
  int errors = 0;  // score tokens that could not be read, and bars they cannot share evenly
};

// Ticks in one bar of the song.
int syn_bar_ticks(const SynSong& song);
// The MIDI number of a note name such as "C4" (60), "F#3" or "Bb5"; -1 when it is none.
int syn_parse_note(const char* text, int length);
// Reads a chord symbol; 1 on success, 0 when it is not one.
int syn_parse_chord(const char* text, int length, SynChord& chord);
// Reads a chord line from tick at on; each bar of the line is one bar of the song. The
// changes, in order; the number of bars read goes to bars.
std::vector<SynChange> syn_chords(SynSong& song, const char* text, int at, int& bars);
// The chord sounding at tick (the last change at or before it; the first change before any).
const SynChord& syn_chord_at(const std::vector<SynChange>& changes, int tick);
// Adds a melody from tick at on, transposed by semitones; returns the bars it covers.
int syn_add_melody(SynSong& song, int instrument, const char* text, int at, int transpose,
                   float velocity);
// Plays a one-bar chord-tone pattern in every bar from tick at for bars bars, over the chord
// changes; chord roots sit in the octave from the base note upward.
void syn_add_pattern(SynSong& song, int instrument, const std::vector<SynChange>& changes,
                     const char* pattern, int at, int bars, int base, float velocity);
// Holds each chord for as long as it lasts, its tones voiced within an octave around centre.
void syn_add_pad(SynSong& song, int instrument, const std::vector<SynChange>& changes, int at,
                 int end, int centre, float velocity);
// Plays a one-bar drum pattern in every bar from tick at for bars bars.
void syn_add_beat(SynSong& song, SynDrum drum, const char* pattern, int at, int bars,
                  float velocity);
// Renders the song as one seamless loop: tails that pass the end continue at the start.
SynWave syn_render(const SynSong& song);
