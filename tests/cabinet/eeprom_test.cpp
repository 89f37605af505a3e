// The settings store's image and its file: loading, write-through, short and long files,
// folders that cannot be written.
#include "cabinet/eeprom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/platform.h"
#include "tests/support/pref_folder.h"

namespace fs = std::filesystem;

namespace {

using pref_test::read_bytes;
using pref_test::write_bytes;

// The base fixture supplies dir and answers the folder seam with it, keeping a record of what it
// was asked.
class EepromTest : public pref_test::PrefFolderTest {
 protected:
  fs::path file() const { return dir / "EEPROM.bin"; }
};

TEST_F(EepromTest, AsksThePathsSeamForTheCabinetFolder) {
  // Opening builds the file path from the folder the seam returns plus "EEPROM.bin".
  eeprom_open("Tollvane Arcade");
  EXPECT_EQ(pref_test::asked_org(), "qelta");
  EXPECT_EQ(pref_test::asked_app(), "Tollvane Arcade");
  EXPECT_EQ(std::string(eeprom_path()), (dir / "EEPROM.bin").string());
}

TEST_F(EepromTest, AddsTheSeparatorWhenTheFolderHasNone) {
  // A folder without a trailing separator gets "/" added; one already ending in a backslash is
  // used as it is.
  pref_test::folder() = dir.string();
  eeprom_open("Tollvane Arcade");
  EXPECT_EQ(std::string(eeprom_path()), dir.string() + "/EEPROM.bin");
  pref_test::folder() = dir.string() + "\\";
  eeprom_open("Tollvane Arcade");
  EXPECT_EQ(std::string(eeprom_path()), dir.string() + "\\EEPROM.bin");
}

TEST_F(EepromTest, MissingFileLeavesAnAllZeroImageAndTheFirstWriteCreatesIt) {
  // A missing file is not a failure: open returns 1 with an all-zero image and creates nothing.
  EXPECT_EQ(eeprom_open("Tollvane Arcade"), 1);
  for (int i = 0; i < EEPROM_SIZE; ++i) ASSERT_EQ(eeprom_read_u8(i), 0) << "offset " << i;
  EXPECT_FALSE(fs::exists(file()));
  // The first write creates the file with the whole 512-byte image, not just the changed byte.
  eeprom_write_u8(EE_GAME_LEVEL, 3);
  std::vector<uint8_t> bytes = read_bytes(file());
  ASSERT_EQ(bytes.size(), 512u);
  EXPECT_EQ(bytes[EE_GAME_LEVEL], 3);
}

TEST_F(EepromTest, ShortFileLoadsWhatItHasAndTheRestStaysZero) {
  // Only the three bytes present are loaded; offsets 3 to 511 stay zero.
  write_bytes(file(), {7, 8, 9});
  eeprom_open("Tollvane Arcade");
  EXPECT_EQ(eeprom_read_u8(0), 7);
  EXPECT_EQ(eeprom_read_u8(2), 9);
  for (int i = 3; i < EEPROM_SIZE; ++i) ASSERT_EQ(eeprom_read_u8(i), 0) << "offset " << i;
}

TEST_F(EepromTest, ReopeningForgetsTheEarlierImage) {
  write_bytes(file(), std::vector<uint8_t>(512, 0x55));
  eeprom_open("Tollvane Arcade");
  // The second open replaces the 0x55 image: bytes the shorter file lacks return to zero instead
  // of keeping old values.
  write_bytes(file(), {1});
  eeprom_open("Tollvane Arcade");
  EXPECT_EQ(eeprom_read_u8(0), 1);
  EXPECT_EQ(eeprom_read_u8(1), 0);
  EXPECT_EQ(eeprom_read_u8(511), 0);
}

TEST_F(EepromTest, LongFileReadsTheFirst512BytesAndTheNextSaveTruncates) {
  std::vector<uint8_t> bytes(700);
  // Bytes 512 to 699 lie past the image; the save writes back only the first 512, which match the
  // file.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  write_bytes(file(), bytes);
  eeprom_open("Tollvane Arcade");
  EXPECT_EQ(eeprom_read_u8(511), bytes[511]);
  EXPECT_EQ(eeprom_read_u8(512), 0);  // outside the image
  EXPECT_EQ(eeprom_save(), 1);
  std::vector<uint8_t> saved = read_bytes(file());
  ASSERT_EQ(saved.size(), 512u);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), bytes.begin()));
}

