/*
 * Runs the operator screens as a blocking loop on top of the list menu. operator_menu_open loads a
 * screen's spec table into the menu, and each frame draws it, polls input, presents it and lets
 * both players move the cursor, step values and activate items. Handlers switch screens by
 * reopening the menu, write settings and counters to the store in batches, or run the screen and
 * joystick tests in their own loops. Leaving calls settings_load and returns to the caller's
 * scene.
 */
#include "cabinet/operator_menu.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "assets/gfx.h"
#include "assets/txt.h"
#include "audio/snd.h"
#include "cabinet/eeprom.h"
#include "cabinet/list_menu.h"
#include "cabinet/settings.h"
#include "core/poll.h"
#include "core/sys.h"
#include "input/inp.h"
#include "match/rng.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00FF00;
constexpr uint32_t BLUE = 0x0000FF;

// --- Value lists ---------------------------------------------------------------------------

constexpr const char* GAME_LEVEL_NAMES[] = {"VERY EASY", "EASY", "NORMAL", "HARD", "VERY HARD"};
constexpr const char* COINS_NAMES[] = {"1/2", "1", "2", "3", "4", "5"};
constexpr const char* PLAY_TIME_NAMES[] = {"0:40", "1:00", "1:30", "2:00", "2:30", "3:00"};
constexpr const char* ON_OFF_NAMES[] = {"OFF", "ON"};
constexpr const char* VICTORIES_NAMES[] = {"1/1", "2/3", "3/5"};
constexpr const char* LANGUAGE_NAMES[] = {"KOREAN", "ENGLISH"};

// Builds a value list whose count is the array length, so the names and the count cannot disagree.
template <size_t N>
constexpr MenuValueList list_of(const char* const (&names)[N]) {
  return {names, static_cast<int>(N)};
}

constexpr MenuValueList GAME_LEVEL_LIST = list_of(GAME_LEVEL_NAMES);
constexpr MenuValueList COINS_LIST = list_of(COINS_NAMES);
constexpr MenuValueList PLAY_TIME_LIST = list_of(PLAY_TIME_NAMES);
constexpr MenuValueList ON_OFF_LIST = list_of(ON_OFF_NAMES);
constexpr MenuValueList VICTORIES_LIST = list_of(VICTORIES_NAMES);
constexpr MenuValueList LANGUAGE_LIST = list_of(LANGUAGE_NAMES);

// The lists and the store agree on how many values each setting has.
static_assert(GAME_LEVEL_LIST.count == SETTING_VALUE_COUNTS[EE_GAME_LEVEL - EE_GAME_LEVEL]);
// Each list's length must match the store's value count for its setting, indexed from
// EE_GAME_LEVEL as 0.
static_assert(COINS_LIST.count == SETTING_VALUE_COUNTS[EE_COINS_PER_CREDIT - EE_GAME_LEVEL]);
static_assert(PLAY_TIME_LIST.count == SETTING_VALUE_COUNTS[EE_PLAY_TIME - EE_GAME_LEVEL]);
static_assert(VICTORIES_LIST.count == SETTING_VALUE_COUNTS[EE_VICTORIES_TO_WIN - EE_GAME_LEVEL]);
static_assert(LANGUAGE_LIST.count == SETTING_VALUE_COUNTS[EE_LANGUAGE - EE_GAME_LEVEL]);

// --- Screens -------------------------------------------------------------------------------

struct ItemSpec {
  int id;
  const char* label;
  int flags;
  const MenuValueList* list;
};

constexpr int ACTION = MENU_ACTION;
constexpr int LIST = MENU_HAS_LIST;

constexpr ItemSpec SETUP_ITEMS[] = {
    {OP_MAIN_SETUP, "1. MAIN SETUP", ACTION, nullptr},
    {OP_TEST_MODE, "2. TEST MODE", ACTION, nullptr},
    {OP_DATA_READING, "3. DATA READING", ACTION, nullptr},
    {OP_EXIT, "4. EXIT", ACTION, nullptr},
};

