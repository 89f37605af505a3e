/*
 * Encodes and decodes the journal's bytes. The header holds the magic, the format byte, the
 * version with a length byte, an archive flag with an 8-byte hash, and a store flag with a 2-byte
 * length and its bytes. It closes with the low 4 bytes of the FNV-1a hash of everything before.
 * Each record holds a kind byte, the varint distance from the previous record's poll, a payload (a
 * 3-byte input word or the zigzag-varint seconds) and a check byte. Reading goes through Cursor,
 * which never passes size and notes when the data ran out. That note sorts failures into TORN and
 * BAD.
 */
#include "input/journal_format.h"

#include <algorithm>

namespace {

constexpr uint8_t MAGIC[4] = {'T', 'V', 'J', 'R'};
constexpr uint8_t FORMAT = 1;
constexpr int MAX_VARINT_BYTES = 10;

void put_u8(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
}

void put_le(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) put_u8(out, static_cast<uint32_t>(v >> (8 * i)));
}

void put_varint(std::string& out, uint64_t v) {
  // Seven bits per byte, lowest first, with the high bit set on every byte but the last. For
  // example, 300 is written as 0xAC 0x02.
  while (v >= 0x80) {
    put_u8(out, static_cast<uint32_t>(v | 0x80));
    v >>= 7;
  }
  put_u8(out, static_cast<uint32_t>(v));
}

// Maps signed values to small unsigned ones so that a varint stays short. For example, 0 becomes
// 0, -1 becomes 1, 1 becomes 2 and -2 becomes 3.
uint64_t zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

int64_t unzigzag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// The low byte of the hash over the record's bytes, from its first byte to the current end of out.
uint32_t check_byte(const std::string& bytes, size_t from) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + from;
  return static_cast<uint32_t>(jnl_hash(JNL_HASH_START, p, bytes.size() - from) & 0xFF);
}

// A bounded cursor over the reader's bytes: every take fails instead of reading past the end.
struct Cursor {
  const JnlReader& r;
  size_t pos;
  bool short_data = false;

