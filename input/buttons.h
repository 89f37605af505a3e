// Input buttons: the ten buttons of each player's table and the kinds of press latch, shared by
// the input module's public header and its device side.
#pragma once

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

// Kinds of press latch; each holds one int per player. LATCH_START belongs to join_edge.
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
