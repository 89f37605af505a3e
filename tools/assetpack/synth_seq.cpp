/*
 * Turns score strings into a song's notes and drum hits on a tick grid, then renders them into one
 * loop. syn_chords yields ordered chord changes, which syn_add_pattern and syn_add_pad need;
 * syn_add_melody, syn_add_pattern and syn_add_pad append SynNote entries, and syn_add_beat appends
 * SynHit entries. All of them share the song's notes, hits and error count. syn_render converts
 * ticks to swung seconds, synthesises each note with render_note and mixes prebuilt drum waves at
 * the hits, wrapping anything past the end onto the start.
 */
#include "tools/assetpack/synth_seq.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include "tools/assetpack/synth_layer.h"

namespace {

constexpr double PI = 3.14159265358979323846;

using Bar = std::vector<std::string_view>;

// Splits score text into bars of tokens at '|'; a trailing '|' adds no empty bar.
std::vector<Bar> split_bars(const char* text) {
  // Starts with one bar so that tokens before the first '|' land in bar 0.
  std::vector<Bar> bars(1);
  const char* p = text;
  while (*p) {
    if (std::isspace(static_cast<unsigned char>(*p))) {
      ++p;
    } else if (*p == '|') {
      bars.emplace_back();
      ++p;
    } else {
      const char* start = p;
      while (*p && *p != '|' && !std::isspace(static_cast<unsigned char>(*p))) ++p;
      bars.back().emplace_back(start, p - start);
    }
  }
  // Example: "C4 D4 |" gives one bar, and "|" alone first loses its trailing empty bar and then,
  // being empty, gives no bars at all.
  if (bars.size() > 1 && bars.back().empty()) bars.pop_back();
  if (bars.size() == 1 && bars.back().empty()) bars.clear();
  return bars;
}

// Counts a bar that its tokens cannot share evenly.
void check_bar(SynSong& song, int count) {
  // Example: in 4/4 a bar is 48 ticks, so 12 tokens fit (4 ticks each) but 5 do not; such a bar is
  // still placed, with rounded onsets.
  if (count > 0 && syn_bar_ticks(song) % count != 0) ++song.errors;
}

// The tick where token i of count starts in a bar that starts at bar_start.
int token_tick(int bar_start, int bar_ticks, int i, int count) {
  // Integer division rounds down; with 48 ticks and 5 tokens the onsets are 0, 9, 19, 28 and 38.
  return bar_start + i * bar_ticks / count;
}

// A token's accent suffix: '!' plays it louder.
float accent(std::string_view& token) {
  // Stripping the '!' lets the rest of the token parse; the returned factor multiplies the note's
  // velocity.
  if (!token.empty() && token.back() == '!') {
    token.remove_suffix(1);
    return 1.25f;
  }
  return 1.0f;
}

// Semitones of a natural letter above C; lower-case letters and anything outside A..G give -1.
int pitch_class(char letter) {
  constexpr std::array<int, 7> FROM_A = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (letter < 'A' || letter > 'G') return -1;
  return FROM_A[letter - 'A'];
}

// A chord suffix and its tones above the root, copied into SynChord::tones on a match.
struct Quality {
  const char* name;
  std::array<int, 4> tones;
};

// Chord qualities by suffix; a power chord's "third" and "fifth" are both its fifth.
constexpr std::array<Quality, 16> QUALITIES = {{
    {"", {0, 4, 7, -1}},
    {"m", {0, 3, 7, -1}},
    {"7", {0, 4, 7, 10}},
    {"m7", {0, 3, 7, 10}},
    {"maj7", {0, 4, 7, 11}},
    {"sus4", {0, 5, 7, -1}},
    {"sus2", {0, 2, 7, -1}},
    {"5", {0, 7, 7, -1}},
    {"dim", {0, 3, 6, -1}},
    {"dim7", {0, 3, 6, 9}},
    {"aug", {0, 4, 8, -1}},
    {"m7b5", {0, 3, 6, 10}},
    {"6", {0, 4, 7, 9}},
    {"m6", {0, 3, 7, 9}},
    {"add9", {0, 4, 7, 14}},
    {"madd9", {0, 3, 7, 14}},
}};

// Semitones above the root for a pattern tone character, or -1.
int tone_offset(char c, const SynChord& chord) {
  // '3', '5' and '7' take the chord's own tones, so '3' on a power chord gives its fifth, 7; the
  // other digits are fixed intervals.
  switch (c) {
    case '1':
      return 0;
    case '3':
      return chord.tones[1];
    case '5':
      return chord.tones[2];
    case '7':
      return chord.tones[3] >= 0 ? chord.tones[3] : 10;
    case '8':
      return 12;
    case '9':
      return 14;
    case '2':
      return 2;
    case '4':
      return 5;
    case '6':
      return 9;
    default:
      return -1;
  }
}

// The chord's root as a MIDI note in the octave from base upward.
int root_from(const SynChord& chord, int base) {
  // The double modulo keeps the offset in 0..11 when the root lies below base. Example: root 9 and
  // base 48 give 48 + 9 = 57.
  return base + ((chord.root - base) % 12 + 12) % 12;
}

// Seconds from the loop start to a tick, with swing delaying each off-beat eighth.
double tick_seconds(const SynSong& song, int tick) {
  // Each beat's first half is stretched to end at mid and its second half compressed to fit, so
  // whole beats stay put. Example: swing 0.2 gives mid 0.6, and tick 6 lands at 0.6 beats, 0.3 s
  // at 120 bpm.
  const double beats = static_cast<double>(tick) / SYN_TICKS_PER_BEAT;
  const double whole = std::floor(beats);
  const double frac = beats - whole;
  const double mid = 0.5 + 0.5 * song.swing;
  const double warped = frac < 0.5 ? frac * mid / 0.5 : mid + (frac - 0.5) * (1.0 - mid) / 0.5;
  return (whole + warped) * 60.0 / song.bpm;
}

// Notes of a pattern token: the tones it names (one, or the whole chord for 'x').
std::vector<int> token_notes(std::string_view token, const SynChord& chord, int base) {
  int shift = 0;
  // Octave prefixes may repeat: "^^1" is two octaves up.
  while (!token.empty() && (token.front() == '^' || token.front() == '_')) {
    shift += token.front() == '^' ? 12 : -12;
    token.remove_prefix(1);
  }
  std::vector<int> out;
  // Exactly one character must remain; anything else yields no notes, which callers treat as an
  // error and a rest.
  if (token.size() != 1) return out;
  const int root = root_from(chord, base) + shift;
  if (token[0] == 'x') {
    // Gives root, third, fifth and seventh in order, dropping unused tones and repeats such as a
    // power chord's doubled fifth.
    for (int t : chord.tones)
      if (t >= 0 && std::find(out.begin(), out.end(), root + t) == out.end())
        out.push_back(root + t);
    return out;
  }
  const int offset = tone_offset(token[0], chord);
  if (offset >= 0) out.push_back(root + offset);
  return out;
}

// Collects sounding notes token by token: a new onset ends the notes before it, '-' holds
// them and '.' ends them.
struct NoteRun {
  SynSong& song;
  int instrument;
  float velocity;
  std::vector<SynNote> open;

