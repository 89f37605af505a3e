// Player records: state changes and their round results, tank losses turned into wins and
// draws, the match winner's points, rank badges and joining.
#include <gtest/gtest.h>

#include "tests/battle_fixture.h"

namespace {

using battle_test::BattleWorld;

// Slot 0 gets a tank at x 300 and slot 1 a tank at x 900, both on flat ground at 600, so each side
// has exactly one tank to lose.
class PlayersTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    flat_ground(600);
    a = place(0, 0, 300, 1);
    b = place(1, 0, 900, 0);
  }
  TankRecord* a = nullptr;
  TankRecord* b = nullptr;
};

TEST_F(PlayersTest, AimingIsRefusedInTheEndStates) {
  // Each end state refuses the change to aiming: the call returns 0 and the state is left as it
  // was.
  for (int end : {PS_DEFEATED, PS_ROUND_WON, PS_DRAW}) {
    player_record(0)->state = end;
    EXPECT_EQ(set_player_state(0, PS_AIMING), 0);
    EXPECT_EQ(player_record(0)->state, end);
  }
  player_record(0)->state = PS_WAITING;
  EXPECT_EQ(set_player_state(0, PS_AIMING), 1);
  // From waiting the change is taken and returns 1, while slot 5 is refused with 0.
  EXPECT_EQ(set_player_state(5, PS_AIMING), 0);
}

TEST_F(PlayersTest, RoundWinnerBannerBySlot) {
  struct Case {
    int slot, cpu_active, banner_x;
    ResId banner;
    int speed_sign;
  };
  // Slot 0's banner starts at x -227 and moves right; slots 1 and 2 start at 320 and move left.
  // Slot 0's picture differs with whether the CPU slot is active.
  const Case cases[] = {{0, 0, -227, 0xFDBDE450, 1},
                        {1, 0, 320, 0xFDBE2B98, -1},
                        {0, 1, -227, 0xFDBD92C0, 1},
                        {2, 1, 320, 0xFDBE72E0, -1}};
  for (const Case& c : cases) {
    set_slot_active(CPU_SLOT, c.cpu_active);
    PlayerRecord* p = player_record(c.slot);
    p->state = PS_WAITING;
    p->round_wins = 0;
    snd_sfx_log_clear();
    set_player_state(c.slot, PS_ROUND_WON);
    EXPECT_EQ(p->round_wins, 1);
    EXPECT_EQ(p->star_blink, 150);
    EXPECT_EQ(p->banner_image, c.banner);
    EXPECT_EQ(p->banner_x, c.banner_x);
    EXPECT_EQ(p->banner_timer, 30);
    EXPECT_NEAR(p->banner_speed, c.speed_sign * 34.85, 0.01);
    // Sound 276 is logged only when the CPU slot wins the round.
    EXPECT_EQ(sfx_count(276), c.slot == CPU_SLOT ? 1 : 0);
  }
}

TEST_F(PlayersTest, LosingTheLastTankGivesTheOtherSideTheRound) {
  // Destroying slot 0's only tank returns 1, defeats slot 0 and gives slot 1 the round and a win;
  // no turn is requested and the timer is stopped.
  EXPECT_EQ(tank_destroy(a), 1);
  EXPECT_TRUE(player_in_state(0, PS_DEFEATED));
  EXPECT_TRUE(player_in_state(1, PS_ROUND_WON));
  EXPECT_EQ(player_record(1)->round_wins, 1);
  EXPECT_EQ(turn_request(), 0);
  EXPECT_EQ(timer_running(), 0);
}

TEST_F(PlayersTest, BothTanksFallingFromOneShotIsADraw) {
  tank_destroy(a);
  // The second loss returns 0 and makes both sides draw, and a draw still books one win for each.
  EXPECT_EQ(tank_destroy(b), 0);
  EXPECT_TRUE(player_in_state(0, PS_DRAW));
  EXPECT_TRUE(player_in_state(1, PS_DRAW));
  EXPECT_EQ(player_record(0)->round_wins, 1);
  EXPECT_EQ(player_record(1)->round_wins, 1);
}