// Each list item's id is its store offset, so operator_menu_open and save_main_setup can walk the
// offsets EE_GAME_LEVEL..EE_LANGUAGE and reach each item by id. LANGUAGE is disabled, so
// step_value never changes it and it is saved back as it was loaded.
constexpr ItemSpec MAIN_SETUP_ITEMS[] = {
    {EE_GAME_LEVEL, "1. GAME LEVEL", LIST, &GAME_LEVEL_LIST},
    {EE_COINS_PER_CREDIT, "2. COINS PER CREDIT", LIST, &COINS_LIST},
    {EE_PLAY_TIME, "3. PLAY TIME", LIST, &PLAY_TIME_LIST},
    {EE_GAME_SOUND, "4. GAME SOUND", LIST, &ON_OFF_LIST},
    {EE_DEMO_SOUND, "5. DEMO SOUND", LIST, &ON_OFF_LIST},
    {EE_FREE_PLAY, "6. FREE PLAY", LIST, &ON_OFF_LIST},
    {EE_VICTORIES_TO_WIN, "7. VICTORIES TO WIN", LIST, &VICTORIES_LIST},
    {EE_CHEAT_KEY, "8. CHEAT KEY", LIST, &ON_OFF_LIST},
    {EE_LANGUAGE, "9. LANGUAGE", LIST | MENU_DISABLED, &LANGUAGE_LIST},
    {OP_SET_DEFAULTS, "10. SET DEFAULTS", ACTION, nullptr},
    {OP_SAVE_AND_EXIT, "11. SAVE AND EXIT", ACTION, nullptr},
};
// All items must fit in the menu's slots, because menu_add_item adds nothing once every slot is
// taken.
static_assert(std::size(MAIN_SETUP_ITEMS) <= MENU_MAX_ITEMS);

constexpr ItemSpec TEST_ITEMS[] = {
    {OP_SCREEN_TEST, "1. SCREEN TEST", ACTION, nullptr},
    {OP_JOYSTICK_TEST, "2. JOYSTICK TEST", ACTION, nullptr},
    {OP_ROM_TEST, "3. ROM TEST", ACTION, nullptr},
    {OP_EXIT, "4. EXIT", ACTION, nullptr},
};

constexpr ItemSpec DATA_ITEMS[] = {
    {OP_RESET_DATA, "1. RESET DATA READING", ACTION, nullptr},
    {OP_EXIT, "2. EXIT", ACTION, nullptr},
};

int setup_handler(int id);
int main_setup_handler(int id);
int test_handler(int id);
int data_handler(int id);

// Screen spec: title, menu origin, item table and handler. SCREENS is indexed by OperatorScreen,
// and the menu kind holds that index.
struct ScreenSpec {
  const char* title;
  int x;
  int y;
  const ItemSpec* items;
  int count;
  MenuHandler handler;
};

template <size_t N>
constexpr ScreenSpec screen(const char* title, int x, int y, const ItemSpec (&items)[N],
                            MenuHandler handler) {
  return {title, x, y, items, static_cast<int>(N), handler};
}

// Indexed by OperatorScreen.
constexpr std::array<ScreenSpec, 4> SCREENS = {
    screen("SETUP MENU", 100, 70, SETUP_ITEMS, setup_handler),
    screen("MAIN SETUP", 80, 70, MAIN_SETUP_ITEMS, main_setup_handler),
    screen("TEST MODE", 100, 70, TEST_ITEMS, test_handler),
    screen("DATA READING", 70, 150, DATA_ITEMS, data_handler),
};

constexpr int TITLE_X = 160;
constexpr int TITLE_Y = 30;
constexpr const char* VERSION_TEXT = "VERSION 1.03";
constexpr int VERSION_RIGHT_X = 310;
constexpr int VERSION_Y = 228;

// A counter line of the data reading screen: its label, store offset and row y.
struct CounterLine {
  const char* label;
  int offset;
  int y;
};

