/*
 * Records a session's input to a file or replays it from one, through one module-wide
 * JournalModule that both modes share. The call order is fixed: jnl_record_to or jnl_replay_from,
 * then jnl_start at start-up, then jnl_sample once per input sample, then jnl_close at exit.
 * Recording, records gather in buffer and are written on a scene change, when FLUSH_BYTES gather,
 * at the header and at close. Replaying, the whole file is held in bytes and one record is kept
 * read ahead in next. It is applied once the sample count reaches its poll, by jnl_sample or by
 * the wall-clock seam that set_up installs in both modes.
 */
#include "input/journal.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/file_check.h"
#include "core/platform.h"
#include "input/journal_format.h"

namespace {

// Whole records wait in memory until a scene change or until this many bytes have gathered.
constexpr size_t FLUSH_BYTES = 4096;
// Size of the stack buffer through which read_all and archive_hash read their files.
constexpr size_t READ_CHUNK = 64 * 1024;

struct JournalModule {
  JnlMode mode = JnlMode::OFF;
  std::string program;
  std::string version;
  std::string path;
  int64_t (*clock)() = nullptr;  // the wall clock beneath the journal's seam
  uint32_t polls = 0;            // input samples given so far
  uint32_t input = 0;            // the input word in force
  // wall is the last wall-clock value recorded or replayed. Recording, the first read finds
  // wall_known false, so it always writes a WALL record.
  bool wall_known = false;
  int64_t wall = 0;
  // Recording.
  std::FILE* file = nullptr;
  std::string buffer;  // whole records not yet written
  // The poll of the last record added. Each record stores its poll as the difference from this.
  uint32_t last_poll = 0;
  // The scene of the previous sample. It is -1 before the first one, so the first sample never
  // counts as a scene change.
  int scene = -1;
  // Replaying.
  std::vector<uint8_t> bytes;
  JnlHeader header;
  JnlReader reader;
  JnlRecord next;
  // False once the reader gives anything but RECORD. No further record is applied after that.
  bool have_next = false;
  uint32_t length = 0;  // input samples the journal holds
  // Set only when the records stop at a BAD one. A torn tail or a missing end record leaves it
  // false.
  bool damaged = false;
};

JournalModule journal;

// Records go to buffer, never straight to the file. Each one is encoded relative to the previous
// record's poll, so last_poll must follow every record in order.
void add_record(JnlKind kind, uint32_t poll, uint32_t input = 0, int64_t wall = 0) {
  const JnlRecord r{kind, poll, input, wall};
  jnl_encode_record(r, journal.last_poll, journal.buffer);
  journal.last_poll = poll;
}

// Writes the gathered records in one piece and pushes them to the disk, so a power cut loses at
// most what came after.
void flush() {
  if (!journal.file || journal.buffer.empty()) return;
  std::fwrite(journal.buffer.data(), 1, journal.buffer.size(), journal.file);
  file_sync(journal.file);
  journal.buffer.clear();
}

// The next record of the replay, or none after the last whole one.
void advance() {
  journal.have_next = jnl_read_record(journal.reader, journal.next) == JnlRead::RECORD;
}

// An INPUT record changes the word in force and a WALL record changes the clock value. Both SYNC
// and END are only stepped over.
void take_next() {
  if (journal.next.kind == JnlKind::INPUT) journal.input = journal.next.input;
  if (journal.next.kind == JnlKind::WALL) {
    journal.wall = journal.next.wall;
    journal.wall_known = true;
  }
  advance();
}

// The seam over the wall clock: recorded when read, and read back from the journal in replay.
int64_t journal_wall_seconds() {
  if (journal.mode == JnlMode::REPLAY) {
    // Replaying, every WALL record due by this sample count is applied. Until the journal's first
    // WALL record is due, the real clock answers.
    while (journal.have_next && journal.next.kind == JnlKind::WALL &&
           journal.next.poll <= journal.polls)
      take_next();
    return journal.wall_known ? journal.wall : journal.clock();
  }
  const int64_t now = journal.clock();
  // Recording writes a WALL record only when the value differs from the last one written. A clock
  // read many times within one second therefore costs one record.
  if (journal.mode == JnlMode::RECORD && (!journal.wall_known || now != journal.wall)) {
    add_record(JnlKind::WALL, journal.polls, 0, now);
    journal.wall = now;
    journal.wall_known = true;
  }
  return now;
}

// The seam installed before this call becomes journal.clock. Every wall-clock read in the program
// then passes through journal_wall_seconds.
void wrap_wall_clock() {
  PlatformSeams s = plat_seams();
  journal.clock = s.wall_seconds;
  s.wall_seconds = journal_wall_seconds;
  plat_install(s);
}

bool read_all(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
  int64_t size = 0;
  std::FILE* f = file_open_regular(path.c_str(), &size);
  if (!f) {
    why = "cannot read the journal " + path;
    return false;
  }
  if (size > JNL_MAX_BYTES) {
    std::fclose(f);
    why = path + " is larger than a journal can be (" + std::to_string(JNL_MAX_BYTES) + " bytes)";
    return false;
  }
  out.clear();
  uint8_t chunk[READ_CHUNK];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
    // The size check above is repeated while reading, so reading stops once JNL_MAX_BYTES have
    // gathered.
    if (out.size() + n > static_cast<size_t>(JNL_MAX_BYTES)) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  std::fclose(f);
  return true;
}

// Samples a record accounts for. An INPUT record at poll 5 sets the word of sample 5, so it covers
// samples 0 to 5, that is 6. Other kinds mark the point before their poll, so they cover poll
// samples.
uint32_t samples_through(const JnlRecord& r) {
  return r.kind == JnlKind::INPUT ? r.poll + 1 : r.poll;
}

// One pass over the records: how many samples they cover, and where they stop short.
void measure() {
  // A copy of the reader, so the module's own reader still stands at the first record for advance.
  JnlReader pass = journal.reader;
  JnlRecord r;
  JnlRead got;
  while ((got = jnl_read_record(pass, r)) == JnlRead::RECORD)
    if (samples_through(r) > journal.length) journal.length = samples_through(r);
  // A clean journal ends with its END record and no bytes after it. Anything else is reported
  // below.
  if (got == JnlRead::END_OF_DATA && pass.ended) return;
  const char* what =
      got == JnlRead::END_OF_DATA ? "the journal stops without its end record" : pass.error.c_str();
  journal.damaged = got == JnlRead::BAD;
  // For a missing end record, the offset is where the last whole record ended. Otherwise it is
  // where the faulty record starts.
  const size_t at = got == JnlRead::END_OF_DATA ? pass.pos : pass.error_at;
  // The last frame the replay finishes (see jnl_replay_finished).
  const uint32_t last = journal.length > 1 ? journal.length - 2 : 0;
  std::fprintf(stderr, "%s: %s: byte %zu: %s%s: the replay stops at frame %u\n",
               journal.program.c_str(), journal.path.c_str(), at, what,
               got == JnlRead::TORN ? " (a write cut short)" : "", last);
}

uint64_t archive_hash(const std::string& path, bool& found) {
  std::FILE* f = path.empty() ? nullptr : file_open_regular(path.c_str(), nullptr);
  found = f != nullptr;
  uint64_t h = JNL_HASH_START;
  if (!f) return h;
  uint8_t chunk[READ_CHUNK];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) h = jnl_hash(h, chunk, n);
  std::fclose(f);
  return h;
}

