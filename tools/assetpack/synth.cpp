/*
 * Builds mono sound at SYN_RATE from per-sample generators, shapes it with envelopes, a filter and
 * effects, masters its level, and encodes it as WAV or OGG Vorbis bytes. Oscillators, noise and
 * filters keep their running state in caller-owned structs, so each call advances that state by
 * one sample; a filter needs syn_filter_tune before syn_filter gives useful output. syn_master
 * chains syn_active_rms and syn_limit. VorbisEncoder wraps libvorbis and the ogg stream, and
 * syn_ogg must send the headers first, then the samples, then an empty write to end the stream,
 * then a final flush.
 */
#include "tools/assetpack/synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

constexpr int SINE_SIZE = 4096;

// One cycle of a sine with a guard point, so that interpolation never reads past the end.
const std::array<float, SINE_SIZE + 1>& sine_table() {
  // Built once on first use; entry SINE_SIZE equals entry 0 up to rounding, so syn_sine can read i
  // + 1 for any i below SINE_SIZE.
  static const std::array<float, SINE_SIZE + 1> table = [] {
    std::array<float, SINE_SIZE + 1> t{};
    for (int i = 0; i <= SINE_SIZE; ++i)
      t[i] = static_cast<float>(std::sin(2.0 * PI * i / SINE_SIZE));
    return t;
  }();
  return table;
}

// Correction that removes the step of a saw or pulse edge at phase t (PolyBLEP), so that the
// oscillators do not alias into a harsh buzz at this low sample rate.
double blep(double t, double dt) {
  // Nonzero only within one sample either side of the wrap. With dt 0.01, t 0.005 scales to 0.5
  // and gives -0.25; t 0.995 scales to -0.5 and gives 0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

float shape_sample(SynOsc& osc, SynShape shape, double dt, float duty) {
  const double t = osc.phase;
  switch (shape) {
    case SYN_SINE:
      return syn_sine(t);
    case SYN_TRIANGLE:
      // Phase 0 gives -1, phase 0.5 gives 1 and phase 1 gives -1 again.
      return static_cast<float>(1.0 - 4.0 * std::fabs(t - 0.5));
    case SYN_SAW:
      // The ramp drops from 1 to -1 where the phase wraps, so the correction is subtracted there.
      return static_cast<float>(2.0 * t - 1.0 - blep(t, dt));
    case SYN_PULSE: {
      const double width = std::clamp(static_cast<double>(duty), 0.02, 0.98);
      // The wave rises at phase 0 and falls at width. Shifting the phase by width puts the falling
      // edge where blep expects a wrap: with width 0.25, t 0.26 becomes 0.01.
      double v = t < width ? 1.0 : -1.0;
      v += blep(t, dt);
      v -= blep(std::fmod(t + 1.0 - width, 1.0), dt);
      return static_cast<float>(v);
    }
    case SYN_NOISE:
      // SYN_NOISE draws a fresh sample on every call, while SYN_CRUNCH repeats the value syn_osc
      // draws at each wrap, which is 0 until the first wrap.
      return syn_noise(osc.noise);
    case SYN_CRUNCH:
      return osc.held;
  }
  return 0.0f;
}

// Stores a little-endian integer of the given byte count at out[at].
void put_le(std::vector<uint8_t>& out, std::size_t at, uint32_t value, int bytes) {
  // Writes the low byte first; the caller must have sized out to hold at + bytes.
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void put_tag(std::vector<uint8_t>& out, std::size_t at, const char* tag) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(tag[i]);
}

// Appends every page the stream has ready (flush forces out a partial page).
void drain_pages(ogg_stream_state& stream, std::vector<uint8_t>& out, bool flush) {
  ogg_page page;
  // pageout returns only full pages, while flush also emits whatever partial page is buffered.
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
}

// The libvorbis encoder and the ogg stream around it, with their set-up and tear-down.
struct VorbisEncoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  bool ready = false;

  VorbisEncoder(float quality, uint32_t serial) {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    // On failure ready stays false, so the destructor clears only info and comment, the two
    // structs initialised before this point.
    if (vorbis_encode_init_vbr(&info, 1, SYN_RATE, quality) != 0) return;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, static_cast<int>(serial));
    ready = true;
  }
  ~VorbisEncoder() {
    if (ready) {
      ogg_stream_clear(&stream);
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  // The three header packets, each on its own page as the format asks.
  void write_headers(std::vector<uint8_t>& out) {
    ogg_packet id, tags, books;
    // The comment struct was only initialised, so the tags packet carries no user tags.
    vorbis_analysis_headerout(&dsp, &comment, &id, &tags, &books);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &tags);
    ogg_stream_packetin(&stream, &books);
    drain_pages(stream, out, true);
  }

  // Hands count samples (0 marks the end) to the encoder and collects the finished pages.
  void write_samples(const float* samples, int count, std::vector<uint8_t>& out) {
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      // Mono, so only channel 0 of the analysis buffer is filled.
      std::copy(samples, samples + count, buffer[0]);
    }
    // A count of 0 tells libvorbis the stream has ended, which lets blockout release the last
    // blocks.
    vorbis_analysis_wrote(&dsp, count);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        drain_pages(stream, out, false);
      }
    }
  }
};

}  // namespace

