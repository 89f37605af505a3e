// Input: the keyboard, two joysticks and the touch gamepad sampled once per frame into ten
// buttons per player, plus the shared press latches that turn held buttons into presses.
#pragma once

#include <SDL.h>

#include <cstdint>

// Button indices of each player's table.
enum InputButton {
  UP = 0,
  DOWN = 1,
  LEFT = 2,
  RIGHT = 3,
  BUTTON1 = 4,  // fire, confirm
  BUTTON2 = 5,
  BUTTON3 = 6,  // operator combination only
  BUTTON4 = 7,  // operator combination only
  START = 8,
  COIN = 9,
};

constexpr int INP_PLAYERS = 2;
constexpr int INP_BUTTONS = 10;
constexpr int INP_JOY_THRESHOLD = 8000;  // an axis presses only strictly beyond this

// Kinds of press latch; each holds one int per player. LATCH_START belongs to inp_join_edge.
enum InputLatch {
  LATCH_LEFT = 0,
  LATCH_RIGHT,
  LATCH_UP,
  LATCH_DOWN,
  LATCH_BUTTON1,
  LATCH_BUTTON2,
  LATCH_START,
  LATCH_COUNT
};

// One player's button in this frame's merged table.
struct ButtonState {
  int64_t finger = -1;  // SDL finger id of the touch holding it; -1 when none
  int down = 0;         // 1 while held this frame
};

// The touch gamepad's fifteen disc textures; an absent one is not drawn.
struct OverlayTextures {
  SDL_Texture* base = nullptr;
  SDL_Texture* knob = nullptr;
  SDL_Texture* shine = nullptr;
  SDL_Texture* ring[6] = {};
  SDL_Texture* top[6] = {};
};

// The one input block of the process.
struct InputState {
  int touch_devices = 0;
  ButtonState buttons[INP_PLAYERS][INP_BUTTONS];
  ButtonState previous[INP_PLAYERS][INP_BUTTONS];  // last frame's table, for touch drags
  SDL_Scancode keymap[INP_PLAYERS][INP_BUTTONS] = {};
  OverlayTextures overlay;
  uint32_t overlay_ms = 0;
  uint32_t overlay_left_ms = 0;
  uint32_t last_touch_ticks = 0;
  SDL_Joystick* joysticks[INP_PLAYERS] = {};
};

// Start-up, after the window: opens joysticks 0 and 1, builds the gamepad textures.
InputState* inp_create(SDL_Renderer* renderer);
// Shutdown: textures, attached joysticks, the block. Safe without a block.
void inp_destroy();
// The input block, or null before inp_create and after inp_destroy.
InputState* inp_state();
// Once per frame (sys_poll_input): samples keyboard, touch and joysticks into the table.
void inp_poll(SDL_Renderer* renderer);
// Held state of a player's button this frame: 1 or 0 (0 without a block or out of range).
int inp_held(int player, int button);
int inp_start_held(int player);
int inp_coin_held(int player);
// 1 while player 1 holds BUTTON3 and BUTTON4 together (the operator-menu check).
int inp_operator_combo();
// Read and write the shared latch table; out-of-range arguments read 0 and write nothing.
int inp_latch_get(int latch, int player);
void inp_latch_set(int latch, int player, int value);
// Attract skip test: 1 at the first fresh BUTTON1 or BUTTON2 press of player 1, then player 2.
int inp_any_press();
// The START press that lets a player join: on the rising edge of START, when the player's slot
// is not yet in the game and a credit can be spent, plays the join sound, joins the slot, counts
// the play and returns 1. Every scene that lets a player join uses it.
int inp_join_edge(int player);
// Adds one to the bookkeeping PLAY counter in the settings store.
void count_play();
