// Battle control: the FIRE latch and the release that fires, driving and aiming from the
// buttons, the battle menu with its wrap-around, items, and the look-around camera.
#include <gtest/gtest.h>

#include "battle/tank_art.h"
#include "input/inp.h"
#include "input/inp_state.h"
#include "tests/support/battle_fixture.h"

namespace {

using battle_test::BattleWorld;
using battle_test::register_picture;

// Two tanks stand on flat ground, the controlled one in slot 0 at x 600 and another at x 1000;
// slot 0 is current with its turn started and the menu built. The tests write player 0's buttons
// straight into the input state.
class ControlTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    input = inp_create(nullptr);
    ASSERT_NE(input, nullptr);
    flat_ground(600);
    tank = place(0, 0, 600, 1);
    place(1, 0, 1000, 0);
    turn_set_current_slot(0);
    menu_build();
    menu_set_selection(0);
    start_turn();
  }
  void TearDown() override {
    inp_destroy();
    BattleWorld::TearDown();
  }

  void start_turn() {
    ASSERT_EQ(player_set_state(0, PS_AIMING), 1);
    turn_set_timer_running(1);
  }
  // Releases every button of player 0 before pressing the given ones, so any button not listed
  // counts as released on that frame.
  void hold(std::initializer_list<int> buttons) {
    for (int b = 0; b < INP_BUTTONS; b++) input->buttons[0][b].down = 0;
    for (int b : buttons) input->buttons[0][b].down = 1;
  }
  // One frame of control with exactly these buttons held.
  int frame(std::initializer_list<int> buttons) {
    hold(buttons);
    return battle_control(0);
  }

  InputState* input = nullptr;
  TankRecord* tank = nullptr;
};

// The first two frames hold FIRE from before the turn, and power keeps its 50. After a release,
// the first held frame sets power to 6 and each further frame adds 1.
TEST_F(ControlTest, FireHeldFromBeforeTheTurnDoesNotCharge) {
  tank->power = 50;
  frame({BUTTON1});
  frame({BUTTON1});
  EXPECT_EQ(tank->power, 50);
  frame({});
  frame({BUTTON1});
  EXPECT_EQ(tank->power, 6);
  frame({BUTTON1});
  EXPECT_EQ(tank->power, 7);
}

// One charged frame gives power 6, and the launch speeds are power / 10 times the table cosine and
// sine: 0.6 × cos_table[60] and −0.6 × sin_table[60]. The y speed is negative for upward motion.
// Firing stops the turn timer and moves the player to waiting.
TEST_F(ControlTest, ReleaseFiresWithTheTableVelocity) {
  tank->barrel_angle = 60;
  frame({});
  frame({BUTTON1});  // power 6
  frame({});
  EXPECT_EQ(tank->state, TS_FIRING);
  EXPECT_EQ(tank->launch_power, 6);
  EXPECT_EQ(tank->launch_vx, 0.6 * cos_table[60]);
  EXPECT_EQ(tank->launch_vy, -(0.6 * sin_table[60]));
  EXPECT_EQ(turn_timer_running(), 0);
  EXPECT_TRUE(player_in_state(0, PS_WAITING));
}

// After 200 held frames power reads 131 rather than 6 + 199 = 205. The y speed is −131 / 10 × sin
// 90 = −13.1, and cos_table[90] is not exactly zero, so a speed below 1e-15 remains.
TEST_F(ControlTest, StraightUpKeepsATinyHorizontalSpeed) {
  tank->barrel_angle = 90;
  frame({});
  for (int i = 0; i < 200; i++) frame({BUTTON1});
  EXPECT_EQ(tank->power, 131);
  frame({});
  EXPECT_EQ(tank->launch_vy, -13.1);
  EXPECT_NE(tank->launch_vx, 0.0);
  EXPECT_LT(std::abs(tank->launch_vx), 1e-15);
}

// With a boost turn pending, the first held frame gives 66 instead of 6.
TEST_F(ControlTest, PowerBoostStartsTheChargeAt65) {
  tank->boost_turns = 1;
  frame({});
  frame({BUTTON1});
  EXPECT_EQ(tank->power, 66);
}

// The first RIGHT frame does not move the tank, and the second moves it one column. LEFT then only
// turns it, so x stays the same. With UP and DOWN together only UP acts, taking the barrel from
// 120 to 119 while facing left. A frame without aiming resets the aim sound counter.
TEST_F(ControlTest, DrivingAndAiming) {
  int x = tank->x;
  frame({RIGHT});
  frame({RIGHT});
  EXPECT_EQ(tank->x, x + 1);
  EXPECT_EQ(tank->state, TS_MOVING);
  frame({});
  EXPECT_EQ(tank->state, TS_IDLE);
  frame({LEFT});  // turns on the spot
  EXPECT_EQ(tank->facing, 0);
  EXPECT_EQ(tank->x, x + 1);
  tank->barrel_angle = 120;
  frame({UP, DOWN});  // UP wins: facing left it turns toward 90
  EXPECT_EQ(tank->barrel_angle, 119);
  tank->aim_sound_counter = 3;
  frame({});
  EXPECT_EQ(tank->aim_sound_counter, 0);
}

