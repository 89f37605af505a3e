// Attract demonstration battle: its 1200 frames whatever the battle does, the slots it borrows
// and gives back, the random match_stage (different each time, the same from the same seed), the
// silence but for coins, the exits (a coin, free play with BUTTON1 held) and the operator menus
// opened in the middle of it. The scene runs through its own loop on a scripted keyboard.
#include "scenes/demo.h"

#include <set>

#include "core/mode.h"
#include "core/sys.h"
#include "match/match.h"
#include "match/turn.h"
#include "tests/support/attract_fixture.h"

namespace {

using attract_test::AttractWorld;
using attract_test::keyboard;

class DemoTest : public AttractWorld {
 protected:
  // As after a game the CPU won: the CPU's slot still taking part, the humans' not.
  void borrow_slots() {
    player_set_slot_active(0, 0);
    player_set_slot_active(1, 0);
    player_set_slot_active(CPU_SLOT, 1);
  }
  void expect_put_back() {
    EXPECT_EQ(player_slot_active(0), 0);
    EXPECT_EQ(player_slot_active(1), 0);
    EXPECT_EQ(player_slot_active(CPU_SLOT), 1);
    EXPECT_EQ(mode_demo_active(), 0);
    EXPECT_EQ(round_battle_running(), 0) << "the battle is cleared";
    EXPECT_EQ(turn_timer_running(), 0);
  }
};

// What every shown frame of the demonstration looked like.
struct Seen {
  int frames = 0;
  int demo_flag = 1;
  int slots_joined = 1;
  int prompts = 0;
  int music = 0;
  int battle = 1;
  std::set<int> sfx;
};

TEST_F(DemoTest, RunsTwelveHundredFramesAsABattleOfTheCpuAgainstItself) {
  borrow_slots();
  Seen seen;
  keyboard.watch = [&](int) {
    seen.frames++;
    seen.demo_flag &= mode_demo_active();
    seen.slots_joined &= player_slot_active(0) && player_slot_active(CPU_SLOT);
    for (int s = 0; s < 2; s++) seen.prompts += player_record(s)->prompt_image != 0;
    seen.music |= snd_current_music();
    seen.battle &= round_battle_running();
    for (int id : take_sfx()) seen.sfx.insert(id);
  };
  EXPECT_EQ(scene_demo(), 1);
  // The 1200th frame ends the scene before it is shown.
  EXPECT_EQ(seen.frames, DEMO_FRAMES - 1);
  EXPECT_EQ(seen.demo_flag, 1);
  EXPECT_EQ(seen.slots_joined, 1) << "slot 0 and the CPU play";
  EXPECT_EQ(seen.prompts, 0) << "no join prompts while the demonstration runs";
  EXPECT_EQ(seen.music, 0);
  EXPECT_EQ(seen.battle, 1);
  EXPECT_TRUE(seen.sfx.empty()) << "not even the turn-start sound";
  EXPECT_EQ(sys_scene(), SCENE_DEMO);
  expect_put_back();
}

TEST_F(DemoTest, StageIsRandomEachTimeAndTheSameFromTheSameSeed) {
  auto stages = [this] {
    std::vector<int> out;
    seed_random();
    for (int i = 0; i < 8; i++) {
      EXPECT_EQ(demo_setup(), 1);
      EXPECT_EQ(demo_frames_left(), DEMO_FRAMES);
      out.push_back(match_stage());
      EXPECT_EQ(match_map_id(), match_stage());
      demo_restore();
    }
    return out;
  };
  const std::vector<int> first = stages();
  EXPECT_EQ(stages(), first);
  EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 2u) << "the stage changes";
  for (int s : first) {
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 12);
  }
}

// A coin that does not yet buy a credit is heard and the battle goes on.
TEST_F(DemoTest, OnlyTheCoinSoundIsHeard) {
  credit_set_coins_per_credit(2);
  hold(SDL_SCANCODE_5, 300, 1);
  std::vector<int> heard;
  keyboard.watch = [&](int) {
    for (int id : take_sfx()) heard.push_back(id);
  };
  EXPECT_EQ(scene_demo(), 1);
  for (int id : take_sfx()) heard.push_back(id);
  EXPECT_EQ(heard, std::vector<int>{SND_COIN});
  EXPECT_EQ(keyboard.polls, DEMO_FRAMES - 1);
}

struct ExitCase {
  const char* name;
  int free_play;
  SDL_Scancode key;
  int result;
};

class DemoExitTest : public DemoTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(DemoExitTest, LeavesAfterTheFrameAndPutsEverythingBack) {
  const ExitCase& c = GetParam();
  borrow_slots();
  credit_set_free_play(c.free_play);
  hold(c.key, 500, 2000);
  EXPECT_EQ(scene_demo(), c.result);
  EXPECT_EQ(keyboard.polls, c.result ? DEMO_FRAMES - 1 : 501);
  expect_put_back();
}

INSTANTIATE_TEST_SUITE_P(
    Exits, DemoExitTest,
    ::testing::Values(ExitCase{"coin", 0, SDL_SCANCODE_5, 0},
                      ExitCase{"p1_button1_free_play", 1, SDL_SCANCODE_A, 0},
                      ExitCase{"p2_button1_free_play", 1, SDL_SCANCODE_KP_1, 0},
                      ExitCase{"button1_without_free_play", 0, SDL_SCANCODE_A, 1}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// The menus run inside the demonstration's frame; afterwards it carries on from the next frame
// with nothing skipped and nothing repeated.
TEST_F(DemoTest, OperatorMenusReturnToTheSameFrame) {
  attract_test::operator_visit(400);
  std::vector<int> left;
  int menu_frames = 0;
  int stage_during_menus = 0;
  keyboard.watch = [&](int) {
    if (sys_scene() == SCENE_DEMO) {
      left.push_back(demo_frames_left());
    } else {
      menu_frames++;
      stage_during_menus = match_stage();
    }
  };
  EXPECT_EQ(scene_demo(), 1);
  EXPECT_GT(menu_frames, 10);
  ASSERT_EQ(left.size(), static_cast<size_t>(DEMO_FRAMES - 1));
  for (int i = 0; i < DEMO_FRAMES - 1; i++) ASSERT_EQ(left[i], DEMO_FRAMES - 1 - i);
  EXPECT_EQ(stage_during_menus, match_stage());
}

}  // namespace
