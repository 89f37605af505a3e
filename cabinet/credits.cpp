/*
 * Counts coin and service presses into credits, keeps running totals in the settings store, and
 * drives the credit display and the blinking attract prompt. coin_poll runs each frame; every
 * accepted coin or service credit rebuilds the digit pictures, restarts the display timer and
 * calls the change hook, while credit_consume spends one credit. All state lives in one file-level
 * CreditState, which the setters fill from the settings hand-over.
 */
#include "cabinet/credits.h"

#include "assets/gfx.h"
#include "audio/snd.h"
#include "cabinet/eeprom.h"
#include "input/inp.h"

namespace {

int service_released() {
  return 0;
}

struct CreditState {
  int credits = 0;
  int coin_fraction = 0;
  int coins_per_credit = 1;
  int free_play = 0;
  int32_t coin_total = 0;
  int32_t credit_total = 0;
  // The coin and service latches make a held switch count once; coin_poll clears both only on a
  // frame when neither switch is held.
  int coin_latch = 0;
  int service_latch = 0;
  int display_timer = 0;
  std::array<uint32_t, 2> digits{};
  std::array<uint32_t, 5> fraction{};
  int attract_blink = 0;
  int (*service_held)() = service_released;
  CreditChangeHook on_change = nullptr;
};

CreditState cab;

constexpr int LABEL_X = CREDIT_LABEL_X;
constexpr int LABEL_Y = CREDIT_LABEL_Y;
constexpr std::array<int, 2> DIGIT_X = CREDIT_DIGIT_X;
constexpr int DIGIT_Y = CREDIT_DIGIT_Y;
constexpr std::array<int, 5> FRACTION_X = CREDIT_FRACTION_X;
constexpr int FRACTION_Y = CREDIT_FRACTION_Y;
constexpr int ATTRACT_SHOWN = 30;   // the prompt shows while the blink counter is below this
constexpr int ATTRACT_PERIOD = 60;  // the counter wraps to 0 when it passes this

// The counters are signed 32-bit in the store; they wrap rather than overflow.
int32_t plus_one(int32_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v) + 1u);
}

template <size_t N>
uint32_t picture(const std::array<uint32_t, N>& table, int index) {
  // An out-of-range index gives 0, which draw_row takes as the end of its row.
  return index >= 0 && index < static_cast<int>(N) ? table[index] : 0;
}

void report_change() {
  if (cab.on_change) cab.on_change();
}

void show_change() {
  cab.display_timer = CREDIT_DISPLAY_FRAMES;
  credit_digits_refresh();
  // The join prompts follow the credit count.
  report_change();
}

int count_coin() {
  // With coins_per_credit 3, the first and second coins only raise the fraction to 1 and 2; the
  // third reaches 3, adds a credit and puts the fraction back to 0.
  if (cab.coin_latch) return 0;
  cab.coin_total = plus_one(cab.coin_total);
  eeprom_write_u32(EE_COIN_COUNTER, cab.coin_total);
  cab.coin_latch = 1;
  snd_play_sfx(SFX_COIN_ACCEPTED);
  cab.coin_fraction += 1;
  if (cab.coin_fraction < cab.coins_per_credit) {
    show_change();
    return 0;
  }
  cab.credits += 1;
  cab.coin_fraction = 0;
  cab.credit_total = plus_one(cab.credit_total);
  eeprom_write_u32(EE_CREDITS_COUNTER, cab.credit_total);
  show_change();
  return 1;
}

// A service credit raises only its own store counter and the credit count; the coin fraction and
// the bought-credit total stay as they are.
void grant_service_credit() {
  eeprom_write_u32(EE_SERVICE_CREDITS_COUNTER,
                   plus_one(eeprom_read_u32(EE_SERVICE_CREDITS_COUNTER)));
  cab.credits += 1;
  show_change();
}

int count_service() {
  if (cab.service_latch) return 0;
  cab.service_latch = 1;
  grant_service_credit();
  return 1;
}

template <size_t N>
void draw_row(const std::array<uint32_t, N>& ids, const std::array<int, N>& xs, int y) {
  for (size_t i = 0; i < N && ids[i] != 0; ++i) gfx_draw(xs[i], y, ids[i]);
}

}  // namespace

