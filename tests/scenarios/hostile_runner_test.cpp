// The runner against hostile input: script numbers out of range are bad lines (exit 2 with the
// line number), a missing --prefs folder is made and the store lands in it, and a FIFO named as
// the archive or the script returns at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cabinet/eeprom.h"
#include "tests/support/headless.h"

namespace fs = std::filesystem;

namespace {

struct BadLine {
  const char* line;
};

// The bad line is the third, after a comment and a good line.
TEST(HostileRunner, OutOfRangeScriptNumbersAreBadLines) {
  const BadLine cases[] = {
      {"10 tap A 2147483647"},    // the key-up frame would overflow
      {"10 tap A 1000000001"},    // a hold beyond the largest --frames
      {"2147483648 quit"},        // beyond int
      {"1000000001 quit"},        // beyond the largest --frames
      {"5 joy 0 axis 0 32768"},   // beyond an axis value
      {"5 joy 2 button 0 down"},  // no such joystick
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.line);
    const RunResult r =
        run_headless(std::string("# hostile\n1 tap A\n") + c.line + "\n", {"--frames", "2"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(read_file(r.dir + "/stderr.txt").find(":3: bad script line"), std::string::npos);
    EXPECT_TRUE(r.frames.empty());
  }
}

TEST(HostileRunner, TheLargestNumbersStillRun) {
  const RunResult r = run_headless("1 tap A 1000000000\n1000000000 quit\n", {"--frames", "3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.frames.size(), 3u);
}

TEST(HostileRunner, AMissingPrefsFolderIsMadeAndHoldsTheStore) {
  const std::string base = make_run_dir();
  const std::string prefs = base + "/not/yet/there";
  const RunResult made = run_headless("", {"--frames", "2", "--prefs", prefs});
  EXPECT_EQ(made.status, 0);
  EXPECT_EQ(read_file(prefs + "/EEPROM.bin").size(), size_t{EEPROM_SIZE});

  const std::string file = base + "/a-file";
  { std::ofstream(file) << "x"; }
  const RunResult refused = run_headless("", {"--frames", "2", "--prefs", file});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(read_file(refused.dir + "/stderr.txt").find(file), std::string::npos);
  fs::remove_all(base);
}

TEST(HostileRunner, AFifoAsArchiveOrScriptReturnsAtOnce) {
  const std::string base = make_run_dir();
  const std::string fifo = base + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // As the archive: no archive, so every picture asked for is missing.
  const RunResult archive = run_headless("", {"--frames", "2", "--archive", fifo});
  EXPECT_EQ(archive.status, 0);
  EXPECT_EQ(archive.out.find("missing: 0"), std::string::npos);
  // As the script: it cannot be read.
  const RunResult script = run_headless("", {"--frames", "2", "--script", fifo});
  EXPECT_EQ(script.status, 2);
  fs::remove_all(base);
}

}  // namespace
