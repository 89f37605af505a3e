// The CPU opponent through the headless runner: one player joins, takes the first character,
// leaves the shop and then passes every turn. At every GAME LEVEL the CPU wins the one-round
// match and its shots close in on the player; the same script gives the same trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "tests/scenarios/match_game.h"

namespace {

using namespace match_game;

constexpr int PS_DEFEATED_STATE = 5;
constexpr int PS_ROUND_WON_STATE = 6;

// A store with one round to win a match and the longest round clock (sudden death stays far
// off), at the given GAME LEVEL.
std::vector<uint8_t> store_for_level(int level) {
  return factory_store({{EE_GAME_LEVEL, level}, {EE_VICTORIES_TO_WIN, 0}, {EE_PLAY_TIME, 5}});
}

// One coin, START, the character under the cursor, out of the shop through its exit cell;
// then, all through the battle, the player passes every turn from the battle menu. FIRE is
// held down all the time and let go for one frame only right after BUTTON2 has changed the
// player's state, so FIRE never charges and releases a shot while aiming, and each new press
// lands in the menu: BUTTON2 opens it, FIRE takes the entry under the cursor (pass once the
// cursor rests on it), and BUTTON2, LEFT, FIRE moves the cursor onto pass from the first
// entry. A cycle that starts mid-turn walks the cursor round until it reaches pass.
std::string one_player_passing(int frames) {
  std::string s =
      "# a coin and START\n50 tap 5\n80 tap 1\n"
      "# the first character, then out of the shop\n400 tap A\n600 tap Left\n610 tap A\n"
      "# FIRE held from now on\n640 down A\n";
  for (int f = 650; f < frames; f += 12) {
    s += std::to_string(f) + " tap S\n" + std::to_string(f + 2) + " up A\n" +
         std::to_string(f + 3) + " down A\n" + std::to_string(f + 5) + " tap S\n" +
         std::to_string(f + 7) + " tap Left\n" + std::to_string(f + 9) + " up A\n" +
         std::to_string(f + 10) + " down A\n";
  }
  return s;
}

struct CpuShot {
  int frame;
  int miss;  // |explosion x - player's tank x|
};

// The first explosion of each CPU shot, measured against the player's tank.
std::vector<CpuShot> cpu_shots(const RunResult& r) {
  std::vector<CpuShot> shots;
  int launched = 0;
  for (const Json& f : r.frames) {
    if (!in_battle(f)) continue;
    for (const Json& l : battle_of(f)["launches"].items) {
      if (l["slot"].as_int() == 2) launched = 1;
    }
    const Json& explosions = battle_of(f)["explosions"];
    if (launched && !explosions.items.empty()) {
      int x = slot_of(f, 0)["tank"]["x"].as_int();
      shots.push_back({f["frame"].as_int(), std::abs(explosions.items[0]["x"].as_int() - x)});
      launched = 0;
    }
  }
  return shots;
}

int first_frame_in_state(const RunResult& r, int slot, int state) {
  for (const Json& f : r.frames) {
    if (in_battle(f) && slot_of(f, slot)["state"].as_int() == state) return f["frame"].as_int();
  }
  return -1;
}

int player_launches(const RunResult& r) {
  int n = 0;
  for (const Json& f : r.frames) {
    if (!in_battle(f)) continue;
    for (const Json& l : battle_of(f)["launches"].items) n += l["slot"].as_int() != 2;
  }
  return n;
}

class CpuBattle : public ::testing::TestWithParam<int> {};

TEST_P(CpuBattle, APlayerWhoPassesEveryTurnLosesToTheCpu) {
  int level = GetParam();
  std::vector<uint8_t> store = store_for_level(level);
  RunResult r = run_headless(one_player_passing(12000), {"--frames", "12000"}, &store);
  ASSERT_EQ(r.status, 0) << r.out;
  int start = battle_start(r);
  ASSERT_GT(start, 0) << "the player never reached a battle";
  EXPECT_EQ(slot_of(r.frames[start], 2)["active"].as_int(), 1);

  int lost = first_frame_in_state(r, 0, PS_DEFEATED_STATE);
  ASSERT_GT(lost, start) << "level " << level << ": the player was never defeated";
  EXPECT_EQ(slot_of(r.frames[lost], 2)["state"].as_int(), PS_ROUND_WON_STATE);
  EXPECT_EQ(slot_of(r.frames[lost], 0)["tank"]["hp"].as_int(), 0);
  EXPECT_EQ(player_launches(r), 0);
  // One round wins the match: the continue scene follows.
  bool continued = false;
  for (size_t f = static_cast<size_t>(lost); f < r.frames.size(); f++) {
    continued = continued || r.frames[f]["scene"].text == "continue";
  }
  EXPECT_TRUE(continued);

  // The CPU learns its shot while nobody drives: on average its shots of the first half of
  // the round fall further off than those of the second half.
  std::vector<CpuShot> shots = cpu_shots(r);
  ASSERT_GE(shots.size(), 4u);
  size_t half = shots.size() / 2;
  int early = 0, late = 0;
  for (size_t i = 0; i < half; i++) early += shots[i].miss;
  for (size_t i = shots.size() - half; i < shots.size(); i++) late += shots[i].miss;
  std::printf("level %d: defeated at %d after %zu CPU shots; misses", level, lost, shots.size());
  for (const CpuShot& s : shots) std::printf(" %d", s.miss);
  std::printf("\n");
  EXPECT_GT(early, late) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(EveryGameLevel, CpuBattle, ::testing::Range(0, 5));

TEST(CpuBattleTrace, SameScriptSameTrace) {
  std::vector<uint8_t> store = store_for_level(2);
  RunResult a = run_headless(one_player_passing(3000), {"--frames", "3000"}, &store);
  RunResult b = run_headless(one_player_passing(3000), {"--frames", "3000"}, &store);
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  ASSERT_GT(battle_start(a), 0);
  EXPECT_FALSE(cpu_shots(a).empty());
  std::string ta = read_file(a.dir + "/trace.jsonl");
  std::string tb = read_file(b.dir + "/trace.jsonl");
  EXPECT_FALSE(ta.empty());
  EXPECT_TRUE(ta == tb) << "the two traces differ";
}

}  // namespace