int syn_samples(double seconds) {
  // For example, 0.1 seconds gives 2205 samples.
  return static_cast<int>(std::lround(seconds * SYN_RATE));
}

double syn_note_hz(double note) {
  // Note 60 gives 440 * 2^(-9/12), about 261.63 Hz.
  return 440.0 * std::exp2((note - 69.0) / 12.0);
}

float syn_sine(double cycles) {
  // Only the fractional part is used, so negative phases wrap: -0.25 becomes 0.75, which is table
  // position 3072.
  const double x = (cycles - std::floor(cycles)) * SINE_SIZE;
  // The clamp keeps i + 1 within the table if rounding makes x reach SINE_SIZE.
  const int i = std::min(static_cast<int>(x), SINE_SIZE - 1);
  const float f = static_cast<float>(x - i);
  const auto& table = sine_table();
  return table[i] + (table[i + 1] - table[i]) * f;
}

float syn_noise(SynNoise& noise) {
  uint32_t x = noise.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  noise.state = x;
  // The signed cast maps the state to -2^31..2^31-1, so the result lies in -1 up to just under 1.
  return static_cast<float>(static_cast<int32_t>(x) / 2147483648.0);
}

SynNoise syn_noise_seeded(uint32_t seed) {
  SynNoise noise;
  noise.state = seed * 2654435761u + 0x6D2B79F5u;
  // Only one seed can make the formula yield zero, and that case is replaced here.
  if (noise.state == 0) noise.state = 0x2545F491u;  // xorshift never leaves zero
  // Discards the first four outputs before the generator is handed out.
  for (int i = 0; i < 4; ++i) syn_noise(noise);
  return noise;
}

float syn_osc(SynOsc& osc, SynShape shape, double hz, float duty) {
  // Phase step per sample, capped at half a cycle. 441 Hz gives 0.02, and a negative hz gives 0,
  // which freezes the phase.
  const double dt = std::clamp(hz / SYN_RATE, 0.0, 0.5);
  const float out = shape_sample(osc, shape, dt, duty);
  osc.phase += dt;
  // Since dt is at most 0.5, the phase stays below 1.5 and one subtraction brings it back under 1.
  if (osc.phase >= 1.0) {
    osc.phase -= 1.0;
    // Drawn on every wrap whatever the shape, so the oscillator's noise state moves on for each
    // shape.
    osc.held = syn_noise(osc.noise);
  }
  return out;
}

void syn_filter_tune(SynFilter& filter, double cutoff_hz, double resonance) {
  // At 22050 samples per second the cutoff stays between 10 Hz and 10804.5 Hz.
  const double fc = std::clamp(cutoff_hz, 10.0, SYN_RATE * 0.49);
  const double g = std::tan(PI * fc / SYN_RATE);
  // Damping k falls from 2 at resonance 0 to 0.04 at resonance 1. Lower k gives a sharper, more
  // ringing peak.
  const double k = 2.0 - 1.96 * std::clamp(resonance, 0.0, 1.0);
  filter.k = static_cast<float>(k);
  filter.a1 = static_cast<float>(1.0 / (1.0 + g * (g + k)));
  filter.a2 = static_cast<float>(g * filter.a1);
  filter.a3 = static_cast<float>(g * filter.a2);
}