// The coin is checked first, so the service switch is not read while a coin is held.
int coin_poll() {
  if (inp_coin_held(0)) return count_coin();
  if (cab.service_held()) return count_service();
  cab.coin_latch = 0;
  cab.service_latch = 0;
  return 0;
}

int credit_consume() {
  // In free play no credit is taken, but the hook still runs so the join prompts update.
  if (!cab.free_play) {
    if (cab.credits <= 0) return 0;
    cab.credits -= 1;
    credit_digits_refresh();
  }
  report_change();
  return 1;
}

void credit_display_draw() {
  // The timer counts down only on frames that draw, so in free play it stays frozen.
  if (cab.display_timer <= 0 || cab.free_play) return;
  cab.display_timer -= 1;
  gfx_draw(LABEL_X, LABEL_Y, CREDIT_LABEL_ID);
  draw_row(cab.digits, DIGIT_X, DIGIT_Y);
  draw_row(cab.fraction, FRACTION_X, FRACTION_Y);
}

void credit_display_show(int frames) {
  cab.display_timer = frames;
}

void credit_digits_refresh() {
  // Past 99 the display keeps the last two digits it built.
  if (cab.credits > 99) return;
  cab.digits = {};
  // 12 credits give pictures 1 and 2; 7 credits give picture 7 and a 0, so the row stops after one
  // digit.
  if (cab.credits >= 10) {
    cab.digits = {picture(CREDIT_DIGIT_IDS, cab.credits / 10),
                  picture(CREDIT_DIGIT_IDS, cab.credits % 10)};
  } else {
    cab.digits[0] = picture(CREDIT_DIGIT_IDS, cab.credits);
  }
  if (cab.coins_per_credit <= 1) {
    cab.fraction = {};
    return;
  }
  // With 3 coins per credit and 1 inserted, the row is left part, digit 1, separator, digit 3,
  // right part.
  cab.fraction = {FRACTION_LEFT_ID, picture(FRACTION_DIGIT_IDS, cab.coin_fraction),
                  FRACTION_SEPARATOR_ID, picture(FRACTION_DIGIT_IDS, cab.coins_per_credit),
                  FRACTION_RIGHT_ID};
}

AttractPrompt attract_prompt_next() {
  AttractPrompt p{0, 0, ATTRACT_PROMPT_Y};
  // The counter runs from 0 to 60: 30 frames shown, 31 blank, then back to 0.
  if (cab.attract_blink < ATTRACT_SHOWN) {
    p.id = cab.free_play ? PROMPT_FREE_PLAY_ID : PROMPT_NO_CREDIT_ID;
    p.x = cab.free_play ? ATTRACT_FREE_PLAY_X : ATTRACT_PROMPT_X;
  }
  cab.attract_blink += 1;
  if (cab.attract_blink > ATTRACT_PERIOD) cab.attract_blink = 0;
  return p;
}

void attract_prompt_draw() {
  const AttractPrompt p = attract_prompt_next();
  if (p.id != 0) gfx_draw(p.x, p.y, p.id);
}

void credits_reset() {
  cab.credits = 0;
  cab.coin_fraction = 0;
}

void credit_set_change_hook(CreditChangeHook hook) {
  cab.on_change = hook;
}

int credits() {
  return cab.credits;
}
int free_play() {
  return cab.free_play;
}
void credit_set_free_play(int on) {
  const int changed = cab.free_play != (on ? 1 : 0);
  cab.free_play = on ? 1 : 0;
  if (changed) report_change();  // the empty slots' prompts follow the free-play state
}
void credit_set_coins_per_credit(int coins) {
  cab.coins_per_credit = coins < 1 ? 1 : coins;
}
void credit_set_coin_total(int32_t total) {
  cab.coin_total = total;
}
void credit_set_credit_total(int32_t total) {
  cab.credit_total = total;
}

int credit_coins_per_credit() {
  return cab.coins_per_credit;
}
int credit_coin_fraction() {
  return cab.coin_fraction;
}
int32_t credit_coin_total() {
  return cab.coin_total;
}
int32_t credit_credit_total() {
  return cab.credit_total;
}
CreditDisplay credit_display_state() {
  return {cab.display_timer, cab.digits, cab.fraction};
}

void credit_set_service_query(int (*held)()) {
  cab.service_held = held ? held : service_released;
}
