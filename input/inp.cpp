#include "input/inp.h"

#include <iterator>
#include <optional>

#include "core/platform.h"
#include "core/sys.h"
#include "input/inp_state.h"
#include "input/journal.h"
#include "input/journal_format.h"
#include "input/pads.h"
#include "input/touch.h"

namespace {

// The panel's key for every button, player 1 then player 2.
constexpr SDL_Scancode KEYMAP[INP_PLAYERS][INP_BUTTONS] = {
    {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_A,
     SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_1, SDL_SCANCODE_5},
    {SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_1,
     SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_2, SDL_SCANCODE_6},
};
static_assert(SDL_SCANCODE_UP == 82 && SDL_SCANCODE_KP_ENTER == 88 && SDL_SCANCODE_6 == 35);

// The latch of each button that has one, for releasing a pulled-out pad's latches.
struct LatchedButton {
  int latch;
  int button;
};
constexpr LatchedButton LATCHED_BUTTONS[] = {
    {LATCH_LEFT, LEFT},       {LATCH_RIGHT, RIGHT},     {LATCH_UP, UP},       {LATCH_DOWN, DOWN},
    {LATCH_BUTTON1, BUTTON1}, {LATCH_BUTTON2, BUTTON2}, {LATCH_START, START},
};
static_assert(std::size(LATCHED_BUTTONS) == LATCH_COUNT);

struct InputModule {
  std::optional<InputState> state;  // exists from inp_create to inp_destroy
  int latches[LATCH_COUNT][INP_PLAYERS] = {};
};

InputModule input;

int valid_player(int player) {
  return player >= 0 && player < INP_PLAYERS;
}

void release_all(InputState& st) {
  for (auto& player : st.buttons) {
    for (ButtonState& b : player) b = ButtonState{};
  }
}

void sample_keyboard(InputState& st) {
  int count = 0;
  const uint8_t* keys = plat_key_state(&count);
  if (!keys) return;
  for (int p = 0; p < INP_PLAYERS; ++p) {
    for (int b = 0; b < INP_BUTTONS; ++b) {
      const int code = st.keymap[p][b];
      st.buttons[p][b].down = (code < count && keys[code]) ? 1 : 0;
    }
  }
}

// A pulled-out pad's buttons are up in this frame's table; each latch whose button nothing else
// holds now is cleared as its reader would on the release, so the first press after the pad
// comes back is not swallowed by a latch no reader has looked at since.
void release_latches(const InputState& st, int pulled) {
  for (int p = 0; p < INP_PLAYERS; ++p) {
    if (!(pulled & (1 << p))) continue;
    for (const LatchedButton& l : LATCHED_BUTTONS) {
      if (!st.buttons[p][l.button].down) input.latches[l.latch][p] = 0;
    }
  }
}

static_assert(INP_PLAYERS * INP_BUTTONS == JNL_PULLED_SHIFT);

// This sample as the journal's input word: the held buttons, the pulled-out pads and whether the
// touch gamepad is shown.
uint32_t input_word(const InputState& st, int pulled) {
  uint32_t word = static_cast<uint32_t>(pulled & 3) << JNL_PULLED_SHIFT;
  for (int p = 0; p < INP_PLAYERS; ++p) {
    for (int b = 0; b < INP_BUTTONS; ++b)
      if (st.buttons[p][b].down) word |= 1u << (p * INP_BUTTONS + b);
  }
  return touch_overlay_visible(st) ? word | JNL_OVERLAY_BIT : word;
}

// The word back into the table (a replayed word replaces what the devices gave); the pulled-out
// pads are returned.
int apply_word(InputState& st, uint32_t word) {
  for (int p = 0; p < INP_PLAYERS; ++p) {
    for (int b = 0; b < INP_BUTTONS; ++b)
      st.buttons[p][b].down = (word >> (p * INP_BUTTONS + b)) & 1;
  }
  st.overlay_replayed = (word & JNL_OVERLAY_BIT) ? 1 : 0;
  return static_cast<int>(word >> JNL_PULLED_SHIFT) & 3;
}

// The session journal's part of the sample: recording, the word is written; replaying, the
// journal's word replaces the devices'. The pulled-out pads that count are returned.
int journal_step(InputState& st, int pulled) {
  if (jnl_mode() == JnlMode::OFF) return pulled;
  const uint32_t given = jnl_sample(input_word(st, pulled), static_cast<int>(sys_scene()));
  return jnl_mode() == JnlMode::REPLAY ? apply_word(st, given) : pulled;
}

// One button of the attract skip test: 1 on a fresh press, clearing the latch on release.
int take_press(int player, int button, int latch) {
  if (!inp_held(player, button)) {
    input.latches[latch][player] = 0;
    return 0;
  }
  if (input.latches[latch][player]) return 0;
  input.latches[latch][player] = 1;
  return 1;
}

}  // namespace

