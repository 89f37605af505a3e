/*
 * Keeps one menu state for the whole run: a working copy of MENU_TABLE, the selected entry and the
 * cursor animation. menu_execute turns a command into a weapon choice, a pass, or a call to
 * use_item. use_item spends one slot's item, applies the effects that act at once (repair, double
 * move, shield), puts the tank into TS_USING_ITEM and shows the item's icon. menu_draw runs each
 * frame while the menu is open, counting the selected entry's blink and advancing the cursor.
 */
#include "battle/menu.h"

#include <algorithm>

#include "assets/gfx.h"
#include "battle/explosion.h"
#include "battle/tank_art.h"
#include "battle/tank_move.h"
#include "battle/tank_state.h"
#include "match/camera.h"
#include "match/players.h"
#include "match/turn_state.h"

namespace {

// The menu's entries and cursor; they live for the whole run.
struct MenuState {
  std::array<MenuEntry, MENU_ENTRIES> entries = MENU_TABLE;
  int selection = 0;
  int cursor_frame = 0;
  int cursor_tick = 0;
};

MenuState menu;

void show_item_icon(TankRecord* t, int item) {
  // The icon of the item just used, shown with a timer of 24.
  t->item_icon = ITEM_USE_ICONS[item];
  t->item_icon_timer = 24;
}

}  // namespace

void menu_build() {
  // Copying the table again also resets each entry's blink counter; the selection is left as it
  // was.
  menu.entries = MENU_TABLE;
  menu.cursor_frame = 0;
  menu.cursor_tick = 0;
}

void menu_set_selection(int n) {
  // Wraps only to the far end, not by remainder: -1 and -5 both select entry 6, and 7 and 20 both
  // select entry 0.
  if (n < 0) {
    menu.selection = MENU_ENTRIES - 1;
  } else if (n >= MENU_ENTRIES) {
    menu.selection = 0;
  } else {
    menu.selection = n;
  }
}

int menu_selection() {
  return menu.selection;
}

int menu_command(int n) {
  if (n < 0 || n >= MENU_ENTRIES) return 0;
  return menu.entries[n].command;
}

const MenuEntry* menu_entry(int n) {
  if (n < 0 || n >= MENU_ENTRIES) return nullptr;
  return &menu.entries[n];
}

int menu_execute(TankRecord* t, int command) {
  switch (command) {
    case MENU_WEAPON_0:
      t->weapon = 0;
      return 1;
    case MENU_WEAPON_1:
      t->weapon = 1;
      return 1;
    case MENU_PASS:
      // Passing returns 0, so the player does not go back to aiming.
      turn_report(TURN_EVENT_PASSED);
      return 0;
    default:
      // Commands 3..6 are slots 0..3: command 5 uses slot 2.
      if (command >= MENU_ITEM_0 && command <= MENU_ITEM_3)
        return use_item(t, command - MENU_ITEM_0);
      return 0;
  }
}

int use_item(TankRecord* t, int slot) {
  if (slot < 0 || slot >= 4) return 0;
  // One item at a time: a tank with an item already in use, or an empty slot (-1), is refused and
  // keeps its slot.
  if (t->item_in_use != -1 || t->items[slot] == -1) return 0;
  int item = t->items[slot];
  // A slot holding a value outside 0..10 is refused and left in place.
  if (item < 0 || item > ITEM_ANTIDOTE_SHOT) return 0;
  t->item_in_use = item;
  if (item == ITEM_REPAIR) {
    // Adds 40% of hp_max in integer steps, capped at hp_max: hp_max 100 and hp 80 give min(120,
    // 100) = 100; hp_max 55 adds 22.
    t->hp = std::min(t->hp + t->hp_max * 4 / 10, t->hp_max);
    t->item_in_use = ITEM_REPAIR;
    turn_report(TURN_EVENT_REPAIRED);
    t->items[slot] = -1;
    tank_set_state(t, TS_USING_ITEM);
    show_item_icon(t, item);
    // Repair returns 0, unlike the other items, so the player does not go back to aiming.
    return 0;
  }
  if (item == ITEM_DOUBLE_MOVE) tank_double_move(t);
  // The shield's result is ignored, so the slot is spent even when no shield is placed.
  if (item == ITEM_SHIELD) explosion_add_shield(t);
  t->items[slot] = -1;
  tank_set_state(t, TS_USING_ITEM);
  show_item_icon(t, item);
  return 1;
}

void menu_draw() {
  MenuEntry& e = menu.entries[menu.selection];
  e.blink++;
  // Three frames out of four.
  if ((e.blink & 3) != 3) gfx_draw(e.x1, e.y1, e.highlight);
  gfx_draw_frame((e.x1 + e.x2) / 2, e.y1, MENU_CURSOR_PICTURE, menu.cursor_frame, 0);
  menu.cursor_tick++;
  // The frame changes only when the tick goes past the duration, so each cursor frame is drawn
  // duration + 1 times before the loop wraps at the frame count.
  if (menu.cursor_tick > gfx_frame_duration(MENU_CURSOR_PICTURE)) {
    menu.cursor_tick = 0;
    menu.cursor_frame++;
    if (menu.cursor_frame >= gfx_frame_count(MENU_CURSOR_PICTURE)) menu.cursor_frame = 0;
  }
}

int leave_menu(int slot) {
  // The camera pan and the state change are skipped for a defeated player.
  if (player_in_state(slot, PS_DEFEATED)) return 0;
  camera_pan_to(player_tank(slot));
  return player_set_state(slot, PS_AIMING);
}