constexpr CounterLine COUNTER_LINES[] = {
    {"COIN: ", EE_COIN_COUNTER, 70},
    {"CREDITS: ", EE_CREDITS_COUNTER, 90},
    {"SERVICE CREDITS: ", EE_SERVICE_CREDITS_COUNTER, 110},
    {"PLAY: ", EE_PLAY_COUNTER, 130},
};

// --- Handlers ------------------------------------------------------------------------------

void screen_test();
void joystick_test();

// Only EXIT returns 0, which ends operator_menu_run's loop; the other choices swap the menu for
// another screen. That rebuild happens inside menu_activate, which reads nothing of the old item
// after the handler returns.
int setup_handler(int id) {
  switch (id) {
    case OP_MAIN_SETUP:
      operator_menu_open(OPERATOR_MAIN_SETUP);
      break;
    case OP_TEST_MODE:
      operator_menu_open(OPERATOR_TEST_MODE);
      break;
    case OP_DATA_READING:
      operator_menu_open(OPERATOR_DATA_READING);
      break;
    case OP_EXIT:
      return 0;
    default:
      break;
  }
  return 1;
}

// Writes the screen's settings into the store, then the credits-per-coin mark.
void save_main_setup() {
  // The batch sends the nine settings and the mark to the file in a single save.
  eeprom_begin_batch();
  for (int offset = EE_GAME_LEVEL; offset <= EE_LANGUAGE; ++offset) {
    eeprom_write_u8(offset, menu_get_value(offset, MENU_BY_ID));
  }
  // A COINS PER CREDIT value of 0 ("1/2") writes mark 2; any other value writes 1.
  eeprom_write_u8(EE_CREDITS_PER_COIN_MARK,
                  menu_get_value(EE_COINS_PER_CREDIT, MENU_BY_ID) > 0 ? 1 : 2);
  eeprom_end_batch();
}

int main_setup_handler(int id) {
  if (id == OP_SET_DEFAULTS) {
    // Defaults go straight to the store, and reopening the screen reloads every item from it,
    // which discards unsaved edits.
    settings_write_defaults();
    operator_menu_open(OPERATOR_MAIN_SETUP);
  } else if (id == OP_SAVE_AND_EXIT) {
    save_main_setup();
    // settings_load runs only when operator_menu_run leaves the loop, after the save.
    operator_menu_open(OPERATOR_SETUP_MENU);
  }
  return 1;
}

int test_handler(int id) {
  switch (id) {
    case OP_SCREEN_TEST:
      screen_test();
      break;
    case OP_JOYSTICK_TEST:
      joystick_test();
      break;
    case OP_EXIT:
      operator_menu_open(OPERATOR_SETUP_MENU);
      break;
    default:
      break;  // the ROM test has nothing to show
  }
  return 1;
}

int data_handler(int id) {
  if (id == OP_RESET_DATA) {
    // The four counters are zeroed with one save; the screen stays open, so the next frame's
    // counter lines show zeros.
    eeprom_begin_batch();
    for (const CounterLine& line : COUNTER_LINES) eeprom_write_u32(line.offset, 0);
    eeprom_end_batch();
  } else if (id == OP_EXIT) {
    operator_menu_open(OPERATOR_SETUP_MENU);
  }
  return 1;
}

// --- Input ---------------------------------------------------------------------------------

// A fresh press through the shared latch table: acts once, then waits for the release.
int pressed(int player, int button, int latch) {
  if (!inp_held(player, button)) {
    inp_latch_set(latch, player, 0);
    return 0;
  }
  if (inp_latch_get(latch, player)) return 0;
  inp_latch_set(latch, player, 1);
  return 1;
}

void step_value(int delta) {
  const int cursor = menu_cursor();
  // Disabled items keep their value; -1 from menu_get_value means the item has no list.
  if (!menu_item_enabled(cursor, MENU_BY_POSITION)) return;
  const int value = menu_get_value(cursor, MENU_BY_POSITION);
  if (value >= 0) menu_set_value(cursor, value + delta, MENU_BY_POSITION);
}

