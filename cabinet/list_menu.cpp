/*
 * Keeps one global menu as a fixed array of item slots, chained in list order by next indices from
 * first to last, so positions are found by walking the chain. Items are only appended; menu_reset
 * empties every slot but keeps the kind and handler. The cursor is a list position, not a slot.
 * Values are list indices that wrap at both ends, and menu_draw colours each row by the cursor and
 * the disabled flag.
 */
#include "cabinet/list_menu.h"

#include <array>
#include <cstring>

#include "assets/txt.h"

namespace {

struct MenuItem {
  const char* label = "";
  int id = 0;
  int flags = 0;
  int value_count = 0;
  int value = 0;
  const char* const* value_names = nullptr;
  int in_use = 0;
  int next = -1;  // slot of the following item
};

struct Menu {
  int kind = 0;
  int cursor = 0;
  MenuHandler handler = nullptr;
  std::array<MenuItem, MENU_MAX_ITEMS> items{};
  int first = -1;
  int last = -1;
};

Menu menu;

// The slot of the item at a position in list order, or -1.
int slot_at(int position) {
  int slot = menu.first;
  for (int i = 0; slot >= 0 && i < position; ++i) slot = menu.items[slot].next;
  // A negative position gives -1, and a position past the end runs off the chain to -1.
  return position >= 0 ? slot : -1;
}

// The slot and position of the item with an id, or -1.
int slot_of_id(int id, int* position) {
  int pos = 0;
  for (int slot = menu.first; slot >= 0; slot = menu.items[slot].next, ++pos) {
    if (menu.items[slot].id == id) {
      if (position) *position = pos;
      return slot;
    }
  }
  return -1;
}

MenuItem* find(int key, int by) {
  const int slot = by == MENU_BY_ID ? slot_of_id(key, nullptr) : slot_at(key);
  return slot >= 0 ? &menu.items[slot] : nullptr;
}

uint32_t row_colour(int position, const MenuItem& item) {
  if (position == menu.cursor) return MENU_CURSOR_COLOUR;
  if (item.flags & MENU_DISABLED) return MENU_DISABLED_COLOUR;
  return MENU_TEXT_COLOUR;
}

const char* value_name(const MenuItem& item) {
  if (!(item.flags & MENU_HAS_LIST) || item.value < 0 || item.value >= item.value_count) {
    return nullptr;
  }
  return item.value_names[item.value];
}

}  // namespace

// The kind and handler survive the reset; operator_menu_open sets both again for each screen.
void menu_reset() {
  const int kind = menu.kind;
  const MenuHandler handler = menu.handler;
  menu = Menu{};
  menu.kind = kind;
  menu.handler = handler;
}

void menu_set_kind(int kind) {
  menu.kind = kind;
}
int menu_kind() {
  return menu.kind;
}
void menu_set_handler(MenuHandler handler) {
  menu.handler = handler;
}

int menu_add_item(int id, const char* label, int flags, const MenuValueList* list) {
  int slot = 0;
  while (slot < MENU_MAX_ITEMS && menu.items[slot].in_use) ++slot;
  if (slot == MENU_MAX_ITEMS) return 0;
  MenuItem item;
  item.label = label ? label : "";
  item.id = id;
  item.flags = flags;
  item.in_use = 1;
  if ((flags & MENU_HAS_LIST) && list) {
    item.value_count = list->count;
    item.value_names = list->names;
  }
  menu.items[slot] = item;
  if (menu.last >= 0)
    menu.items[menu.last].next = slot;
  else
    menu.first = slot;
  menu.last = slot;
  return 1;
}

void menu_draw(int x, int y) {
  int position = 0;
  for (int slot = menu.first; slot >= 0; slot = menu.items[slot].next, ++position) {
    const MenuItem& item = menu.items[slot];
    const uint32_t colour = row_colour(position, item);
    const int row_y = y + MENU_ROW_HEIGHT * position;
    txt_draw(x, row_y, item.label, colour, 0x000000, ALIGN_LEFT);
    const char* name = value_name(item);
    if (!name) continue;
    // The value column sits 8 pixels per label character plus the gap: "1. GAME LEVEL" at x 80
    // puts its value at 80 + 104 + 20 = 204.
    const int name_x = x + 8 * static_cast<int>(std::strlen(item.label)) + MENU_VALUE_GAP;
    txt_draw(name_x, row_y, name, colour, 0x000000, ALIGN_LEFT);
  }
}

int menu_count() {
  int n = 0;
  for (int slot = menu.first; slot >= 0; slot = menu.items[slot].next) ++n;
  return n;
}

void menu_set_cursor(int key, int by) {
  if (by == MENU_BY_ID) {
    int position = 0;
    // By id, an unknown id puts the cursor on position 0.
    menu.cursor = slot_of_id(key, &position) >= 0 ? position : 0;
    return;
  }
  const int n = menu_count();
  // By position, -1 goes to the last item and n goes to 0, so UP and DOWN wrap; an empty menu
  // keeps the cursor at 0.
  if (key < 0)
    menu.cursor = n > 0 ? n - 1 : 0;
  else if (key >= n)
    menu.cursor = 0;
  else
    menu.cursor = key;
}

int menu_cursor() {
  return menu.cursor;
}

int menu_activate() {
  const MenuItem* item = find(menu.cursor, MENU_BY_POSITION);
  // Returning 1 keeps the caller in the menus when the cursor item is not an action or no handler
  // is set.
  if (!item || !(item->flags & MENU_ACTION) || !menu.handler) return 1;
  return menu.handler(item->id);
}

int menu_set_value(int key, int value, int by) {
  MenuItem* item = find(key, by);
  // An item flagged with a list but added without one has count 0, so its value is never set.
  if (!item || !(item->flags & MENU_HAS_LIST) || item->value_count <= 0) return 0;
  if (value < 0)
    value = item->value_count - 1;
  else if (value >= item->value_count)
    value = 0;
  item->value = value;
  return 1;
}

int menu_get_value(int key, int by) {
  const MenuItem* item = find(key, by);
  // Items without a list answer -1 even though their stored value is 0.
  if (!item || !(item->flags & MENU_HAS_LIST)) return -1;
  return item->value;
}

int menu_item_enabled(int key, int by) {
  const MenuItem* item = find(key, by);
  return item && !(item->flags & MENU_DISABLED) ? 1 : 0;
}

int menu_item_at(int position, int* id, const char** label, int* flags, const char** name) {
  const MenuItem* item = find(position, MENU_BY_POSITION);
  if (!item) return 0;
  if (id) *id = item->id;
  if (label) *label = item->label;
  if (flags) *flags = item->flags;
  if (name) *name = value_name(*item);
  return 1;
}