  bool take(size_t n, const uint8_t*& p) {
    // The test is written as a difference rather than pos + n, so a huge n cannot wrap around. It
    // relies on pos never passing size.
    if (r.size - pos < n) {
      short_data = true;
      return false;
    }
    p = r.data + pos;
    pos += n;
    return true;
  }
  bool u8(uint32_t& v) {
    const uint8_t* p = nullptr;
    if (!take(1, p)) return false;
    v = p[0];
    return true;
  }
  bool le(uint64_t& v, int bytes) {
    const uint8_t* p = nullptr;
    if (!take(static_cast<size_t>(bytes), p)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return true;
  }
  // false with short_data at the end of the data, false alone when overlong.
  bool varint(uint64_t& v) {
    v = 0;
    for (int i = 0; i < MAX_VARINT_BYTES; ++i) {
      uint32_t b = 0;
      if (!u8(b)) return false;
      // Nine bytes carry 63 bits, so the tenth byte may only be 0 or 1. A larger one fails without
      // short_data, which makes the record BAD.
      if (i == MAX_VARINT_BYTES - 1 && b > 1) return false;
      v |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
};

bool header_fail(JnlReader& r, size_t at, const char* why) {
  r.error = why;
  r.error_at = at;
  return false;
}

bool read_flagged(Cursor& c, bool& flag) {
  uint32_t b = 0;
  if (!c.u8(b) || b > 1) return false;
  flag = b == 1;
  return true;
}

bool read_version(Cursor& c, std::string& version) {
  uint32_t n = 0;
  const uint8_t* p = nullptr;
  if (!c.u8(n) || n > JNL_MAX_VERSION || !c.take(n, p)) return false;
  for (uint32_t i = 0; i < n; ++i)
    if (p[i] < 0x20 || p[i] > 0x7E) return false;
  version.assign(reinterpret_cast<const char*>(p), n);
  return true;
}

bool read_store(Cursor& c, JnlHeader& h) {
  uint64_t n = 0;
  const uint8_t* p = nullptr;
  if (!read_flagged(c, h.has_store) || !c.le(n, 2) || n > JNL_MAX_STORE || !c.take(n, p))
    return false;
  // A missing store must carry length 0, and a missing archive must carry hash 0. Each header
  // state then has exactly one encoding.
  if (!h.has_store && n) return false;
  h.store.assign(p, p + n);
  return true;
}

bool read_fields(Cursor& c, JnlHeader& h) {
  uint64_t hash = 0;
  if (!read_version(c, h.version) || !read_flagged(c, h.has_archive) || !c.le(hash, 8))
    return false;
  if (!h.has_archive && hash) return false;
  h.archive_hash = hash;
  return read_store(c, h);
}

JnlRead record_fail(JnlReader& r, const Cursor& c, size_t start, const char* why) {
  r.error_at = start;
  // Running out of data outranks the given reason: the record is TORN, not BAD. Either way,
  // error_at is the record's first byte.
  if (c.short_data) {
    r.error = "the journal ends inside a record";
    return JnlRead::TORN;
  }
  r.error = why;
  return JnlRead::BAD;
}

bool read_payload(Cursor& c, JnlRecord& rec) {
  if (rec.kind == JnlKind::INPUT) {
    uint64_t word = 0;
    if (!c.le(word, 3)) return false;
    rec.input = static_cast<uint32_t>(word);
    // Three bytes hold 24 bits, but only the 23 bits of JNL_INPUT_MASK may be set.
    return (rec.input & ~JNL_INPUT_MASK) == 0;
  }
  if (rec.kind == JnlKind::WALL) {
    uint64_t v = 0;
    if (!c.varint(v)) return false;
    rec.wall = unzigzag(v);
  }
  return true;
}

bool known_kind(uint32_t b) {
  return b == 'I' || b == 'W' || b == 'S' || b == 'E';
}

}  // namespace

uint64_t jnl_hash(uint64_t h, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  return h;
}

void jnl_encode_header(const JnlHeader& h, std::string& out) {
  const size_t start = out.size();
  out.append(reinterpret_cast<const char*>(MAGIC), sizeof MAGIC);
  put_u8(out, FORMAT);
  const size_t version = std::min(h.version.size(), JNL_MAX_VERSION);
  put_u8(out, static_cast<uint32_t>(version));
  out.append(h.version, 0, version);
  put_u8(out, h.has_archive ? 1 : 0);
  put_le(out, h.has_archive ? h.archive_hash : 0, 8);
  const size_t store = h.has_store ? std::min(h.store.size(), JNL_MAX_STORE) : 0;
  put_u8(out, h.has_store ? 1 : 0);
  put_le(out, store, 2);
  out.append(reinterpret_cast<const char*>(h.store.data()), store);
  const auto* p = reinterpret_cast<const uint8_t*>(out.data()) + start;
  put_le(out, jnl_hash(JNL_HASH_START, p, out.size() - start) & 0xFFFFFFFF, 4);
}

void jnl_encode_record(const JnlRecord& rec, uint32_t prev_poll, std::string& out) {
  const size_t start = out.size();
  put_u8(out, static_cast<uint32_t>(rec.kind));
  // A poll below prev_poll is written as a distance of 0, so the encoder never produces a negative
  // step.
  put_varint(out, rec.poll > prev_poll ? rec.poll - prev_poll : 0);
  if (rec.kind == JnlKind::INPUT) put_le(out, rec.input & JNL_INPUT_MASK, 3);
  if (rec.kind == JnlKind::WALL) put_varint(out, zigzag(rec.wall));
  put_u8(out, check_byte(out, start));
}

bool jnl_read_header(JnlReader& r, JnlHeader& h) {
  Cursor c{r, 0};
  const uint8_t* magic = nullptr;
  uint32_t format = 0;
  if (!c.take(sizeof MAGIC, magic) || !std::equal(MAGIC, MAGIC + sizeof MAGIC, magic))
    return header_fail(r, 0, "not a journal (its first bytes are not TVJR)");
  if (!c.u8(format) || format != FORMAT)
    return header_fail(r, 4, "a journal format this game does not know");
  if (!read_fields(c, h)) return header_fail(r, 5, "the header is cut short or damaged");
  // The check covers every header byte from offset 0 up to where the check begins.
  const uint64_t want = jnl_hash(JNL_HASH_START, r.data, c.pos) & 0xFFFFFFFF;
  uint64_t got = 0;
  if (!c.le(got, 4) || got != want)
    return header_fail(r, c.pos, "the header's check does not match its bytes");
  r.pos = c.pos;
  r.poll = 0;
  r.ended = false;
  return true;
}

JnlRead jnl_read_record(JnlReader& r, JnlRecord& rec) {
  if (r.pos >= r.size) return JnlRead::END_OF_DATA;
  const size_t start = r.pos;
  Cursor c{r, start};
  uint32_t kind = 0;
  uint64_t delta = 0;
  // The byte is sure to exist, because pos is below size. The kind is tested before ended, so any
  // stray byte after END reads as an unknown kind.
  c.u8(kind);
  if (!known_kind(kind)) return record_fail(r, c, start, "unknown record kind");
  if (r.ended) return record_fail(r, c, start, "a record after the end record");
  rec = JnlRecord{};
  rec.kind = static_cast<JnlKind>(kind);
  if (!c.varint(delta)) return record_fail(r, c, start, "overlong sample count");
  // The bound keeps poll at or below JNL_MAX_POLLS, so poll plus distance cannot wrap.
  if (delta > JNL_MAX_POLLS - r.poll) return record_fail(r, c, start, "too many input samples");
  rec.poll = r.poll + static_cast<uint32_t>(delta);
  if (!read_payload(c, rec)) return record_fail(r, c, start, "a field out of its range");
  const uint64_t want = jnl_hash(JNL_HASH_START, r.data + start, c.pos - start) & 0xFF;
  uint32_t got = 0;
  // On any failure, pos, poll and ended stay unchanged, and the reader remains at the faulty
  // record's start.
  if (!c.u8(got)) return record_fail(r, c, start, "");
  if (got != want) return record_fail(r, c, start, "the record's check does not match its bytes");
  r.pos = c.pos;
  r.poll = rec.poll;
  r.ended = rec.kind == JnlKind::END;
  return JnlRead::RECORD;
}
