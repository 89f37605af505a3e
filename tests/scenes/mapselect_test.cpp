// Versus map selection: shown only to two humans, the earlier joiner picks, the title plate
// holds the controls back, the choice wraps through the random one, the random pick is the
// preview on screen, the countdown, newcomers, and the map number the battle loads.
#include "scenes/mapselect.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "audio/snd.h"
#include "cabinet/credits.h"
#include "core/platform.h"
#include "input/inp.h"
#include "input/inp_state.h"
#include "match/match.h"
#include "match/players.h"
#include "tests/support/keys.h"

namespace {

constexpr int SFX_MOVE = 259;
constexpr int SFX_PICK = 260;
constexpr int PLATE_FRAMES = 31;  // 30 steps, then the frame that finds none left

class MapSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = inp_create(nullptr);
    ASSERT_NE(input, nullptr);
    player_reset_slots();
    match_set_stage(5);
    credits_reset();
    credit_set_free_play(0);
    snd_set_game_sound(1);
    match_join(0);
    match_join(1);
    player_record(0)->join_time = 100;
    player_record(1)->join_time = 130;
  }
  void TearDown() override {
    inp_destroy();
    player_set_slot_active(0, 0);
    player_set_slot_active(1, 0);
    credit_set_free_play(0);
  }

  void open() {
    ASSERT_EQ(mapselect_setup(), 1);
    for (int i = 0; i < PLATE_FRAMES; i++) ASSERT_EQ(mapselect_frame(), 0);
    ASSERT_EQ(mapselect_ready(), 1);
    snd_sfx_log_clear();
  }
  static int press(char c) {
    return c == 'L' ? 1 << LEFT : c == 'R' ? 1 << RIGHT : c == '1' ? 1 << BUTTON1 : 0;
  }
  static int play(const std::string& presses) {
    int result = MAPSELECT_GOES_ON;
    for (char c : presses) result = mapselect_chooser_input(press(c));
    return result;
  }
  static std::vector<int> sfx() {
    int n = 0;
    const int* ids = snd_sfx_log(&n);
    return std::vector<int>(ids, ids + n);
  }

  InputState* input = nullptr;
};

TEST_F(MapSelectTest, OnePlayerSkipsAndFightsOnTheStage) {
  player_set_slot_active(1, 0);
  snd_sfx_log_clear();
  EXPECT_EQ(scene_map_select(), 1);
  EXPECT_TRUE(sfx().empty());
  EXPECT_EQ(battle_map_number(), 5);
  player_set_slot_active(0, 0);
  match_join(1);
  EXPECT_EQ(mapselect_setup(), 0) << "slot 1 alone skips too";
  EXPECT_EQ(battle_map_number(), 5);
}

TEST_F(MapSelectTest, TheEarlierJoinerChoosesAndATieGoesToSlotOne) {
  ASSERT_EQ(mapselect_setup(), 1);
  EXPECT_EQ(mapselect_chooser(), 0);
  player_record(0)->join_time = 140;
  mapselect_setup();
  EXPECT_EQ(mapselect_chooser(), 1);
  player_record(0)->join_time = 130;
  mapselect_setup();
  EXPECT_EQ(mapselect_chooser(), 1);
}

TEST_F(MapSelectTest, ChoiceWrapsThroughTheRandomChoice) {
  open();
  play("L");
  EXPECT_EQ(mapselect_choice(), MAPSELECT_RANDOM);
  play("R");
  EXPECT_EQ(mapselect_choice(), 0);
  play("RRR");
  EXPECT_EQ(mapselect_choice(), 3);
  EXPECT_EQ(sfx(), std::vector<int>(5, SFX_MOVE));
  EXPECT_EQ(play("1"), MAPSELECT_PICKED);
  EXPECT_EQ(sfx().back(), SFX_PICK);
  EXPECT_EQ(mapselect_picked(), 3);
  EXPECT_EQ(battle_map_number(), 4);
}

TEST_F(MapSelectTest, TheRandomChoicePicksThePreviewOnScreen) {
  open();
  play("L");
  for (int i = 0; i < 7; i++) mapselect_frame();
  // Seven frames showed previews 0..6; the preview to come next is 7.
  EXPECT_EQ(mapselect_preview(), 7);
  play("1");
  EXPECT_EQ(mapselect_picked(), 6);
  EXPECT_EQ(battle_map_number(), 7);
}

TEST_F(MapSelectTest, RandomFlipsThroughEveryMap) {
  open();
  play("L");
  for (int i = 0; i < 12; i++) mapselect_frame();
  EXPECT_EQ(mapselect_preview(), 0);
  play("R");
  mapselect_frame();
  EXPECT_EQ(mapselect_preview(), 0) << "a chosen map does not flip the previews";
}