void read_store(const std::string& path, int store_max, JnlHeader& h) {
  std::FILE* f = path.empty() ? nullptr : file_open_regular(path.c_str(), nullptr);
  h.has_store = f != nullptr;
  if (!f) return;
  // store_max is clamped to between 0 and JNL_MAX_STORE. The second resize keeps only the bytes
  // the file held.
  h.store.resize(std::min(static_cast<size_t>(std::max(store_max, 0)), JNL_MAX_STORE));
  h.store.resize(std::fread(h.store.data(), 1, h.store.size(), f));
  std::fclose(f);
}

void start_recording(const std::string& archive_path, const std::string& store_path,
                     int store_max) {
  JnlHeader h;
  h.version = journal.version;
  h.archive_hash = archive_hash(archive_path, h.has_archive);
  read_store(store_path, store_max, h);
  std::string head;
  jnl_encode_header(h, head);
  // The header goes in front of any WALL records that wall-clock reads added before jnl_start, so
  // the file still begins with the header.
  journal.buffer.insert(0, head);
  flush();
}

void warn(const std::string& what) {
  std::fprintf(stderr, "%s: warning: %s was %s: the replay may take another course\n",
               journal.program.c_str(), journal.path.c_str(), what.c_str());
}

std::string hex(uint64_t v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

void compare_archive(const std::string& archive_path) {
  bool found = false;
  const uint64_t here = archive_hash(archive_path, found);
  const JnlHeader& h = journal.header;
  if (found == h.has_archive && here == h.archive_hash) return;
  const std::string then = h.has_archive ? "Resource.zip " + hex(h.archive_hash) : "no archive";
  const std::string now = found ? "Resource.zip " + hex(here) : "no archive";
  warn("recorded with " + then + ", this game reads " + now);
}

// The journal's store replaces the file at store_path: the replay starts from the settings the
// recorded session started from.
void place_store(const std::string& store_path) {
  if (store_path.empty()) return;
  // The file is removed even when the journal holds no store. A store that was absent while
  // recording is then absent in the replay too.
  file_remove(store_path.c_str());
  if (!journal.header.has_store) return;
  if (std::FILE* f = file_create_fresh(store_path.c_str())) {
    std::fwrite(journal.header.store.data(), 1, journal.header.store.size(), f);
    std::fclose(f);
  }
}

void start_replaying(const std::string& archive_path, const std::string& store_path) {
  if (journal.header.version != journal.version)
    warn("recorded by version " + journal.header.version + ", this is version " + journal.version);
  compare_archive(archive_path);
  place_store(store_path);
}

void set_up(JnlMode mode, const std::string& path, const char* program, const char* version) {
  // The whole module is reset, so nothing from an earlier journal carries over. After that the
  // wall clock is wrapped again.
  journal = JournalModule{};
  journal.mode = mode;
  journal.path = path;
  journal.program = program ? program : "";
  journal.version = version ? version : "";
  wrap_wall_clock();
}

}  // namespace

