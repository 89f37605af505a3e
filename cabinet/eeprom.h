// Settings store: the cabinet's 512-byte non-volatile image, kept in memory for the whole run and
// written through to EEPROM.bin in the preference folder at every change.
#pragma once

#include <cstdint>

// Size of the image and of the file.
constexpr int EEPROM_SIZE = 512;

// Named offsets of the image (decimal). Multi-byte values are little-endian and unaligned.
constexpr int EE_SIGNATURE = 0;  // 41 printable characters and a NUL
constexpr int EE_SIGNATURE_SIZE = 42;
constexpr int EE_GAME_LEVEL = 42;               // 0 VERY EASY .. 4 VERY HARD
constexpr int EE_COINS_PER_CREDIT = 43;         // 0 "1/2", 1..5 coins
constexpr int EE_PLAY_TIME = 44;                // 0 "0:40", 1 "1:00" .. 5 "3:00"
constexpr int EE_GAME_SOUND = 45;               // 0 OFF, 1 ON
constexpr int EE_DEMO_SOUND = 46;               // 0 OFF, 1 ON
constexpr int EE_FREE_PLAY = 47;                // 0 OFF, 1 ON
constexpr int EE_VICTORIES_TO_WIN = 48;         // 0 "1/1", 1 "2/3", 2 "3/5"
constexpr int EE_CHEAT_KEY = 49;                // 0 OFF, 1 ON
constexpr int EE_LANGUAGE = 50;                 // 0 KOREAN, 1 ENGLISH
constexpr int EE_COIN_COUNTER = 51;             // signed 32-bit: coins accepted
constexpr int EE_CREDITS_COUNTER = 55;          // signed 32-bit: credits bought with coins
constexpr int EE_SERVICE_CREDITS_COUNTER = 59;  // signed 32-bit: credits given by service
constexpr int EE_PLAY_COUNTER = 63;             // signed 32-bit: players who joined a game
constexpr int EE_RESERVED_LOW = 67;             // never written; kept as read
constexpr int EE_RESERVED_LOW_SIZE = 80;
constexpr int EE_CREDITS_PER_COIN_MARK = 147;  // 2 when COINS PER CREDIT is "1/2", else 1
constexpr int EE_RESERVED_HIGH = 148;          // never written; kept as read
constexpr int EE_RESERVED_HIGH_SIZE = 364;

static_assert(EE_SIGNATURE + EE_SIGNATURE_SIZE == EE_GAME_LEVEL);
static_assert(EE_LANGUAGE + 1 == EE_COIN_COUNTER);
static_assert(EE_PLAY_COUNTER + 4 == EE_RESERVED_LOW);
static_assert(EE_RESERVED_LOW + EE_RESERVED_LOW_SIZE == EE_CREDITS_PER_COIN_MARK);
static_assert(EE_CREDITS_PER_COIN_MARK + 1 == EE_RESERVED_HIGH);
static_assert(EE_RESERVED_HIGH + EE_RESERVED_HIGH_SIZE == EEPROM_SIZE);

// Organisation word of the preference folder; the application name is the window title.
constexpr const char* EEPROM_ORG = "qelta";
constexpr const char* EEPROM_FILE_NAME = "EEPROM.bin";

// Start-up, before the window: clears the image, finds the file in the preference folder of
// (EEPROM_ORG, app_name) and loads up to 512 bytes of it. Always reports 1.
int eeprom_open(const char* app_name);
// Writes the whole image to the file (through a temporary file renamed over it, so a crash
// mid-write leaves the previous file whole). 1 when written; failures are otherwise ignored.
int eeprom_save();
// The byte at offset (0 outside the image).
int eeprom_read_u8(int offset);
// Stores the byte at offset and saves the image.
void eeprom_write_u8(int offset, int value);
// The signed 32-bit value of the four little-endian bytes at offset (0 outside the image).
int32_t eeprom_read_u32(int offset);
// Stores the value at offset low byte first and saves the image.
void eeprom_write_u32(int offset, int32_t value);
// The file's full path, or "" when there is no preference folder.
const char* eeprom_path();
// Several writes that belong together (factory settings, a saved setup screen, a counter reset):
// between begin and end the writes only change the image, and end saves it once, so the file
// goes from the old values to all the new ones in one step. Batches nest; the outermost end saves.
void eeprom_begin_batch();
void eeprom_end_batch();
