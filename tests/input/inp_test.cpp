// Input: the key map, joystick thresholds and merging, the previous-state copy and the latches.
#include "input/inp.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/platform.h"
#include "input/inp_state.h"

namespace {

// Fake keyboard table shared by every test and zeroed in SetUp; a nonzero entry at a scancode
// means that key is down for the next poll.
std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
// When cleared, fake_keys returns null, so a test can check what polling does with no keyboard
// state at all.
int keyboard_present = 1;

// Installed as the platform's key_state seam in SetUp; it reports the full scancode count through
// count only when the caller passes a place for it.
const uint8_t* fake_keys(int* count) {
  if (!keyboard_present) return nullptr;
  if (count) *count = SDL_NUM_SCANCODES;
  return keys.data();
}

// Fixture: SDL with only the joystick subsystem on the dummy video driver, the fake keyboard as
// the key-state seam, and the input block and every virtual stick taken down after each test.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 leaves a driver already chosen in the environment as it is.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // keys and keyboard_present are globals, so they are reset here to keep one test's presses out
    // of the next.
    keys.fill(0);
    keyboard_present = 1;
    PlatformSeams seams;
    seams.key_state = fake_keys;
    plat_install(seams);
  }
  void TearDown() override {
    // Destroyed while SDL is still initialised, since the block holds joystick handles opened from
    // SDL.
    inp_destroy();
    // Walks down from the last index so that detaching a device cannot shift the indices still to
    // be visited.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
    // Empty seams, so fake_keys is no longer called once the test is over.
    plat_install(PlatformSeams{});
    SDL_Quit();
  }
  // Attaches a virtual stick with two axes and six buttons (before inp_create, as the runner does).
  // An arcade stick: SDL has no controller mapping for it, so it is read raw.
  static int attach_stick() {
    // Two axes, six buttons, no hats; returns the new device index (0 for the first stick, 1 for
    // the second) or -1 on failure.
    return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 6, 0);
  }
  // The pump of the previous frame's present refreshes joystick states; then the sample.
  static void pump_and_poll() {
    SDL_PumpEvents();
    inp_poll(nullptr);
  }
  // Player's held buttons in ascending button order, so expected vectors must list them in that
  // order, as {UP, LEFT} does.
  static std::vector<int> held(int player) {
    std::vector<int> out;
    for (int b = 0; b < INP_BUTTONS; ++b) {
      if (inp_held(player, b)) out.push_back(b);
    }
    return out;
  }
};

// One row of the key map: the scancode that must hold exactly this player's button and nothing
// else.
struct KeyCase {
  int player, button;
  SDL_Scancode key;
};

// Player 1 on the arrows, A S D F, 1 and 5; player 2 on the keypad, 2 and 6. The test walks every
// row, so a key added to the map needs a row here.
constexpr KeyCase KEY_MAP[] = {
    {0, UP, SDL_SCANCODE_UP},        {0, DOWN, SDL_SCANCODE_DOWN},
    {0, LEFT, SDL_SCANCODE_LEFT},    {0, RIGHT, SDL_SCANCODE_RIGHT},
    {0, BUTTON1, SDL_SCANCODE_A},    {0, BUTTON2, SDL_SCANCODE_S},
    {0, BUTTON3, SDL_SCANCODE_D},    {0, BUTTON4, SDL_SCANCODE_F},
    {0, START, SDL_SCANCODE_1},      {0, COIN, SDL_SCANCODE_5},
    {1, UP, SDL_SCANCODE_KP_8},      {1, DOWN, SDL_SCANCODE_KP_5},
    {1, LEFT, SDL_SCANCODE_KP_4},    {1, RIGHT, SDL_SCANCODE_KP_6},
    {1, BUTTON1, SDL_SCANCODE_KP_1}, {1, BUTTON2, SDL_SCANCODE_KP_2},
    {1, BUTTON3, SDL_SCANCODE_KP_3}, {1, BUTTON4, SDL_SCANCODE_KP_ENTER},
    {1, START, SDL_SCANCODE_2},      {1, COIN, SDL_SCANCODE_6},
};

// Each key in turn is the only key down; it must hold its own button for its player and nothing
// for the other (1 - player). The last poll with no keys shows nothing stays held.
TEST_F(InputTest, EachKeyPressesExactlyItsButton) {
  ASSERT_NE(inp_create(nullptr), nullptr);
  for (const KeyCase& c : KEY_MAP) {
    keys.fill(0);
    keys[c.key] = 1;
    inp_poll(nullptr);
    EXPECT_EQ(held(c.player), std::vector<int>{c.button}) << "scancode " << c.key;
    EXPECT_TRUE(held(1 - c.player).empty()) << "scancode " << c.key;
  }
  keys.fill(0);
  inp_poll(nullptr);
  EXPECT_TRUE(held(0).empty() && held(1).empty());
}

