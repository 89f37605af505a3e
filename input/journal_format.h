// Journal format: the bytes of a session journal (a header, then whole records), written and read
// in one fixed byte order, so a journal made on one machine replays on any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The reader's limits. A journal past JNL_MAX_BYTES is refused before it is read, so a hostile
// file costs at most that much memory and one pass over it; fields past the other limits are a
// damaged header or record. A busy hour of play takes a few tens of kilobytes, so the byte limit
// is hundreds of hours.
constexpr int64_t JNL_MAX_BYTES = 16 * 1024 * 1024;
constexpr size_t JNL_MAX_VERSION = 64;          // bytes of the game's version text
constexpr size_t JNL_MAX_STORE = 4096;          // bytes of the settings store kept in the header
constexpr uint32_t JNL_MAX_POLLS = 0x7FFFFFFF;  // input samples in one journal

// The input word of one sample: bit player * 10 + button for each held button, the two bits of
// the players whose pad was pulled out, and whether the touch gamepad is shown.
constexpr int JNL_PULLED_SHIFT = 20;
constexpr uint32_t JNL_OVERLAY_BIT = 1u << 22;
constexpr uint32_t JNL_INPUT_MASK = (1u << 23) - 1;

// Record kinds, the first byte of each record.
enum class JnlKind : uint8_t {
  INPUT = 'I',  // the input word from this sample on
  WALL = 'W',   // the wall clock's seconds, as the game read them before this sample
  SYNC = 'S',   // everything before this sample is written (a flush)
  END = 'E',    // the session ended before this sample
};

struct JnlHeader {
  std::string version;         // the game's version
  bool has_archive = false;    // false: the game ran without an archive
  uint64_t archive_hash = 0;   // jnl_hash of the archive file's bytes
  bool has_store = false;      // false: there was no settings store file at power-up
  std::vector<uint8_t> store;  // its bytes as the game read them
};

// One record. poll counts the input samples taken before it.
struct JnlRecord {
  JnlKind kind = JnlKind::SYNC;
  uint32_t poll = 0;
  uint32_t input = 0;  // INPUT
  int64_t wall = 0;    // WALL
};

// FNV-1a, 64 bits: continue from h (start with JNL_HASH_START).
constexpr uint64_t JNL_HASH_START = 14695981039346656037ull;
uint64_t jnl_hash(uint64_t h, const uint8_t* data, size_t size);

// Appends the header. Fields past the limits are cut to them.
void jnl_encode_header(const JnlHeader& header, std::string& out);
// Appends one whole record; prev_poll is the previous record's poll (0 for the first), and a
// poll below it is written as prev_poll.
void jnl_encode_record(const JnlRecord& record, uint32_t prev_poll, std::string& out);

enum class JnlRead { RECORD, END_OF_DATA, TORN, BAD };

// A pass over a journal held in memory. After TORN or BAD, error and error_at (the byte offset
// of the record or field at fault) say what was wrong.
struct JnlReader {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  uint32_t poll = 0;   // the previous record's poll
  bool ended = false;  // an END record was read
  std::string error;
  size_t error_at = 0;
};

// Reads the header from the start; false (error set) when it is not a whole, sound header.
bool jnl_read_header(JnlReader& reader, JnlHeader& header);
// The next record: RECORD, END_OF_DATA after the last one, TORN when the data stop inside a
// record (a write cut short), BAD when a record is damaged. Never reads past size.
JnlRead jnl_read_record(JnlReader& reader, JnlRecord& record);