// BUTTON2 would open the menu, so the player staying in aiming shows that a falling tank takes no
// input at all.
TEST_F(ControlTest, NothingWhileFallingNotEvenTheMenu) {
  tank->falling = 1;
  int x = tank->x;
  frame({RIGHT, BUTTON2, BUTTON1});
  EXPECT_EQ(tank->x, x);
  EXPECT_TRUE(player_in_state(0, PS_AIMING));
  tank->falling = 0;
}

TEST_F(ControlTest, ControlsAreDeadBetweenTurnsAndForInactiveSlots) {
  turn_set_timer_running(0);
  int x = tank->x;
  frame({RIGHT});
  frame({RIGHT});
  EXPECT_EQ(tank->x, x);
  turn_set_timer_running(1);
  player_set_slot_active(0, 0);
  frame({RIGHT});
  frame({RIGHT});
  EXPECT_EQ(tank->x, x);
  player_set_slot_active(0, 1);
}

// The menu has entries 0 to 6. LEFT and DOWN go back one and RIGHT and UP go forward one, wrapping
// at both ends. A key acts only on the frame it goes down. menu_set_selection sends −5 to 6 and 9
// to 0, and menu_command maps entry 0 to 2, entry 6 to 7 and the unknown 7 to 0.
TEST_F(ControlTest, MenuWrapsAroundAndActsOncePerPress) {
  frame({BUTTON2});
  ASSERT_TRUE(player_in_state(0, PS_ITEM_MENU));
  menu_set_selection(0);
  frame({LEFT});
  EXPECT_EQ(menu_selection(), 6);
  frame({LEFT});  // still held
  EXPECT_EQ(menu_selection(), 6);
  frame({RIGHT});
  EXPECT_EQ(menu_selection(), 0);
  frame({UP});
  EXPECT_EQ(menu_selection(), 1);
  frame({DOWN});
  EXPECT_EQ(menu_selection(), 0);
  frame({LEFT, RIGHT});  // both new: -1 then +1
  EXPECT_EQ(menu_selection(), 0);
  menu_set_selection(-5);
  EXPECT_EQ(menu_selection(), 6);
  menu_set_selection(9);
  EXPECT_EQ(menu_selection(), 0);
  EXPECT_EQ(menu_command(0), 2);
  EXPECT_EQ(menu_command(6), 7);
  EXPECT_EQ(menu_command(7), 0);
}

// The empty frame releases BUTTON2, so the following BUTTON1 counts as a new press on the menu.
TEST_F(ControlTest, ChoosingAWeaponGoesBackToAiming) {
  frame({BUTTON2});
  frame({});
  menu_set_selection(0);  // command 2: weapon 1
  frame({BUTTON1});
  EXPECT_EQ(tank->weapon, 1);
  EXPECT_TRUE(player_in_state(0, PS_AIMING));
  // FIRE, still held from the menu, does not charge until released.
  int power = tank->power;
  frame({BUTTON1});
  EXPECT_EQ(tank->power, power);
}

// Empty item slots hold −1, and menu entry 2 is item slot 0. Using double move gives 3 turns,
// empties the slot, sets the tank to using an item and shows ITEM_USE_ICONS[0] for 24 frames.
// While item_in_use is set, a second use_item returns 0 and leaves its item in place.
TEST_F(ControlTest, EmptyItemSlotOrSecondItemLeavesTheMenuOpen) {
  for (int& i : tank->items) i = -1;
  tank->items[1] = ITEM_DOUBLE_MOVE;
  tank->items[2] = ITEM_HEAVY_SHOT;
  frame({BUTTON2});
  frame({});
  menu_set_selection(2);  // item slot 0: empty
  frame({BUTTON1});
  EXPECT_TRUE(player_in_state(0, PS_ITEM_MENU));
  frame({});
  menu_set_selection(3);  // item slot 1: double move
  frame({BUTTON1});
  EXPECT_TRUE(player_in_state(0, PS_AIMING));
  EXPECT_EQ(tank->double_move_turns, 3);
  EXPECT_EQ(tank->items[1], -1);
  EXPECT_EQ(tank->item_in_use, ITEM_DOUBLE_MOVE);
  EXPECT_EQ(tank->state, TS_USING_ITEM);
  EXPECT_EQ(tank->item_icon, ITEM_USE_ICONS[0]);
  EXPECT_EQ(tank->item_icon_timer, 24);
  EXPECT_EQ(use_item(tank, 2), 0);  // one item per turn
  EXPECT_EQ(tank->items[2], ITEM_HEAVY_SHOT);
}