TEST_F(MapSelectTest, ControlsWaitForTheTitlePlate) {
  ASSERT_EQ(mapselect_setup(), 1);
  EXPECT_EQ(mapselect_plate_x(), -304);
  input->buttons[0][RIGHT].down = 1;
  for (int i = 0; i < PLATE_FRAMES - 1; i++) {
    mapselect_frame();
    EXPECT_EQ(mapselect_ready(), 0);
    EXPECT_EQ(mapselect_input(), MAPSELECT_GOES_ON);
  }
  EXPECT_EQ(mapselect_choice(), 0);
  EXPECT_EQ(mapselect_plate_x(), 0) << "30 shrinking steps carry the plate home";
  EXPECT_EQ(mapselect_seconds(), 20);
  mapselect_frame();
  EXPECT_EQ(mapselect_ready(), 1);
  EXPECT_EQ(mapselect_input(), MAPSELECT_GOES_ON);
  EXPECT_EQ(mapselect_choice(), 1) << "the frame that wakes the controls already answers";
}

TEST_F(MapSelectTest, OnlyTheChoosersButtonsCount) {
  open();
  input->buttons[1][RIGHT].down = 1;
  input->buttons[1][BUTTON1].down = 1;
  EXPECT_EQ(mapselect_input(), MAPSELECT_GOES_ON);
  EXPECT_EQ(mapselect_choice(), 0);
  input->buttons[0][LEFT].down = 1;
  mapselect_input();
  EXPECT_EQ(mapselect_choice(), MAPSELECT_RANDOM);
}

TEST_F(MapSelectTest, TimeOutTakesTheChoice) {
  open();
  play("RRR");
  for (int i = 0; i < 21 * 61 - 1; i++) ASSERT_EQ(mapselect_frame(), 0) << "tick " << i;
  EXPECT_EQ(mapselect_seconds(), 0);
  snd_sfx_log_clear();
  EXPECT_EQ(mapselect_frame(), 1);
  EXPECT_EQ(mapselect_picked(), 3);
  EXPECT_EQ(sfx(), std::vector<int>{SFX_PICK});
  EXPECT_EQ(battle_map_number(), 4);
}

TEST_F(MapSelectTest, TimeOutOnRandomTakesThePreviewOnScreen) {
  open();
  play("L");
  for (int i = 0; i < 21 * 61 - 1; i++) ASSERT_EQ(mapselect_frame(), 0);
  EXPECT_EQ(mapselect_frame(), 1);
  // 1281 frames showed previews 0, 1, ... in turn: the last one was (1281 - 1) mod 12.
  EXPECT_EQ(mapselect_picked(), (21 * 61 - 1) % 12);
}

// With both humans in, nobody is left to join; the test frees slot 1 after the set-up to show
// that the scene's join step ends it like the shop's.
TEST_F(MapSelectTest, NewcomerEndsTheSceneWithZero) {
  open();
  player_set_slot_active(1, 0);
  credit_set_free_play(1);
  input->buttons[1][START].down = 1;
  EXPECT_EQ(mapselect_input(), MAPSELECT_NEWCOMER);
  EXPECT_EQ(player_slot_active(1), 1);
}

TEST_F(MapSelectTest, PickedMapStaysForTheMatch) {
  open();
  play("RRRRRRR1");
  EXPECT_EQ(battle_map_number(), 8);
  EXPECT_EQ(battle_map_number(), 8);
  ASSERT_EQ(mapselect_setup(), 1);
  EXPECT_EQ(mapselect_picked(), 0) << "a new selection starts from the first map";
}

}  // namespace

// --- The whole scene on a scripted keyboard (no window: presenting returns at once) --------

class MapSelectSceneTest : public MapSelectTest {
 protected:
  void SetUp() override {
    scripted_keyboard_install();
    MapSelectTest::SetUp();
  }
  void TearDown() override {
    MapSelectTest::TearDown();
    scripted_keyboard_remove();
  }
};

TEST_F(MapSelectSceneTest, FirstJoinerPicksWithTheStick) {
  // The plate arrives in frame 30, whose input is the first to count; player 2's keys do
  // nothing.
  taps = {{SDL_SCANCODE_RIGHT, 29}, {SDL_SCANCODE_RIGHT, 30}, {SDL_SCANCODE_KP_6, 31},
          {SDL_SCANCODE_KP_1, 31},  {SDL_SCANCODE_RIGHT, 32}, {SDL_SCANCODE_A, 34}};
  EXPECT_EQ(scene_map_select(), 1);
  EXPECT_EQ(polls, 35);
  EXPECT_EQ(battle_map_number(), 3);
}

TEST_F(MapSelectSceneTest, TimeOutPicksTheFirstMap) {
  EXPECT_EQ(scene_map_select(), 1);
  EXPECT_EQ(polls, 30 + 21 * 61);
  EXPECT_EQ(battle_map_number(), 1);
}