InputState* inp_create(SDL_Renderer* renderer, const std::string& base_path,
                       const std::string& pref_dir) {
  inp_destroy();
  InputState& st = input.state.emplace();
  for (auto& latch : input.latches) latch[0] = latch[1] = 0;
  st.touch_devices = SDL_GetNumTouchDevices();
  for (int p = 0; p < INP_PLAYERS; ++p) {
    for (int b = 0; b < INP_BUTTONS; ++b) st.keymap[p][b] = KEYMAP[p][b];
  }
  pad_open(st, base_path, pref_dir);
  release_all(st);
  inp_rebuild_overlay(renderer);
  st.overlay_ms = TOUCH_VISIBLE_MS;
  st.overlay_left_ms = TOUCH_VISIBLE_MS;
  st.last_touch_ticks = plat_ticks();
  return &st;
}

void inp_destroy() {
  if (!input.state) return;
  InputState& st = *input.state;
  touch_destroy_overlay(st.overlay);
  pad_close(st);
  input.state.reset();
}

InputState* inp_state() {
  return input.state ? &*input.state : nullptr;
}

void inp_poll(SDL_Renderer* renderer) {
  if (!input.state) return;
  InputState& st = *input.state;
  for (int p = 0; p < INP_PLAYERS; ++p) {
    for (int b = 0; b < INP_BUTTONS; ++b) st.previous[p][b] = st.buttons[p][b];
  }
  release_all(st);
  sample_keyboard(st);
  touch_sample(st, renderer);
  // Pad states come from the event pump of the previous frame's present.
  const int pulled = pad_update(st);
  release_latches(st, journal_step(st, pulled));
}

void inp_rebuild_overlay(SDL_Renderer* renderer) {
  if (input.state) touch_rebuild_overlay(*input.state, renderer);
}

void inp_draw_overlay(SDL_Renderer* renderer) {
  if (input.state) touch_draw_overlay(*input.state, renderer);
}

int inp_held(int player, int button) {
  if (!input.state || !valid_player(player) || button < 0 || button >= INP_BUTTONS) return 0;
  return input.state->buttons[player][button].down ? 1 : 0;
}

int inp_start_held(int player) {
  return inp_held(player, START);
}
int inp_coin_held(int player) {
  return inp_held(player, COIN);
}

int inp_operator_combo() {
  return inp_held(0, BUTTON3) && inp_held(0, BUTTON4) ? 1 : 0;
}

int inp_latch_get(int latch, int player) {
  if (latch < 0 || latch >= LATCH_COUNT || !valid_player(player)) return 0;
  return input.latches[latch][player];
}

void inp_latch_set(int latch, int player, int value) {
  if (latch < 0 || latch >= LATCH_COUNT || !valid_player(player)) return;
  input.latches[latch][player] = value;
}

int inp_any_press() {
  // Returns at the first press, so the other player's latches wait for the next frame.
  for (int p = 0; p < INP_PLAYERS; ++p) {
    if (take_press(p, BUTTON1, LATCH_BUTTON1)) return 1;
    if (take_press(p, BUTTON2, LATCH_BUTTON2)) return 1;
  }
  return 0;
}
