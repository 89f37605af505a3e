// List menu: the one menu of the operator screens, a list of at most 11 items with optional
// value lists, a cursor and an action handler, drawn in the built-in font.
#pragma once

#include <cstdint>

// Item flags.
enum MenuItemFlags : int {
  MENU_HAS_LIST = 0x01,  // LEFT and RIGHT step through a value list
  MENU_ACTION = 0x02,    // BUTTON1 runs the handler
  MENU_DISABLED = 0x10,  // highlighted but never changed
};

// How a key names an item.
enum MenuBy : int { MENU_BY_ID = 0, MENU_BY_POSITION = 1 };

constexpr int MENU_MAX_ITEMS = 11;
constexpr int MENU_ROW_HEIGHT = 16;
constexpr int MENU_VALUE_GAP = 20;  // pixels between a label and its value name

// Colours of an item's row: under the cursor, disabled, otherwise.
constexpr uint32_t MENU_CURSOR_COLOUR = 0xFF0000;
constexpr uint32_t MENU_DISABLED_COLOUR = 0x404040;
constexpr uint32_t MENU_TEXT_COLOUR = 0xFFFFFF;

// A value list: names, index 0 first.
struct MenuValueList {
  const char* const* names;
  int count;
};

// Called with the chosen action item's id; 0 leaves the menus.
using MenuHandler = int (*)(int id);

// Empties the item slots and puts the cursor on position 0.
void menu_reset();
void menu_set_kind(int kind);
int menu_kind();
void menu_set_handler(MenuHandler handler);
// Appends an item; its value starts at 0 and its names come from list when MENU_HAS_LIST is
// set. 0 when all 11 slots are taken.
int menu_add_item(int id, const char* label, int flags, const MenuValueList* list);
// Draws every item: label at (x, y + 16 i), the value name 20 pixels after the label.
void menu_draw(int x, int y);
int menu_count();
// Moves the cursor by id (the first item when none has it) or by position (wrapping).
void menu_set_cursor(int key, int by);
int menu_cursor();
// The handler's result for the action item under the cursor, else 1.
int menu_activate();
// Sets an item's value, wrapping below 0 to the last and past the last to 0; 1 if set.
int menu_set_value(int key, int value, int by);
// The item's value, or -1 when it is missing or has no list.
int menu_get_value(int key, int by);
// 1 when the item exists and is not disabled.
int menu_item_enabled(int key, int by);
// Id, label, flags and current value name (null without a list) of the item at a position;
// 0 when there is none. For the drawing and for tests.
int menu_item_at(int position, int* id, const char** label, int* flags, const char** value_name);
