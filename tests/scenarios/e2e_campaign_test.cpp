// End to end: one player against the CPU through two stages won by aimed shots. The player
// shops before each stage with the points he has, a supply crate brings him an item in the
// middle of stage 1, the win of stage 1 pays into the next shop, and stage 2 is fought on its
// own map against the CPU's stage-2 tank and items. Checked on the trace turn by turn, on shots
// and on the bookkeeping in EEPROM.bin.
#include "tests/scenarios/e2e_campaign.h"

#include <gtest/gtest.h>

#include "tests/scenarios/e2e_journey.h"

namespace {

using namespace e2e;

constexpr int HEAVY_SHOT = 2;
constexpr int DOUBLE_SHOT = 1;
constexpr int SHIELD = 4;
constexpr int STAGE_TWO_BATTLE = 5283;

// Stage 2 (map 2): the player now stands on the right at x 1043 and shoots left at the CPU at
// x 247, so his barrel is lowered from straight up to 45 degrees toward it.
// Eight turns: the CPU's repair kit and shield cost it two of them. In the last one the player
// takes the double shot from the battle menu first.
const std::vector<AimedShot> STAGE_TWO_SHOTS = {
    {5405, -45, 88}, {6468, 0, 83},  {6778, 0, 81},   {7447, 25, 88},
    {7898, -25, 75}, {8533, 25, 77}, {9078, -25, 72},
};
constexpr int LAST_TURN = 9682;
const std::string LAST_TURN_SCRIPT =
    "# the last turn of stage 2: BUTTON2 opens the battle menu on its second entry, two RIGHTs\n"
    "# reach the second item place (the double shot), BUTTON1 takes it and the menu closes;\n"
    "# then UP for 15 degrees and FIRE held for 78 frames\n"
    "9685 tap S\n9688 tap Right\n9691 tap Right\n9694 tap A\n"
    "9698 down Up\n9713 up Up\n9715 down A\n9793 up A\n";
constexpr int DOUBLE_SHOT_TAKEN = 9695;
constexpr int STAGE_THREE_SHOP = 10265;

const std::string SCRIPT =
    stage_one_script() +
    "# the stage-2 shop: DOWN, RIGHT to the shield (cell 4); BUTTON1 buys it, which fills the\n"
    "# fourth place and moves the cursor onto the exit; BUTTON1 leaves\n"
    "5270 tap Down\n5274 tap Right\n5278 tap A\n5282 tap A\n" +
    aimed_shots(STAGE_TWO_SHOTS) + LAST_TURN_SCRIPT +
    "# pictures along the way\n"
    "1000 shot stage1.png\n5250 shot shop2.png\n6000 shot stage2.png\n";

constexpr int FRAMES = STAGE_THREE_SHOP + 100;

const RunResult& journey() {
  static const RunResult run = run_headless(SCRIPT, {"--frames", std::to_string(FRAMES)});
  return run;
}

// The frames at which the player's turns began (his timer started).
std::vector<int> player_turns(const RunResult& r) {
  std::vector<int> turns;
  int running = 0;
  for (const Json& f : r.frames) {
    if (!in_battle(f)) {
      running = 0;
      continue;
    }
    const int now = f["battle"]["timer_running"].as_int();
    if (now && !running && f["battle"]["current_slot"].as_int() == 0)
      turns.push_back(f["frame"].as_int());
    running = now;
  }
  return turns;
}

TEST(CampaignJourney, TheScriptedShotsMeetThePlayersTurns) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  std::vector<int> expected;
  for (const AimedShot& s : STAGE_ONE_SHOTS) expected.push_back(s.turn);
  for (const AimedShot& s : STAGE_TWO_SHOTS) expected.push_back(s.turn);
  expected.push_back(LAST_TURN);
  EXPECT_EQ(player_turns(r), expected) << "the scripted shots no longer meet the player's turns";
  // One shell for each release, and the double shot's second in the last turn.
  std::vector<const Json*> launches;
  for (const Json& f : r.frames)
    if (in_battle(f))
      for (const Json& l : f["battle"]["launches"].items)
        if (l["slot"].as_int() == 0) launches.push_back(&l);
  ASSERT_EQ(launches.size(), expected.size() + 1);
  const Json& once = *launches[launches.size() - 2];
  const Json& again = *launches.back();
  EXPECT_EQ(once["vx"].number, again["vx"].number);
  EXPECT_EQ(once["vy"].number, again["vy"].number);
  EXPECT_EQ(once["x"].number, again["x"].number);
}

TEST(CampaignJourney, TheDoubleShotIsTakenFromTheBattleMenu) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(items_of(at(r, DOUBLE_SHOT_TAKEN - 1), 0),
            (std::vector<int>{HEAVY_SHOT, DOUBLE_SHOT, 8, SHIELD}));
  EXPECT_EQ(items_of(at(r, DOUBLE_SHOT_TAKEN), 0), (std::vector<int>{HEAVY_SHOT, -1, 8, SHIELD}));
  EXPECT_EQ(slot_of(at(r, LAST_TURN + 5), 0)["state"].as_int(), 2) << "the battle menu";
  EXPECT_EQ(slot_of(at(r, DOUBLE_SHOT_TAKEN), 0)["state"].as_int(), 1) << "aiming again";
  // Two shells in that turn, each with its explosion.
  int launched = 0, exploded = 0;
  for (int f = LAST_TURN; f < STAGE_THREE_SHOP; ++f) {
    const Json& b = at(r, f)["battle"];
    for (const Json& l : b["launches"].items) launched += l["slot"].as_int() == 0;
    exploded += static_cast<int>(b["explosions"].items.size());
  }
  EXPECT_EQ(launched, 2);
  EXPECT_EQ(exploded, 2);
}

