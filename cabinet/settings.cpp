/*
 * Checks the settings store's signature, resets a blank or foreign image to zeroed counters and
 * factory settings, then pushes each stored setting and counter to credits, sound and cheat code
 * while keeping copies for the getters below. Until the first settings_load, the getters return
 * the defaults in SettingsState.
 */
#include "cabinet/settings.h"

#include "audio/snd.h"
#include "cabinet/cheat.h"
#include "cabinet/credits.h"
#include "cabinet/eeprom.h"

namespace {

// What the last hand-over gave to the parts of the game that read the settings from here.
struct SettingsState {
  int game_level = 2;
  int play_time = 60;
  int victories_to_win = 1;
  int cheat_key = 1;
  int language = 1;
  int32_t play_count = 0;
  int game_sound = 1;
  int demo_sound = 1;
};

SettingsState settings;

constexpr int COUNTER_OFFSETS[] = {EE_COIN_COUNTER, EE_CREDITS_COUNTER, EE_SERVICE_CREDITS_COUNTER,
                                   EE_PLAY_COUNTER};

// Each counter is cleared as a 32-bit value, unlike the single-byte settings.
void zero_counters() {
  for (int offset : COUNTER_OFFSETS) eeprom_write_u32(offset, 0);
}

// The hand-over, in the order the receivers expect it.
void hand_over() {
  credit_set_free_play(settings_stored_value(EE_FREE_PLAY));
  settings.game_level = settings_stored_value(EE_GAME_LEVEL);
  // Stored 0 gives 40 seconds, stored 1 gives 30 x 2 = 60, the default.
  settings.play_time = settings_play_time_seconds(settings_stored_value(EE_PLAY_TIME));
  settings.game_sound = settings_stored_value(EE_GAME_SOUND);
  snd_set_game_sound(settings.game_sound);
  settings.demo_sound = settings_stored_value(EE_DEMO_SOUND);
  snd_set_demo_sound(settings.demo_sound);
  // "1/2" (stored 0) sells a credit per coin, as "1" does.
  const int coins = settings_stored_value(EE_COINS_PER_CREDIT);
  credit_set_coins_per_credit(coins == 0 ? 1 : coins);
  credit_set_coin_total(eeprom_read_u32(EE_COIN_COUNTER));
  credit_set_credit_total(eeprom_read_u32(EE_CREDITS_COUNTER));
  settings.play_count = eeprom_read_u32(EE_PLAY_COUNTER);
  settings.cheat_key = settings_stored_value(EE_CHEAT_KEY);
  cheat_set_enabled(settings.cheat_key);
  // Stored 0 means one win takes the match, so the value is shifted by one.
  settings.victories_to_win = settings_stored_value(EE_VICTORIES_TO_WIN) + 1;
  settings.language = settings_stored_value(EE_LANGUAGE);
}

}  // namespace

int settings_verify_signature() {
  // Every byte is compared without stopping early, so one mismatch anywhere rewrites the whole
  // signature.
  int same = 1;
  for (int i = 0; i < EE_SIGNATURE_SIZE; ++i) {
    if (eeprom_read_u8(EE_SIGNATURE + i) != static_cast<uint8_t>(SETTINGS_SIGNATURE[i])) same = 0;
  }
  if (same) return 1;
  for (int i = 0; i < EE_SIGNATURE_SIZE; ++i) {
    eeprom_write_u8(EE_SIGNATURE + i, static_cast<uint8_t>(SETTINGS_SIGNATURE[i]));
  }
  return 0;
}

void settings_write_defaults() {
  eeprom_begin_batch();
  for (const SettingDefault& d : SETTINGS_DEFAULTS) eeprom_write_u8(d.offset, d.value);
  eeprom_end_batch();
}

void settings_load() {
  // A new or foreign store becomes a factory-fresh one in a single save.
  eeprom_begin_batch();
  // Zeroing and defaults run only when the signature was wrong; otherwise existing values and
  // counters stay.
  if (!settings_verify_signature()) {
    zero_counters();
    settings_write_defaults();
  }
  eeprom_end_batch();
  // The hand-over runs on every load, whether or not the image was reset.
  hand_over();
}

int settings_play_time_seconds(int stored) {
  return stored == 0 ? 40 : 30 * (stored + 1);
}

int settings_stored_value(int offset) {
  // Offsets outside EE_GAME_LEVEL..EE_LANGUAGE return 0 without reading the store.
  if (offset < EE_GAME_LEVEL || offset > EE_LANGUAGE) return 0;
  const int value = eeprom_read_u8(offset);
  // A byte of 7 where the list holds 5 values reads as 0.
  return value < SETTING_VALUE_COUNTS[offset - EE_GAME_LEVEL] ? value : 0;
}

// These return the last hand-over's copy; store changes show only after the next settings_load.
int settings_game_level() {
  return settings.game_level;
}
int settings_play_time() {
  return settings.play_time;
}
int settings_victories_to_win() {
  return settings.victories_to_win;
}
int settings_cheat_key() {
  return settings.cheat_key;
}
int settings_language() {
  return settings.language;
}
int32_t settings_play_count() {
  return settings.play_count;
}
int settings_game_sound() {
  return settings.game_sound;
}
int settings_demo_sound() {
  return settings.demo_sound;
}