SynFilterOut syn_filter(SynFilter& filter, float in) {
  const float v3 = in - filter.s2;
  const float v1 = filter.a1 * filter.s1 + filter.a2 * v3;
  const float v2 = filter.s2 + filter.a2 * filter.s1 + filter.a3 * v3;
  // Trapezoidal update: each integrator state becomes twice the new output minus the old state.
  filter.s1 = 2.0f * v1 - filter.s1;
  filter.s2 = 2.0f * v2 - filter.s2;
  // The high-pass output is whatever the low and damped band outputs leave of the input.
  return {v2, v1, in - filter.k * v1 - v2};
}

float syn_env_hit(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  // A zero attack skips this branch, because t is already at least 0 here.
  if (t < attack) return static_cast<float>(t / attack);
  const double d = std::max(decay, 1e-4);
  // exp(-6.9) is about 0.001, which is -60 dB, reached when decay seconds have passed since the
  // attack.
  return static_cast<float>(std::exp(-6.9 * (t - attack) / d));
}

float syn_env_adsr(double t, double held, double attack, double decay, double sustain,
                   double release) {
  auto level_at = [&](double u) {
    if (u < attack) return u / std::max(attack, 1e-4);
    const double x = (u - attack) / std::max(decay, 1e-4);
    // After decay seconds exp(-5) leaves about 0.7% of the gap above sustain.
    return sustain + (1.0 - sustain) * std::exp(-5.0 * x);
  };
  if (t < 0.0) return 0.0f;
  if (t < held) return static_cast<float>(level_at(t));
  const double r = (t - held) / std::max(release, 1e-4);
  if (r >= 1.0) return 0.0f;
  // Exponential-looking fall that still reaches zero exactly at the end of the release.
  return static_cast<float>(level_at(held) * (1.0 - r) * (1.0 - r));
}

double syn_sweep(double a, double b, double x) {
  // With a = 100, b = 400 and x = 0.5 the result is 200.
  return a * std::pow(b / a, std::clamp(x, 0.0, 1.0));
}

void syn_mix(SynWave& dst, const SynWave& src, std::size_t at, float gain) {
  // Samples added by the resize start at zero before src is summed in.
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void syn_fade_edges(SynWave& wave, double in_s, double out_s) {
  const std::size_t n = wave.size();
  // Each fade is capped at the wave's length. A length of 0 skips its loop, so there is no
  // division by zero.
  const std::size_t in_n = std::min<std::size_t>(n, syn_samples(in_s));
  const std::size_t out_n = std::min<std::size_t>(n, syn_samples(out_s));
  for (std::size_t i = 0; i < in_n; ++i)
    wave[i] *= static_cast<float>(0.5 - 0.5 * std::cos(PI * i / in_n));
  for (std::size_t i = 0; i < out_n; ++i)
    wave[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(PI * i / out_n));
}

void syn_normalize(SynWave& wave, float peak) {
  float top = 0.0f;
  for (float v : wave) top = std::max(top, std::fabs(v));
  if (top <= 1e-9f) return;
  const float gain = peak / top;
  for (float& v : wave) v *= gain;
}

float syn_rms(const SynWave& wave) {
  if (wave.empty()) return 0.0f;
  double sum = 0.0;
  for (float v : wave) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / wave.size()));
}