// Player 2's START (key 2) and player 1's COIN (key 5) are held together, so each accessor must
// read only its own player's entry. The operator combo needs player 1's BUTTON3 and BUTTON4 both.
TEST_F(InputTest, StartCoinAndOperatorComboReadTheTable) {
  ASSERT_NE(inp_create(nullptr), nullptr);
  keys[SDL_SCANCODE_2] = keys[SDL_SCANCODE_5] = 1;
  inp_poll(nullptr);
  EXPECT_EQ(inp_start_held(1), 1);
  EXPECT_EQ(inp_start_held(0), 0);
  EXPECT_EQ(inp_coin_held(0), 1);
  EXPECT_EQ(inp_coin_held(1), 0);

  keys.fill(0);
  keys[SDL_SCANCODE_D] = 1;
  inp_poll(nullptr);
  EXPECT_EQ(inp_operator_combo(), 0) << "BUTTON3 alone";
  keys[SDL_SCANCODE_KP_ENTER] = 1;  // player 2's BUTTON4 does not complete it
  inp_poll(nullptr);
  EXPECT_EQ(inp_operator_combo(), 0);
  keys[SDL_SCANCODE_F] = 1;
  inp_poll(nullptr);
  EXPECT_EQ(inp_operator_combo(), 1);
}

// Before inp_create there is no block, so a poll does nothing and held reads 0. Once created,
// players 2 and -1 and the button index INP_BUTTONS all read 0 instead of past the table; after
// destroy the block is gone again.
TEST_F(InputTest, NoBlockOrBadArgumentsReadNothing) {
  EXPECT_EQ(inp_state(), nullptr);
  keys[SDL_SCANCODE_A] = 1;
  inp_poll(nullptr);  // nothing to sample into
  EXPECT_EQ(inp_held(0, BUTTON1), 0);
  ASSERT_NE(inp_create(nullptr), nullptr);
  inp_poll(nullptr);
  EXPECT_EQ(inp_held(0, BUTTON1), 1);
  EXPECT_EQ(inp_held(2, BUTTON1), 0);
  EXPECT_EQ(inp_held(-1, BUTTON1), 0);
  EXPECT_EQ(inp_held(0, INP_BUTTONS), 0);
  inp_destroy();
  EXPECT_EQ(inp_state(), nullptr);
  EXPECT_EQ(inp_held(0, BUTTON1), 0);
}

// With keyboard_present cleared fake_keys returns null, so the A set just before must not count as
// held.
TEST_F(InputTest, MissingKeyboardStateContributesNothing) {
  ASSERT_NE(inp_create(nullptr), nullptr);
  keys[SDL_SCANCODE_A] = 1;
  keyboard_present = 0;
  inp_poll(nullptr);
  EXPECT_TRUE(held(0).empty());
}

// The first poll holds LEFT and finger is then set by hand; the second poll must copy the whole
// table, finger included, into previous before building buttons from the new keys.
TEST_F(InputTest, PollKeepsLastFramesTableAsPrevious) {
  InputState* st = inp_create(nullptr);
  ASSERT_NE(st, nullptr);
  keys[SDL_SCANCODE_LEFT] = 1;
  inp_poll(nullptr);
  st->buttons[0][LEFT].finger = 42;  // as a touch would have left it
  keys.fill(0);
  keys[SDL_SCANCODE_S] = 1;
  inp_poll(nullptr);
  EXPECT_EQ(st->previous[0][LEFT].down, 1);
  EXPECT_EQ(st->previous[0][LEFT].finger, 42);
  EXPECT_EQ(st->previous[0][BUTTON2].down, 0);
  EXPECT_EQ(st->buttons[0][LEFT].down, 0);
  EXPECT_EQ(st->buttons[0][LEFT].finger, -1) << "every finger is released each frame";
  EXPECT_EQ(st->buttons[0][BUTTON2].down, 1);
}

// One axis value and the directions it must press, in button order.
struct AxisCase {
  int axis;
  int16_t value;
  std::vector<int> pressed;
};

