// The Vorbis set-up check: which streams the decoder would be handed, and which codebooks it
// cannot build (and, asked again, crashes on).
#include "audio/vorbis.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A 20 ms tone from our synthesizer, three pages: identification, comment and set-up, sound.
// The fuzz seed carries one leading byte that picks the target's mode.
Bytes tone() {
  Bytes seed = read_bytes(TV_SOURCE_DIR "/tests/fuzz/seeds/pack_sound_fuzz/tone_effect.ogg");
  if (!seed.empty()) seed.erase(seed.begin());
  return seed;
}

// The same tone with one byte in a codebook's code lengths changed and the page checksum made
// right again (found by the sound fuzz target: SDL_mixer's decoding divides by zero in libvorbis).
Bytes tripping_tone() {
  return read_bytes(TV_SOURCE_DIR "/tests/tools/data/vorbis_setup_divides_by_zero.ogg");
}

// ---- A small Ogg writer of our own, for streams whose set-up holds one chosen codebook --------

uint32_t ogg_crc(const Bytes& page) {
  uint32_t crc = 0;
  for (uint8_t byte : page) {
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

void put_le32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// One packet on one page of stream `serial`.
Bytes page(const Bytes& packet, uint32_t serial, uint32_t sequence, bool first) {
  Bytes p = {'O', 'g', 'g', 'S', 0, static_cast<uint8_t>(first ? 2 : 0)};
  p.resize(26, 0);
  put_le32(p, 14, serial);
  put_le32(p, 18, sequence);
  size_t left = packet.size();
  Bytes lacing;
  while (left >= 255) {
    lacing.push_back(255);
    left -= 255;
  }
  lacing.push_back(static_cast<uint8_t>(left));
  p.push_back(static_cast<uint8_t>(lacing.size()));
  p.insert(p.end(), lacing.begin(), lacing.end());
  p.insert(p.end(), packet.begin(), packet.end());
  put_le32(p, 22, ogg_crc(p));
  return p;
}

struct BitWriter {
  Bytes bytes;
  size_t bit = 0;
  void put(uint32_t value, int count) {
    for (int i = 0; i < count; ++i, ++bit) {
      if (bit % 8 == 0) bytes.push_back(0);
      if ((value >> i) & 1) bytes.back() |= static_cast<uint8_t>(1 << (bit % 8));
    }
  }
};

Bytes header(uint8_t type, const Bytes& body) {
  Bytes h = {type, 'v', 'o', 'r', 'b', 'i', 's'};
  h.insert(h.end(), body.begin(), body.end());
  return h;
}

enum Layout { PLAIN, SPARSE, ORDERED };

// A set-up packet whose only codebook has these code lengths (0: an unused entry, sparse only;
// for ORDERED, the counts of entries of length 1, 2, 3 ... from the first length given).
Bytes setup_with_book(Layout layout, const std::vector<uint32_t>& lengths) {
  BitWriter w;
  w.put(0, 8);  // one codebook
  w.put(0x564342, 24);
  w.put(1, 16);  // dimension
  if (layout == ORDERED) {
    uint32_t entries = 0;
    for (uint32_t run : lengths) entries += run;
    w.put(entries, 24);
    w.put(1, 1);
    w.put(0, 5);  // the first length is 1
    uint32_t entry = 0;
    for (uint32_t run : lengths) {
      int width = 0;
      for (uint32_t left = entries - entry; left; left >>= 1) ++width;
      w.put(run, width);
      entry += run;
    }
  } else {
    w.put(static_cast<uint32_t>(lengths.size()), 24);
    w.put(0, 1);
    w.put(layout == SPARSE ? 1 : 0, 1);
    for (uint32_t length : lengths) {
      if (layout == SPARSE) w.put(length ? 1 : 0, 1);
      if (length) w.put(length - 1, 5);
    }
  }
  w.put(0, 4);  // no lookup table
  return header(5, w.bytes);
}

Bytes stream_with_setup(const Bytes& setup, uint32_t serial = 7) {
  Bytes out = page(header(1, Bytes(23, 0)), serial, 0, true);
  const Bytes comment = page(header(3, Bytes(8, 0)), serial, 1, false);
  out.insert(out.end(), comment.begin(), comment.end());
  const Bytes last = page(setup, serial, 2, false);
  out.insert(out.end(), last.begin(), last.end());
  return out;
}

Bytes joined(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

VorbisShape shape(const Bytes& b) {
  return vorbis_shape(b.data(), b.size());
}

TEST(VorbisSetup, OurToneAndItsDamagedForms) {
  const Bytes whole = tone();
  const Bytes trips = tripping_tone();
  ASSERT_EQ(whole.size(), 3495u);
  ASSERT_EQ(trips.size(), whole.size());
  Bytes unsealed = trips;  // the changed byte without the checksum made right again
  for (size_t i = 80; i < 84; ++i) unsealed[i] = whole[i];
  const Bytes wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  const struct {
    const char* name;
    Bytes bytes;
    VorbisShape expected;
  } cases[] = {
      {"our tone", whole, VORBIS_DECODABLE},
      {"a codebook that does not make a whole code", trips, VORBIS_TRIPS_DECODER},
      // The Ogg layer drops a page whose checksum is wrong: the decoder never sees that set-up.
      {"the same page with a wrong checksum", unsealed, VORBIS_DECODABLE},
      {"cut inside the set-up page", Bytes(trips.begin(), trips.begin() + 1000), VORBIS_DECODABLE},
      {"headers only, then the damaged set-up as a second stream", joined(whole, trips),
       VORBIS_TRIPS_DECODER},
      {"junk before the damaged stream", joined(Bytes(100, 'x'), trips), VORBIS_NOT_OGG},
      {"a damaged stream after junk inside an Ogg file",
       joined(joined(whole, Bytes(100, 'x')), trips), VORBIS_TRIPS_DECODER},
      {"a WAV", wav, VORBIS_NOT_OGG},
      {"nothing", Bytes{}, VORBIS_NOT_OGG},
      {"the capture pattern alone", Bytes{'O', 'g', 'g', 'S'}, VORBIS_DECODABLE},
  };
  for (const auto& c : cases) EXPECT_EQ(shape(c.bytes), c.expected) << c.name;
  EXPECT_EQ(vorbis_shape(nullptr, 10), VORBIS_NOT_OGG);
}

TEST(VorbisSetup, CodeLengthsMustFillTheTreeExactly) {
  const struct {
    const char* name;
    Layout layout;
    std::vector<uint32_t> lengths;
    VorbisShape expected;
  } cases[] = {
      {"two words of one bit", PLAIN, {1, 1}, VORBIS_DECODABLE},
      {"1, 2, 3, 3", PLAIN, {3, 1, 3, 2}, VORBIS_DECODABLE},
      {"one word of one bit (the decoder's one exception)", PLAIN, {1}, VORBIS_DECODABLE},
      {"one word of two bits", PLAIN, {2}, VORBIS_TRIPS_DECODER},
      {"a tree left half empty", PLAIN, {1, 2}, VORBIS_TRIPS_DECODER},
      {"a tree overfilled", PLAIN, {1, 1, 2}, VORBIS_TRIPS_DECODER},
      {"32-bit words filling the tree",
       PLAIN,
       {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
        18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 32},
       VORBIS_DECODABLE},
      {"sparse, unused entries not counted", SPARSE, {0, 1, 0, 2, 2, 0}, VORBIS_DECODABLE},
      {"sparse, one used word of one bit", SPARSE, {0, 0, 1}, VORBIS_DECODABLE},
      {"sparse, no entry used", SPARSE, {0, 0, 0}, VORBIS_DECODABLE},
      {"sparse, a hole", SPARSE, {1, 0, 3}, VORBIS_TRIPS_DECODER},
      {"ordered, one word of 1 bit, one of 2, two of 3", ORDERED, {1, 1, 2}, VORBIS_DECODABLE},
      {"ordered, three words of 2 bits, one of 3", ORDERED, {0, 3, 1}, VORBIS_TRIPS_DECODER},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shape(stream_with_setup(setup_with_book(c.layout, c.lengths))), c.expected) << c.name;
  }
}

TEST(VorbisSetup, OnlyAStreamThatBeganWithAnIdentificationHeaderIsJudged) {
  const Bytes bad = setup_with_book(PLAIN, {1, 2});
  // The set-up as the first packet of its stream: the decoder refuses the stream at once.
  EXPECT_EQ(shape(page(bad, 9, 0, true)), VORBIS_DECODABLE);
  // Two streams side by side: the second one's damage is found.
  EXPECT_EQ(shape(joined(stream_with_setup(setup_with_book(PLAIN, {1, 1}), 1),
                         stream_with_setup(bad, 2))),
            VORBIS_TRIPS_DECODER);
}

// Pages of a stream whose headers are all read are passed over without their checksums; a
// page among them that does not hold must still send the search into its own bytes, where a
// capture pattern may start a stream the decoder is handed.
TEST(VorbisSetup, APageThatDoesNotHoldIsSearchedAfterTheHeadersToo) {
  const Bytes headers = stream_with_setup(setup_with_book(PLAIN, {1, 1}), 1);
  const Bytes hidden = stream_with_setup(setup_with_book(PLAIN, {1, 2}), 2);
  Bytes sound = Bytes(40, 'x');
  sound.insert(sound.end(), hidden.begin(), hidden.end());
  const Bytes holding = page(sound, 1, 3, false);
  Bytes spoiled = holding;
  spoiled[22] ^= 0x5A;
  Bytes spoiled_ending_in_o = page(Bytes{'x', 'x', 'O'}, 1, 3, false);
  spoiled_ending_in_o[22] ^= 0x5A;
  const struct {
    const char* name;
    Bytes bytes;
    VorbisShape expected;
  } cases[] = {
      {"inside a page that holds: sound, never a stream", joined(headers, holding),
       VORBIS_DECODABLE},
      {"inside a page with a wrong checksum: found", joined(headers, spoiled),
       VORBIS_TRIPS_DECODER},
      {"after sound pages, on pages of its own", joined(joined(headers, holding), hidden),
       VORBIS_TRIPS_DECODER},
      {"its capture pattern begun in the last byte of a page with a wrong checksum",
       joined(joined(headers, spoiled_ending_in_o), Bytes(hidden.begin() + 1, hidden.end())),
       VORBIS_TRIPS_DECODER},
  };
  for (const auto& c : cases) EXPECT_EQ(shape(c.bytes), c.expected) << c.name;
}

}  // namespace
