// Reads arbitrary bytes as a session journal: the reader must never read past the bytes, every
// record it accepts must be within the format's ranges, and what it accepts must write back to
// bytes that read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/journal_format.h"

namespace {

JnlReader reader_of(const uint8_t* data, size_t size) {
  JnlReader r;
  r.data = data;
  r.size = size;
  return r;
}

// Every record up to the first that is not whole and sound.
std::vector<JnlRecord> read_records(JnlReader& r) {
  std::vector<JnlRecord> records;
  uint32_t poll = 0;
  JnlRecord rec;
  JnlRead got;
  while ((got = jnl_read_record(r, rec)) == JnlRead::RECORD) {
    if (rec.poll < poll || rec.poll > JNL_MAX_POLLS || (rec.input & ~JNL_INPUT_MASK)) std::abort();
    if (r.pos > r.size) std::abort();
    poll = rec.poll;
    records.push_back(rec);
  }
  if (got != JnlRead::END_OF_DATA && (r.error.empty() || r.error_at > r.size)) std::abort();
  return records;
}

bool same(const JnlRecord& a, const JnlRecord& b) {
  return a.kind == b.kind && a.poll == b.poll && a.input == b.input && a.wall == b.wall;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JnlReader r = reader_of(data, size);
  JnlHeader header;
  if (!jnl_read_header(r, header)) return 0;
  if (header.version.size() > JNL_MAX_VERSION || header.store.size() > JNL_MAX_STORE) std::abort();
  const std::vector<JnlRecord> records = read_records(r);

  std::string again;
  jnl_encode_header(header, again);
  uint32_t prev = 0;
  for (const JnlRecord& rec : records) {
    jnl_encode_record(rec, prev, again);
    prev = rec.poll;
  }
  JnlReader back = reader_of(reinterpret_cast<const uint8_t*>(again.data()), again.size());
  JnlHeader header_back;
  if (!jnl_read_header(back, header_back) || header_back.version != header.version ||
      header_back.store != header.store || header_back.archive_hash != header.archive_hash)
    std::abort();
  const std::vector<JnlRecord> records_back = read_records(back);
  if (records_back.size() != records.size() || back.pos != again.size()) std::abort();
  for (size_t i = 0; i < records.size(); ++i)
    if (!same(records[i], records_back[i])) std::abort();
  return 0;
}