float syn_active_rms(const float* samples, std::size_t count) {
  // Blocks of 2205 samples with a hop of 1102.
  const std::size_t block = static_cast<std::size_t>(syn_samples(0.1));
  const std::size_t hop = block / 2;
  std::vector<double> powers;
  // The at == 0 test always measures a first, possibly partial, block. Later blocks that would run
  // past count are dropped: with count 5000 the starts are 0, 1102 and 2204.
  for (std::size_t at = 0; at == 0 || at + block <= count; at += hop) {
    const std::size_t end = std::min(count, at + block);
    double sum = 0.0;
    for (std::size_t i = at; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    powers.push_back(end > at ? sum / static_cast<double>(end - at) : 0.0);
  }
  // powers is never empty here, because the first block is always pushed.
  const double loudest = *std::max_element(powers.begin(), powers.end());
  double sum = 0.0;
  int used = 0;
  for (double p : powers)
    if (p > 0.0 && p >= loudest * 0.1) {  // within 10 dB
      sum += p;
      ++used;
    }
  // Gated blocks are averaged as power and then square-rooted, so the result is an RMS level.
  return used ? static_cast<float>(std::sqrt(sum / used)) : 0.0f;
}

float syn_active_rms(const SynWave& wave) {
  return syn_active_rms(wave.data(), wave.size());
}

float syn_dbfs(float level) {
  // For example, 0.5 gives about -6.02.
  return level > 1e-10f ? 20.0f * std::log10(level) : -200.0f;
}

void syn_limit(SynWave& wave, float ceiling, double release_s, bool wrap) {
  const std::size_t n = wave.size();
  if (n == 0) return;
  // Round a loop each pass goes round twice, the first time only to learn what the other end
  // holds; the last round is the one kept.
  const int rounds = wrap ? 2 : 1;
  std::vector<float> gain(n);
  // 2 ms rounds to 44 samples, so the gain can move by at most 1/44 per sample.
  const float ramp = 1.0f / static_cast<float>(std::max(1, syn_samples(0.002)));
  float next = 1.0f;
  // With wrap, the first round ends holding the gain needed at the start, and the second round
  // carries it on from the last sample backwards.
  for (int round = rounds; round-- > 0;)  // backwards: the gain falls ahead of each peak
    for (std::size_t k = n; k-- > 0;) {
      const float mag = std::fabs(wave[k]);
      // Takes the lower of the gain this sample needs and the gain ramped back from later samples.
      next = std::min(mag > ceiling ? ceiling / mag : 1.0f, next + ramp);
      gain[k] = next;
    }
  const float recover =
      1.0f - static_cast<float>(std::exp(-1.0 / std::max(1.0, release_s * SYN_RATE)));
  float g = 1.0f;
  for (int round = rounds; round-- > 0;)  // forwards: it comes back up slowly
    for (std::size_t k = 0; k < n; ++k) {
      // The gain drops at once to what gain[k] allows and recovers exponentially. Only the final
      // round writes to the wave, so with wrap the first round only carries g round from the end.
      g = std::min(gain[k], g + (1.0f - g) * recover);
      if (round == 0) wave[k] *= g;
    }
}

void syn_master(SynWave& wave, float target, float ceiling, double release_s, bool wrap) {
  // Limiting takes a little level off; a second pass makes it up.
  for (int pass = 0; pass < 2; ++pass) {
    const float now = syn_active_rms(wave);
    // A silent wave is left as it is, because there is no gain that could reach the target.
    if (now <= 1e-9f) return;
    const float gain = target / now;
    for (float& v : wave) v *= gain;
    syn_limit(wave, ceiling, release_s, wrap);
  }
}

void syn_saturate(SynWave& wave, float drive) {
  // Dividing by tanh(drive) maps an input of 1 to exactly 1.
  const float norm = std::tanh(drive);
  for (float& v : wave) v = std::tanh(drive * v) / norm;
}

void syn_dc_block(SynWave& wave) {
  // About 0.9943 at this rate: y = x - previous x + r * previous y.
  const float r = 1.0f - static_cast<float>(2.0 * PI * 20.0 / SYN_RATE);
  float prev_in = 0.0f, prev_out = 0.0f;
  for (float& v : wave) {
    const float out = v - prev_in + r * prev_out;
    prev_in = v;
    prev_out = out;
    v = out;
  }
}

void syn_echo(SynWave& wave, double delay_s, float feedback, float wet) {
  const std::size_t delay = std::max(1, syn_samples(delay_s));
  SynWave line(wave.size(), 0.0f);
  for (std::size_t i = delay; i < wave.size(); ++i)
    line[i] = (wave[i - delay] + line[i - delay]) * feedback;
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] += line[i] * wet;
}

