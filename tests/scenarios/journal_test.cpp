// Session journals end to end: a scripted two-player game recorded by the runner replays to the
// same trace, byte for byte, and the same EEPROM.bin; a journal cut short, damaged or made
// elsewhere replays as far as it is sound, with what was wrong on standard error.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "input/journal_format.h"
#include "tests/scenarios/e2e_journey.h"

namespace {

using namespace e2e;

constexpr int FRAMES = 5600;

// Player 1 pays and joins; a challenger pays and joins during his battle; both choose and shop,
// the versus battle is fought (player 1 fires out of the field, player 2 shells himself), the
// winner shops and then shells himself until the CPU wins; in the continue scene a coin and
// START buy a continue, and the stage begins again.
std::string versus_fight(int from, int to) {
  std::string s;
  for (int f = from; f < to; f += 132)
    s += std::to_string(f) + " down A\n" + std::to_string(f + 128) + " up A\n";
  return s + taps("Keypad 1", from, to + 90, 4);
}

const std::string SCRIPT =
    "10 tap 5\n20 tap 1\n40 tap A\n70 tap Left\n74 tap A\n"
    "310 tap 5\n320 tap 2\n440 tap A\n444 tap Keypad 1\n"
    "480 tap Left\n484 tap A\n488 tap Keypad 4\n492 tap Keypad 1\n540 tap A\n"
    "667 down Up\n712 up Up\n" +
    versus_fight(714, 2700) + "3120 tap Left\n3124 tap A\n" + taps("A", 3200, 5000, 4) +
    "5200 tap 5\n5300 tap 1\n5320 tap A\n5360 tap Left\n5364 tap A\n";

// The recorded game starts from a store of its own (a coin counter of 40), which its replay
// must start from too.
const std::string& journal_path() {
  static const std::string path = make_run_dir() + "/game.jnl";
  return path;
}

const RunResult& recorded() {
  static const std::vector<uint8_t> store = factory_store({{EE_COIN_COUNTER, 40}});
  static const RunResult run = run_headless(
      SCRIPT, {"--frames", std::to_string(FRAMES), "--record", journal_path()}, &store);
  return run;
}

std::string journal_bytes() {
  return read_file(journal_path());
}

std::string trace_of(const RunResult& r) {
  return read_file(r.dir + "/trace.jsonl");
}

std::string error_of(const RunResult& r) {
  return read_file(r.dir + "/stderr.txt");
}

// Replays journal bytes in a fresh run whose own store (factory settings) the journal's replaces.
RunResult replay(const std::string& bytes) {
  const std::string path = make_run_dir() + "/replayed.jnl";
  std::ofstream(path, std::ios::binary) << bytes;
  static const std::vector<uint8_t> other = factory_store();
  return run_headless("", {"--replay", path}, &other);
}

TEST(JournalReplay, ARecordedTwoPlayerGameReplaysToTheSameTraceAndStore) {
  const RunResult& r = recorded();
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> expected = {
      "logo",      "start",  "select", "shop",   "battle",   "join",   "select", "shop",
      "mapselect", "battle", "shop",   "battle", "continue", "select", "shop",   "battle"};
  ASSERT_EQ(scene_order(r), expected);
  ASSERT_EQ(static_cast<int>(r.frames.size()), FRAMES);
  const std::string bytes = journal_bytes();
  // The store, and at most six bytes for each key change the script makes (a tap is two).
  size_t changes = 0;
  for (size_t at = 0; (at = SCRIPT.find(" tap ", at)) != std::string::npos; ++at) changes += 2;
  for (const char* verb : {" down ", " up "})
    for (size_t at = 0; (at = SCRIPT.find(verb, at)) != std::string::npos; ++at) ++changes;
  EXPECT_LE(bytes.size(), EEPROM_SIZE + 100 + 6 * changes);

  const RunResult again = replay(bytes);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(error_of(again), "");
  EXPECT_TRUE(trace_of(again) == trace_of(r)) << "the replay's trace differs";
  EXPECT_EQ(stored(again), stored(r));
  EXPECT_EQ(stored(r)[EE_COIN_COUNTER], 43) << "the recorded store, and three coins";
}

// The bytes of the header, and where the records start.
size_t header_size(const std::string& bytes, JnlHeader& header) {
  JnlReader reader;
  reader.data = reinterpret_cast<const uint8_t*>(bytes.data());
  reader.size = bytes.size();
  return jnl_read_header(reader, header) ? reader.pos : 0;
}

// The journal with its header written again after a change.
std::string with_header(const std::string& bytes, const std::function<void(JnlHeader&)>& change) {
  JnlHeader header;
  const size_t records = header_size(bytes, header);
  change(header);
  std::string out;
  jnl_encode_header(header, out);
  return out + bytes.substr(records);
}

// The journal as a power cut leaves it: everything up to its last flush.
std::string cut_after_last_flush(const std::string& bytes) {
  JnlHeader header;
  JnlReader reader;
  reader.data = reinterpret_cast<const uint8_t*>(bytes.data());
  reader.size = bytes.size();
  size_t end = 0;
  jnl_read_header(reader, header);
  for (JnlRecord rec; jnl_read_record(reader, rec) == JnlRead::RECORD;)
    if (rec.kind == JnlKind::SYNC && reader.pos < bytes.size() - 16) end = reader.pos;
  return bytes.substr(0, end);
}

// A byte in the middle of the records changed.
std::string damaged(const std::string& bytes) {
  JnlHeader header;
  const size_t records = header_size(bytes, header);
  std::string out = bytes;
  out[records + (bytes.size() - records) / 2] ^= 0x5A;
  return out;
}

enum class Trace { SAME, PREFIX, NONE };

struct Case {
  const char* name;
  std::function<std::string(const std::string&)> make;
  int status;
  const char* said;  // on standard error
  Trace trace;
};

TEST(JournalReplay, CutDamagedAndForeignJournalsReplayAsFarAsTheyAreSound) {
  ASSERT_EQ(recorded().status, 0);
  const std::string good = journal_bytes();
  const std::string full = trace_of(recorded());
  const Case cases[] = {
      {"cut inside its last record", [](const std::string& b) { return b.substr(0, b.size() - 1); },
       0, "ends inside a record (a write cut short)", Trace::PREFIX},
      {"cut by a power cut after a flush", cut_after_last_flush, 0, "without its end record",
       Trace::PREFIX},
      {"bad magic", [](const std::string& b) { return "XVJR" + b.substr(4); }, 3, "not a journal",
       Trace::NONE},
      {"a damaged record", damaged, 3, ": byte ", Trace::PREFIX},
      {"another archive",
       [](const std::string& b) {
         return with_header(b, [](JnlHeader& h) { h.archive_hash ^= 1; });
       },
       0, "warning: ", Trace::SAME},
      {"another version",
       [](const std::string& b) {
         return with_header(b, [](JnlHeader& h) { h.version = "0.0.1"; });
       },
       0, "recorded by version 0.0.1", Trace::SAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = replay(c.make(good));
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(error_of(r).find(c.said), std::string::npos) << error_of(r);
    const std::string trace = trace_of(r);
    if (c.trace == Trace::SAME) {
      EXPECT_TRUE(trace == full);
    }
    if (c.trace == Trace::NONE) {
      EXPECT_EQ(trace, "");
    }
    if (c.trace == Trace::PREFIX) {
      EXPECT_LT(trace.size(), full.size());
      EXPECT_GT(r.frames.size(), 100u);
      EXPECT_EQ(full.compare(0, trace.size(), trace), 0) << "the replay left the recorded course";
    }
  }
}

}  // namespace
