// Synthesis helpers of the asset pack: fixed-seed noise, band-limited oscillators, envelopes,
// a resonant filter and a few effects over mono float signals, and the WAV and OGG Vorbis
// writers that store what they make. Everything is deterministic: no clock, no outside seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int SYN_RATE = 22050;  // every effect and track: 22050 samples per second, mono

// A mono signal at SYN_RATE, full scale -1..1.
using SynWave = std::vector<float>;

// White noise from a fixed seed (xorshift32): the same seed gives the same samples every run.
struct SynNoise {
  uint32_t state = 0x2545F491u;
};

enum SynShape {
  SYN_SINE,
  SYN_TRIANGLE,
  SYN_SAW,    // band-limited
  SYN_PULSE,  // band-limited, width from the duty argument
  SYN_NOISE,  // white
  SYN_CRUNCH  // noise held for one cycle of the pitch: the coarse, pitched noise of old chips
};

// An oscillator's running state: phase in cycles, and the noise it draws from.
struct SynOsc {
  double phase = 0.0;
  float held = 0.0f;
  SynNoise noise;
};

// Resonant state-variable filter (trapezoidal integration, stable up to Nyquist).
struct SynFilter {
  float k = 2.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;  // coefficients from syn_filter_tune
  float s1 = 0.0f, s2 = 0.0f;                       // integrator states
};
struct SynFilterOut {
  float low, band, high;
};

// Samples in a duration, rounded to the nearest sample.
int syn_samples(double seconds);
// Frequency of a MIDI note number (69 = A 440 Hz; fractions bend the pitch).
double syn_note_hz(double note);
// Sine of a phase given in cycles (any value), from a table: fast, and the same on every run.
float syn_sine(double cycles);
// The next white-noise sample, -1..1.
float syn_noise(SynNoise& noise);
// A noise generator seeded from a number (any value, zero included).
SynNoise syn_noise_seeded(uint32_t seed);
// The next sample of an oscillator at hz; duty is the pulse width (0..1) of SYN_PULSE.
float syn_osc(SynOsc& osc, SynShape shape, double hz, float duty = 0.5f);
// Sets the filter's cutoff (Hz, clamped below Nyquist) and resonance (0 none .. 1 ringing).
void syn_filter_tune(SynFilter& filter, double cutoff_hz, double resonance);
// Runs one sample through the filter: its low-, band- and high-pass outputs.
SynFilterOut syn_filter(SynFilter& filter, float in);
// Attack-then-decay envelope at time t: linear rise over attack, then exponential fall
// reaching about -60 dB after decay seconds.
float syn_env_hit(double t, double attack, double decay);
// Attack-decay-sustain-release envelope at time t for a note held for held seconds.
float syn_env_adsr(double t, double held, double attack, double decay, double sustain,
                   double release);
// Exponential sweep from a to b as x goes 0..1 (a and b positive).
double syn_sweep(double a, double b, double x);

// Adds src into dst starting at sample at, scaled by gain; dst grows when src runs past its end.
void syn_mix(SynWave& dst, const SynWave& src, std::size_t at, float gain);
// Raised-cosine fade-in over the first in_s seconds and fade-out over the last out_s.
void syn_fade_edges(SynWave& wave, double in_s, double out_s);
// Scales the signal so its largest sample has magnitude peak (silence stays silent).
void syn_normalize(SynWave& wave, float peak);
// Root-mean-square level of the signal.
float syn_rms(const SynWave& wave);
// The level of a signal as the ear weighs it: the root-mean-square over its active part, which
// is every 100 ms block (blocks 50 ms apart) within 10 dB of the loudest block. Silence and
// decaying tails fall below the gate, so a short blast and a long loop are measured alike.
float syn_active_rms(const float* samples, std::size_t count);
float syn_active_rms(const SynWave& wave);
// Decibels relative to full scale of a level or a sample magnitude (-200 for silence).
float syn_dbfs(float level);
// Peak limiter: turns the gain down just ahead of every sample that would pass ceiling (a 2 ms
// ramp) and lets it recover over about release_s, so peaks are held without clipping the wave.
// With wrap set the gain runs round the end onto the start, for loops.
void syn_limit(SynWave& wave, float ceiling, double release_s, bool wrap);
// Sets the active level (syn_active_rms) to target and holds every peak under ceiling.
void syn_master(SynWave& wave, float target, float ceiling, double release_s, bool wrap);
// Gentle saturation: tanh(drive * x) / tanh(drive); peaks never pass 1.
void syn_saturate(SynWave& wave, float drive);
// Removes any DC offset (one-pole high-pass at about 20 Hz).
void syn_dc_block(SynWave& wave);
// Feedback echo: copies of the signal every delay_s, each feedback times the last, mixed at wet.
void syn_echo(SynWave& wave, double delay_s, float feedback, float wet);
// Small room reverb (parallel combs into all-passes); room 0..1 sets the decay, wet the mix.
// With wrap set the tail that runs past the end is folded back onto the start, for loops.
void syn_reverb(SynWave& wave, float wet, float room, bool wrap);

// The signal as a RIFF WAV file: PCM, 16-bit, mono, SYN_RATE.
std::vector<uint8_t> syn_wav(const SynWave& wave);
// The signal as an OGG Vorbis file (libvorbisenc, variable bit rate at quality -0.1..1, mono,
// SYN_RATE) whose logical stream carries the given serial number; empty when encoding fails.
std::vector<uint8_t> syn_ogg(const SynWave& wave, float quality, uint32_t serial);