void syn_reverb(SynWave& wave, float wet, float room, bool wrap) {
  // Comb and all-pass lengths in samples: mutually prime so the echoes do not pile up.
  constexpr std::array<int, 4> COMB = {557, 593, 641, 677};
  constexpr std::array<int, 2> ALLPASS = {277, 211};
  // Comb feedback ranges from 0.70 to 0.97. A higher value gives a longer decay.
  const float feedback = 0.70f + 0.27f * std::clamp(room, 0.0f, 1.0f);
  constexpr float DAMP = 0.35f;
  // Without wrap, reverb that would sound past the end is cut off. With wrap, two seconds of tail
  // are computed.
  const std::size_t tail = wrap ? static_cast<std::size_t>(SYN_RATE) * 2 : 0;
  const std::size_t n = wave.size();
  SynWave out(n + tail, 0.0f);
  for (int len : COMB) {
    std::vector<float> line(len, 0.0f);
    float low = 0.0f;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n + tail; ++i) {
      const float in = i < n ? wave[i] : 0.0f;
      const float y = line[pos];
      // One-pole low-pass in the comb's feedback, so high frequencies die away sooner than low
      // ones.
      low = y * (1.0f - DAMP) + low * DAMP;
      line[pos] = in + low * feedback;
      if (++pos == static_cast<std::size_t>(len)) pos = 0;
      // Four combs run in parallel, each weighted 0.25.
      out[i] += y * 0.25f;
    }
  }
  for (int len : ALLPASS) {
    std::vector<float> line(len, 0.0f);
    std::size_t pos = 0;
    for (float& v : out) {
      const float y = line[pos];
      line[pos] = v + y * 0.5f;
      // Each all-pass has gain 0.5, and the two run in series over the summed comb output.
      v = y - v * 0.5f;
      if (++pos == static_cast<std::size_t>(len)) pos = 0;
    }
  }
  for (std::size_t i = 0; i < n; ++i) wave[i] += out[i] * wet;
  // A loop hears the previous pass's tail at its start.
  for (std::size_t i = 0; i < tail && n > 0; ++i) wave[i % n] += out[n + i] * wet;
}

std::vector<uint8_t> syn_wav(const SynWave& wave) {
  constexpr std::size_t HEADER = 44;
  // Two bytes per 16-bit sample.
  const uint32_t data_bytes = static_cast<uint32_t>(wave.size() * 2);
  std::vector<uint8_t> out(HEADER + data_bytes, 0);
  put_tag(out, 0, "RIFF");
  // The RIFF size counts everything after its first 8 bytes: the 36 remaining header bytes plus
  // the data.
  put_le(out, 4, 36 + data_bytes, 4);
  put_tag(out, 8, "WAVE");
  put_tag(out, 12, "fmt ");
  put_le(out, 16, 16, 4);            // format chunk size
  put_le(out, 20, 1, 2);             // PCM
  put_le(out, 22, 1, 2);             // mono
  put_le(out, 24, SYN_RATE, 4);      // samples per second
  put_le(out, 28, SYN_RATE * 2, 4);  // bytes per second
  put_le(out, 32, 2, 2);             // bytes per frame
  put_le(out, 34, 16, 2);            // bits per sample
  put_tag(out, 36, "data");
  put_le(out, 40, data_bytes, 4);
  for (std::size_t i = 0; i < wave.size(); ++i) {
    // Clamped first, so -1 maps to -32767 and no value overflows int16.
    const long s = std::lround(std::clamp(wave[i], -1.0f, 1.0f) * 32767.0f);
    put_le(out, HEADER + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(s)), 2);
  }
  return out;
}

std::vector<uint8_t> syn_ogg(const SynWave& wave, float quality, uint32_t serial) {
  VorbisEncoder encoder(quality, serial);
  // The encoder's destructor releases libvorbis state on both returns.
  if (!encoder.ready) return {};
  std::vector<uint8_t> out;
  encoder.write_headers(out);
  constexpr std::size_t CHUNK = 4096;
  for (std::size_t at = 0; at < wave.size(); at += CHUNK) {
    const int count = static_cast<int>(std::min(CHUNK, wave.size() - at));
    encoder.write_samples(wave.data() + at, count, out);
  }
  // The empty write ends the stream, and the flush then emits the last partial page.
  encoder.write_samples(nullptr, 0, out);
  drain_pages(encoder.stream, out, true);
  return out;
}
