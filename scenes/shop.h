// Item shop: before every match each human spends points on up to four items within 20
// seconds; also hands the bought items and the money left to the tanks at the match's start.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"

constexpr int SHOP_ITEM_KINDS = 11;
constexpr int SHOP_GRID_CELLS = 12;
constexpr int SHOP_EXIT = 11;         // the grid's last cell ends the player's shopping
constexpr int SHOP_OWNED = 4;         // places of the owned list
constexpr int SHOP_MONEY_DIGITS = 9;  // up to eight digits and the money mark

// Which list a player's cursor is on.
enum ShopList : int32_t {
  SHOP_LIST_GRID = 0,
  SHOP_LIST_OWNED = 1,
};

// What a frame of the shop's input decided.
enum ShopResult {
  SHOP_GOES_ON = -1,
  SHOP_NEWCOMER = 0,  // a further player joined: back to character selection
  SHOP_DONE = 1,      // every human has finished
};

// One human slot's cursor, money and the digits that show it.
struct ShopSlot {
  int32_t cursor_x, cursor_y;
  int32_t index;  // 0..11 on the grid, 0..3 on the owned list
  int32_t blink;
  ResId cursor_picture;
  ResId description;  // the item under the cursor, 0 for none
  int32_t finished;
  int32_t list;
  int32_t money;
  std::array<ResId, SHOP_MONEY_DIGITS> money_digits;  // units first, then the mark; 0 ends
  std::array<int32_t, SHOP_OWNED> owned;              // item kinds, -1 for an empty place
};

// One of the four panels that slide in at the start.
struct SlidePanel {
  int32_t x, y;
  double pos_x, pos_y;
  double step_x, step_y;
  int32_t steps_left;
};

// The scene: 1 when every human finished or the time ran out, 0 when a newcomer joined.
int scene_shop();
// First round of a match (round_start): fills the slot's tank item places.
void shop_apply_items(int slot);
// First round of a match (round_start): every active human's score = the money left.
void shop_apply_money();

// --- The scene's steps, run by scene_shop (and by tests) -----------------------------------

void shop_setup();
// One frame's update and drawing; 1 when the time ran out.
int shop_frame();
// The frame's input for both slots (join step, then presses): a ShopResult.
int shop_input();
// One slot's fresh presses (bit 1 << button): SHOP_DONE when every human has now finished.
int shop_slot_input(int slot, int presses);
// Moves a slot's cursor to index t of its current list (wrapping).
void shop_move(int slot, int t);
// BUTTON1 on grid cell c: 1 when this finished every human's shopping.
int shop_buy(int slot, int cell);
// BUTTON1 on owned place p: the item's full price comes back.
void shop_sell(int slot, int place);
// The digits that show money m (units first, then the mark); m of 100000000 or more leaves
// the digits as they were.
void shop_money_digits(int32_t money, std::array<ResId, SHOP_MONEY_DIGITS>& digits);

// Read by tests.
const ShopSlot& shop_slot(int slot);
const SlidePanel& shop_panel(int panel);
int shop_panels_done();
int shop_seconds();
// The CPU's items for a stage 1..12 (-1 for an empty place); all empty for any other stage.
std::array<int32_t, SHOP_OWNED> shop_cpu_items(int stage);