TEST(CampaignJourney, TwoStagesWonWithShoppingBetween) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> order = {"logo",   "start", "select", "shop",
                                          "battle", "shop",  "battle", "shop"};
  ASSERT_EQ(scene_order(r), order);

  // Stage 1: the shop spent 7000 of the 10000 points on a heavy shot and a double shot.
  const int first = first_of(r, "battle");
  const Json& b1 = at(r, first);
  EXPECT_EQ(b1["stage"].as_int(), 1);
  EXPECT_EQ(b1["map"].as_int(), 1);
  EXPECT_EQ(slot_of(b1, 0)["score"].as_int(), 3000);
  EXPECT_EQ(items_of(b1, 0), (std::vector<int>{HEAVY_SHOT, DOUBLE_SHOT, -1, -1}));
  EXPECT_EQ(items_of(b1, 2), (std::vector<int>{4, 3, -1, -1}));
  EXPECT_EQ(tank_of(at(r, STAGE_ONE_WON), 2)["hp"].as_int(), 0);
  EXPECT_GT(tank_of(at(r, STAGE_ONE_WON), 0)["hp"].as_int(), 0);
  EXPECT_EQ(slot_of(at(r, STAGE_TWO_SHOP - 1), 0)["round_wins"].as_int(), 1);

  // No selection between the stages: the shop opens with the won stage's points.
  EXPECT_EQ(first_of(r, "shop", first), STAGE_TWO_SHOP);
  EXPECT_EQ(at(r, STAGE_TWO_SHOP)["music"].as_int(), MUSIC_SHOP);
  EXPECT_EQ(at(r, STAGE_TWO_SHOP)["stage"].as_int(), 2);

  // Stage 2: the shield bought with 4000 of the 8500 points, on map 2 against the CPU's
  // stage-2 items.
  const Json& b2 = at(r, STAGE_TWO_BATTLE);
  ASSERT_TRUE(in_battle(b2));
  EXPECT_EQ(scene_at(r, STAGE_TWO_BATTLE - 1), "shop");
  EXPECT_EQ(b2["stage"].as_int(), 2);
  EXPECT_EQ(b2["map"].as_int(), 2);
  const int music = b2["music"].as_int();
  EXPECT_TRUE(music == 1 || music == 2) << music;
  EXPECT_EQ(slot_of(b2, 0)["score"].as_int(), 4500);
  EXPECT_EQ(items_of(b2, 0), (std::vector<int>{HEAVY_SHOT, DOUBLE_SHOT, 8, SHIELD}));
  EXPECT_EQ(items_of(b2, 2), (std::vector<int>{2, 4, 3, -1}));
  EXPECT_EQ(tank_of(b2, 0)["hp"].as_int(), tank_of(b2, 0)["hp_max"].as_int());
  EXPECT_EQ(tank_of(b2, 2)["hp"].as_int(), tank_of(b2, 2)["hp_max"].as_int());

  // Stage 2 won as well: the CPU's tank destroyed, and the shop of stage 3 opens.
  const int third_shop = first_of(r, "shop", STAGE_TWO_BATTLE);
  ASSERT_EQ(third_shop, STAGE_THREE_SHOP);
  const Json& end2 = at(r, third_shop - 1);
  EXPECT_EQ(tank_of(end2, 2)["hp"].as_int(), 0);
  EXPECT_EQ(slot_of(end2, 2)["state"].as_int(), PS_DEFEATED);
  EXPECT_GT(tank_of(end2, 0)["hp"].as_int(), 0);
  EXPECT_EQ(at(r, third_shop)["stage"].as_int(), 3);
  EXPECT_EQ(first_of(r, "continue"), -1);
  expect_nothing_missing(r);
}

TEST(CampaignJourney, ASupplyCrateBringsAnItemNobodyBought) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  // The plane flies in at the start of one of the CPU's turns, sounding as it comes.
  const Json& plane = at(r, PLANE);
  ASSERT_TRUE(in_battle(plane));
  EXPECT_TRUE(sfx_has(plane, SOUND_PLANE));
  EXPECT_EQ(plane["battle"]["current_slot"].as_int(), 2);
  for (int f = first_of(r, "battle"); f < PLANE; ++f)
    ASSERT_FALSE(sfx_has(at(r, f), SOUND_PLANE)) << f;
  // Its crate falls onto the player's tank: the item lands in his first empty place.
  EXPECT_EQ(items_of(at(r, CRATE_TAKEN - 1), 0),
            (std::vector<int>{HEAVY_SHOT, DOUBLE_SHOT, -1, -1}));
  const std::vector<int> after = items_of(at(r, CRATE_TAKEN), 0);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_GE(after[2], 0);
  EXPECT_LE(after[2], 10);
  EXPECT_EQ(after[3], -1);
}

TEST(CampaignJourney, ShotsAndBookkeeping) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  expect_scene_shots(r, {{"stage1.png", 1000, "battle"},
                         {"shop2.png", 5250, "shop"},
                         {"stage2.png", 6000, "battle"}});
  EXPECT_NE(shot(r, "stage1.png").px, shot(r, "stage2.png").px);
  // One coin, one credit, one player, however many stages he plays.
  expect_counters(r, 1, 1, 1);
}

}  // namespace
