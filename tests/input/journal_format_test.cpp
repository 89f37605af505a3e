// Journal format: what is written reads back the same, a journal cut anywhere reads as cut (never
// past its end), and a damaged or out-of-range field stops the reader at its record.
#include "input/journal_format.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A header with every optional part on: a five-character version, an archive hash, and a 512-byte
// store of varying bytes (i * 7 kept to its low 8 bits), so a byte moved or lost shows.
JnlHeader sample_header() {
  JnlHeader h;
  h.version = "1.2.3";
  h.has_archive = true;
  h.archive_hash = 0x0123456789ABCDEFull;
  h.has_store = true;
  for (int i = 0; i < 512; ++i) h.store.push_back(static_cast<uint8_t>(i * 7));
  return h;
}

// Every kind, the largest input word, poll steps from none to the largest, clock values of
// either sign and of every size.
const std::vector<JnlRecord> SAMPLE_RECORDS = {
    {JnlKind::WALL, 0, 0, 1800000000},
    {JnlKind::INPUT, 0, 0x3FF, 0},
    {JnlKind::INPUT, 1, JNL_INPUT_MASK, 0},
    {JnlKind::WALL, 1, 0, -1},
    {JnlKind::SYNC, 200, 0, 0},
    {JnlKind::INPUT, 70000, 1u << JNL_PULLED_SHIFT, 0},
    {JnlKind::WALL, 70000, 0, INT64_MIN},
    {JnlKind::WALL, 70001, 0, INT64_MAX},
    {JnlKind::END, JNL_MAX_POLLS, 0, 0},
};

// Each record is written against the poll of the record before it, starting from 0, as the reader
// expects the steps.
std::string sample_journal() {
  std::string out;
  jnl_encode_header(sample_header(), out);
  uint32_t prev = 0;
  for (const JnlRecord& r : SAMPLE_RECORDS) {
    jnl_encode_record(r, prev, out);
    prev = r.poll;
  }
  return out;
}

// The reader points into the string, so the string must outlive it.
JnlReader reader_of(const std::string& bytes) {
  JnlReader r;
  r.data = reinterpret_cast<const uint8_t*>(bytes.data());
  r.size = bytes.size();
  return r;
}

// Reads every record; the result that ended the pass.
JnlRead read_all(JnlReader& r, std::vector<JnlRecord>& records) {
  JnlRecord rec;
  JnlRead got;
  while ((got = jnl_read_record(r, rec)) == JnlRead::RECORD) records.push_back(rec);
  return got;
}

// Full round trip: every header field and every sample record must come back, and the pass must
// end as END_OF_DATA rather than TORN or BAD.
TEST(JournalFormat, HeaderAndRecordsReadBackAsWritten) {
  const std::string bytes = sample_journal();
  JnlReader r = reader_of(bytes);
  JnlHeader h;
  ASSERT_TRUE(jnl_read_header(r, h)) << r.error;
  const JnlHeader want = sample_header();
  EXPECT_EQ(h.version, want.version);
  EXPECT_EQ(h.has_archive, want.has_archive);
  EXPECT_EQ(h.archive_hash, want.archive_hash);
  EXPECT_EQ(h.has_store, want.has_store);
  EXPECT_EQ(h.store, want.store);
  std::vector<JnlRecord> got;
  EXPECT_EQ(read_all(r, got), JnlRead::END_OF_DATA);
  ASSERT_EQ(got.size(), SAMPLE_RECORDS.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, SAMPLE_RECORDS[i].kind) << i;
    EXPECT_EQ(got[i].poll, SAMPLE_RECORDS[i].poll) << i;
    EXPECT_EQ(got[i].input, SAMPLE_RECORDS[i].input) << i;
    EXPECT_EQ(got[i].wall, SAMPLE_RECORDS[i].wall) << i;
  }
}

// A version and a store 10 bytes past their limits are cut by the encoder to exactly
// JNL_MAX_VERSION and JNL_MAX_STORE, and has_archive left false reads back false.
TEST(JournalFormat, FieldsPastTheLimitsAreCutWhenWritten) {
  JnlHeader h;
  h.version = std::string(JNL_MAX_VERSION + 10, 'v');
  h.has_store = true;
  h.store.assign(JNL_MAX_STORE + 10, 0xEE);
  std::string bytes;
  jnl_encode_header(h, bytes);
  JnlReader r = reader_of(bytes);
  JnlHeader back;
  ASSERT_TRUE(jnl_read_header(r, back)) << r.error;
  EXPECT_EQ(back.version.size(), JNL_MAX_VERSION);
  EXPECT_EQ(back.store.size(), JNL_MAX_STORE);
  EXPECT_FALSE(back.has_archive);
}

