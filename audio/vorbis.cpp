#include "audio/vorbis.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// ---- Ogg pages and packets -------------------------------------------------------------------

constexpr size_t OGG_PAGE_HEADER = 27;
constexpr size_t OGG_CRC_AT = 22;
constexpr uint8_t OGG_CONTINUED = 0x01;
constexpr uint8_t OGG_FIRST_PAGE = 0x02;

// The Ogg checksum: CRC-32 with polynomial 0x04C11DB7, most significant bit first, no inversion.
// Eight tables take eight bytes a step (the header pages and any page that starts a stream or a
// search are checked at every first start of a track): OGG_CRC[k][i] is the checksum of byte i
// followed by k zero bytes.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr CrcTables OGG_CRC = [] {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    t[0][i] = r;
  }
  for (size_t k = 1; k < t.size(); ++k) {
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
  }
  return t;
}();

uint32_t le32_at(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

uint32_t crc_add(uint32_t crc, const uint8_t* b, size_t n) {
  size_t i = 0;
  // The checksum so far goes with the first four bytes; the next four only pass through tables.
  for (; i + 8 <= n; i += 8) {
    crc ^= static_cast<uint32_t>(b[i]) << 24 | static_cast<uint32_t>(b[i + 1]) << 16 |
           static_cast<uint32_t>(b[i + 2]) << 8 | b[i + 3];
    crc = OGG_CRC[7][crc >> 24] ^ OGG_CRC[6][(crc >> 16) & 0xFF] ^ OGG_CRC[5][(crc >> 8) & 0xFF] ^
          OGG_CRC[4][crc & 0xFF] ^ OGG_CRC[3][b[i + 4]] ^ OGG_CRC[2][b[i + 5]] ^
          OGG_CRC[1][b[i + 6]] ^ OGG_CRC[0][b[i + 7]];
  }
  for (; i < n; ++i) crc = (crc << 8) ^ OGG_CRC[0][((crc >> 24) ^ b[i]) & 0xFF];
  return crc;
}

// The page's checksum with its own checksum field read as zeros.
uint32_t page_crc(const uint8_t* page, size_t length) {
  static constexpr uint8_t ZEROS[4] = {};
  uint32_t crc = crc_add(0, page, OGG_CRC_AT);
  crc = crc_add(crc, ZEROS, 4);
  return crc_add(crc, page + OGG_CRC_AT + 4, length - OGG_CRC_AT - 4);
}

// The length of the page whose header is at `at` when all of it is there, else 0.
size_t page_extent(const uint8_t* data, size_t size, size_t at) {
  if (size - at < OGG_PAGE_HEADER || std::memcmp(data + at, "OggS", 4) != 0) return 0;
  const size_t segments = data[at + 26];
  if (size - at < OGG_PAGE_HEADER + segments) return 0;
  size_t length = OGG_PAGE_HEADER + segments;
  for (size_t i = 0; i < segments; ++i) length += data[at + OGG_PAGE_HEADER + i];
  return size - at < length ? 0 : length;
}

bool checksum_holds(const uint8_t* page, size_t length) {
  return page_crc(page, length) == le32_at(page + OGG_CRC_AT);
}

// One logical stream's first packets, gathered the way the Ogg library hands them out: a page
// out of sequence drops the packet it would have continued.
struct Stream {
  uint32_t serial = 0;
  uint32_t next_sequence = 0;
  bool identified = false;  // an identification header came first, as the decoder requires
  std::vector<uint8_t> partial;
  bool partial_open = false;
  int packets = 0;
};

// Only a stream's three headers matter here; its sound packets are never gathered.
constexpr int VORBIS_HEADERS = 3;

// ---- Bits of a Vorbis header, least significant first -------------------------------------

struct Bits {
  const uint8_t* data;
  size_t size;
  size_t bit = 0;
  bool overrun = false;

  uint32_t read(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      if (bit >= size * 8) {
        overrun = true;
        return 0;
      }
      value |= static_cast<uint32_t>((data[bit >> 3] >> (bit & 7)) & 1) << i;
      ++bit;
    }
    return value;
  }
  // Skips `count` bits at once (a lookup table's values), without reading them one by one.
  void skip(uint64_t count) {
    if (count > size * 8 - bit) {
      overrun = true;
      bit = size * 8;
      return;
    }
    bit += static_cast<size_t>(count);
  }
};