// One player's presses; 0 when BUTTON1 chose to leave the menus.
int player_input(int player) {
  // Moves go one step past either end, and menu_set_cursor wraps them.
  if (pressed(player, UP, LATCH_UP)) menu_set_cursor(menu_cursor() - 1, MENU_BY_POSITION);
  if (pressed(player, DOWN, LATCH_DOWN)) menu_set_cursor(menu_cursor() + 1, MENU_BY_POSITION);
  if (pressed(player, LEFT, LATCH_LEFT)) step_value(-1);
  if (pressed(player, RIGHT, LATCH_RIGHT)) step_value(+1);
  // menu_activate is called only after a fresh BUTTON1, because && stops at pressed.
  if (pressed(player, BUTTON1, LATCH_BUTTON1) && !menu_activate()) return 0;
  return 1;
}

// --- Hardware tests ------------------------------------------------------------------------

void finish_frame() {
  sys_poll_input();
  sys_present();
}

// BUTTON1 or BUTTON2 of either player, newly pressed; every latch is brought up to date.
int any_new_press() {
  // Uses |= rather than || so every latch is updated even after a hit. The BUTTON1 press that
  // started the screen test is still latched, so the test waits for a release and a new press.
  int any = 0;
  for (int p = 0; p < INP_PLAYERS; ++p) {
    any |= pressed(p, BUTTON1, LATCH_BUTTON1);
    any |= pressed(p, BUTTON2, LATCH_BUTTON2);
  }
  return any;
}

void screen_test() {
  // Runs inside test_handler and holds the menu loop until it returns; the do-while draws at least
  // one frame.
  do {
    screen_test_draw();
    finish_frame();
  } while (!any_new_press());
}

void joystick_test() {
  do {
    joystick_test_draw();
    finish_frame();
  } while (!(inp_held(0, START) && inp_held(1, START)));
}

constexpr const char* JOYSTICK_ROWS[] = {"UP", "DOWN", "LEFT", "RIGHT", "BUTTON1", "BUTTON2"};
constexpr int JOYSTICK_ROW_BUTTONS[] = {UP, DOWN, LEFT, RIGHT, BUTTON1, BUTTON2};
static_assert(std::size(JOYSTICK_ROWS) == std::size(JOYSTICK_ROW_BUTTONS));

void draw_counter_lines() {
  for (const CounterLine& line : COUNTER_LINES) {
    char digits[16];
    // The value is read as unsigned, so a stored -1 shows as 4294967295.
    const auto value = static_cast<uint32_t>(eeprom_read_u32(line.offset));
    const std::string text = std::string(line.label) + number_to_text(value, digits, 10);
    txt_draw(TITLE_X, line.y, text.c_str(), WHITE, BLACK, ALIGN_CENTER);
  }
}

}  // namespace

int operator_menu_check() {
  // Runs the whole operator menu before returning 1, so the caller's frame waits until the
  // operator leaves.
  if (!inp_operator_combo()) return 0;
  operator_menu_run();
  return 1;
}

void operator_menu_run() {
  // The caller's scene is restored afterwards, and music stops on entry.
  const SceneTag caller = sys_scene();
  sys_set_scene(SCENE_OPERATOR);
  snd_stop_music();
  operator_menu_open(OPERATOR_SETUP_MENU);
  int stay = 1;
  while (stay) {
    operator_menu_draw();
    finish_frame();
    stay = operator_menu_input();
  }
  // settings_load runs after every exit, whether or not anything was saved.
  settings_load();
  sys_set_scene(caller);
}

