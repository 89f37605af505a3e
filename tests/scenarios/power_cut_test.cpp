// Power cuts during settings-store writes: the runner is killed (SIGKILL, as a power cut stops
// the cabinet) at pseudo-random moments while an operator saves the setup menu and coins drop,
// each run starting from what the last one left. The store must always be whole (the old image
// or a newer one), never torn and never rolled back to fewer coins than a store already held.
// TV_POWER_CUTS sets the number of cuts (a few by default; bench/run asks for hundreds).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "tests/support/headless.h"

namespace fs = std::filesystem;

namespace {

// The operator saves MAIN SETUP (a batch write), then coins drop every six frames (one write
// each).
std::string cut_script() {
  std::string s =
      "5 down D\n5 down F\n7 up D\n7 up F\n20 tap A\n"
      "30 tap Down\n34 tap Right\n"
      "70 tap Down\n74 tap Down\n78 tap Down\n82 tap Down\n86 tap Down\n90 tap Down\n"
      "94 tap Down\n98 tap Down\n102 tap Down\n106 tap A\n115 tap Up\n120 tap A\n";
  for (int f = 150; f < 3000; f += 6) s += std::to_string(f) + " tap 5\n";
  return s;
}

int cuts_wanted() {
  const char* v = std::getenv("TV_POWER_CUTS");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 6;
}

int32_t coins_in(const std::string& image) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(image[EE_COIN_COUNTER + i]);
  return static_cast<int32_t>(v);
}

// Starts the runner on the script and kills it after delay_us of real time (0: lets it
// finish). The whole process group goes, so a wrapper around the runner cannot leave a runner
// writing on behind it.
void run_and_cut(const std::string& dir, int delay_us, const char* frames) {
  const std::string script = dir + "/script.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // its own group, so the kill below reaches anything it starts
    const std::string prefs = dir + "/prefs";
    execl(TV_HEADLESS_PATH, TV_HEADLESS_PATH, "--script", script.c_str(), "--prefs", prefs.c_str(),
          "--archive", "none", "--frames", frames, static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  setpgid(pid, pid);  // set on both sides, so the group exists before either goes on
  if (delay_us > 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    kill(-pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

TEST(PowerCut, TheStoreIsAlwaysWholeAndNeverRolledBack) {
  const std::string dir = make_run_dir();
  fs::create_directory(dir + "/prefs");
  std::ofstream(dir + "/script.txt") << cut_script();
  const std::string store = dir + "/prefs/EEPROM.bin";
  // One whole run first (the setup saved, some coins), so every cut has a store to keep.
  run_and_cut(dir, 0, "400");
  ASSERT_EQ(read_file(store).size(), size_t{EEPROM_SIZE});
  int32_t most_coins = coins_in(read_file(store));
  EXPECT_GT(most_coins, 0);
  uint32_t seed = 0x2545F491u;
  const int cuts = cuts_wanted();
  for (int i = 0; i < cuts; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    run_and_cut(dir, 20000 + static_cast<int>(seed % 400000), "3000");  // 20-420 ms in
    const std::string image = read_file(store);
    ASSERT_EQ(image.size(), size_t{EEPROM_SIZE}) << "cut " << i;
    ASSERT_EQ(std::memcmp(image.data(), SETTINGS_SIGNATURE, sizeof SETTINGS_SIGNATURE), 0)
        << "cut " << i;
    const int32_t coins = coins_in(image);
    ASSERT_GE(coins, most_coins) << "cut " << i << ": the store went back";
    most_coins = coins;
  }
  fs::remove_all(dir);
}

}  // namespace