// Plus or minus 8000 presses nothing and 8001 presses, so the threshold is strict; axis 0 is left
// and right, axis 1 up and down, and the extremes -32768 and 32767 are covered.
TEST_F(InputTest, StickAxesPressOnlyStrictlyBeyondThreshold) {
  const AxisCase cases[] = {
      {0, -8000, {}},      {0, -8001, {LEFT}}, {0, 8000, {}}, {0, 8001, {RIGHT}},
      {1, -8000, {}},      {1, -8001, {UP}},   {1, 8000, {}}, {1, 8001, {DOWN}},
      {0, -32768, {LEFT}}, {1, 32767, {DOWN}}, {0, 0, {}},
  };
  ASSERT_EQ(attach_stick(), 0) << SDL_GetError();
  InputState* st = inp_create(nullptr);
  ASSERT_NE(st, nullptr);
  ASSERT_NE(st->joysticks[0], nullptr);
  // Only one stick is attached, so player 2's slot stays empty.
  EXPECT_EQ(st->joysticks[1], nullptr);
  for (const AxisCase& c : cases) {
    // Both axes go back to 0 before the one under test is set, so each case has at most one axis
    // away from centre.
    SDL_JoystickSetVirtualAxis(st->joysticks[0], 0, 0);
    SDL_JoystickSetVirtualAxis(st->joysticks[0], 1, 0);
    SDL_JoystickSetVirtualAxis(st->joysticks[0], c.axis, c.value);
    pump_and_poll();
    EXPECT_EQ(held(0), c.pressed) << "axis " << c.axis << " value " << c.value;
    EXPECT_TRUE(held(1).empty());
  }
}

// -20000 on both axes is past the threshold on each, so UP and LEFT are held together.
TEST_F(InputTest, DiagonalStickPressesTwoDirections) {
  ASSERT_EQ(attach_stick(), 0);
  InputState* st = inp_create(nullptr);
  ASSERT_NE(st, nullptr);
  SDL_JoystickSetVirtualAxis(st->joysticks[0], 0, -20000);
  SDL_JoystickSetVirtualAxis(st->joysticks[0], 1, -20000);
  pump_and_poll();
  EXPECT_EQ(held(0), (std::vector<int>{UP, LEFT}));
}

// Raw stick buttons 0 to 5 map in order to the entries of mapped.
TEST_F(InputTest, StickButtonsMapToActionStartAndCoin) {
  constexpr int mapped[6] = {BUTTON1, BUTTON2, BUTTON3, BUTTON4, START, COIN};
  ASSERT_EQ(attach_stick(), 0);
  InputState* st = inp_create(nullptr);
  ASSERT_NE(st, nullptr);
  for (int i = 0; i < 6; ++i) {
    // Every button is written each case (i == j), which also releases the previous case's button.
    for (int j = 0; j < 6; ++j) SDL_JoystickSetVirtualButton(st->joysticks[0], j, i == j);
    pump_and_poll();
    EXPECT_EQ(held(0), std::vector<int>{mapped[i]}) << "stick button " << i;
  }
}

// Attach order gives indices 0 and 1; the second stick's raw button 4 (START) and axis 0 at 9000
// (past the threshold, so RIGHT) must land on player 2 only.
TEST_F(InputTest, SecondStickBelongsToPlayerTwo) {
  ASSERT_EQ(attach_stick(), 0);
  ASSERT_EQ(attach_stick(), 1);
  InputState* st = inp_create(nullptr);
  ASSERT_NE(st, nullptr);
  ASSERT_NE(st->joysticks[1], nullptr);
  SDL_JoystickSetVirtualButton(st->joysticks[1], 4, 1);
  SDL_JoystickSetVirtualAxis(st->joysticks[1], 0, 9000);
  pump_and_poll();
  EXPECT_TRUE(held(0).empty());
  EXPECT_EQ(held(1), (std::vector<int>{RIGHT, START}));
}

// BUTTON1 stays held while either the A key or stick button 0 is down and is released only when
// both are up; the four polls cover both, stick only, key only and neither.
TEST_F(InputTest, KeyboardAndStickMergeIntoOneButton) {
  ASSERT_EQ(attach_stick(), 0);
  InputState* st = inp_create(nullptr);
  ASSERT_NE(st, nullptr);
  keys[SDL_SCANCODE_A] = 1;
  SDL_JoystickSetVirtualButton(st->joysticks[0], 0, 1);
  pump_and_poll();
  EXPECT_EQ(inp_held(0, BUTTON1), 1);
  keys[SDL_SCANCODE_A] = 0;
  pump_and_poll();
  EXPECT_EQ(inp_held(0, BUTTON1), 1) << "the stick still holds it";
  keys[SDL_SCANCODE_A] = 1;
  SDL_JoystickSetVirtualButton(st->joysticks[0], 0, 0);
  pump_and_poll();
  EXPECT_EQ(inp_held(0, BUTTON1), 1) << "the key still holds it";
  keys[SDL_SCANCODE_A] = 0;
  pump_and_poll();
  EXPECT_EQ(inp_held(0, BUTTON1), 0);
}