int ilog(uint32_t v) {
  int bits = 0;
  while (v) {
    ++bits;
    v >>= 1;
  }
  return bits;
}

// The largest r with r^dim <= entries: the count of values of a lattice lookup table.
uint64_t lookup1_values(uint32_t entries, uint32_t dim) {
  if (dim == 0) return 0;
  if (dim == 1) return entries;
  uint64_t r = 0;
  for (;;) {
    uint64_t power = 1;
    bool over = false;
    for (uint32_t i = 0; i < dim && !over; ++i) {
      power *= r + 1;
      over = power > entries;
    }
    if (over) return r;
    ++r;
  }
}

// Whether the code lengths of one codebook's used entries make a whole prefix code, summed as
// fractions of 2^32 (a length-n word takes 2^(32-n)): the decoder builds its tree from them and
// gives up on a set-up whose book over- or under-fills the tree. One used entry of length 1 is
// the exception it allows.
struct CodeLengths {
  uint64_t filled = 0;
  uint32_t used = 0;
  bool too_long = false;  // a length over 32, which the decoder refuses while reading the header

  void add(uint32_t length, uint32_t count) {
    if (count == 0) return;
    if (length > 32) {
      too_long = true;
      return;
    }
    used += count;
    // At most 2^24 entries of at most 2^31 each: the sum stays far below 2^64.
    filled += static_cast<uint64_t>(count) << (32 - length);
  }
  bool whole() const {
    constexpr uint64_t FULL = uint64_t{1} << 32;
    return used == 0 || filled == FULL || (used == 1 && filled == FULL / 2);
  }
};

enum BookRead { BOOK_WHOLE, BOOK_NOT_WHOLE, BOOK_UNREADABLE };

// Reads one codebook past its end and judges its code lengths.
BookRead read_codebook(Bits& in) {
  if (in.read(24) != 0x564342) return BOOK_UNREADABLE;
  const uint32_t dim = in.read(16);
  const uint32_t entries = in.read(24);
  CodeLengths lengths;
  if (in.read(1)) {  // ordered: runs of entries of one length, each run one longer
    uint32_t entry = 0;
    uint32_t length = in.read(5) + 1;
    while (entry < entries && !in.overrun) {
      const uint32_t run = in.read(ilog(entries - entry));
      if (run > entries - entry) return BOOK_UNREADABLE;
      lengths.add(length++, run);
      entry += run;
    }
  } else {
    const bool sparse = in.read(1) != 0;
    for (uint32_t i = 0; i < entries && !in.overrun; ++i) {
      if (!sparse || in.read(1)) lengths.add(in.read(5) + 1, 1);
    }
  }
  const uint32_t lookup = in.read(4);
  if (lookup > 2) return BOOK_UNREADABLE;
  if (lookup != 0) {
    in.skip(32 + 32);  // minimum and delta
    const uint32_t value_bits = in.read(4) + 1;
    in.read(1);
    const uint64_t values =
        lookup == 1 ? lookup1_values(entries, dim) : static_cast<uint64_t>(entries) * dim;
    in.skip(values * value_bits);
  }
  if (in.overrun || lengths.too_long) return BOOK_UNREADABLE;
  return lengths.whole() ? BOOK_WHOLE : BOOK_NOT_WHOLE;
}

// True when a set-up header (the packet after its type byte and "vorbis") holds a codebook the
// decoder refuses to build. libvorbis then leaves the books after it zeroed behind and takes them
// as built when asked to decode again, which SDL_mixer does: a zero dimension divides by zero.
// A header that cannot be read that far is refused whole by the decoder and is no danger.
bool setup_trips(const uint8_t* packet, size_t size) {
  Bits in{packet, size};
  const uint32_t books = in.read(8) + 1;
  for (uint32_t i = 0; i < books; ++i) {
    const BookRead book = read_codebook(in);
    if (book == BOOK_NOT_WHOLE) return true;
    if (book == BOOK_UNREADABLE) return false;
  }
  return false;
}

