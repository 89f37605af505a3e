// Two human players through the real scenes into a battle, watched on the runner's trace: the
// order of turns by join time and then by delay, the turn timer running out, and sudden death
// when the round clock has run out, with the ground sinking before every turn.
#include <gtest/gtest.h>

#include "tests/scenarios/match_game.h"

namespace {

using namespace match_game;

// Nobody touches a button in the battle: every turn runs out of time. Long enough for the
// round clock to run out and three turns of sudden death.
const RunResult& idle_battle() {
  static RunResult r = run_headless(two_player_prefix(), {"--frames", "8600"});
  return r;
}

int timer_stops_after(const RunResult& r, int frame) {
  for (size_t f = static_cast<size_t>(frame); f < r.frames.size(); f++) {
    if (!battle_of(r.frames[f])["timer_running"].as_int()) return static_cast<int>(f);
  }
  return -1;
}

TEST(MatchTurns, TheBattleObjectListsAllThreeSlots) {
  const RunResult& r = idle_battle();
  ASSERT_EQ(r.status, 0) << r.out;
  int start = battle_start(r);
  ASSERT_GT(start, 0) << "the two players never reached a battle";
  EXPECT_FALSE(r.frames[start - 1].has("battle"));
  const Json& b = battle_of(r.frames[start]);
  ASSERT_EQ(b["slots"].items.size(), 3u);
  for (int s = 0; s < 3; s++) {
    EXPECT_EQ(slot_of(r.frames[start], s)["slot"].as_int(), s);
    EXPECT_EQ(slot_of(r.frames[start], s)["active"].as_int(), s < 2 ? 1 : 0);
  }
  EXPECT_EQ(slot_of(r.frames[start], 0)["tank"]["hp"].as_int(), 1200);
  EXPECT_EQ(slot_of(r.frames[start], 1)["tank"]["items"].items.size(), 4u);
  EXPECT_EQ(b["camera"].items.size(), 2u);
  EXPECT_TRUE(b.has("wind_force"));
  EXPECT_TRUE(b["explosions"].kind == Json::ARRAY && b["launches"].kind == Json::ARRAY);
  EXPECT_EQ(joined_missing(r.out), "");
}

TEST(MatchTurns, FirstCycleByJoinTimeThenByDelayWithTiesToTheLowerSlot) {
  const RunResult& r = idle_battle();
  std::vector<TurnStart> starts = turn_starts(r, battle_start(r));
  ASSERT_GE(starts.size(), 4u);
  // Player 2 (slot 1) joined first; after a cycle of two timed-out turns of the same kind the
  // delays are equal and slot 0 opens the second cycle: it moves twice in a row.
  EXPECT_EQ(starts[0].slot, 1);
  EXPECT_EQ(starts[1].slot, 0);
  EXPECT_EQ(starts[2].slot, 0);
  EXPECT_EQ(starts[3].slot, 1);
}

TEST(MatchTurns, ATurnTimesOutAfter16TicksOf61Frames) {
  const RunResult& r = idle_battle();
  std::vector<TurnStart> starts = turn_starts(r, battle_start(r));
  ASSERT_GE(starts.size(), 3u);
  for (int k = 0; k < 2; k++) {
    int s = starts[k].frame;
    int clock = battle_of(r.frames[s])["round_clock"].as_int();
    // The set-up frame counts as the first frame of the first tick.
    for (int tick = 1; tick <= 15; tick++) {
      EXPECT_EQ(battle_of(r.frames[s + 61 * tick - 2])["turn_secs"].as_int(), 16 - tick);
      EXPECT_EQ(battle_of(r.frames[s + 61 * tick - 1])["turn_secs"].as_int(), 15 - tick);
    }
    int end = timer_stops_after(r, s);
    EXPECT_EQ(end, s + 16 * 61 - 1);
    EXPECT_EQ(battle_of(r.frames[end])["round_clock"].as_int(), clock - 16);
    // The next turn comes 30 frames after the request.
    EXPECT_EQ(starts[k + 1].frame, end + 30);
    int ticks = 0, last_ticks = 0;
    for (int f = s + 1; f <= end; f++) {
      for (const Json& id : r.frames[f]["sfx"].items) {
        ticks += id.as_int() == 274;
        last_ticks += id.as_int() == 275;
      }
    }
    EXPECT_EQ(ticks, 9);       // 14 down to 6
    EXPECT_EQ(last_ticks, 6);  // 5 down to 0; the sixteenth tick ends the turn silently
  }
}

TEST(MatchTurns, SuddenDeathStartsAtTheFirstSetUpWithTheClockAtZero) {
  const RunResult& r = idle_battle();
  int start = battle_start(r);
  int sd = -1;
  for (size_t f = static_cast<size_t>(start); f < r.frames.size() && sd < 0; f++) {
    if (in_battle(r.frames[f]) && battle_of(r.frames[f])["sudden_death"].as_int()) {
      sd = static_cast<int>(f);
    }
  }
  ASSERT_GT(sd, 0) << "no sudden death";
  const Json& b = battle_of(r.frames[sd]);
  EXPECT_EQ(b["round_clock"].as_int(), 0);
  EXPECT_EQ(b["turn_secs"].as_int(), 15);
  EXPECT_EQ(b["timer_running"].as_int(), 0);  // the timer waits for the banner
  EXPECT_EQ(r.frames[sd]["music"].as_int(), 25);
  // The turn before began with a second still on the clock.
  std::vector<TurnStart> before = turn_starts(r, start, sd);
  ASSERT_FALSE(before.empty());
  EXPECT_GT(battle_of(r.frames[before.back().frame])["round_clock"].as_int(), 0);
  EXPECT_NE(before.back().slot, b["current_slot"].as_int());
  // The banner drops, bounces and rests; 210 frames later it leaves and the timer runs.
  EXPECT_EQ(battle_of(r.frames[sd + 209])["timer_running"].as_int(), 0);
  EXPECT_EQ(battle_of(r.frames[sd + 210])["timer_running"].as_int(), 1);
}

TEST(MatchTurns, InSuddenDeathTheGroundSinks16PixelsBeforeEveryTurn) {
  const RunResult& r = idle_battle();
  int start = battle_start(r);
  std::vector<TurnStart> starts = turn_starts(r, start);
  std::vector<TurnStart> sd_turns;
  for (const TurnStart& t : starts) {
    if (battle_of(r.frames[t.frame])["sudden_death"].as_int()) sd_turns.push_back(t);
  }
  ASSERT_GE(sd_turns.size(), 3u) << "too few turns in sudden death";
  // Where the tanks rest when each turn ends: the ground sank twice 8 rows in between.
  std::vector<int> ends;
  for (const TurnStart& t : sd_turns) {
    int end = timer_stops_after(r, t.frame);
    if (end > 0) ends.push_back(end);
  }
  ASSERT_GE(ends.size(), 3u);
  for (size_t k = 1; k < ends.size(); k++) {
    for (int s = 0; s < 2; s++) {
      int before = slot_of(r.frames[ends[k - 1]], s)["tank"]["y"].as_int();
      int after = slot_of(r.frames[ends[k]], s)["tank"]["y"].as_int();
      EXPECT_EQ(after - before, 16) << "turn " << k << " slot " << s;
    }
    int sinks = 0;
    for (int f = ends[k - 1] + 1; f <= ends[k]; f++) {
      for (const Json& id : r.frames[f]["sfx"].items) sinks += id.as_int() == 280;
    }
    EXPECT_EQ(sinks, 2);
  }
}

// Player 2 fires at once every turn, player 1 lets the time run out: 660 against 660 + 150, so
// player 2 opens the next cycle as well, though the lower slot would win a tie.
TEST(MatchTurns, TheSideThatSpentLessDelayOpensTheNextCycle) {
  std::string prefix = two_player_prefix();
  int start = battle_start_of(prefix);
  ASSERT_GT(start, 0);
  RunResult r = run_headless(prefix + taps("Keypad 1", start, start + 4000, 4),
                             {"--frames", std::to_string(start + 3500)});
  ASSERT_EQ(r.status, 0);
  std::vector<TurnStart> starts = turn_starts(r, start);
  ASSERT_GE(starts.size(), 5u);
  const int expected[] = {1, 0, 1, 0, 1};
  for (int k = 0; k < 5; k++) EXPECT_EQ(starts[k].slot, expected[k]) << "turn " << k;
  // Slot 1's turns end with its shot, long before the timer would.
  EXPECT_LT(starts[1].frame - starts[0].frame, 400);
  EXPECT_GT(starts[2].frame - starts[1].frame, 16 * 61);
}

}  // namespace
