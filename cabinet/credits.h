// Coins and credits: turns player 1's coin pulses into credits, shows the credit count, spends
// credits on START, blinks the attract prompt, and counts coins, credits and service credits in
// the settings store.
#pragma once

#include <array>
#include <cstdint>

// Pictures of the credit display: label, credit digits 0..9, fraction digits 0..5 and the
// fraction line's left part, separator and right part.
constexpr uint32_t CREDIT_LABEL_ID = 0xFDB351D8;
constexpr std::array<uint32_t, 10> CREDIT_DIGIT_IDS = {
    0xFDB34BE8, 0xFDB34C80, 0xFDB34D18, 0xFDB34DB0, 0xFDB34E48,
    0xFDB34EE0, 0xFDB34F78, 0xFDB35010, 0xFDB350A8, 0xFDB35140};
constexpr std::array<uint32_t, 6> FRACTION_DIGIT_IDS = {0xFDB35BD8, 0xFDB35788, 0xFDB35840,
                                                        0xFDB358F8, 0xFDB359B0, 0xFDB35A68};
constexpr uint32_t FRACTION_LEFT_ID = 0xFDB356D0;
constexpr uint32_t FRACTION_SEPARATOR_ID = 0xFDB35B20;
constexpr uint32_t FRACTION_RIGHT_ID = 0xFDB35618;

// Attract and join prompts: coins needed, free play, a credit is waiting for START.
constexpr uint32_t PROMPT_NO_CREDIT_ID = 0xFDBED240;
constexpr uint32_t PROMPT_FREE_PLAY_ID = 0xFDB09D70;
constexpr uint32_t PROMPT_START_ID = 0xFDBEDA30;

// Where the credit display and the attract prompt stand on every screen (top-left corners); the
// pictures drawn under them keep these places plain.
constexpr int CREDIT_LABEL_X = 124;
constexpr int CREDIT_LABEL_Y = 216;
constexpr std::array<int, 2> CREDIT_DIGIT_X = {188, 196};
constexpr int CREDIT_DIGIT_Y = 216;
constexpr std::array<int, 5> CREDIT_FRACTION_X = {140, 148, 156, 164, 172};
constexpr int CREDIT_FRACTION_Y = 225;
constexpr int ATTRACT_PROMPT_Y = 170;
constexpr int ATTRACT_PROMPT_X = 114;
constexpr int ATTRACT_FREE_PLAY_X = 123;

constexpr int SFX_COIN_ACCEPTED = 257;
constexpr int SFX_PLAYER_JOINED = 258;

// Called whenever the credit count or free play changes and when a credit is spent: the join
// prompts of the match follow them. Installed once at start-up (null: nobody listens).
using CreditChangeHook = void (*)();
void credit_set_change_hook(CreditChangeHook hook);

// Frames the credit display stays up after a coin, a credit or an attract frame.
constexpr int CREDIT_DISPLAY_FRAMES = 160;

// What the credit display shows; 0 ids mean none (drawing stops at the first none).
struct CreditDisplay {
  int timer;
  std::array<uint32_t, 2> digits;
  std::array<uint32_t, 5> fraction;
};

// One frame of the attract prompt: the picture and where, or id 0 while it is blinked off.
struct AttractPrompt {
  uint32_t id;
  int x;
  int y;
};

// Once per frame by every scene loop and the battle loop: 1 when this call added a credit.
int coin_poll();
// A player's START: 1 when a credit was spent (always in free play), 0 when there was none.
int credit_consume();
// Once per frame by every scene loop: draws the credit display while its timer runs.
void credit_display_draw();
// Sets the credit display timer (attract scenes: 160 every frame; the logo scene: 0).
void credit_display_show(int frames);
// Rebuilds the credit digits and the fraction line from the current state.
void credit_digits_refresh();
// The blinking attract prompt of the title, demonstration and how-to-play scenes.
void attract_prompt_draw();
// Advances the attract blink and tells what attract_prompt_draw draws this frame.
AttractPrompt attract_prompt_next();
// No credits and no coins toward one; once before the first scene.
void credits_reset();

// Credits waiting to be spent (never stored).
int credits();
// 1 when FREE PLAY is on.
int free_play();
// Set by the settings hand-over.
void credit_set_free_play(int on);
void credit_set_coins_per_credit(int coins);  // below 1 counts as 1
void credit_set_coin_total(int32_t total);    // working copy of the COIN counter
void credit_set_credit_total(int32_t total);  // working copy of the CREDITS counter

// Read by tests and the bookkeeping.
int credit_coins_per_credit();
int credit_coin_fraction();
int32_t credit_coin_total();
int32_t credit_credit_total();
CreditDisplay credit_display_state();

// The service switch: a query that reports 1 while it is held. The cabinet has none wired, so
// the default reports released; null restores that default.
void credit_set_service_query(int (*held)());