  void close(int tick) {
    for (SynNote& n : open) {
      n.length = tick - n.tick;
      // A note closed at its own onset has length 0 and is dropped.
      if (n.length > 0) song.notes.push_back(n);
    }
    open.clear();
  }
  void start(int tick, const std::vector<int>& notes, float level) {
    // A new onset ends every note still sounding, so tones never overlap within one run.
    close(tick);
    for (int n : notes)
      open.push_back({tick, 0, static_cast<double>(n), velocity * level, instrument});
  }
};

// ---- Drum kit --------------------------------------------------------------------------

SynLayer drum_noise(double length, SynPass pass, double cut0, double cut1, double decay, float gain,
                    uint32_t seed, double resonance = 0.0) {
  // Every noise drum starts within half a millisecond; pass, cutoff sweep and decay shape it.
  return {.shape = SYN_NOISE,
          .length = length,
          .attack = 0.0005,
          .decay = decay,
          .gain = gain,
          .pass = pass,
          .cut0 = cut0,
          .cut1 = cut1,
          .resonance = resonance,
          .seed = seed};
}

SynLayer drum_tone(double length, double hz0, double hz1, double decay, float gain) {
  return {.shape = SYN_SINE,
          .length = length,
          .hz0 = hz0,
          .hz1 = hz1,
          .attack = 0.0005,
          .decay = decay,
          .gain = gain};
}

// Builds one drum's wave from layers starting at sample 0; SYN_DRUM_COUNT gives an empty wave.
SynWave make_drum(SynDrum drum) {
  SynWave w;
  switch (drum) {
    case SYN_KICK:
      syn_add_layer(w, drum_tone(0.35, 150, 42, 0.35, 1.0f));
      syn_add_layer(w, drum_noise(0.012, SYN_PASS_HIGH, 2500, 0, 0.012, 0.35f, 1));
      break;
    case SYN_SNARE:
      syn_add_layer(w, drum_tone(0.12, 210, 170, 0.12, 0.55f));
      syn_add_layer(w, drum_noise(0.22, SYN_PASS_BAND, 3500, 1800, 0.2, 0.9f, 2, 0.2));
      break;
    case SYN_HAT:
      syn_add_layer(w, drum_noise(0.05, SYN_PASS_HIGH, 7500, 0, 0.045, 0.45f, 3));
      break;
    case SYN_OPEN_HAT:
      syn_add_layer(w, drum_noise(0.32, SYN_PASS_HIGH, 6500, 0, 0.3, 0.4f, 4));
      break;
    case SYN_CLAP:
      for (int i = 0; i < 3; ++i) {
        // Three 12 ms bursts, 11 ms apart, each with its own seed, followed by a tail at 33 ms.
        SynLayer burst = drum_noise(0.012, SYN_PASS_BAND, 1300, 0, 0.012, 0.7f, 5 + i, 0.3);
        burst.at = 0.011 * i;
        syn_add_layer(w, burst);
      }
      {
        SynLayer tail = drum_noise(0.2, SYN_PASS_BAND, 1200, 0, 0.18, 0.7f, 9, 0.3);
        tail.at = 0.033;
        syn_add_layer(w, tail);
      }
      break;
    case SYN_TOM_LOW:
      syn_add_layer(w, drum_tone(0.4, 150, 85, 0.4, 0.9f));
      syn_add_layer(w, drum_noise(0.05, SYN_PASS_LOW, 1500, 0, 0.05, 0.25f, 10));
      break;
    case SYN_TOM_HIGH:
      syn_add_layer(w, drum_tone(0.3, 230, 140, 0.3, 0.85f));
      syn_add_layer(w, drum_noise(0.04, SYN_PASS_LOW, 2000, 0, 0.04, 0.25f, 11));
      break;
    case SYN_CRASH:
      syn_add_layer(w, drum_noise(1.6, SYN_PASS_HIGH, 4500, 3000, 1.6, 0.45f, 12));
      // An unfiltered SYN_CRUNCH layer above the filtered noise.
      syn_add_layer(w, {.shape = SYN_CRUNCH,
                        .length = 1.2,
                        .hz0 = 7000,
                        .attack = 0.0005,
                        .decay = 1.0,
                        .gain = 0.15f,
                        .seed = 13});
      break;
    case SYN_RIM:
      syn_add_layer(w, drum_tone(0.04, 1700, 1600, 0.04, 0.6f));
      syn_add_layer(w, drum_noise(0.02, SYN_PASS_BAND, 3000, 0, 0.02, 0.4f, 14, 0.5));
      break;
    case SYN_TIMPANI:
      syn_add_layer(w, drum_tone(1.2, 104, 98, 1.1, 0.9f));
      syn_add_layer(w, drum_tone(1.0, 157, 150, 0.6, 0.3f));
      syn_add_layer(w, drum_noise(0.08, SYN_PASS_LOW, 900, 0, 0.08, 0.35f, 15));
      break;
    case SYN_SHAKER:
      syn_add_layer(w, {.shape = SYN_NOISE,
                        .length = 0.08,
                        .attack = 0.012,
                        .decay = 0.06,
                        .gain = 0.35f,
                        .pass = SYN_PASS_BAND,
                        .cut0 = 6000,
                        .resonance = 0.2,
                        .seed = 16});
      break;
    case SYN_DRUM_COUNT:
      break;
  }
  return w;
}

// Adds src into the loop at start, wrapping past the end.
void mix_wrapped(SynWave& loop, const SynWave& src, std::size_t start, float gain) {
  const std::size_t n = loop.size();
  // An empty loop has no position to wrap to, and the modulo below would divide by zero.
  if (n == 0) return;
  std::size_t at = start % n;
  // A source longer than the loop wraps round more than once, summing onto itself.
  for (float v : src) {
    loop[at] += v * gain;
    if (++at == n) at = 0;
  }
}

// One note of an instrument, held for held seconds and then released. Envelope, vibrato and
// filter move at a control rate of one step per CONTROL samples; the envelope is interpolated
// in between so that fast attacks stay smooth.
void render_note(SynWave& loop, const SynInstrument& in, std::size_t start, double held,
                 double note, float velocity) {
  constexpr int CONTROL = 8;
  const std::size_t n = loop.size();
  // The note sounds for its held time plus the release.
  const int count = syn_samples(held + in.release);
  const double hz = syn_note_hz(note);
  // Example: detune2 12 gives ratio 2, an octave above the first oscillator.
  const double ratio2 = std::exp2(in.detune2 / 12.0);
  const bool fm = in.shape == SYN_SINE && in.fm_index > 0.0;
  SynOsc one, two;
  double carrier = 0.0, modulator = 0.0;
  SynFilter filter;
  const float level = velocity * in.gain;
  auto env_at = [&](int i) {
    return syn_env_adsr(static_cast<double>(i) / SYN_RATE, held, in.attack, in.decay, in.sustain,
                        in.release);
  };
  // The envelope is computed once per block, at its first sample and one block ahead; samples in
  // between interpolate, so sample block + 4 gets the midpoint.
  float env_next = env_at(0);
  // Relies on a loop of at least one sample; syn_render sizes it so.
  std::size_t at = start % n;
  for (int block = 0; block < count; block += CONTROL) {
    const double t = static_cast<double>(block) / SYN_RATE;
    const float env_now = env_next;
    env_next = env_at(block + CONTROL);
    double bend = 1.0;
    if (in.vibrato > 0.0 && t > in.vibrato_delay)
      bend = std::exp2(in.vibrato / 12.0 *
                       std::sin(2.0 * PI * in.vibrato_hz * (t - in.vibrato_delay)));
    const double pitch = hz * bend;
    float duty = in.duty;
    if (in.pwm > 0.0f) duty += in.pwm * static_cast<float>(std::sin(2.0 * PI * in.pwm_hz * t));
    double depth = 0.0;
    // The index falls exponentially: at t = fm_decay it is the starting index divided by e.
    if (fm) depth = in.fm_index * std::exp(-t / in.fm_decay);
    // Retuned every other block, that is every 16 samples; the cutoff starts cutoff_env * velocity
    // above cutoff and decays back toward it.
    if (in.cutoff > 0.0 && block % (2 * CONTROL) == 0)
      syn_filter_tune(filter, in.cutoff + in.cutoff_env * velocity * std::exp(-t / in.filter_decay),
                      in.resonance);
    const int end = std::min(count, block + CONTROL);
    for (int i = block; i < end; ++i) {
      float y;
      if (fm) {
        // Phases are counted in cycles, so the depth in radians is divided by 2π to offset the
        // carrier's phase.
        y = syn_sine(carrier + depth / (2.0 * PI) * syn_sine(modulator));
        carrier += pitch / SYN_RATE;
        modulator += pitch * in.fm_ratio / SYN_RATE;
        // Wrapping keeps both phases in [0, 1), so precision holds over long notes.
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
      } else {
        y = syn_osc(one, in.shape, pitch, duty);
      }
      // The second oscillator shares the first's vibrato and duty, at ratio2 times its pitch.
      if (in.level2 > 0.0f) y += in.level2 * syn_osc(two, in.shape2, pitch * ratio2, duty);
      if (in.cutoff > 0.0) y = syn_filter(filter, y).low;
      const float env = env_now + (env_next - env_now) * static_cast<float>(i - block) / CONTROL;
      loop[at] += y * env * level;
      if (++at == n) at = 0;
    }
  }
}

}  // namespace