TEST_F(EepromTest, CountersAreLittleEndianSigned32Bit) {
  std::vector<uint8_t> bytes(512, 0);
  // Little-endian: bytes 01 02 00 00 read as 0x0201, which is 513; four 0xFF bytes read as the
  // signed value -1.
  bytes[EE_COIN_COUNTER] = 0x01;
  bytes[EE_COIN_COUNTER + 1] = 0x02;
  bytes[EE_PLAY_COUNTER] = 0xFF;
  bytes[EE_PLAY_COUNTER + 1] = 0xFF;
  bytes[EE_PLAY_COUNTER + 2] = 0xFF;
  bytes[EE_PLAY_COUNTER + 3] = 0xFF;
  write_bytes(file(), bytes);
  eeprom_open("Tollvane Arcade");
  EXPECT_EQ(eeprom_read_u32(EE_COIN_COUNTER), 513);
  EXPECT_EQ(eeprom_read_u32(EE_PLAY_COUNTER), -1);
}

TEST_F(EepromTest, U32WritesLowByteFirstAtUnalignedOffsetsAndWritesThrough) {
  eeprom_open("Tollvane Arcade");
  // The credits counter starts at offset 55, which is not a multiple of four; -2 is 0xFFFFFFFE, so
  // byte 59 holds 0xFE and byte 62 holds 0xFF.
  eeprom_write_u32(EE_CREDITS_COUNTER, 0x12345678);
  eeprom_write_u32(EE_SERVICE_CREDITS_COUNTER, -2);
  std::vector<uint8_t> bytes = read_bytes(file());
  ASSERT_EQ(bytes.size(), 512u);
  EXPECT_EQ(bytes[55], 0x78);
  EXPECT_EQ(bytes[56], 0x56);
  EXPECT_EQ(bytes[57], 0x34);
  EXPECT_EQ(bytes[58], 0x12);
  EXPECT_EQ(bytes[59], 0xFE);
  EXPECT_EQ(bytes[62], 0xFF);
  EXPECT_EQ(eeprom_read_u32(EE_CREDITS_COUNTER), 0x12345678);
  EXPECT_EQ(eeprom_read_u32(EE_SERVICE_CREDITS_COUNTER), -2);
}

TEST_F(EepromTest, EveryByteWriteReachesTheFileAtOnce) {
  eeprom_open("Tollvane Arcade");
  for (int v = 1; v <= 3; ++v) {
    eeprom_write_u8(EE_FREE_PLAY, v);
    EXPECT_EQ(read_bytes(file())[EE_FREE_PLAY], v);
  }
  // Writes keep only the low 8 bits: 0x1FF becomes 0xFF.
  eeprom_write_u8(EE_LANGUAGE, 0x1FF);  // only the low byte is stored
  EXPECT_EQ(eeprom_read_u8(EE_LANGUAGE), 0xFF);
}

// Writes that belong together reach the file together, once the outermost batch ends.
TEST_F(EepromTest, BatchedWritesReachTheFileTogetherAtTheOutermostEnd) {
  eeprom_open("Tollvane Arcade");
  eeprom_write_u8(EE_FREE_PLAY, 1);
  eeprom_begin_batch();
  eeprom_write_u8(EE_FREE_PLAY, 0);
  // Batches nest: after this inner end, one level is still open, so the file is not written yet.
  eeprom_begin_batch();
  eeprom_write_u32(EE_COIN_COUNTER, 77);
  eeprom_end_batch();
  EXPECT_EQ(read_bytes(file())[EE_FREE_PLAY], 1);  // still the value before the batch
  EXPECT_EQ(eeprom_read_u8(EE_FREE_PLAY), 0);      // while the image has the new one
  // Only the outermost end writes the file, carrying both batched values at once.
  eeprom_end_batch();
  std::vector<uint8_t> saved = read_bytes(file());
  EXPECT_EQ(saved[EE_FREE_PLAY], 0);
  EXPECT_EQ(saved[EE_COIN_COUNTER], 77);
  eeprom_end_batch();                // an end without a begin changes nothing
  eeprom_write_u8(EE_FREE_PLAY, 2);  // and writes go straight through again
  EXPECT_EQ(read_bytes(file())[EE_FREE_PLAY], 2);
}

