// End to end: a player loses stage 1, buys a continue with a second coin, loses the stage again
// and this time lets the continue count run out; game over, and the cabinet goes back to its
// attract cycle. Checked on the trace scene by scene, on shots of the closing scenes and on the
// bookkeeping in EEPROM.bin.
#include <gtest/gtest.h>

#include "tests/scenarios/e2e_journey.h"

namespace {

using namespace e2e;

constexpr int FIRST_CONTINUE = 2003;  // the first defeat's continue scene opens here
constexpr int COIN = 2100;
constexpr int REJOIN = 2200;

// The player fires FIRE taps four frames apart: each arms the button and fires at once at the
// lowest power, so the shell drops back onto the player's own tank, turn after turn, until it
// is destroyed. The taps stop with the battle so that none reaches the continue scene, where
// BUTTON1 would hurry the count.
const std::string SCRIPT =
    "# a coin and START; BUTTON1 takes the first tank; LEFT and BUTTON1 leave the shop\n"
    "10 tap 5\n20 tap 1\n40 tap A\n70 tap Left\n74 tap A\n"
    "# the first stage: the player shells himself until the CPU wins\n" +
    taps("A", 120, 1900, 4) +
    "2050 shot continue.png\n"
    "# half way through the count a coin buys a continue, START takes it\n"
    "2100 tap 5\n2200 tap 1\n2220 tap A\n2260 tap Left\n2264 tap A\n"
    "# the same stage again, lost the same way\n" +
    taps("A", 2300, 4250, 4) +
    "# nobody continues this time: the count runs out, game over, the attract cycle\n"
    "4600 shot continue2.png\n5250 shot gameover.png\n5500 shot logo.png\n";

const RunResult& journey() {
  static const RunResult run = run_headless(SCRIPT, {"--frames", "5800"});
  return run;
}

TEST(ContinueJourney, TwoDefeatsOneContinueThenGameOverAndTheAttractCycle) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> expected = {"logo",     "start",  "select", "shop",   "battle",
                                             "continue", "select", "shop",   "battle", "continue",
                                             "gameover", "logo",   "title"};
  ASSERT_EQ(scene_order(r), expected);
  EXPECT_EQ(first_of(r, "continue"), FIRST_CONTINUE);
  // START in the continue scene goes back to the selection: the stage was not won.
  EXPECT_EQ(first_of(r, "select", FIRST_CONTINUE), REJOIN + 1);
  const int second_battle = first_of(r, "battle", REJOIN);
  ASSERT_GT(second_battle, 0);
  EXPECT_EQ(at(r, second_battle)["stage"].as_int(), 1);
  EXPECT_EQ(tank_of(at(r, second_battle), 0)["hp"].as_int(), 1200) << "a fresh tank";
  EXPECT_EQ(slot_of(at(r, second_battle), 2)["active"].as_int(), 1);
  // Each battle ends with the player defeated and the CPU untouched.
  for (int next : {FIRST_CONTINUE, first_of(r, "continue", second_battle)}) {
    const Json& last = at(r, next - 1);
    ASSERT_TRUE(in_battle(last)) << next;
    EXPECT_EQ(slot_of(last, 0)["state"].as_int(), PS_DEFEATED) << next;
    EXPECT_EQ(tank_of(last, 0)["hp"].as_int(), 0) << next;
    EXPECT_EQ(tank_of(last, 2)["hp"].as_int(), tank_of(last, 2)["hp_max"].as_int()) << next;
  }
  expect_nothing_missing(r);
}

TEST(ContinueJourney, TheCountsTheCoinAndTheGameOverTime) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  // The coin resets the first count to 9 and START spends the credit it bought.
  EXPECT_EQ(at(r, COIN)["credits"].as_int(), 0);
  EXPECT_EQ(at(r, COIN + 1)["credits"].as_int(), 1);
  EXPECT_TRUE(sfx_has(at(r, COIN + 1), SOUND_COIN));
  EXPECT_TRUE(sfx_has(at(r, COIN + 1), SOUND_COUNT));
  EXPECT_EQ(at(r, REJOIN + 1)["credits"].as_int(), 0);
  EXPECT_TRUE(sfx_has(at(r, REJOIN + 1), SOUND_JOIN));
  // The second count runs its ten steps (9 on entry, then one a second), and game over follows a
  // second later.
  const int second = first_of(r, "continue", first_of(r, "battle", REJOIN));
  const int gameover = first_of(r, "gameover");
  std::vector<int> counts;
  for (int f = second; f < gameover; ++f)
    if (sfx_has(at(r, f), SOUND_COUNT)) counts.push_back(f);
  ASSERT_EQ(counts.size(), 10u);
  EXPECT_EQ(counts.front(), second);
  EXPECT_EQ(counts.back() - counts[1], 8 * 60);
  EXPECT_EQ(gameover - counts.back(), 60);
  // Game over stands for 240 frames, then the logo and the title follow as after power-up.
  const int logo = first_of(r, "logo", gameover);
  EXPECT_EQ(logo - gameover, 240);
  EXPECT_EQ(first_of(r, "title", logo) - logo, 367);
  for (const Json& f : r.frames) {
    const std::string& scene = f["scene"].text;
    const int music = f["music"].as_int();
    const int frame = f["frame"].as_int();
    ASSERT_TRUE(scene != "continue" || music == MUSIC_CONTINUE) << frame;
    ASSERT_TRUE(scene != "gameover" || music == MUSIC_GAMEOVER) << frame;
    ASSERT_TRUE(frame <= gameover || f["credits"].as_int() == 0) << frame;
  }
}

TEST(ContinueJourney, ClosingScenesOnShotsAndTheBookkeeping) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  expect_scene_shots(r, {{"continue.png", 2050, "continue"},
                         {"continue2.png", 4600, "continue"},
                         {"gameover.png", 5250, "gameover"},
                         {"logo.png", 5500, "logo"}});
  // The closing scenes draw their own pictures.
  EXPECT_NE(shot(r, "continue.png").px, shot(r, "gameover.png").px);
  // Two coins, two credits, and two joins: the first START and the continue.
  expect_counters(r, 2, 2, 2);
}

}  // namespace