int syn_bar_ticks(const SynSong& song) {
  return song.beats_per_bar * SYN_TICKS_PER_BEAT;
}

// Example: "C4" gives (4 + 1) * 12 + 0 = 60, "Bb3" gives 4 * 12 + 10 = 58, and "Cb4" gives 59. The
// octave is a single digit, and nothing may follow it.
int syn_parse_note(const char* text, int length) {
  if (length < 2) return -1;
  int pc = pitch_class(text[0]);
  if (pc < 0) return -1;
  int i = 1;
  if (text[i] == '#' || text[i] == 'b') {
    pc += text[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i != length - 1 || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
  return (text[i] - '0' + 1) * 12 + pc;
}

// The suffix must match a quality exactly, so "am" or "C7sus4" fail; on failure the chord is left
// untouched.
int syn_parse_chord(const char* text, int length, SynChord& chord) {
  if (length < 1) return 0;
  int pc = pitch_class(text[0]);
  if (pc < 0) return 0;
  int i = 1;
  if (i < length && (text[i] == '#' || text[i] == 'b')) {
    pc += text[i] == '#' ? 1 : -1;
    ++i;
  }
  const std::string_view suffix(text + i, length - i);
  for (const Quality& q : QUALITIES) {
    if (suffix == q.name) {
      // Adding 12 keeps flats of C in range: "Cb" gives root 11.
      chord.root = (pc + 12) % 12;
      chord.tones = q.tones;
      return 1;
    }
  }
  return 0;
}

// Each score bar spans bar_ticks from at. An unreadable chord counts an error and adds no change,
// so the chord before it sounds on.
std::vector<SynChange> syn_chords(SynSong& song, const char* text, int at, int& bars) {
  const std::vector<Bar> score = split_bars(text);
  const int bar_ticks = syn_bar_ticks(song);
  std::vector<SynChange> changes;
  for (std::size_t b = 0; b < score.size(); ++b) {
    const int count = static_cast<int>(score[b].size());
    check_bar(song, count);
    for (int i = 0; i < count; ++i) {
      SynChord chord;
      const std::string_view token = score[b][i];
      if (syn_parse_chord(token.data(), static_cast<int>(token.size()), chord)) {
        changes.push_back(
            {token_tick(at + static_cast<int>(b) * bar_ticks, bar_ticks, i, count), chord});
      } else {
        ++song.errors;
      }
    }
  }
  bars = static_cast<int>(score.size());
  return changes;
}

// A linear scan that relies on changes ordered by tick, as syn_chords produces them. Without any
// change it returns NONE, whose defaults are C major.
const SynChord& syn_chord_at(const std::vector<SynChange>& changes, int tick) {
  static const SynChord NONE;
  if (changes.empty()) return NONE;
  const SynChord* found = &changes.front().chord;
  for (const SynChange& c : changes) {
    if (c.tick > tick) break;
    found = &c.chord;
  }
  return *found;
}

// Onsets come from each token's place in its bar; '-' skips so the open note continues, and an
// unreadable token counts an error and ends the open note like '.'.
int syn_add_melody(SynSong& song, int instrument, const char* text, int at, int transpose,
                   float velocity) {
  const std::vector<Bar> score = split_bars(text);
  const int bar_ticks = syn_bar_ticks(song);
  NoteRun run{song, instrument, velocity, {}};
  for (std::size_t b = 0; b < score.size(); ++b) {
    const int count = static_cast<int>(score[b].size());
    check_bar(song, count);
    for (int i = 0; i < count; ++i) {
      std::string_view token = score[b][i];
      const int tick = token_tick(at + static_cast<int>(b) * bar_ticks, bar_ticks, i, count);
      if (token == "-") continue;
      const float level = accent(token);
      const int note = syn_parse_note(token.data(), static_cast<int>(token.size()));
      if (note < 0) {
        if (token != ".") ++song.errors;
        run.close(tick);
      } else {
        run.start(tick, {note + transpose}, level);
      }
    }
  }
  // Notes still open end at the close of the last bar; the returned bar count lets a caller place
  // the next section.
  run.close(at + static_cast<int>(score.size()) * bar_ticks);
  return static_cast<int>(score.size());
}

// Only the first bar of the pattern is used, repeated bars times. Each token looks up the chord at
// its own tick, so the notes follow the changes. Without chords nothing is added and no errors are
// counted.
void syn_add_pattern(SynSong& song, int instrument, const std::vector<SynChange>& changes,
                     const char* pattern, int at, int bars, int base, float velocity) {
  const std::vector<Bar> score = split_bars(pattern);
  if (score.empty() || changes.empty()) return;
  const Bar& bar = score.front();
  const int bar_ticks = syn_bar_ticks(song);
  const int count = static_cast<int>(bar.size());
  check_bar(song, count);
  if (score.size() > 1) ++song.errors;  // a pattern is one bar
  NoteRun run{song, instrument, velocity, {}};
  for (int b = 0; b < bars; ++b) {
    for (int i = 0; i < count; ++i) {
      std::string_view token = bar[i];
      const int tick = token_tick(at + b * bar_ticks, bar_ticks, i, count);
      if (token == "-") continue;
      const float level = accent(token);
      const std::vector<int> notes = token_notes(token, syn_chord_at(changes, tick), base);
      if (notes.empty()) {
        // Errors are counted in the first repetition only, so a bad token counts once however many
        // bars play.
        if (token != "." && b == 0) ++song.errors;
        run.close(tick);
      } else {
        run.start(tick, notes, level);
      }
    }
  }
  run.close(at + bars * bar_ticks);
}

void syn_add_pad(SynSong& song, int instrument, const std::vector<SynChange>& changes, int at,
                 int end, int centre, float velocity) {
  for (std::size_t c = 0; c < changes.size(); ++c) {
    const int from = std::max(at, changes[c].tick);
    // Each chord lasts until the next change, clipped to [at, end); chords that fall wholly
    // outside are skipped.
    const int to = c + 1 < changes.size() ? std::min(end, changes[c + 1].tick) : end;
    if (to <= from) continue;
    const SynChord& chord = changes[c].chord;
    for (std::size_t k = 0; k < chord.tones.size(); ++k) {
      const int t = chord.tones[k];
      // A power chord names its fifth twice; it is held once.
      if (t < 0 ||
          std::find(chord.tones.begin(), chord.tones.begin() + k, t) != chord.tones.begin() + k)
        continue;
      // The tone's pitch class placed within six semitones of the centre.
      const int pc = (chord.root + t) % 12;
      // Places the note in centre - 6 .. centre + 5. Example: centre 60 puts C at 60, E at 64 and
      // G at 55.
      const int note = centre - 6 + ((pc - (centre - 6)) % 12 + 12) % 12;
      song.notes.push_back({from, to - from, static_cast<double>(note), velocity, instrument});
    }
  }
}

// Tokens are checked once for errors; playback then reads each token's first character.
void syn_add_beat(SynSong& song, SynDrum drum, const char* pattern, int at, int bars,
                  float velocity) {
  const std::vector<Bar> score = split_bars(pattern);
  if (score.empty()) return;
  const Bar& bar = score.front();
  const int bar_ticks = syn_bar_ticks(song);
  const int count = static_cast<int>(bar.size());
  check_bar(song, count);
  if (score.size() > 1) ++song.errors;  // a pattern is one bar
  for (const std::string_view token : bar)
    if (token.size() != 1 || std::strchr("Xxo.", token[0]) == nullptr) ++song.errors;
  for (int b = 0; b < bars; ++b) {
    for (int i = 0; i < count; ++i) {
      const char c = bar[i][0];
      // 'X' plays at full velocity, 'x' at 0.75, 'o' at 0.4; any other character adds no hit.
      const float level = c == 'X' ? 1.0f : c == 'x' ? 0.75f : c == 'o' ? 0.4f : 0.0f;
      if (level > 0.0f)
        song.hits.push_back(
            {token_tick(at + b * bar_ticks, bar_ticks, i, count), drum, velocity * level});
    }
  }
}

SynWave syn_render(const SynSong& song) {
  // The loop's length is the swung time of song.ticks, at least one sample.
  SynWave loop(static_cast<std::size_t>(std::max(1, syn_samples(tick_seconds(song, song.ticks)))),
               0.0f);
  for (const SynNote& n : song.notes) {
    // Notes naming a missing instrument are skipped without counting an error.
    if (n.instrument < 0 || n.instrument >= static_cast<int>(song.instruments.size())) continue;
    const double start = tick_seconds(song, n.tick);
    // The held time is measured between swung times, so swing also shortens or lengthens notes.
    const double held = tick_seconds(song, n.tick + n.length) - start;
    render_note(loop, song.instruments[n.instrument], static_cast<std::size_t>(syn_samples(start)),
                held, n.note, n.velocity);
  }
  std::array<SynWave, SYN_DRUM_COUNT> kit;
  // Every drum is built once per render and mixed at each hit, scaled by hit velocity and
  // drum_gain.
  for (int d = 0; d < SYN_DRUM_COUNT; ++d) kit[d] = make_drum(static_cast<SynDrum>(d));
  for (const SynHit& h : song.hits)
    mix_wrapped(loop, kit[h.drum],
                static_cast<std::size_t>(syn_samples(tick_seconds(song, h.tick))),
                h.velocity * song.drum_gain);
  return loop;
}
