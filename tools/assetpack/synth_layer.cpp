/*
 * Renders one layer sample by sample and adds it into the wave, starting at the layer's start
 * sample. Each sample takes the glided pitch, bent by vibrato, through the oscillator and then the
 * optional filter, whose cutoff is retuned every RETUNE_EVERY samples. The result is scaled by the
 * hit envelope, the chop and a final fade before it is summed into the wave.
 */
#include "tools/assetpack/synth_layer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double CUT_FADE = 0.004;  // seconds of fade where a layer is cut
constexpr int RETUNE_EVERY = 16;    // samples between filter retunes during a sweep

// A second value at or below zero holds the first; otherwise syn_sweep moves from a toward b as x
// runs from 0 to 1.
double glide(double a, double b, double x) {
  return b > 0.0 ? syn_sweep(a, b, x) : a;
}

// SYN_PASS_NONE, or any value outside the enum, returns the unfiltered sample.
float pick(const SynFilterOut& out, SynPass pass, float dry) {
  switch (pass) {
    case SYN_PASS_LOW:
      return out.low;
    case SYN_PASS_BAND:
      return out.band;
    case SYN_PASS_HIGH:
      return out.high;
    case SYN_PASS_NONE:
      break;
  }
  return dry;
}

}  // namespace

void syn_add_layer(SynWave& wave, const SynLayer& layer) {
  const int start = syn_samples(layer.at);
  const int count = syn_samples(layer.length);
  if (count <= 0) return;
  // Grows the wave with zeros so that start + count fits; earlier samples are kept and the layer
  // is summed onto them.
  if (wave.size() < static_cast<std::size_t>(start + count)) wave.resize(start + count, 0.0f);
  SynOsc osc;
  osc.noise = syn_noise_seeded(layer.seed);
  osc.held = syn_noise(osc.noise);
  SynFilter filter;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SYN_RATE;
    const double x = static_cast<double>(i) / count;
    // The cutoff moves in steps of 16 samples, and the first retune happens at sample 0 before any
    // filtering.
    if (layer.pass != SYN_PASS_NONE && i % RETUNE_EVERY == 0)
      syn_filter_tune(filter, glide(layer.cut0, layer.cut1, x), layer.resonance);
    double hz = glide(layer.hz0, layer.hz1, x);
    if (layer.vibrato > 0.0)
      hz *= std::exp2(layer.vibrato / 12.0 * std::sin(2.0 * PI * layer.vibrato_hz * t));
    const float dry = syn_osc(osc, layer.shape, hz, layer.duty);
    const float wet =
        layer.pass == SYN_PASS_NONE ? dry : pick(syn_filter(filter, dry), layer.pass, dry);
    float level = syn_env_hit(t, layer.attack, layer.decay) * layer.gain;
    if (layer.chop > 0.0f)
      level *= 1.0f -
               layer.chop * static_cast<float>(0.5 + 0.5 * std::sin(2.0 * PI * layer.chop_hz * t));
    const double left = layer.length - t;
    // Example: with 2 ms left the level is halved, and it reaches zero at the layer's end.
    if (left < CUT_FADE) level *= static_cast<float>(std::max(0.0, left / CUT_FADE));
    wave[start + i] += wet * level;
  }
}
