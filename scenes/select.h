// Character selection: every human in the game picks one of twelve tank characters on a 6 x 2
// grid (or the random cell) within 20 seconds; also answers which kind each slot fights with.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"

constexpr int SELECT_CELL_COUNT = 12;
constexpr int SELECT_BARS = 6;
constexpr int SELECT_HUMANS = 2;
constexpr int SELECT_RANDOM_KINDS = 13;  // the random cell draws from every kind, 12 included

// Where the cursor rests on the random cell: 0 on a character cell; 1 when it came in between
// cells 5 and 6, 2 when it came in between cells 11 and 0.
enum RandomMode : int32_t {
  RANDOM_OFF = 0,
  RANDOM_MIDDLE = 1,
  RANDOM_ENDS = 2,
};

// One animated stat bar: the value drawn, and the easing toward the new value.
struct StatBar {
  int32_t shown;
  double position;
  double step;
  int32_t steps_left;
};

// One human slot's cursor and what it shows.
struct SelectSlot {
  int32_t cursor_x, cursor_y;
  int32_t cell;  // 0..11, kept while the cursor rests on the random cell
  int32_t blink;
  int32_t chosen;
  std::array<StatBar, SELECT_BARS> bars;
  ResId cursor_picture;
  ResId name_picture;
  int32_t random_mode;
  int32_t preview;  // the character flipped through while on the random cell
};

// The scene, run by the scene sequence after a new game, a continue or a newcomer; always 1.
int scene_select();
// The tank kind a slot fights with (asked at every round start), or -1.
int selected_kind(int slot);

// --- The scene's steps, run by scene_select (and by tests) ---------------------------------

// Entry: 1 when the scene runs, 0 when a lone winning player keeps the character (skip).
int select_setup();
// One frame's update and drawing; 1 when the countdown ran out (every player confirmed).
int select_frame();
// The frame's input for both slots (join step, then presses); 1 when every human has chosen.
int select_input();
// One slot's fresh presses (bit 1 << button); 1 when every human has now chosen.
int select_slot_input(int slot, int presses);
// Moves a slot's cursor toward target cell t, through the random cell's rules.
void select_move(int slot, int target);
// BUTTON1 or the time-out: takes the cell, or draws a random kind on the random cell.
void select_confirm(int slot);

// Read by tests.
const SelectSlot& select_slot(int slot);
int select_chosen_kind(int slot);
int select_seconds();
int select_frame_counter();
// A kind's six bar values: defence, move points, damage 0, damage 1, angle high, display stat.
int select_stat(int kind, int bar);
// Pixels of a bar of value v in bar row i (v x 80 / the row's maximum).
int select_bar_length(int bar, int value);

// --- Shared by the selection, shop, map and continue scenes --------------------------------

// Fresh presses of a player's UP, DOWN, LEFT, RIGHT, BUTTON1 and BUTTON2 as bits 1 << button,
// through the shared press latches: a held button counts once, until it is seen released.
int scene_presses(int player);
// The blinking join prompt of an empty human slot, as the battle overlays draw it.
void scene_join_prompt_draw(int slot);