// Every latch reads 0 for both players after inp_create; setting one player's latch leaves the
// other player and the other latches alone, and an out-of-range latch (LATCH_COUNT, -1) or player
// (2) is neither stored nor read.
TEST_F(InputTest, LatchTableReadsAndWritesPerPlayer) {
  inp_create(nullptr);
  for (int latch = 0; latch < LATCH_COUNT; ++latch) {
    EXPECT_EQ(inp_latch_get(latch, 0), 0);
    EXPECT_EQ(inp_latch_get(latch, 1), 0);
  }
  inp_latch_set(LATCH_UP, 1, 1);
  EXPECT_EQ(inp_latch_get(LATCH_UP, 1), 1);
  EXPECT_EQ(inp_latch_get(LATCH_UP, 0), 0);
  EXPECT_EQ(inp_latch_get(LATCH_DOWN, 1), 0);
  inp_latch_set(LATCH_COUNT, 0, 1);
  inp_latch_set(LATCH_UP, 2, 1);
  EXPECT_EQ(inp_latch_get(LATCH_COUNT, 0), 0);
  EXPECT_EQ(inp_latch_get(LATCH_UP, 2), 0);
  EXPECT_EQ(inp_latch_get(-1, 0), 0);
}

// A held button is reported once: after 1 the call returns 0 while it stays down, even across
// polls. Release clears LATCH_BUTTON1, which is what lets the next press report 1 again.
TEST_F(InputTest, AnyPressCountsAHeldButtonOnce) {
  inp_create(nullptr);
  keys[SDL_SCANCODE_A] = 1;
  inp_poll(nullptr);
  EXPECT_EQ(inp_any_press(), 1);
  EXPECT_EQ(inp_any_press(), 0) << "still held: no second press";
  inp_poll(nullptr);
  EXPECT_EQ(inp_any_press(), 0);
  keys[SDL_SCANCODE_A] = 0;
  inp_poll(nullptr);
  EXPECT_EQ(inp_any_press(), 0);
  EXPECT_EQ(inp_latch_get(LATCH_BUTTON1, 0), 0) << "release clears the latch";
  keys[SDL_SCANCODE_A] = 1;
  inp_poll(nullptr);
  EXPECT_EQ(inp_any_press(), 1);
}

// Two new presses in one poll are reported one per call, player 1's BUTTON2 first, then player 2's
// BUTTON1, then nothing.
TEST_F(InputTest, AnyPressStopsAtTheFirstPressFound) {
  inp_create(nullptr);
  keys[SDL_SCANCODE_S] = 1;     // player 1 BUTTON2
  keys[SDL_SCANCODE_KP_1] = 1;  // player 2 BUTTON1
  inp_poll(nullptr);
  EXPECT_EQ(inp_any_press(), 1);
  EXPECT_EQ(inp_latch_get(LATCH_BUTTON2, 0), 1);
  EXPECT_EQ(inp_latch_get(LATCH_BUTTON1, 1), 0) << "player 2 is not looked at this time";
  EXPECT_EQ(inp_any_press(), 1) << "player 2's press is found by the next call";
  EXPECT_EQ(inp_latch_get(LATCH_BUTTON1, 1), 1);
  EXPECT_EQ(inp_any_press(), 0);
}

// Latches set by hand for buttons that are not held are cleared by inp_any_press, which finds no
// press.
TEST_F(InputTest, AnyPressClearsLatchesOfReleasedButtons) {
  inp_create(nullptr);
  inp_latch_set(LATCH_BUTTON1, 0, 1);
  inp_latch_set(LATCH_BUTTON2, 1, 1);
  inp_poll(nullptr);
  EXPECT_EQ(inp_any_press(), 0);
  EXPECT_EQ(inp_latch_get(LATCH_BUTTON1, 0), 0);
  EXPECT_EQ(inp_latch_get(LATCH_BUTTON2, 1), 0);
}

}  // namespace
