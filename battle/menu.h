// Battle menu: the 7-entry menu of weapons, items and pass with its cursor and drawing, the item
// kinds and the use of an item, shared by the human control and the CPU's command queue.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"
#include "battle/records.h"

constexpr int MENU_ENTRIES = 7;

// Menu commands.
enum MenuCommand : int32_t {
  MENU_WEAPON_0 = 1,
  MENU_WEAPON_1 = 2,
  MENU_ITEM_0 = 3,
  MENU_ITEM_3 = 6,
  MENU_PASS = 7,
};

struct MenuEntry {
  int x1, y1, x2, y2;
  int command;
  ResId highlight;
  int blink;
};

// The battle menu, in selection order: weapon 1, weapon 0, item slots 0..3, pass.
constexpr std::array<MenuEntry, MENU_ENTRIES> MENU_TABLE = {{
    {76, 215, 92, 231, MENU_WEAPON_1, 0xFDC15C6C, 0},
    {84, 195, 100, 211, MENU_WEAPON_0, 0xFDC15C6C, 0},
    {106, 191, 124, 207, 3, 0xFDC15EFC, 0},
    {128, 191, 146, 207, 4, 0xFDC15EFC, 0},
    {150, 191, 168, 207, 5, 0xFDC15EFC, 0},
    {172, 191, 190, 207, MENU_ITEM_3, 0xFDC15EFC, 0},
    {198, 197, 224, 207, MENU_PASS, 0xFDBF4E70, 0},
}};

// The highlight pictures frame each entry's icon (top-left at the entry's corner); the cursor
// is a small bouncing arrow anchored at its bottom centre, looping.
constexpr ResId MENU_CURSOR_PICTURE = 0xFEFDB9A0;

// Items held in a tank's four slots.
enum ItemKind : int32_t {
  ITEM_DOUBLE_MOVE = 0,
  ITEM_DOUBLE_SHOT = 1,
  ITEM_HEAVY_SHOT = 2,
  ITEM_REPAIR = 3,
  ITEM_SHIELD = 4,
  ITEM_TELEPORT_SHOT = 5,
  ITEM_AIM_LOCK_SHOT = 6,
  ITEM_IMMOBILIZE_SHOT = 7,
  ITEM_BOOST_SHOT = 8,
  ITEM_CURE_SHOT = 9,
  ITEM_ANTIDOTE_SHOT = 10,
};

// Builds the 7 entries and resets the cursor animation; once at start-up.
void menu_build();
// Selection with wrap-around: below 0 selects the pass entry, 7 or more the first.
void menu_set_selection(int n);
int menu_selection();
// The command of entry n, 0 when there is none.
int menu_command(int n);
const MenuEntry* menu_entry(int n);
// Runs a menu command for tank t (also the CPU's); 1 when the player goes back to aiming. The
// pass entry reports TURN_EVENT_PASSED.
int menu_execute(TankRecord* t, int command);
// Uses the item in one of the four slots; 1 when the player goes back to aiming. The repair
// item reports TURN_EVENT_REPAIRED.
int use_item(TankRecord* t, int slot);
// Draws the selected entry blinking and the cursor (the HUD, while the menu is open).
void menu_draw();
// Back to aiming with a pan to the tank; 0 for a defeated player.
int leave_menu(int slot);