// use_item only reports the repair; turn_end applies it. From 100 hp it gives 580, so it adds 480,
// and 1000 + 480 is capped at 1200. The delay grows by 300. item_in_use must be reset to −1 before
// a second item can be used.
TEST_F(ControlTest, RepairIsCappedAndEndsTheTurn) {
  tank->items[0] = ITEM_REPAIR;
  tank->hp = 1000;
  EXPECT_EQ(use_item(tank, 0), 0);
  EXPECT_EQ(turn_take_event(), TURN_EVENT_REPAIRED);
  turn_end();  // what the turn cycle does with it
  EXPECT_EQ(tank->hp, 1200);
  EXPECT_EQ(tank->items[0], -1);
  EXPECT_EQ(turn_timer_running(), 0);
  EXPECT_EQ(turn_requested(), 1);
  EXPECT_TRUE(player_in_state(0, PS_WAITING));
  EXPECT_EQ(tank->last_delay, tank->base_delay + 300);
  tank->items[1] = ITEM_REPAIR;
  tank->item_in_use = -1;
  tank->hp = 100;
  use_item(tank, 1);
  turn_take_world_events();
  EXPECT_EQ(tank->hp, 580);
}

// The second shield item still returns 1 and is spent, yet explosion_add_shield returns 0 because
// the tank already has its shield.
TEST_F(ControlTest, ShieldItemIsSpentEvenWithoutAFreeShield) {
  tank->items[0] = ITEM_SHIELD;
  tank->items[1] = ITEM_SHIELD;
  EXPECT_EQ(use_item(tank, 0), 1);
  tank->item_in_use = -1;
  EXPECT_EQ(use_item(tank, 1), 1);  // a second shield on the same tank does nothing
  EXPECT_EQ(tank->items[1], -1);
  EXPECT_EQ(explosion_add_shield(tank), 0);
}

// Each event is taken once, and the queue then gives −1. Taking world events ends the turn only
// when an event is still queued, as turn_report shows. An unknown command returns 0 and a weapon
// command returns 1.
TEST_F(ControlTest, PassEndsTheTurn) {
  EXPECT_EQ(menu_execute(tank, MENU_PASS), 0);
  EXPECT_EQ(turn_take_event(), TURN_EVENT_PASSED);
  EXPECT_EQ(turn_take_event(), -1);
  turn_take_world_events();
  EXPECT_EQ(turn_requested(), 0) << "the pass only reports; the turn cycle ends the turn";
  turn_report(TURN_EVENT_PASSED);
  turn_take_world_events();
  EXPECT_EQ(turn_requested(), 1);
  EXPECT_EQ(menu_execute(tank, 99), 0);
  EXPECT_EQ(menu_execute(tank, MENU_WEAPON_0), 1);
}

TEST_F(ControlTest, LookAroundScrollsTheCamera) {
  // BUTTON2 is pressed twice with a release between: the first opens the menu and the second
  // switches to looking around.
  frame({BUTTON2});
  frame({});
  frame({BUTTON2});
  ASSERT_TRUE(player_in_state(0, PS_LOOKING));
  camera_set_x(100);
  camera_set_y(100);
  // The camera scrolls 8 per frame, and camera_half_x is half of camera_x (92 → 46). The view
  // stops at 880 and 524 at the far edges and at 0 at the near one. A fresh BUTTON2 press returns
  // to aiming.
  frame({LEFT, RIGHT, UP, DOWN});  // LEFT and UP win
  EXPECT_EQ(camera_x(), 92);
  EXPECT_EQ(camera_y(), 92);
  EXPECT_EQ(camera_half_x(), 46);
  camera_set_x(876);
  camera_set_y(520);
  frame({RIGHT, DOWN});
  EXPECT_EQ(camera_x(), 880);
  EXPECT_EQ(camera_y(), 524);
  camera_set_x(4);
  frame({LEFT});
  EXPECT_EQ(camera_x(), 0);
  frame({});
  frame({BUTTON2});
  EXPECT_TRUE(player_in_state(0, PS_AIMING));
}

TEST_F(ControlTest, LeaveMenuIsRefusedForADefeatedPlayer) {
  player_set_state(0, PS_DEFEATED);
  // leave_menu returns 0, and the defeated state is kept.
  EXPECT_EQ(leave_menu(0), 0);
  EXPECT_TRUE(player_in_state(0, PS_DEFEATED));
}

// A 4×4 magenta picture is registered as the pass entry's highlight, and entry 6 is selected. Each
// of 8 draws reads one pixel and compares its colour with alpha masked off. The pattern 1, 1, 0, 1
// repeats, so the highlight is drawn on three frames out of four.
TEST_F(ControlTest, MenuHighlightShowsThreeFramesOutOfFour) {
  IcsImage image;
  image.depth = 32;
  IcsFrame f;
  f.width = f.height = 4;
  f.pixels.assign(16, 0xFFFF00FF);
  image.frames.push_back(f);
  ASSERT_NE(register_picture(0xFDBF4E70, image, 0), nullptr);  // the pass entry's highlight
  menu_build();
  menu_set_selection(6);
  std::vector<int> shown;
  for (int i = 0; i < 8; i++) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    menu_draw();
    uint32_t p = 0;
    SDL_Rect r{199, 198, 1, 1};
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    shown.push_back((p & 0xFFFFFF) == 0xFF00FF);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 0, 1, 1, 1, 0, 1}));
}

}  // namespace
