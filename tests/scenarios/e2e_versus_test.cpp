// End to end: player 1 is fighting the CPU on stage 1 when a second player walks up, drops a
// coin and presses START. The new-challenger screen interrupts the battle, both players choose
// tanks, shop and player 1 (the first to join) picks the map; the versus battle is fought
// without the CPU; the loser leaves, and the winner goes on against the CPU with the points
// the win brought.
#include <gtest/gtest.h>

#include "tests/scenarios/e2e_journey.h"

namespace {

using namespace e2e;

constexpr int PS_ROUND_WON = 6;
constexpr int COIN = 310;
constexpr int CHALLENGER = 320;
constexpr int JOIN_FRAMES = 12 + 91;  // the white flashes, then the picture

// Player 1 shoots at full power up into the sky every turn: FIRE is pressed for 128 frames
// and let go for 4, again and again, so whenever his turn starts a whole press follows and the
// shell leaves the battlefield. Player 2 taps FIRE every four frames, so each of his shells is
// fired at the lowest power and falls back onto his own tank.
std::string versus_fight(int from, int to) {
  std::string s = "# player 1 fires every shot at full power out of the battlefield\n";
  for (int f = from; f < to; f += 132)
    s += std::to_string(f) + " down A\n" + std::to_string(f + 128) + " up A\n";
  return s + "# player 2 shells himself\n" + taps("Keypad 1", from, to + 90, 4);
}

const std::string SCRIPT =
    "# player 1: a coin, START, the first tank, out of the shop (the coin input is the\n"
    "# cabinet's one coin slot, player 1's COIN)\n"
    "10 tap 5\n20 tap 1\n40 tap A\n70 tap Left\n74 tap A\n"
    "# during player 1's first turn a challenger drops a coin and presses player 2's START\n"
    "310 tap 5\n320 tap 2\n"
    "330 shot challenger.png\n"
    "# both take the tank under their cursor and leave the shop through the exit cell\n"
    "440 tap A\n444 tap Keypad 1\n"
    "480 tap Left\n484 tap A\n488 tap Keypad 4\n492 tap Keypad 1\n"
    "520 shot mapselect.png\n"
    "# player 1 joined first, so he picks the map: the one under the cursor\n"
    "540 tap A\n"
    "# player 1 turns his barrel up to 45 degrees in his first turn\n"
    "667 down Up\n712 up Up\n" +
    versus_fight(714, 2700) +
    "1000 shot versus.png\n"
    "# the winner alone in the shop leaves it, and fights the CPU again\n"
    "3120 tap Left\n3124 tap A\n"
    "3200 shot again.png\n";

const RunResult& journey() {
  static const RunResult run = run_headless(SCRIPT, {"--frames", "3300"});
  return run;
}

// The battles of the run: the first frame of each.
std::vector<int> battle_starts(const RunResult& r) {
  std::vector<int> starts;
  for (const Segment& s : segments(r))
    if (s.scene == "battle") starts.push_back(s.first);
  return starts;
}

TEST(VersusJourney, AChallengerInterruptsTheCpuBattleAndTheWinnerGoesOn) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> expected = {"logo",      "start",  "select", "shop",
                                             "battle",    "join",   "select", "shop",
                                             "mapselect", "battle", "shop",   "battle"};
  ASSERT_EQ(scene_order(r), expected);
  const std::vector<int> battles = battle_starts(r);
  ASSERT_EQ(battles.size(), 3u);

  // Player 1 against the CPU.
  const Json& cpu_battle = at(r, battles[0]);
  EXPECT_EQ(slot_of(cpu_battle, 0)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(cpu_battle, 1)["active"].as_int(), 0);
  EXPECT_EQ(slot_of(cpu_battle, 2)["active"].as_int(), 1);

  // The challenger: the coin counts in the battle, START spends it after that frame's present
  // and the new-challenger screen stands for its 103 frames.
  EXPECT_EQ(at(r, COIN + 1)["credits"].as_int(), 1);
  EXPECT_TRUE(sfx_has(at(r, COIN + 1), SOUND_COIN));
  const int join = first_of(r, "join");
  EXPECT_EQ(join, CHALLENGER + 1);
  EXPECT_EQ(at(r, join)["credits"].as_int(), 0);
  EXPECT_TRUE(sfx_has(at(r, join), SOUND_JOIN));
  EXPECT_EQ(first_of(r, "select", join) - join, JOIN_FRAMES);
  for (int f = join; f < join + JOIN_FRAMES; ++f) ASSERT_EQ(at(r, f)["music"].as_int(), MUSIC_JOIN);
  EXPECT_EQ(at(r, first_of(r, "mapselect"))["music"].as_int(), MUSIC_MAPSELECT);

  // Two humans: no CPU in the versus battle.
  const Json& versus = at(r, battles[1]);
  EXPECT_EQ(slot_of(versus, 0)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(versus, 1)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(versus, 2)["active"].as_int(), 0);
  EXPECT_EQ(tank_of(versus, 1)["hp"].as_int(), tank_of(versus, 1)["hp_max"].as_int());
  const int versus_over = first_of(r, "shop", battles[1]);
  for (int f = battles[1]; f < versus_over; ++f)
    ASSERT_NE(at(r, f)["battle"]["current_slot"].as_int(), 2) << f;

  // Player 2 falls to his own shells; player 1 wins the round and with it the match.
  const Json& last = at(r, versus_over - 1);
  ASSERT_TRUE(in_battle(last));
  EXPECT_EQ(slot_of(last, 1)["state"].as_int(), PS_DEFEATED);
  EXPECT_EQ(tank_of(last, 1)["hp"].as_int(), 0);
  EXPECT_EQ(slot_of(last, 0)["state"].as_int(), PS_ROUND_WON);
  EXPECT_EQ(slot_of(last, 0)["round_wins"].as_int(), 1);
  EXPECT_EQ(tank_of(last, 0)["hp"].as_int(), tank_of(last, 0)["hp_max"].as_int());

  // The winner goes on against the CPU, with more points than he brought; the loser is out.
  const Json& again = at(r, battles[2]);
  EXPECT_EQ(slot_of(again, 0)["active"].as_int(), 1);
  EXPECT_EQ(slot_of(again, 1)["active"].as_int(), 0);
  EXPECT_EQ(slot_of(again, 2)["active"].as_int(), 1);
  EXPECT_GT(slot_of(again, 0)["score"].as_int(), slot_of(last, 0)["score"].as_int());
  EXPECT_EQ(first_of(r, "continue"), -1);
  expect_nothing_missing(r);
}

TEST(VersusJourney, ShotsAndBookkeeping) {
  const RunResult& r = journey();
  ASSERT_EQ(r.status, 0);
  expect_scene_shots(r, {{"challenger.png", 330, "join"},
                         {"mapselect.png", 520, "mapselect"},
                         {"versus.png", 1000, "battle"},
                         {"again.png", 3200, "battle"}});
  // Two coins, two credits, two players joined.
  expect_counters(r, 2, 2, 2);
}

}  // namespace