bool is_vorbis_header(const std::vector<uint8_t>& packet, uint8_t type) {
  return packet.size() >= 7 && packet[0] == type &&
         std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

// Judges a finished header packet of a stream; true when it trips the decoder.
bool header_trips(Stream& stream, const std::vector<uint8_t>& packet) {
  if (stream.packets == 1) stream.identified = is_vorbis_header(packet, 1);
  if (!is_vorbis_header(packet, 5) || !stream.identified) return false;
  return setup_trips(packet.data() + 7, packet.size() - 7);
}

Stream fresh_stream(uint32_t serial) {
  Stream stream;
  stream.serial = serial;
  return stream;
}

Stream& stream_for(std::vector<Stream>& streams, uint32_t serial, bool first_page) {
  for (Stream& s : streams) {
    if (s.serial == serial) {
      if (first_page) s = fresh_stream(serial);
      return s;
    }
  }
  streams.push_back(fresh_stream(serial));
  return streams.back();
}

// Adds one page's segments to its stream; true when a finished header packet trips the decoder.
bool page_trips(std::vector<Stream>& streams, const uint8_t* page) {
  const uint8_t flags = page[5];
  const uint32_t serial = le32_at(page + 14);
  const uint32_t sequence = le32_at(page + 18);
  Stream& stream = stream_for(streams, serial, (flags & OGG_FIRST_PAGE) != 0);
  if (sequence != stream.next_sequence || !(flags & OGG_CONTINUED)) {
    stream.partial.clear();
    stream.partial_open = false;
  }
  stream.next_sequence = sequence + 1;
  const size_t segments = page[26];
  const uint8_t* body = page + OGG_PAGE_HEADER + segments;
  bool skipping = (flags & OGG_CONTINUED) && !stream.partial_open;
  for (size_t i = 0; i < segments; ++i) {
    const uint8_t lace = page[OGG_PAGE_HEADER + i];
    if (!skipping && stream.packets < VORBIS_HEADERS) {
      stream.partial.insert(stream.partial.end(), body, body + lace);
    }
    body += lace;
    if (lace == 255) continue;
    if (!skipping && stream.packets < VORBIS_HEADERS) {
      ++stream.packets;
      if (header_trips(stream, stream.partial)) return true;
    }
    stream.partial.clear();
    skipping = false;
  }
  stream.partial_open = !skipping && segments > 0 && page[OGG_PAGE_HEADER + segments - 1] == 255;
  return false;
}

// The offset of the next "OggS" at or after `from`, or `size` when there is none.
size_t next_capture(const uint8_t* data, size_t size, size_t from) {
  for (size_t at = from; size >= 4 && at <= size - 4; ++at) {
    const void* found = std::memchr(data + at, 'O', size - 3 - at);
    if (!found) break;
    at = static_cast<size_t>(static_cast<const uint8_t*>(found) - data);
    if (std::memcmp(data + at, "OggS", 4) == 0) return at;
  }
  return size;
}

// Whether the page at `at` can be passed over unchecked: a later page of a stream whose headers
// are all read changes nothing, and if its checksum were wrong the search for the next capture
// pattern would land where the next page starts anyway, none beginning inside this one. Most
// of a track is such pages, so its sound is not checksummed.
bool passes_unchecked(const std::vector<Stream>& streams, const uint8_t* data, size_t size,
                      size_t at, size_t length) {
  if (data[at + 5] & OGG_FIRST_PAGE) return false;
  const uint32_t serial = le32_at(data + at + 14);
  const auto done = [serial](const Stream& s) {
    return s.serial == serial && s.packets >= VORBIS_HEADERS;
  };
  if (std::find_if(streams.begin(), streams.end(), done) == streams.end()) return false;
  const size_t end = std::min(size, at + length + 3);
  return next_capture(data, end, at + 1) == end;
}

}  // namespace

VorbisShape vorbis_shape(const uint8_t* data, size_t size) {
  if (!data || size < 4 || std::memcmp(data, "OggS", 4) != 0) return VORBIS_NOT_OGG;
  std::vector<Stream> streams;
  size_t at = 0;
  while (at < size) {
    const size_t length = page_extent(data, size, at);
    if (length != 0 && passes_unchecked(streams, data, size, at, length)) {
      at += length;
      continue;
    }
    if (length == 0 || !checksum_holds(data + at, length)) {
      // Like the Ogg library, look for the next capture pattern after a page that does not hold.
      at = next_capture(data, size, at + 1);
      continue;
    }
    if (page_trips(streams, data + at)) return VORBIS_TRIPS_DECODER;
    at += length;
  }
  return VORBIS_DECODABLE;
}
