#include "input/inp.h"

#include <array>
#include <optional>

#include "core/platform.h"
#include "input/inp_state.h"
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

// Joystick buttons 0 to 5 in order.
constexpr std::array<int, 6> JOY_BUTTONS = {BUTTON1, BUTTON2, BUTTON3, BUTTON4, START, COIN};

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

void open_joysticks(InputState& st) {
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < INP_PLAYERS && i < count; ++i) st.joysticks[i] = SDL_JoystickOpen(i);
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

void sample_joystick(ButtonState* buttons, SDL_Joystick* joy) {
  const int x = SDL_JoystickGetAxis(joy, 0);
  const int y = SDL_JoystickGetAxis(joy, 1);
  if (x < -INP_JOY_THRESHOLD) buttons[LEFT].down = 1;
  if (x > INP_JOY_THRESHOLD) buttons[RIGHT].down = 1;
  if (y < -INP_JOY_THRESHOLD) buttons[UP].down = 1;
  if (y > INP_JOY_THRESHOLD) buttons[DOWN].down = 1;
  for (int i = 0; i < static_cast<int>(JOY_BUTTONS.size()); ++i) {
    if (SDL_JoystickGetButton(joy, i)) buttons[JOY_BUTTONS[i]].down = 1;
  }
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

InputState* inp_create(SDL_Renderer* renderer) {
  inp_destroy();
  InputState& st = input.state.emplace();
  for (auto& latch : input.latches) latch[0] = latch[1] = 0;
  st.touch_devices = SDL_GetNumTouchDevices();
  for (int p = 0; p < INP_PLAYERS; ++p) {
    for (int b = 0; b < INP_BUTTONS; ++b) st.keymap[p][b] = KEYMAP[p][b];
  }
  open_joysticks(st);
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
  // An unplugged joystick stays in its slot until here, and only attached ones are closed.
  for (SDL_Joystick*& joy : st.joysticks) {
    if (joy && SDL_JoystickGetAttached(joy)) SDL_JoystickClose(joy);
    joy = nullptr;
  }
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
  // Joystick states come from the event pump of the previous frame's present.
  for (int p = 0; p < INP_PLAYERS; ++p) {
    if (st.joysticks[p]) sample_joystick(st.buttons[p], st.joysticks[p]);
  }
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
