// Operator settings: validates the settings store, initialises a blank or foreign image with the
// defaults, and hands every stored setting and counter to the part of the game that uses it.
#pragma once

#include <cstdint>

#include "cabinet/eeprom.h"

// The signature at the start of a valid image: 41 characters naming the product and its
// version, and the NUL that ends them (42 bytes in all).
constexpr char SETTINGS_SIGNATURE[] = "TOLLVANE ARCADE SETTINGS STORE - VER 1.03";
static_assert(sizeof(SETTINGS_SIGNATURE) == EE_SIGNATURE_SIZE);

// One stored byte and its factory value.
struct SettingDefault {
  int offset;
  uint8_t value;
};

// The factory settings in offset order, the credits-per-coin mark last.
constexpr SettingDefault SETTINGS_DEFAULTS[] = {
    {EE_GAME_LEVEL, 2},       {EE_COINS_PER_CREDIT, 1},
    {EE_PLAY_TIME, 1},        {EE_GAME_SOUND, 1},
    {EE_DEMO_SOUND, 1},       {EE_FREE_PLAY, 0},
    {EE_VICTORIES_TO_WIN, 0}, {EE_CHEAT_KEY, 1},
    {EE_LANGUAGE, 1},         {EE_CREDITS_PER_COIN_MARK, 1},
};
static_assert(sizeof(SETTINGS_DEFAULTS) / sizeof(SETTINGS_DEFAULTS[0]) == 10);

// How many values each setting byte at offsets 42..50 may take (the operator menu's lists).
constexpr int SETTING_VALUE_COUNTS[] = {5, 6, 6, 2, 2, 2, 3, 2, 2};
static_assert(sizeof(SETTING_VALUE_COUNTS) / sizeof(int) == EE_LANGUAGE - EE_GAME_LEVEL + 1);

// 1 when bytes 0..41 hold the signature; otherwise writes the signature byte by byte and
// returns 0.
int settings_verify_signature();
// Writes the factory settings and the credits-per-coin mark, one byte at a time.
void settings_write_defaults();
// Start-up and operator-menu close: validates the image (zeroing the counters and writing the
// defaults when it was blank or foreign) and hands every value over, in the fixed order.
void settings_load();

// Round clock length in seconds from the formula: 40 for "0:40", otherwise 30 x (byte + 1).
int settings_play_time_seconds(int stored);
// The stored setting at offset 42..50 as handed over: a byte outside its list reads as the
// list's first value, as the operator menu shows it.
int settings_stored_value(int offset);

// Values handed over by the last settings_load that are kept here for the parts that use them.
int settings_game_level();        // 0..4, the CPU opponent's difficulty
int settings_play_time();         // round length in seconds
int settings_victories_to_win();  // round wins that take a match: 1, 2 or 3
int settings_cheat_key();         // 1 when the cheat sequence is enabled
int settings_language();          // 0 KOREAN, 1 ENGLISH
int32_t settings_play_count();    // the PLAY counter, for the join bookkeeping's working copy
int settings_game_sound();        // as handed to the sound effects and music
int settings_demo_sound();        // as handed to the title music