// Cut after every byte: a cut header is refused, a cut record reads as torn at the start of that
// record, and the records before it all read.
TEST(JournalFormat, AJournalCutAnywhereReadsAsCutAtItsLastWholeRecord) {
  const std::string bytes = sample_journal();
  JnlReader whole = reader_of(bytes);
  JnlHeader h;
  ASSERT_TRUE(jnl_read_header(whole, h));
  // Offset just past the header, where the first record begins; any cut before it must refuse the
  // header.
  const size_t records = whole.pos;
  std::vector<size_t> ends;  // where each record ends
  // ends[k] is the offset just past record k, taken from reading the uncut journal.
  for (JnlRecord rec; jnl_read_record(whole, rec) == JnlRead::RECORD;) ends.push_back(whole.pos);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::string part = bytes.substr(0, cut);
    JnlReader r = reader_of(part);
    if (cut < records) {
      EXPECT_FALSE(jnl_read_header(r, h)) << cut;
      continue;
    }
    ASSERT_TRUE(jnl_read_header(r, h)) << cut;
    std::vector<JnlRecord> got;
    const JnlRead end = read_all(r, got);
    size_t whole_records = 0;
    while (whole_records < ends.size() && ends[whole_records] <= cut) ++whole_records;
    EXPECT_EQ(got.size(), whole_records) << cut;
    // With no whole record the last end is the header's end. For example a cut exactly at ends[1]
    // leaves two whole records and reads END_OF_DATA; a cut one byte later is TORN with error_at
    // at ends[1].
    const size_t last_end = whole_records ? ends[whole_records - 1] : records;
    EXPECT_EQ(end, cut == last_end ? JnlRead::END_OF_DATA : JnlRead::TORN) << cut;
    if (end == JnlRead::TORN) {
      EXPECT_EQ(r.error_at, last_end) << cut;
    }
  }
}

// One record on its own; prev is the poll its step is taken from, 0 by default.
std::string record_bytes(const JnlRecord& rec, uint32_t prev = 0) {
  std::string out;
  jnl_encode_record(rec, prev, out);
  return out;
}

// A record whose check byte is made right again after a change, so the field itself is judged.
std::string rechecked(std::string rec) {
  // Drops the old check byte, then appends the low byte of jnl_hash from JNL_HASH_START over
  // everything before it.
  rec.pop_back();
  const auto* p = reinterpret_cast<const uint8_t*>(rec.data());
  rec.push_back(static_cast<char>(jnl_hash(JNL_HASH_START, p, rec.size()) & 0xFF));
  return rec;
}

struct BadCase {
  const char* name;
  std::string records;
  const char* error;
};

TEST(JournalFormat, ADamagedRecordStopsTheReaderAtItsOffset) {
  // A sound record ahead of every case, so each case also checks that records before the damage
  // are still returned (got.size() at least 1).
  const std::string good = record_bytes({JnlKind::INPUT, 3, 5, 0});
  std::string wrong_check = good;
  // Flipping bit 0 of the check byte alone leaves every field sound and only the check wrong.
  wrong_check.back() ^= 1;
  std::string high_bit = good;
  high_bit[4] |= static_cast<char>(0x80);  // kind, count, then the word: its bit 23
  // Ten 0xFF bytes and then 0x01 make a sample count the reader must refuse as overlong; the "x"
  // appended below is the byte rechecked replaces with a right check.
  std::string overlong = "I" + std::string(10, '\xFF') + "\x01";
  const BadCase cases[] = {
      {"unknown kind", rechecked("Z" + good.substr(1)), "unknown record kind"},
      {"check byte", wrong_check, "check does not match"},
      {"input bit 23", rechecked(high_bit), "out of its range"},
      {"overlong sample count", rechecked(overlong + "x"), "overlong"},
      {"samples past the limit",
       record_bytes({JnlKind::SYNC, JNL_MAX_POLLS, 0, 0}) +
           rechecked(record_bytes({JnlKind::SYNC, 1, 0, 0})),
       "too many input samples"},
      {"a record after the end",
       record_bytes({JnlKind::END, 9, 0, 0}) + record_bytes({JnlKind::SYNC, 9, 0, 0}, 9),
       "after the end"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    jnl_encode_header(sample_header(), bytes);
    bytes += good;
    // Offset of the first bad byte; error_at must not fall before it.
    const size_t at = bytes.size();
    bytes += c.records;
    JnlReader r = reader_of(bytes);
    JnlHeader h;
    ASSERT_TRUE(jnl_read_header(r, h));
    std::vector<JnlRecord> got;
    EXPECT_EQ(read_all(r, got), JnlRead::BAD);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_GE(r.error_at, at);
    EXPECT_GE(got.size(), 1u);
  }
}

// Each case changes one header byte: the magic at 0, the format at 4, the first character of the
// version at 6, and the store flag, found by skipping the five characters of the sample version
// and the nine bytes after them.
TEST(JournalFormat, AHeaderThatIsNotSoundIsRefused) {
  const std::string good = sample_journal();
  struct {
    const char* name;
    size_t offset;
    const char* error;
  } const cases[] = {
      {"magic", 0, "not a journal"},
      {"format", 4, "format"},
      {"version text", 6, "check"},
      {"store flag", 6 + 5 + 9, "damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    // Xor with 0x41 changes two bits, so the byte always differs from the one written.
    bytes[c.offset] ^= 0x41;
    JnlReader r = reader_of(bytes);
    JnlHeader h;
    EXPECT_FALSE(jnl_read_header(r, h));
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

}  // namespace