bool jnl_record_to(const std::string& path, const char* program, const char* version,
                   std::string& why) {
  // The file is created before set_up, so a failure leaves the module's mode and state as they
  // were.
  std::FILE* f = file_create_fresh(path.c_str());
  if (!f) {
    why = "cannot write the journal " + path;
    return false;
  }
  set_up(JnlMode::RECORD, path, program, version);
  journal.file = f;
  return true;
}

bool jnl_replay_from(const std::string& path, const char* program, const char* version,
                     std::string& why) {
  std::vector<uint8_t> bytes;
  if (!read_all(path, bytes, why)) return false;
  JnlHeader header;
  JnlReader reader;
  reader.data = bytes.data();
  reader.size = bytes.size();
  if (!jnl_read_header(reader, header)) {
    why = path + ": byte " + std::to_string(reader.error_at) + ": " + reader.error;
    return false;
  }
  set_up(JnlMode::REPLAY, path, program, version);
  journal.bytes = std::move(bytes);
  journal.header = std::move(header);
  journal.reader = reader;
  // The reader is pointed into the module's own copy, which lives as long as the replay. measure
  // then sizes the journal, and advance reads the first record ahead.
  journal.reader.data = journal.bytes.data();
  measure();
  advance();
  return true;
}

JnlMode jnl_mode() {
  return journal.mode;
}

void jnl_start(const std::string& archive_path, const std::string& store_path, int store_max) {
  if (journal.mode == JnlMode::RECORD) start_recording(archive_path, store_path, store_max);
  if (journal.mode == JnlMode::REPLAY) start_replaying(archive_path, store_path);
}

uint32_t jnl_sample(uint32_t input, int scene) {
  if (journal.mode == JnlMode::OFF) return input;
  // n is this sample's index, counted from 0. Records added here with poll n apply from this
  // sample on.
  const uint32_t n = journal.polls++;
  if (journal.mode == JnlMode::REPLAY) {
    while (journal.have_next && journal.next.poll <= n) take_next();
    return journal.input;
  }
  if ((input & JNL_INPUT_MASK) != journal.input) {
    journal.input = input & JNL_INPUT_MASK;
    add_record(JnlKind::INPUT, n, journal.input);
  }
  // The SYNC record carries polls, which is already n + 1. It marks that everything up to and
  // including this sample is being written now.
  if ((scene != journal.scene && journal.scene != -1) || journal.buffer.size() >= FLUSH_BYTES) {
    add_record(JnlKind::SYNC, journal.polls);
    flush();
  }
  journal.scene = scene;
  return input;
}

void jnl_close() {
  if (journal.mode != JnlMode::RECORD || !journal.file) return;
  add_record(JnlKind::END, journal.polls);
  flush();
  std::fclose(journal.file);
  journal.file = nullptr;
}

// A session ends inside a frame: its last sample was taken and the frame never finished (the
// quit came in its present). So the replay is over once the frame before that one is finished.
bool jnl_replay_finished() {
  // polls counts the samples given so far. With length 10, the replay is finished at polls 9, when
  // the journal's last sample (index 9) belongs to the unfinished frame.
  return journal.mode == JnlMode::REPLAY && journal.polls + 1 >= journal.length;
}

bool jnl_replay_damaged() {
  return journal.mode == JnlMode::REPLAY && journal.damaged;
}

uint32_t jnl_replay_length() {
  return journal.length;
}