void operator_menu_open(int screen) {
  // An out-of-range screen falls back to the setup menu; menu_reset puts the cursor on position 0
  // each time a screen opens.
  if (screen < 0 || screen >= static_cast<int>(SCREENS.size())) screen = OPERATOR_SETUP_MENU;
  const ScreenSpec& spec = SCREENS[screen];
  menu_reset();
  menu_set_kind(screen);
  menu_set_handler(spec.handler);
  for (int i = 0; i < spec.count; ++i) {
    const ItemSpec& item = spec.items[i];
    menu_add_item(item.id, item.label, item.flags, item.list);
  }
  if (screen != OPERATOR_MAIN_SETUP) return;
  // A stored byte outside its list shows as the list's first value.
  for (int offset = EE_GAME_LEVEL; offset <= EE_LANGUAGE; ++offset) {
    // Item ids are store offsets, so each stored byte sets its own item.
    menu_set_value(offset, eeprom_read_u8(offset), MENU_BY_ID);
  }
}

void operator_menu_draw() {
  int kind = menu_kind();
  if (kind < 0 || kind >= static_cast<int>(SCREENS.size())) kind = OPERATOR_SETUP_MENU;
  const ScreenSpec& spec = SCREENS[kind];
  gfx_fill_screen(BLACK);
  txt_draw(TITLE_X, TITLE_Y, spec.title, WHITE, BLACK, ALIGN_CENTER);
  menu_draw(spec.x, spec.y);
  if (kind == OPERATOR_SETUP_MENU) {
    txt_draw(VERSION_RIGHT_X, VERSION_Y, VERSION_TEXT, WHITE, BLACK, ALIGN_RIGHT);
  } else if (kind == OPERATOR_DATA_READING) {
    draw_counter_lines();
  }
}

int operator_menu_input() {
  for (int p = 0; p < INP_PLAYERS; ++p) {
    // When the first player leaves, this returns at once, so the second player is not read that
    // frame.
    if (!player_input(p)) return 0;
  }
  return 1;
}

void screen_test_draw() {
  gfx_fill_screen(BLACK);
  // Grid lines run every 40 pixels and are closed by the lines at y 239 and x 319.
  for (int y = 0; y <= 200; y += 40) gfx_line(0, y, 318, y, WHITE);
  for (int x = 0; x <= 280; x += 40) gfx_line(x, 0, x, 238, WHITE);
  gfx_line(0, 239, 318, 239, WHITE);
  gfx_line(319, 0, 319, 238, WHITE);
  // Three 60-pixel-wide red, green and blue bars stand side by side from x 70 to 250.
  gfx_fill_rect(70, 50, 60, 140, RED);
  gfx_fill_rect(130, 50, 60, 140, GREEN);
  gfx_fill_rect(190, 50, 60, 140, BLUE);
  txt_draw(160, 210, "PRESS ANY BUTTON TO EXIT", WHITE, BLACK, ALIGN_CENTER);
}

void joystick_test_draw() {
  gfx_fill_screen(BLACK);
  txt_draw(160, 30, "JOYSTICK TEST", WHITE, BLACK, ALIGN_CENTER);
  txt_draw(160, 210, "PRESS 1P AND 2P START BUTTON TO EXIT", WHITE, BLACK, ALIGN_CENTER);
  txt_draw(90, 60, "PLAYER 1", WHITE, BLACK, ALIGN_CENTER);
  txt_draw(240, 60, "PLAYER 2", WHITE, BLACK, ALIGN_CENTER);
  constexpr int COLUMN_X[INP_PLAYERS] = {50, 200};
  for (int r = 0; r < static_cast<int>(std::size(JOYSTICK_ROWS)); ++r) {
    // Rows are 16 pixels apart from y 80; each state, "1" while held, sits 70 pixels right of its
    // label.
    const int y = 80 + 16 * r;
    for (int p = 0; p < INP_PLAYERS; ++p) {
      txt_draw(COLUMN_X[p], y, JOYSTICK_ROWS[r], WHITE, BLACK, ALIGN_LEFT);
      const char* state = inp_held(p, JOYSTICK_ROW_BUTTONS[r]) ? "1" : "0";
      txt_draw(COLUMN_X[p] + 70, y, state, WHITE, BLACK, ALIGN_LEFT);
    }
  }
}