TEST_F(EepromTest, AnEmptyBatchWritesNothing) {
  eeprom_open("Tollvane Arcade");
  eeprom_begin_batch();
  // A batch with no writes leaves the file uncreated.
  eeprom_end_batch();
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(EepromTest, ReservedBytesSurviveEverySave) {
  std::vector<uint8_t> bytes(512);
  // 255 - i % 251 gives nearly every byte a value different from its neighbours, so a reserved
  // byte rewritten with the wrong value would show.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(255 - i % 251);
  write_bytes(file(), bytes);
  eeprom_open("Tollvane Arcade");
  eeprom_write_u8(EE_GAME_LEVEL, 0);
  eeprom_write_u32(EE_COIN_COUNTER, 99);
  std::vector<uint8_t> saved = read_bytes(file());
  ASSERT_EQ(saved.size(), 512u);
  for (int i = EE_RESERVED_LOW; i < EE_RESERVED_LOW + EE_RESERVED_LOW_SIZE; ++i)
    ASSERT_EQ(saved[i], bytes[i]) << "offset " << i;
  for (int i = EE_RESERVED_HIGH; i < EEPROM_SIZE; ++i)
    ASSERT_EQ(saved[i], bytes[i]) << "offset " << i;
}

TEST_F(EepromTest, OffsetsOutsideTheImageAreIgnored) {
  eeprom_open("Tollvane Arcade");
  // Offsets -1 and 512 lie outside the 512-byte image. A 4-byte value at 509 would run to byte
  // 512, so it is dropped whole; none of these creates the file.
  eeprom_write_u8(-1, 5);
  eeprom_write_u8(512, 5);
  eeprom_write_u32(509, 5);
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(eeprom_read_u8(-1), 0);
  // A 4-byte read at 510 would run past the end and gives 0; one at 508 fits and reads 0 because
  // nothing was written there.
  EXPECT_EQ(eeprom_read_u32(510), 0);
  EXPECT_EQ(eeprom_read_u32(508), 0);
}

TEST_F(EepromTest, NoPreferenceFolderKeepsChangesInMemoryOnly) {
  // An empty folder answer gives an empty path, so saves return 0 and the folder is never touched.
  pref_test::folder().clear();
  eeprom_open("Tollvane Arcade");
  EXPECT_STREQ(eeprom_path(), "");
  eeprom_write_u32(EE_COIN_COUNTER, 4);
  EXPECT_EQ(eeprom_read_u32(EE_COIN_COUNTER), 4);
  EXPECT_EQ(eeprom_save(), 0);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(EepromTest, FolderThatCannotBeWrittenKeepsChangesInMemory) {
  pref_test::folder() = (dir / "gone").string() + "/";
  eeprom_open("Tollvane Arcade");
  eeprom_write_u8(EE_CHEAT_KEY, 1);
  EXPECT_EQ(eeprom_read_u8(EE_CHEAT_KEY), 1);
  EXPECT_EQ(eeprom_save(), 0);
}

// A save that cannot finish must leave the previous file exactly as it was, never half written.
TEST_F(EepromTest, FailedSaveLeavesThePreviousFileWhole) {
  std::vector<uint8_t> bytes(512, 0x21);
  write_bytes(file(), bytes);
  eeprom_open("Tollvane Arcade");
  // A folder at the temporary name stops the save before the old file is replaced.
  fs::create_directory(dir / "EEPROM.bin.tmp");  // the temporary file cannot be created
  eeprom_write_u8(EE_GAME_LEVEL, 4);
  EXPECT_EQ(eeprom_read_u8(EE_GAME_LEVEL), 4);
  EXPECT_EQ(read_bytes(file()), bytes);
  // Once the temporary name is free, the value held in the image all along is saved.
  fs::remove(dir / "EEPROM.bin.tmp");
  EXPECT_EQ(eeprom_save(), 1);
  EXPECT_EQ(read_bytes(file())[EE_GAME_LEVEL], 4);
}

TEST_F(EepromTest, SavingLeavesNoTemporaryFileBehind) {
  eeprom_open("Tollvane Arcade");
  eeprom_write_u8(EE_GAME_LEVEL, 1);
  std::vector<std::string> names;
  // Only the store itself may remain; a leftover EEPROM.bin.tmp would show up here.
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"EEPROM.bin"});
}

}  // namespace
