// Settings hand-over: the signature check, the factory settings on a blank or foreign store,
// and every stored value reaching its user.
#include "cabinet/settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "cabinet/cheat.h"
#include "cabinet/credits.h"
#include "cabinet/eeprom.h"
#include "core/platform.h"
#include "tests/support/pref_folder.h"

namespace fs = std::filesystem;

namespace {

using pref_test::read_bytes;
using pref_test::write_bytes;

// A 512-byte image that carries the signature and the given setting bytes at 42..50.
std::vector<uint8_t> valid_image(const std::vector<uint8_t>& settings) {
  // Starting from zeros leaves every byte outside the signature and the given settings at 0, and
  // copying sizeof rather than strlen also writes the terminating NUL, so byte 41 is 0.
  std::vector<uint8_t> bytes(512, 0);
  std::memcpy(bytes.data(), SETTINGS_SIGNATURE, sizeof(SETTINGS_SIGNATURE));
  // Setting i lands at EE_GAME_LEVEL + i in list order: level, coins per credit, play time, game
  // sound, demo sound, free play, victories, cheat key, language, as the valid-image test below
  // traces.
  for (size_t i = 0; i < settings.size(); ++i) bytes[EE_GAME_LEVEL + i] = settings[i];
  return bytes;
}

void put_u32(std::vector<uint8_t>& bytes, int offset, uint32_t v) {
  // Stores v least significant byte first, so 513 (0x201) becomes 01 02 00 00 at offset..offset+3.
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Each test works in the preference folder's dir, which starts empty, so a test that writes no
// file sees a first start.
class SettingsTest : public pref_test::PrefFolderTest {
 protected:
  fs::path file() const { return dir / "EEPROM.bin"; }
  void start_with(const std::vector<uint8_t>& bytes) {
    // The file must exist before eeprom_open reads it, and settings_load then works on what the
    // open brought in.
    write_bytes(file(), bytes);
    eeprom_open("Tollvane Arcade");
    settings_load();
  }
};

TEST(SettingsSignature, IsFortyOnePrintableCharactersNamingTheVersion) {
  // Forty-one characters plus the NUL give the 42 bytes that valid_image and the factory image
  // copy.
  EXPECT_EQ(std::strlen(SETTINGS_SIGNATURE), 41u);
  for (const char* c = SETTINGS_SIGNATURE; *c; ++c) {
    EXPECT_TRUE(std::isprint(static_cast<unsigned char>(*c))) << int(*c);
  }
  EXPECT_NE(std::strstr(SETTINGS_SIGNATURE, "TOLLVANE"), nullptr);
  EXPECT_NE(std::strstr(SETTINGS_SIGNATURE, "1.03"), nullptr);
}

TEST_F(SettingsTest, FirstStartCreatesTheFactoryStore) {
  eeprom_open("Tollvane Arcade");
  settings_load();
  std::vector<uint8_t> bytes = read_bytes(file());
  ASSERT_EQ(bytes.size(), 512u);
  std::vector<uint8_t> expected(512, 0);
  // 42 copies the signature with its NUL, matching what valid_image writes.
  std::memcpy(expected.data(), SETTINGS_SIGNATURE, 42);
  const uint8_t defaults[] = {2, 1, 1, 1, 1, 0, 0, 1, 1};
  std::memcpy(expected.data() + 42, defaults, sizeof(defaults));
  // Byte 147 is the only byte past the settings that the factory store sets to a non-zero value.
  expected[147] = 1;
  EXPECT_EQ(bytes, expected);
}

TEST_F(SettingsTest, FactorySettingsReachTheirUsers) {
  eeprom_open("Tollvane Arcade");
  settings_load();
  EXPECT_EQ(settings_game_level(), 2);
  // Factory play time is stored as 1, which the round-length table maps to 60 seconds.
  EXPECT_EQ(settings_play_time(), 60);
  EXPECT_EQ(settings_victories_to_win(), 1);
  EXPECT_EQ(settings_cheat_key(), 1);
  EXPECT_EQ(cheat_enabled(), 1);
  EXPECT_EQ(settings_language(), 1);
  EXPECT_EQ(settings_play_count(), 0);
  EXPECT_EQ(free_play(), 0);
  EXPECT_EQ(credit_coins_per_credit(), 1);
  EXPECT_EQ(snd_game_sound(), 1);
  EXPECT_EQ(snd_demo_sound(), 1);
}

TEST_F(SettingsTest, VerifyRewritesAMismatchedSignatureAndReportsIt) {
  std::vector<uint8_t> bytes = valid_image({});
  // Byte 40 is the last printable signature character, so only the text differs while the NUL at
  // 41 stays.
  bytes[40] = 'X';
  write_bytes(file(), bytes);
  eeprom_open("Tollvane Arcade");
  EXPECT_EQ(settings_verify_signature(), 0);
  EXPECT_EQ(read_bytes(file())[40], static_cast<uint8_t>(SETTINGS_SIGNATURE[40]));
  // The first call rewrote the signature, so the same store now checks out.
  EXPECT_EQ(settings_verify_signature(), 1);
}

TEST_F(SettingsTest, MissingNulAfterTheTextIsForeign) {
  std::vector<uint8_t> bytes = valid_image({});
  // The text is intact but the NUL is gone, and verify also restores the 0 at 41.
  bytes[41] = ' ';
  write_bytes(file(), bytes);
  eeprom_open("Tollvane Arcade");
  EXPECT_EQ(settings_verify_signature(), 0);
  EXPECT_EQ(eeprom_read_u8(41), 0);
}

// A foreign image loses its counters and settings but keeps what it had in the reserved bytes.
TEST_F(SettingsTest, ForeignImageIsInitialisedAndKeepsItsReservedBytes) {
  std::vector<uint8_t> bytes(512);
  // Values run 3..202 and are never 0, so byte 41 cannot hold the NUL and the image is foreign,
  // while each reserved byte holds a value that is easy to tell apart.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 200 + 3);
  start_with(bytes);
  EXPECT_EQ(eeprom_read_u32(EE_COIN_COUNTER), 0);
  EXPECT_EQ(eeprom_read_u32(EE_CREDITS_COUNTER), 0);
  EXPECT_EQ(eeprom_read_u32(EE_SERVICE_CREDITS_COUNTER), 0);
  EXPECT_EQ(eeprom_read_u32(EE_PLAY_COUNTER), 0);
  for (const SettingDefault& d : SETTINGS_DEFAULTS) EXPECT_EQ(eeprom_read_u8(d.offset), d.value);
  std::vector<uint8_t> saved = read_bytes(file());
  ASSERT_EQ(saved.size(), 512u);
  for (int i = EE_RESERVED_LOW; i < EE_CREDITS_PER_COIN_MARK; ++i) ASSERT_EQ(saved[i], bytes[i]);
  for (int i = EE_RESERVED_HIGH; i < EEPROM_SIZE; ++i) ASSERT_EQ(saved[i], bytes[i]);
  EXPECT_EQ(credit_coin_total(), 0);
}

TEST_F(SettingsTest, ValidImageKeepsItsSettingsAndCounters) {
  // Traced below: 4 is the level, 3 coins, 2 is play time 90, game sound 0, demo 1, free play 1,
  // stored 2 gives 3 victories, cheat key and language both 0.
  std::vector<uint8_t> bytes = valid_image({4, 3, 2, 0, 1, 1, 2, 0, 0});
  put_u32(bytes, EE_COIN_COUNTER, 513);
  put_u32(bytes, EE_CREDITS_COUNTER, 170);
  put_u32(bytes, EE_SERVICE_CREDITS_COUNTER, 9);
  put_u32(bytes, EE_PLAY_COUNTER, 77);
  bytes[EE_CREDITS_PER_COIN_MARK] = 1;
  bytes[300] = 0xAB;
  start_with(bytes);
  // Loading a valid store must not write, so the file, including byte 300 and the mark, stays byte
  // for byte the same.
  EXPECT_EQ(read_bytes(file()), bytes) << "a valid store is only read";
  EXPECT_EQ(settings_game_level(), 4);
  EXPECT_EQ(credit_coins_per_credit(), 3);
  EXPECT_EQ(settings_play_time(), 90);
  EXPECT_EQ(snd_game_sound(), 0);
  EXPECT_EQ(snd_demo_sound(), 1);
  EXPECT_EQ(free_play(), 1);
  EXPECT_EQ(settings_victories_to_win(), 3);
  EXPECT_EQ(settings_cheat_key(), 0);
  EXPECT_EQ(cheat_enabled(), 0);
  EXPECT_EQ(settings_language(), 0);
  EXPECT_EQ(credit_coin_total(), 513);
  EXPECT_EQ(credit_credit_total(), 170);
  EXPECT_EQ(settings_play_count(), 77);
}

TEST_F(SettingsTest, PlayTimeBecomesTheRoundLengthInSeconds) {
  // Stored values 0..5 index this table; the accessor and the direct conversion must agree.
  const int expected[] = {40, 60, 90, 120, 150, 180};
  for (int stored = 0; stored < 6; ++stored) {
    start_with(valid_image({2, 1, static_cast<uint8_t>(stored)}));
    EXPECT_EQ(settings_play_time(), expected[stored]) << "stored " << stored;
    EXPECT_EQ(settings_play_time_seconds(stored), expected[stored]);
  }
}

TEST_F(SettingsTest, VictoriesToWinIsTheStoredValuePlusOne) {
  for (int stored = 0; stored < 3; ++stored) {
    // Victories sit at index 6, so valid stored values 0..2 give 1..3.
    start_with(valid_image({2, 1, 1, 1, 1, 0, static_cast<uint8_t>(stored)}));
    EXPECT_EQ(settings_victories_to_win(), stored + 1);
  }
}

TEST_F(SettingsTest, CoinsPerCreditHalfIsSoldAsOneCoin) {
  const struct {
    uint8_t stored;
    int coins;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}};
  for (const auto& c : cases) {
    start_with(valid_image({2, c.stored}));
    EXPECT_EQ(credit_coins_per_credit(), c.coins) << "stored " << int(c.stored);
  }
}

// The menu shows such a byte as its list's first value; the game takes it up the same way, so
// GAME LEVEL never indexes past its tables. The store itself keeps what it holds.
TEST_F(SettingsTest, BytesOutsideTheirListReadAsTheFirstValue) {
  // Each byte lies past its list: 9 as level, 200 as coins (read as the first value, half, so 1
  // coin), 6 as play time (40 s), 3 as victories (1), 5 as cheat key, 2 as language.
  start_with(valid_image({9, 200, 6, 2, 7, 2, 3, 5, 2}));
  EXPECT_EQ(settings_game_level(), 0);
  EXPECT_EQ(credit_coins_per_credit(), 1);
  EXPECT_EQ(settings_play_time(), 40);
  EXPECT_EQ(snd_game_sound(), 0);
  EXPECT_EQ(snd_demo_sound(), 0);
  EXPECT_EQ(free_play(), 0);
  EXPECT_EQ(settings_victories_to_win(), 1);
  EXPECT_EQ(settings_cheat_key(), 0);
  EXPECT_EQ(settings_language(), 0);
  EXPECT_EQ(eeprom_read_u8(EE_GAME_LEVEL), 9);
}

TEST_F(SettingsTest, ShortFileWithAValidSignatureKeepsZeroSettings) {
  std::vector<uint8_t> bytes = valid_image({});
  // 42 bytes hold exactly the signature and its NUL, so the check passes and every setting reads
  // as 0.
  bytes.resize(42);
  start_with(bytes);
  EXPECT_EQ(settings_game_level(), 0);
  EXPECT_EQ(settings_play_time(), 40);
  EXPECT_EQ(credit_coins_per_credit(), 1);
  // Play time 0 maps to 40 seconds and coins 0 to 1 coin.
  EXPECT_EQ(read_bytes(file()).size(), 42u);  // nothing to write back yet
}

TEST_F(SettingsTest, ShortFileCutInsideTheSignatureIsInitialised) {
  std::vector<uint8_t> bytes = valid_image({3, 3, 3});
  // A cut at 20 leaves a partial signature, so the store is foreign and is rebuilt as the full
  // 512-byte factory image.
  bytes.resize(20);
  start_with(bytes);
  EXPECT_EQ(settings_game_level(), 2);
  EXPECT_EQ(read_bytes(file()).size(), 512u);
}

TEST_F(SettingsTest, WriteDefaultsSetsTheMarkBackToOne) {
  start_with(valid_image({0, 0}));
  // A non-factory mark must go back to 1, together with coins per credit.
  eeprom_write_u8(EE_CREDITS_PER_COIN_MARK, 2);
  settings_write_defaults();
  EXPECT_EQ(read_bytes(file())[EE_CREDITS_PER_COIN_MARK], 1);
  EXPECT_EQ(read_bytes(file())[EE_COINS_PER_CREDIT], 1);
}

TEST_F(SettingsTest, NoPreferenceFolderRunsOnTheDefaultsInMemory) {
  // With the folder cleared there is nowhere to save, yet defaults are still loaded into memory
  // and nothing is created in dir.
  pref_test::folder().clear();
  eeprom_open("Tollvane Arcade");
  settings_load();
  EXPECT_EQ(eeprom_read_u8(EE_GAME_LEVEL), 2);
  EXPECT_EQ(settings_play_time(), 60);
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