TEST_F(PlayersTest, BeatingTheCpuBooksTimeAndStagePoints) {
  set_slot_active(1, 0);
  set_slot_active(CPU_SLOT, 1);
  set_stage(3);
  set_round_clock(40);
  PlayerRecord* p = player_record(0);
  p->score = 0;
  // With the wins needed the match is over; at stage 3 with 40 on the round clock the two bonuses
  // add 4000 and 6000 to a score of 0.
  p->round_wins = victories_to_win();
  EXPECT_EQ(match_over(), 1);
  EXPECT_EQ(p->score, 4000 + 6000);
  EXPECT_EQ(p->matches_won, 1);
  player_record(CPU_SLOT)->state = PS_DEFEATED;
  // Dropping the defeated CPU moves stage 3 to 4 and map 4, and leaves the CPU slot inactive and
  // waiting.
  drop_match_losers();
  EXPECT_EQ(stage(), 4);
  EXPECT_EQ(map_id(), 4);
  EXPECT_EQ(is_slot_active(CPU_SLOT), 0);
  EXPECT_TRUE(player_in_state(CPU_SLOT, PS_WAITING));
}

TEST_F(PlayersTest, FinalDrawDefeatsEveryone) {
  for (int s = 0; s < 2; s++) {
    // Both sides reach the wins needed in a draw, so no one takes the match and both end defeated.
    player_record(s)->round_wins = victories_to_win();
    player_record(s)->state = PS_DRAW;
  }
  EXPECT_EQ(match_over(), 1);
  EXPECT_TRUE(player_in_state(0, PS_DEFEATED));
  EXPECT_TRUE(player_in_state(1, PS_DEFEATED));
  drop_match_losers();
  EXPECT_EQ(no_human_playing(), 1);
}

TEST_F(PlayersTest, NoWinnerYetMeansTheMatchGoesOn) {
  player_record(0)->round_wins = victories_to_win() - 1;
  player_record(1)->round_wins = 0;
  EXPECT_EQ(match_over(), 0);
}

TEST_F(PlayersTest, RankLevels) {
  // The CPU's level is asked for as 0 yet follows the stage: stages 1 and 2 give 0, stages 7 and 8
  // both give 5, stage 12 gives 9.
  const int cpu_levels[] = {0, 0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9};
  for (int st = 1; st <= 12; st++) {
    set_stage(st);
    set_rank_level(CPU_SLOT, 0);
    EXPECT_EQ(player_record(CPU_SLOT)->rank_level, cpu_levels[st - 1]) << st;
  }
  // A human asked for 12 is held at 9.
  set_rank_level(0, 12);
  EXPECT_EQ(player_record(0)->rank_level, 9);
  EXPECT_EQ(player_record(0)->rank_badge, 0xFDC0F3ACu);
  set_stage(1);
}

TEST_F(PlayersTest, JoiningResetsTheRecordButTheCpuKeepsItsWinsWithinAMatch) {
  PlayerRecord* p = player_record(0);
  p->score = 5;
  p->round_wins = 2;
  a->items[0] = 4;
  // Joining resets the score to 10000, the wins to 0 and the first item to -1, and puts the slot
  // in waiting.
  player_join(0);
  EXPECT_EQ(p->score, 10000);
  EXPECT_EQ(p->round_wins, 0);
  EXPECT_EQ(a->items[0], -1);
  EXPECT_TRUE(player_in_state(0, PS_WAITING));
  PlayerRecord* cpu = player_record(CPU_SLOT);
  cpu->round_wins = 1;
  cpu->tank.items[0] = 4;
  // In round 1 of a match the CPU keeps its wins and items; back at round 0 its wins are cleared.
  set_round_index(1);
  player_join(CPU_SLOT);
  EXPECT_EQ(cpu->round_wins, 1);
  EXPECT_EQ(cpu->tank.items[0], 4);
  set_round_index(0);
  player_join(CPU_SLOT);
  EXPECT_EQ(cpu->round_wins, 0);
}

}  // namespace
