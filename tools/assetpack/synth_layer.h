// Effect layers of the asset pack: one oscillator or noise source with a pitch glide, a hit
// envelope, a swept filter, vibrato and chopping, added into a signal. Sound effects are a few
// layers each; the music's drums are made the same way.
#pragma once

#include <cstdint>

#include "tools/assetpack/synth.h"

enum SynPass { SYN_PASS_NONE, SYN_PASS_LOW, SYN_PASS_BAND, SYN_PASS_HIGH };

// One layer. Times are seconds from the start of the signal; pitches and cutoffs are Hz and
// glide exponentially from their first to their second value over the layer's length (a second
// value of 0 holds the first).
struct SynLayer {
  SynShape shape = SYN_SINE;
  double at = 0.0;
  double length = 0.1;  // the layer is cut at its end with a short fade
  double hz0 = 440.0, hz1 = 0.0;
  float duty = 0.5f;                   // pulse width of SYN_PULSE
  double attack = 0.002, decay = 0.2;  // syn_env_hit: decay is the time to about -60 dB
  float gain = 1.0f;
  SynPass pass = SYN_PASS_NONE;
  double cut0 = 0.0, cut1 = 0.0;
  double resonance = 0.0;
  double vibrato_hz = 0.0, vibrato = 0.0;  // pitch wobble, depth in semitones
  double chop_hz = 0.0;                    // amplitude chopping (treads, propellers)
  float chop = 0.0f;                       // its depth 0..1
  uint32_t seed = 1;                       // noise seed
};

// Adds the layer into wave, growing it to the layer's end when needed.
void syn_add_layer(SynWave& wave, const SynLayer& layer);
