// Operator menus: the list menu's rules, the four screens driven by both players' buttons, what
// each choice writes to EEPROM.bin, and the screens' pictures on a software renderer.
#include "cabinet/operator_menu.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/txt.h"
#include "cabinet/credits.h"
#include "cabinet/eeprom.h"
#include "cabinet/list_menu.h"
#include "cabinet/settings.h"
#include "core/platform.h"
#include "core/sys.h"
#include "input/inp.h"
#include "input/inp_state.h"

namespace fs = std::filesystem;

namespace {

// --- The list menu on its own ----------------------------------------------------------------

constexpr const char* THREE_NAMES[] = {"A", "B", "C"};
// A value list of the three names, used by both list items below.
constexpr MenuValueList THREE = {THREE_NAMES, 3};
int last_handled = 0;
int handler_result = 1;
// Records which action id ran; returns handler_result, which each test sets before activating.
int record_handler(int id) {
  last_handled = id;
  return handler_result;
}

// Positions 0, 1 and 2 hold ids 10 (list), 11 (action) and 12 (disabled list).
void build_three_items() {
  menu_reset();
  menu_set_handler(&record_handler);
  menu_add_item(10, "LIST", MENU_HAS_LIST, &THREE);
  menu_add_item(11, "ACTION", MENU_ACTION, nullptr);
  menu_add_item(12, "OFF", MENU_HAS_LIST | MENU_DISABLED, &THREE);
}

TEST(ListMenu, HoldsElevenItemsAndRefusesMore) {
  menu_reset();
  // MENU_MAX_ITEMS, which is eleven, is the capacity; the next add returns 0 and the count stays
  // there.
  for (int i = 0; i < MENU_MAX_ITEMS; ++i) EXPECT_EQ(menu_add_item(i, "X", 0, nullptr), 1);
  EXPECT_EQ(menu_add_item(99, "X", 0, nullptr), 0);
  EXPECT_EQ(menu_count(), MENU_MAX_ITEMS);
  menu_reset();
  EXPECT_EQ(menu_count(), 0);
  EXPECT_EQ(menu_add_item(5, "X", 0, nullptr), 1);
}

// By position the key wraps over the three items: 3 gives 0, -1 and -7 give 2. By id an unknown id
// (77) puts the cursor on the first item.
TEST(ListMenu, CursorByPositionWrapsAndByIdFallsBackToTheFirst) {
  build_three_items();
  const struct {
    int key, by, expected;
  } cases[] = {
      {1, MENU_BY_POSITION, 1}, {-1, MENU_BY_POSITION, 2}, {3, MENU_BY_POSITION, 0},
      {2, MENU_BY_POSITION, 2}, {-7, MENU_BY_POSITION, 2}, {12, MENU_BY_ID, 2},
      {11, MENU_BY_ID, 1},      {77, MENU_BY_ID, 0},
  };
  for (const auto& c : cases) {
    menu_set_cursor(c.key, c.by);
    EXPECT_EQ(menu_cursor(), c.expected) << "key " << c.key << " by " << c.by;
  }
}

TEST(ListMenu, ValuesWrapAndOnlyListItemsHaveThem) {
  build_three_items();
  // A value past the end goes to the first entry and one below zero to the last: 3 and 40 give 0,
  // -1 gives 2.
  const struct { int set, expected; } cases[] = {{0, 0}, {2, 2}, {3, 0}, {-1, 2}, {40, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(menu_set_value(10, c.set, MENU_BY_ID), 1);
    EXPECT_EQ(menu_get_value(10, MENU_BY_ID), c.expected) << "set " << c.set;
  }
  // The action item has no value: setting one fails and reading gives -1, as it does for an
  // unknown id or the action's position.
  EXPECT_EQ(menu_set_value(11, 1, MENU_BY_ID), 0);
  EXPECT_EQ(menu_get_value(11, MENU_BY_ID), -1);
  EXPECT_EQ(menu_get_value(99, MENU_BY_ID), -1);
  EXPECT_EQ(menu_get_value(1, MENU_BY_POSITION), -1);
  EXPECT_EQ(menu_get_value(0, MENU_BY_POSITION), 0);
}

TEST(ListMenu, ActivateRunsTheHandlerOnlyForActionItems) {
  build_three_items();
  last_handled = 0;
  handler_result = 0;
  // On a list item activate returns 1 without calling the handler.
  menu_set_cursor(0, MENU_BY_POSITION);
  EXPECT_EQ(menu_activate(), 1);
  EXPECT_EQ(last_handled, 0);
  menu_set_cursor(1, MENU_BY_POSITION);
  // On an action item the handler runs with the item's id, and its result is what activate
  // returns.
  EXPECT_EQ(menu_activate(), 0);
  EXPECT_EQ(last_handled, 11);
  handler_result = 1;
  EXPECT_EQ(menu_activate(), 1);
}

TEST(ListMenu, DisabledItemsAreReportedAsSuch) {
  build_three_items();
  EXPECT_EQ(menu_item_enabled(10, MENU_BY_ID), 1);
  // Position 2 is the disabled list; an unknown id also reads as not enabled.
  EXPECT_EQ(menu_item_enabled(2, MENU_BY_POSITION), 0);
  EXPECT_EQ(menu_item_enabled(99, MENU_BY_ID), 0);
}

// --- The operator screens ----------------------------------------------------------------------

std::string pref_folder;
// Same seam setup as the credits tests: the test holds keys here and the key_state seam returns
// them.
std::array<uint8_t, SDL_NUM_SCANCODES> keys{};

std::string test_pref_dir(const char*, const char*) {
  return pref_folder;
}
const uint8_t* test_keys(int* count) {
  *count = static_cast<int>(keys.size());
  return keys.data();
}

std::vector<uint8_t> read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> labels() {
  std::vector<std::string> out;
  const char* label = nullptr;
  // Walks positions from 0 until menu_item_at reports no item there.
  for (int i = 0; menu_item_at(i, nullptr, &label, nullptr, nullptr); ++i) out.emplace_back(label);
  return out;
}

std::string value_name(int position) {
  const char* name = nullptr;
  // An empty string stands for both "no such position" and "item without a value", such as action
  // items.
  if (!menu_item_at(position, nullptr, nullptr, nullptr, &name) || !name) return "";
  return name;
}

// Player 1 on the arrows and A, player 2 on the keypad.
constexpr SDL_Scancode P1_UP = SDL_SCANCODE_UP, P1_DOWN = SDL_SCANCODE_DOWN,
                       P1_LEFT = SDL_SCANCODE_LEFT, P1_RIGHT = SDL_SCANCODE_RIGHT,
                       P1_BUTTON1 = SDL_SCANCODE_A;
// Player two's keypad keys; only the ones the tests press are named.
constexpr SDL_Scancode P2_DOWN = SDL_SCANCODE_KP_5, P2_RIGHT = SDL_SCANCODE_KP_6,
                       P2_BUTTON1 = SDL_SCANCODE_KP_1;

class OperatorMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tv-operator-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    pref_folder = dir.string() + "/";
    keys.fill(0);
    PlatformSeams s;
    s.pref_dir = &test_pref_dir;
    s.key_state = &test_keys;
    plat_install(s);
    ASSERT_NE(inp_create(nullptr), nullptr);
    eeprom_open("Tollvane Arcade");
    settings_load();
  }
  void TearDown() override {
    inp_destroy();
    plat_install(PlatformSeams{});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // One menu frame with the given keys held; the input step's result.
  int frame(std::initializer_list<SDL_Scancode> held) {
    // Every key is cleared first, so only the listed keys are held this frame.
    keys.fill(0);
    for (SDL_Scancode k : held) keys[k] = 1;
    inp_poll(nullptr);
    return operator_menu_input();
  }
  // A press and its release; the result of the pressed frame.
  int press(SDL_Scancode key) {
    const int r = frame({key});
    // The release frame is needed because a held button acts once.
    frame({});
    return r;
  }
  void press_times(SDL_Scancode key, int n) {
    for (int i = 0; i < n; ++i) press(key);
  }
  // From SETUP MENU to the screen of its item at position.
  void choose_from_setup(int position) {
    operator_menu_open(OPERATOR_SETUP_MENU);
    // Each DOWN press moves the cursor one item, so position presses land on that item before
    // BUTTON1 chooses it.
    press_times(P1_DOWN, position);
    press(P1_BUTTON1);
  }
  std::vector<uint8_t> file() const { return read_bytes(dir / "EEPROM.bin"); }

  fs::path dir;
};

TEST_F(OperatorMenuTest, EveryScreenHasItsItemsAndStartsOnTheFirst) {
  const struct {
    int screen;
    std::vector<std::string> labels;
  } cases[] = {
      {OPERATOR_SETUP_MENU, {"1. MAIN SETUP", "2. TEST MODE", "3. DATA READING", "4. EXIT"}},
      {OPERATOR_MAIN_SETUP,
       {"1. GAME LEVEL", "2. COINS PER CREDIT", "3. PLAY TIME", "4. GAME SOUND", "5. DEMO SOUND",
        "6. FREE PLAY", "7. VICTORIES TO WIN", "8. CHEAT KEY", "9. LANGUAGE", "10. SET DEFAULTS",
        "11. SAVE AND EXIT"}},
      {OPERATOR_TEST_MODE, {"1. SCREEN TEST", "2. JOYSTICK TEST", "3. ROM TEST", "4. EXIT"}},
      {OPERATOR_DATA_READING, {"1. RESET DATA READING", "2. EXIT"}},
  };
  for (const auto& c : cases) {
    // Leaving the cursor at 3 on another screen checks that opening a screen starts it on item 0.
    operator_menu_open(OPERATOR_MAIN_SETUP);
    menu_set_cursor(3, MENU_BY_POSITION);
    operator_menu_open(c.screen);
    EXPECT_EQ(menu_kind(), c.screen);
    EXPECT_EQ(labels(), c.labels);
    EXPECT_EQ(menu_cursor(), 0);
  }
}

TEST_F(OperatorMenuTest, SetupMenuLeadsToEachScreen) {
  const int expected[] = {OPERATOR_MAIN_SETUP, OPERATOR_TEST_MODE, OPERATOR_DATA_READING};
  for (int position = 0; position < 3; ++position) {
    choose_from_setup(position);
    EXPECT_EQ(menu_kind(), expected[position]);
    EXPECT_EQ(menu_cursor(), 0);
  }
}

TEST_F(OperatorMenuTest, ExitFromSetupMenuLeaves) {
  operator_menu_open(OPERATOR_SETUP_MENU);
  // UP from the first item wraps to 4. EXIT; operator_menu_input returns 1 while the menus stay
  // open.
  EXPECT_EQ(press(P1_UP), 1);
  EXPECT_EQ(menu_cursor(), 3);
  // Choosing EXIT makes the input step return 0, which ends the menus.
  EXPECT_EQ(press(P1_BUTTON1), 0);
}

TEST_F(OperatorMenuTest, CursorWrapsOnEveryScreen) {
  // The loop opens screens 0 to 3; their item counts are 4, 11, 4 and 2.
  const int counts[] = {4, 11, 4, 2};
  for (int screen = 0; screen < 4; ++screen) {
    operator_menu_open(screen);
    press(P1_UP);
    EXPECT_EQ(menu_cursor(), counts[screen] - 1) << "screen " << screen;
    press(P1_DOWN);
    EXPECT_EQ(menu_cursor(), 0) << "screen " << screen;
  }
}

TEST_F(OperatorMenuTest, HoldingAButtonActsOnce) {
  operator_menu_open(OPERATOR_MAIN_SETUP);
  // Twenty frames of one held DOWN move the cursor once.
  for (int i = 0; i < 20; ++i) frame({P1_DOWN});
  EXPECT_EQ(menu_cursor(), 1);
  frame({});
  frame({P1_DOWN});
  EXPECT_EQ(menu_cursor(), 2);
}

TEST_F(OperatorMenuTest, PlayerTwoDrivesTheMenusToo) {
  operator_menu_open(OPERATOR_MAIN_SETUP);
  press(P2_DOWN);
  EXPECT_EQ(menu_cursor(), 1);
  press(P2_RIGHT);
  // RIGHT on COINS PER CREDIT steps it from 1 to 2.
  EXPECT_EQ(value_name(1), "2");
  // From position 1, nine more presses reach position 10, SAVE AND EXIT.
  press_times(P2_DOWN, 9);
  press(P2_BUTTON1);  // 11. SAVE AND EXIT
  EXPECT_EQ(menu_kind(), OPERATOR_SETUP_MENU);
  EXPECT_EQ(file()[EE_COINS_PER_CREDIT], 2);
}

TEST_F(OperatorMenuTest, MainSetupShowsTheStoredSettings) {
  operator_menu_open(OPERATOR_MAIN_SETUP);
  // The nine list items show the values a blank store gives; SET DEFAULTS and SAVE AND EXIT have
  // none.
  const std::vector<std::string> expected = {"NORMAL", "1",   "1:00", "ON",     "ON",
                                             "OFF",    "1/1", "ON",   "ENGLISH"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(value_name(i), expected[i]) << "item " << i;
  EXPECT_EQ(value_name(9), "");
  EXPECT_EQ(value_name(10), "");
}

TEST_F(OperatorMenuTest, GameLevelWrapsBothWays) {
  // Stored 4 shows as VERY HARD, the last level, so RIGHT wraps to the first and LEFT wraps back.
  eeprom_write_u8(EE_GAME_LEVEL, 4);
  operator_menu_open(OPERATOR_MAIN_SETUP);
  EXPECT_EQ(value_name(0), "VERY HARD");
  press(P1_RIGHT);
  EXPECT_EQ(value_name(0), "VERY EASY");
  press(P1_LEFT);
  EXPECT_EQ(value_name(0), "VERY HARD");
  EXPECT_EQ(eeprom_read_u8(EE_GAME_LEVEL), 4);  // nothing is stored before saving
}

TEST_F(OperatorMenuTest, LanguageCannotBeChanged) {
  operator_menu_open(OPERATOR_MAIN_SETUP);
  press_times(P1_DOWN, 8);
  EXPECT_EQ(menu_cursor(), 8);
  // LANGUAGE is disabled, so neither direction changes it.
  press(P1_LEFT);
  press(P1_RIGHT);
  press(P1_RIGHT);
  EXPECT_EQ(value_name(8), "ENGLISH");
}

TEST_F(OperatorMenuTest, LeftAndRightDoNothingOnActionItems) {
  operator_menu_open(OPERATOR_MAIN_SETUP);
  press(P1_UP);  // 11. SAVE AND EXIT
  press(P1_LEFT);
  press(P1_RIGHT);
  EXPECT_EQ(menu_kind(), OPERATOR_MAIN_SETUP);
  EXPECT_EQ(menu_cursor(), 10);
  EXPECT_EQ(labels().size(), 11u);
}

// Every setting reaches its offset, and the mark tells "1/2" apart.
TEST_F(OperatorMenuTest, SaveAndExitWritesEverySettingAndTheMark) {
  operator_menu_open(OPERATOR_MAIN_SETUP);
  press(P1_LEFT);                            // GAME LEVEL: EASY
  press(P1_DOWN), press(P1_LEFT);            // COINS PER CREDIT: 1/2
  press(P1_DOWN), press_times(P1_RIGHT, 3);  // PLAY TIME: 2:30
  press(P1_DOWN), press(P1_RIGHT);           // GAME SOUND: OFF
  press(P1_DOWN);                            // DEMO SOUND: ON
  press(P1_DOWN), press(P1_LEFT);            // FREE PLAY: ON
  press(P1_DOWN), press(P1_LEFT);            // VICTORIES TO WIN: 3/5
  press(P1_DOWN), press(P1_RIGHT);           // CHEAT KEY: OFF
  press_times(P1_DOWN, 3);                   // over LANGUAGE and SET DEFAULTS
  EXPECT_EQ(menu_cursor(), 10);
  press(P1_BUTTON1);
  EXPECT_EQ(menu_kind(), OPERATOR_SETUP_MENU);
  const std::vector<uint8_t> bytes = file();
  // The nine settings sit in bytes 42 to 50 in menu order: EASY 1, 1/2 as 0, 2:30 as 4, sound OFF
  // 0, demo ON 1, free play ON 1, 3/5 as 2, cheat OFF 0, language 1. The mark 2 tells the stored 0
  // is 1/2.
  const std::vector<uint8_t> stored(bytes.begin() + 42, bytes.begin() + 51);
  EXPECT_EQ(stored, (std::vector<uint8_t>{1, 0, 4, 0, 1, 1, 2, 0, 1}));
  EXPECT_EQ(bytes[EE_CREDITS_PER_COIN_MARK], 2);
  EXPECT_EQ(bytes.size(), 512u);
  // The image begins with the signature as a C string, so the save also marks the store as set up.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), SETTINGS_SIGNATURE);
}

TEST_F(OperatorMenuTest, SavingAWholeCoinSettingSetsTheMarkToOne) {
  // A stored 0 with mark 2 is shown as 1/2.
  eeprom_write_u8(EE_COINS_PER_CREDIT, 0);
  eeprom_write_u8(EE_CREDITS_PER_COIN_MARK, 2);
  operator_menu_open(OPERATOR_MAIN_SETUP);
  press(P1_DOWN);
  // Stepping to 1 and saving sets the mark back to 1.
  press(P1_RIGHT);  // 1/2 -> 1
  menu_set_cursor(OP_SAVE_AND_EXIT, MENU_BY_ID);
  press(P1_BUTTON1);
  EXPECT_EQ(file()[EE_COINS_PER_CREDIT], 1);
  EXPECT_EQ(file()[EE_CREDITS_PER_COIN_MARK], 1);
}

TEST_F(OperatorMenuTest, SetDefaultsStoresThemAtOnceAndShowsThem) {
  const uint8_t odd[] = {4, 0, 5, 0, 0, 1, 2, 0, 0};
  // Odd values across all nine settings, starting at EE_GAME_LEVEL, so each default shown below is
  // a change.
  for (int i = 0; i < 9; ++i) eeprom_write_u8(EE_GAME_LEVEL + i, odd[i]);
  eeprom_write_u8(EE_CREDITS_PER_COIN_MARK, 2);
  eeprom_write_u32(EE_COIN_COUNTER, 12);
  operator_menu_open(OPERATOR_MAIN_SETUP);
  EXPECT_EQ(value_name(0), "VERY HARD");
  menu_set_cursor(OP_SET_DEFAULTS, MENU_BY_ID);
  // SET DEFAULTS writes at once without SAVE AND EXIT, stays on MAIN SETUP and returns the cursor
  // to the first item.
  press(P1_BUTTON1);
  EXPECT_EQ(menu_kind(), OPERATOR_MAIN_SETUP);
  EXPECT_EQ(menu_cursor(), 0);
  const std::vector<std::string> shown = {"NORMAL", "1",   "1:00", "ON",     "ON",
                                          "OFF",    "1/1", "ON",   "ENGLISH"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(value_name(i), shown[i]) << "item " << i;
  const std::vector<uint8_t> bytes = file();
  const std::vector<uint8_t> stored(bytes.begin() + 42, bytes.begin() + 51);
  // The defaults stored from byte 42: NORMAL 2, one coin 1, 1:00 as 1, both sounds ON, free play
  // OFF, 1/1 as 0, cheat ON, language 1; mark 1.
  EXPECT_EQ(stored, (std::vector<uint8_t>{2, 1, 1, 1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(bytes[EE_CREDITS_PER_COIN_MARK], 1);
  EXPECT_EQ(eeprom_read_u32(EE_COIN_COUNTER), 12);  // the books are not touched
}

TEST_F(OperatorMenuTest, StoredValueOutsideItsListShowsAndSavesAsTheFirst) {
  // Play time 17 and victories 3 are outside their lists.
  eeprom_write_u8(EE_PLAY_TIME, 17);
  eeprom_write_u8(EE_VICTORIES_TO_WIN, 3);
  operator_menu_open(OPERATOR_MAIN_SETUP);
  // Each out-of-list value is shown as its list's first entry, and SAVE AND EXIT then stores that
  // entry's 0.
  EXPECT_EQ(value_name(2), "0:40");
  EXPECT_EQ(value_name(6), "1/1");
  menu_set_cursor(OP_SAVE_AND_EXIT, MENU_BY_ID);
  press(P1_BUTTON1);
  EXPECT_EQ(file()[EE_PLAY_TIME], 0);
  EXPECT_EQ(file()[EE_VICTORIES_TO_WIN], 0);
}

TEST_F(OperatorMenuTest, RomTestStaysWhereItWas) {
  choose_from_setup(1);
  // Position 2 is ROM TEST; choosing it leaves the screen and cursor as they were.
  press_times(P1_DOWN, 2);
  press(P1_BUTTON1);
  EXPECT_EQ(menu_kind(), OPERATOR_TEST_MODE);
  EXPECT_EQ(menu_cursor(), 2);
  press(P1_DOWN);
  press(P1_BUTTON1);  // 4. EXIT
  EXPECT_EQ(menu_kind(), OPERATOR_SETUP_MENU);
  // EXIT from TEST MODE returns to SETUP MENU with the cursor on its first item.
  EXPECT_EQ(menu_cursor(), 0);
}

TEST_F(OperatorMenuTest, ResetDataReadingZeroesTheFourCountersInTheFile) {
  eeprom_write_u32(EE_COIN_COUNTER, 31);
  eeprom_write_u32(EE_CREDITS_COUNTER, 30);
  eeprom_write_u32(EE_SERVICE_CREDITS_COUNTER, 2);
  eeprom_write_u32(EE_PLAY_COUNTER, 29);
  // Offset 300 is reserved; the reset must keep it.
  eeprom_write_u8(300, 0x5A);  // reserved
  choose_from_setup(2);
  EXPECT_EQ(menu_kind(), OPERATOR_DATA_READING);
  press(P1_BUTTON1);
  EXPECT_EQ(menu_kind(), OPERATOR_DATA_READING);
  const std::vector<uint8_t> bytes = file();
  // Sixteen bytes from EE_COIN_COUNTER are the four 4-byte counters, all cleared in the file.
  for (int i = EE_COIN_COUNTER; i < EE_COIN_COUNTER + 16; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[300], 0x5A);
  press(P1_DOWN);
  press(P1_BUTTON1);
  EXPECT_EQ(menu_kind(), OPERATOR_SETUP_MENU);
}

TEST_F(OperatorMenuTest, ClosingTheMenusHandsTheSavedFreePlayOver) {
  operator_menu_open(OPERATOR_MAIN_SETUP);
  press_times(P1_DOWN, 5);
  press(P1_RIGHT);  // FREE PLAY: ON
  menu_set_cursor(OP_SAVE_AND_EXIT, MENU_BY_ID);
  press(P1_BUTTON1);
  EXPECT_EQ(free_play(), 0);  // taken up when the menus close
  settings_load();            // what operator_menu_run does on leaving
  EXPECT_EQ(free_play(), 1);
  AttractPrompt p = attract_prompt_next();
  while (p.id == 0) p = attract_prompt_next();
  EXPECT_EQ(p.id, PROMPT_FREE_PLAY_ID);
}

TEST_F(OperatorMenuTest, CheckDoesNothingWithoutBothButtons) {
  keys[SDL_SCANCODE_D] = 1;  // BUTTON3 alone
  inp_poll(nullptr);
  // Only BUTTON3 and BUTTON4 held together open the menus; each alone returns 0.
  EXPECT_EQ(operator_menu_check(), 0);
  keys.fill(0);
  keys[SDL_SCANCODE_F] = 1;  // BUTTON4 alone
  inp_poll(nullptr);
  EXPECT_EQ(operator_menu_check(), 0);
}

// --- The menus' own frame loop -----------------------------------------------------------------

// Frames of held keys, one entry per input sample; running past the end is a test failure.
std::vector<std::vector<SDL_Scancode>> script;
// Index of the next script entry; each key-state read takes one entry.
size_t script_pos = 0;
// The scene current at each key-state read, so a test can see the scene the menus run under.
std::vector<SceneTag> scenes_seen;

const uint8_t* scripted_keys(int* count) {
  // Aborting stops a menu loop that never exits, which would otherwise read keys forever.
  if (script_pos >= script.size()) {
    std::fprintf(stderr, "operator menu still running after the script's %zu frames\n",
                 script.size());
    std::abort();
  }
  keys.fill(0);
  for (SDL_Scancode k : script[script_pos++]) keys[k] = 1;
  scenes_seen.push_back(sys_scene());
  *count = static_cast<int>(keys.size());
  return keys.data();
}

// Reinstalls the seams with the scripted keys, so the menus' own loop reads its frames from the
// script.
class OperatorMenuRun : public OperatorMenuTest {
 protected:
  void SetUp() override {
    OperatorMenuTest::SetUp();
    PlatformSeams s;
    s.pref_dir = &test_pref_dir;
    s.key_state = &scripted_keys;
    plat_install(s);
    script.clear();
    script_pos = 0;
    scenes_seen.clear();
  }
  void hold(std::vector<SDL_Scancode> held, int frames = 1) {
    for (int i = 0; i < frames; ++i) script.push_back(held);
  }
  void tap(SDL_Scancode key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      hold({key});
      hold({});
    }
  }
  // Player 1 holding BUTTON3 and BUTTON4 in an attract scene.
  int enter_from(SceneTag scene) {
    sys_set_scene(scene);
    keys.fill(0);
    keys[SDL_SCANCODE_D] = keys[SDL_SCANCODE_F] = 1;
    // The inp_poll below reads this first entry, so the check sees the combo; the menus' loop then
    // starts at the next entry. That poll also records the attract scene as scenes_seen[0].
    script.insert(script.begin(), {SDL_SCANCODE_D, SDL_SCANCODE_F});  // the combo is still held
    PlatformSeams s;
    s.pref_dir = &test_pref_dir;
    s.key_state = &scripted_keys;
    plat_install(s);
    inp_poll(nullptr);
    // operator_menu_check runs the menus to their end before returning.
    return operator_menu_check();
  }
};

TEST_F(OperatorMenuRun, FreePlaySavedInMainSetupTakesEffectWhenTheMenusClose) {
  tap(SDL_SCANCODE_A);        // 1. MAIN SETUP
  tap(SDL_SCANCODE_DOWN, 5);  // 6. FREE PLAY
  tap(SDL_SCANCODE_RIGHT);    // ON
  tap(SDL_SCANCODE_DOWN, 5);  // 11. SAVE AND EXIT
  tap(SDL_SCANCODE_A);        // back to SETUP MENU
  tap(SDL_SCANCODE_UP);       // 4. EXIT
  hold({SDL_SCANCODE_A});     // leave
  EXPECT_EQ(enter_from(SCENE_TITLE), 1);
  // Every scripted frame was read, so the menus left exactly on the final button press.
  EXPECT_EQ(script_pos, script.size());
  EXPECT_EQ(free_play(), 1);
  EXPECT_EQ(file()[EE_FREE_PLAY], 1);
  EXPECT_EQ(sys_scene(), SCENE_TITLE);
  ASSERT_GT(scenes_seen.size(), 2u);
  // Entry 0 is the attract scene from the entry poll; each frame after it ran under
  // SCENE_OPERATOR.
  for (size_t i = 1; i < scenes_seen.size(); ++i) EXPECT_EQ(scenes_seen[i], SCENE_OPERATOR);
}

TEST_F(OperatorMenuRun, ScreenTestEndsOnAFreshButtonOnly) {
  tap(SDL_SCANCODE_DOWN);  // 2. TEST MODE
  tap(SDL_SCANCODE_A);
  hold({SDL_SCANCODE_A});     // 1. SCREEN TEST: this press chooses it...
  hold({SDL_SCANCODE_A}, 5);  // ...and, still held, does not end it
  hold({}, 3);
  hold({SDL_SCANCODE_KP_2});  // player 2's BUTTON2 ends it
  hold({});
  tap(SDL_SCANCODE_UP);  // 4. EXIT
  tap(SDL_SCANCODE_A);   // SETUP MENU
  tap(SDL_SCANCODE_UP);  // 4. EXIT
  hold({SDL_SCANCODE_A});
  EXPECT_EQ(enter_from(SCENE_DEMO), 1);
  EXPECT_EQ(script_pos, script.size());
  EXPECT_EQ(sys_scene(), SCENE_DEMO);
}

TEST_F(OperatorMenuRun, JoystickTestNeedsBothStartButtonsAtOnce) {
  tap(SDL_SCANCODE_DOWN);  // 2. TEST MODE
  tap(SDL_SCANCODE_A);
  tap(SDL_SCANCODE_DOWN);  // 2. JOYSTICK TEST
  hold({SDL_SCANCODE_A});
  hold({SDL_SCANCODE_1}, 4);               // player 1's START alone
  hold({SDL_SCANCODE_2}, 4);               // player 2's START alone
  // Each START held alone for four frames does not end the test; both in one frame do.
  hold({SDL_SCANCODE_1, SDL_SCANCODE_2});  // both: the test ends
  hold({});
  tap(SDL_SCANCODE_DOWN, 2);  // 4. EXIT
  tap(SDL_SCANCODE_A);
  tap(SDL_SCANCODE_UP);
  hold({SDL_SCANCODE_A});
  EXPECT_EQ(enter_from(SCENE_START), 1);
  EXPECT_EQ(script_pos, script.size());
}

// --- Pictures on a software renderer -----------------------------------------------------------

class OperatorScreenPicture : public OperatorMenuTest {
 protected:
  void SetUp() override {
    OperatorMenuTest::SetUp();
    // A 320 x 240 RGB888 surface; the software renderer draws into it, so pixels can be read back
    // directly.
    surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    gfx_set_renderer(renderer);
    // The font is created on this renderer, so text_is can compare glyph cells against it.
    ASSERT_EQ(font_create(renderer), 1);
  }
  void TearDown() override {
    font_destroy();
    gfx_set_renderer(nullptr);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    OperatorMenuTest::TearDown();
  }
  uint32_t pixel(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    // Masks to 24 bits: RGB888 leaves the top byte of each 32-bit pixel unused.
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
  // 1 when the 8 x 8 cell at (x, y) shows the character's glyph in fg on black.
  bool cell_is(int x, int y, char c, uint32_t fg) const {
    const uint8_t* glyph = txt_glyph(c);
    for (int r = 0; r < 8; ++r) {
      for (int col = 0; col < 8; ++col) {
        // Glyph rows are 8 bits with the leftmost column in the top bit; a set bit must be fg and
        // a clear bit black.
        const uint32_t want = (glyph[r] >> (7 - col)) & 1 ? fg : 0x000000;
        if (pixel(x + col, y + r) != want) return false;
      }
    }
    return true;
  }
  bool text_is(int x, int y, const char* text, uint32_t fg) const {
    for (int i = 0; text[i]; ++i) {
      // Characters sit 8 pixels apart, one glyph cell each.
      if (!cell_is(x + 8 * i, y, text[i], fg)) return false;
    }
    return true;
  }
  void fill(uint32_t rgb) {
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(OperatorScreenPicture, SetupMenuTitleItemsAndVersion) {
  // Filling with a colour first lets the black at (0, 0) show that the draw cleared the screen.
  fill(0x123456);
  operator_menu_open(OPERATOR_SETUP_MENU);
  operator_menu_draw();
  EXPECT_EQ(pixel(0, 0), 0x000000u);
  EXPECT_TRUE(text_is(160 - 40, 30, "SETUP MENU", 0xFFFFFF));
  EXPECT_TRUE(text_is(100, 70, "1. MAIN SETUP", 0xFF0000));
  EXPECT_TRUE(text_is(100, 86, "2. TEST MODE", 0xFFFFFF));
  EXPECT_TRUE(text_is(100, 118, "4. EXIT", 0xFFFFFF));
  // "VERSION 1.03" is 12 characters, 96 pixels, so its right edge sits at x = 310.
  EXPECT_TRUE(text_is(310 - 96, 228, "VERSION 1.03", 0xFFFFFF));
}

TEST_F(OperatorScreenPicture, MainSetupRowsValuesAndColours) {
  operator_menu_open(OPERATOR_MAIN_SETUP);
  operator_menu_draw();
  EXPECT_TRUE(text_is(80, 70, "1. GAME LEVEL", 0xFF0000));
  // Rows are 16 pixels apart from y = 70; a value starts 20 pixels after its label. "1. GAME
  // LEVEL" is 13 characters, so NORMAL starts at 80 + 104 + 20 = 204.
  EXPECT_TRUE(text_is(80 + 8 * 13 + 20, 70, "NORMAL", 0xFF0000));
  EXPECT_TRUE(text_is(80, 86, "2. COINS PER CREDIT", 0xFFFFFF));
  EXPECT_TRUE(text_is(80 + 8 * 19 + 20, 86, "1", 0xFFFFFF));
  // The current row draws red, others white, and the disabled LANGUAGE grey 0x404040 until the
  // cursor is on it.
  EXPECT_TRUE(text_is(80, 70 + 16 * 8, "9. LANGUAGE", 0x404040));
  EXPECT_TRUE(text_is(80 + 8 * 11 + 20, 70 + 16 * 8, "ENGLISH", 0x404040));
  menu_set_cursor(8, MENU_BY_POSITION);
  operator_menu_draw();
  EXPECT_TRUE(text_is(80, 70 + 16 * 8, "9. LANGUAGE", 0xFF0000));
  EXPECT_TRUE(text_is(80, 70, "1. GAME LEVEL", 0xFFFFFF));
}

TEST_F(OperatorScreenPicture, DataReadingShowsTheStoredCounters) {
  eeprom_write_u32(EE_COIN_COUNTER, 1234);
  eeprom_write_u32(EE_PLAY_COUNTER, 7);
  operator_menu_open(OPERATOR_DATA_READING);
  operator_menu_draw();
  // "COIN: 1234" is 10 characters, centred on 160.
  EXPECT_TRUE(text_is(160 - 40, 70, "COIN: 1234", 0xFFFFFF));
  EXPECT_TRUE(text_is(160 - 40, 90, "CREDITS: 0", 0xFFFFFF));
  // "SERVICE CREDITS: 0" is 18 characters, 144 pixels, so it starts 72 pixels left of 160; "PLAY:
  // 7" is 7 characters and starts 28 pixels left.
  EXPECT_TRUE(text_is(160 - 72, 110, "SERVICE CREDITS: 0", 0xFFFFFF));
  EXPECT_TRUE(text_is(160 - 28, 130, "PLAY: 7", 0xFFFFFF));
  EXPECT_TRUE(text_is(70, 150, "1. RESET DATA READING", 0xFF0000));
  // The figures come from the store, so a reset shows at the next frame.
  press(P1_BUTTON1);
  operator_menu_draw();
  // After the reset "COIN: 0" is 7 characters, so it starts 28 pixels left of 160.
  EXPECT_TRUE(text_is(160 - 28, 70, "COIN: 0", 0xFFFFFF));
}

TEST_F(OperatorScreenPicture, ScreenTestGridBarsAndCorners) {
  screen_test_draw();
  const struct {
    int x, y;
    uint32_t rgb;
  } cases[] = {
      {0, 0, 0xFFFFFF},     {318, 0, 0xFFFFFF},   {319, 0, 0xFFFFFF},   {5, 40, 0xFFFFFF},
      {5, 200, 0xFFFFFF},   {280, 5, 0xFFFFFF},   {280, 238, 0xFFFFFF}, {0, 239, 0xFFFFFF},
      {318, 239, 0xFFFFFF}, {319, 239, 0x000000}, {319, 238, 0xFFFFFF}, {300, 5, 0x000000},
      {5, 220, 0x000000},   {100, 100, 0xFF0000}, {70, 50, 0xFF0000},   {129, 189, 0xFF0000},
      {130, 50, 0x00FF00},  {189, 189, 0x00FF00}, {190, 50, 0x0000FF},  {249, 189, 0x0000FF},
      {250, 100, 0x000000}, {69, 100, 0x000000},
  };
  // Points on the white border and grid, black gaps such as the bottom-right corner pixel, and the
  // red, green and blue bars from x = 70 to 249.
  for (const auto& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.rgb) << c.x << "," << c.y;
  EXPECT_TRUE(text_is(160 - 96, 210, "PRESS ANY BUTTON TO EXIT", 0xFFFFFF));
}

TEST_F(OperatorScreenPicture, JoystickTestShowsHeldButtons) {
  keys[SDL_SCANCODE_UP] = 1;    // player 1 UP
  keys[SDL_SCANCODE_KP_2] = 1;  // player 2 BUTTON2
  inp_poll(nullptr);
  joystick_test_draw();
  EXPECT_TRUE(text_is(160 - 52, 30, "JOYSTICK TEST", 0xFFFFFF));
  EXPECT_TRUE(text_is(160 - 144, 210, "PRESS 1P AND 2P START BUTTON TO EXIT", 0xFFFFFF));
  EXPECT_TRUE(text_is(90 - 32, 60, "PLAYER 1", 0xFFFFFF));
  EXPECT_TRUE(text_is(240 - 32, 60, "PLAYER 2", 0xFFFFFF));
  EXPECT_TRUE(text_is(50, 80, "UP", 0xFFFFFF));
  // Each button name is followed by its state: the held UP shows 1 at x = 120, the released DOWN
  // row below it shows 0.
  EXPECT_TRUE(text_is(120, 80, "1", 0xFFFFFF));
  EXPECT_TRUE(text_is(120, 96, "0", 0xFFFFFF));
  EXPECT_TRUE(text_is(200, 160, "BUTTON2", 0xFFFFFF));
  EXPECT_TRUE(text_is(270, 160, "1", 0xFFFFFF));
  // Player two's column starts at x = 200 with states at x = 270: BUTTON2 held shows 1, UP not
  // held shows 0.
  EXPECT_TRUE(text_is(270, 80, "0", 0xFFFFFF));
}

}  // namespace
