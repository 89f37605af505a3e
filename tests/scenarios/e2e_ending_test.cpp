// End to end: the campaign's last stage. The player wins a stage against the CPU with aimed
// shots; the stage number is put at 12 (the runner's test-only command) during that stage's
// last turn, after the CPU has played its last shot, so the win is the win of the twelfth
// stage: the ending rolls its credits, ignores buttons until its second phase, ends on BUTTON1
// and the cabinet returns to its attract cycle with every slot empty.
#include <gtest/gtest.h>

#include "tests/scenarios/e2e_campaign.h"
#include "tests/scenarios/e2e_journey.h"

namespace {

using namespace e2e;

constexpr int LAST_STAGE_SET = 4800;
constexpr int EARLY_PRESS = 6000;  // phase 0 of the ending: the credits are still rising
constexpr int SKIP = 7280;         // phase 1: BUTTON1 ends the ending

const std::string SCRIPT = stage_one_script() +
                           "# the stage becomes the last one while the final shot is charged\n" +
                           std::to_string(LAST_STAGE_SET) + " stage 12\n" +
                           "5000 shot won.png\n"
                           "# the credits roll; BUTTON1 and BUTTON2 do nothing in phase 0\n"
                           "5600 shot ending.png\n" +
                           std::to_string(EARLY_PRESS) + " tap A\n6010 tap S\n" +
                           "# in phase 1 BUTTON1 ends the ending\n" + std::to_string(SKIP) +
                           " tap A\n7260 shot phase1.png\n7350 shot logo.png\n";

const RunResult& journey() {
  static const RunResult run = run_headless(SCRIPT, {"--frames", "7400"});
  return run;
}

TEST(EndingJourney, TheLastStageWonRollsTheCreditsAndReturnsToTheAttractCycle) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  // The scripted shots line up with the player's turns.
  int running = 0;
  std::vector<int> turns;
  for (const Json& f : r.frames) {
    if (!in_battle(f)) continue;
    const int now = f["battle"]["timer_running"].as_int();
    if (now && !running && f["battle"]["current_slot"].as_int() == 0)
      turns.push_back(f["frame"].as_int());
    running = now;
  }
  std::vector<int> expected_turns;
  for (const AimedShot& s : STAGE_ONE_SHOTS) expected_turns.push_back(s.turn);
  ASSERT_EQ(turns, expected_turns) << "the scripted shots no longer meet the player's turns";

  const std::vector<std::string> order = {"logo",   "start",  "select", "shop",
                                          "battle", "ending", "logo"};
  ASSERT_EQ(scene_order(r), order);
  EXPECT_EQ(at(r, LAST_STAGE_SET - 1)["stage"].as_int(), 1);
  EXPECT_EQ(at(r, LAST_STAGE_SET)["stage"].as_int(), 12);
  // The CPU falls to the last aimed shot; the player's own tank stands.
  const int ending = first_of(r, "ending");
  const Json& last = at(r, ending - 1);
  ASSERT_TRUE(in_battle(last));
  EXPECT_EQ(tank_of(last, 2)["hp"].as_int(), 0);
  EXPECT_EQ(slot_of(last, 2)["state"].as_int(), PS_DEFEATED);
  EXPECT_GT(tank_of(last, 0)["hp"].as_int(), 0);
  EXPECT_EQ(slot_of(last, 0)["round_wins"].as_int(), 1);
  int first_zero = -1;
  for (int f = LAST_STAGE_SET; f < ending && first_zero < 0; ++f)
    if (tank_of(at(r, f), 2)["hp"].as_int() == 0) first_zero = f;
  EXPECT_EQ(first_zero, STAGE_ONE_WON);
  // The ending follows the battle, not the shop of a next stage nor the continue scene.
  EXPECT_EQ(ending, STAGE_TWO_SHOP);
  EXPECT_EQ(at(r, ending)["stage"].as_int(), 13);
  for (int f = ending; f <= SKIP; ++f) {
    ASSERT_EQ(scene_at(r, f), "ending") << f;
    ASSERT_EQ(at(r, f)["music"].as_int(), MUSIC_ENDING) << f;
  }
  EXPECT_EQ(scene_at(r, SKIP + 1), "logo");
  expect_nothing_missing(r);
}

TEST(EndingJourney, ShotsAndBookkeeping) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  expect_scene_shots(r, {{"won.png", 5000, "battle"},
                         {"ending.png", 5600, "ending"},
                         {"phase1.png", 7260, "ending"},
                         {"logo.png", 7350, "logo"}});
  // The credits move on: the background changes between the two phases.
  EXPECT_NE(shot(r, "ending.png").px, shot(r, "phase1.png").px);
  expect_counters(r, 1, 1, 1);
}

}  // namespace
