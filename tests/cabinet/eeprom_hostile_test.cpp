// The settings store against hostile preference folders: a FIFO or folder at EEPROM.bin is no
// file (start-up returns at once), a link planted at the temporary name never redirects a save,
// and a temporary file left by a power cut is removed at start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cabinet/eeprom.h"
#include "core/platform.h"
#include "tests/support/pref_folder.h"

namespace fs = std::filesystem;

namespace {

using pref_test::read_bytes;
using pref_test::write_bytes;

class EepromHostileTest : public pref_test::PrefFolderTest {
 protected:
  fs::path store() const { return dir / "EEPROM.bin"; }
  fs::path temp() const { return dir / "EEPROM.bin.tmp"; }
};

// Each of these at EEPROM.bin reads as no file: the image stays clear and the first save puts
// a real store in its place (a folder stays, and the save fails).
TEST_F(EepromHostileTest, OnlyARegularFileIsReadAsTheStore) {
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    int saved;
  } cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 1},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, 0},
      {"link to a fifo",
       [](const fs::path& p) {
         ASSERT_EQ(mkfifo((p.string() + ".fifo").c_str(), 0600), 0);
         fs::create_symlink(p.string() + ".fifo", p);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(store(), ec);
    c.make(store());
    EXPECT_EQ(eeprom_open("Tollvane Arcade"), 1);  // returns: a FIFO would block here
    EXPECT_EQ(eeprom_read_u8(EE_SIGNATURE), 0);
    eeprom_write_u8(EE_GAME_LEVEL, 3);
    EXPECT_EQ(eeprom_save(), c.saved);
    if (c.saved) {
      EXPECT_EQ(read_bytes(store()).size(), size_t{EEPROM_SIZE});
    }
  }
}

TEST_F(EepromHostileTest, ALinkAtTheTemporaryNameNeverRedirectsASave) {
  const fs::path victim = dir / "victim.txt";
  const std::vector<uint8_t> untouched = {'k', 'e', 'e', 'p'};
  write_bytes(victim, untouched);
  eeprom_open("Tollvane Arcade");
  fs::create_symlink(victim, temp());  // planted after start-up, before a save
  eeprom_write_u8(EE_GAME_LEVEL, 2);
  EXPECT_EQ(read_bytes(victim), untouched);
  EXPECT_FALSE(fs::is_symlink(store()));
  EXPECT_EQ(read_bytes(store()).size(), size_t{EEPROM_SIZE});
  EXPECT_EQ(read_bytes(store())[EE_GAME_LEVEL], 2);
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp())));
}

TEST_F(EepromHostileTest, AStaleTemporaryFileIsRemovedAtStartUp) {
  std::vector<uint8_t> image(EEPROM_SIZE, 0);
  image[EE_GAME_LEVEL] = 1;
  write_bytes(store(), image);
  write_bytes(temp(), std::vector<uint8_t>(100, 0xEE));  // a save cut short
  eeprom_open("Tollvane Arcade");
  EXPECT_FALSE(fs::exists(temp()));
  EXPECT_EQ(eeprom_read_u8(EE_GAME_LEVEL), 1);  // the store itself, not the torn copy
}

}  // namespace
