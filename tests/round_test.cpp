// Rounds: starting a match and a round, clearing a battle, loading a round's map, the battle
// frame's order, the stage and round banners, and the change to the next round.
#include "match/round.h"

#include <gtest/gtest.h>

#include "match/hud.h"
#include "match/hud_art.h"
#include "match/overlay_art.h"
#include "scenes/mapselect.h"
#include "scenes/select.h"
#include "scenes/shop.h"
#include "tests/match_fixture.h"

namespace {

using match_test::MatchWorld;

// Each test runs at stage 3, round 0; TearDown puts stage, map and round back to 1, 1 and 0.
class RoundTest : public MatchWorld {
 protected:
  void SetUp() override {
    MatchWorld::SetUp();
    flat_ground(600);
    set_stage(3);
    set_round_index(0);
  }
  void TearDown() override {
    set_stage(1);
    set_map_id(1);
    set_round_index(0);
    MatchWorld::TearDown();
  }
};

// --- Match and round start ---------------------------------------------------------------------

TEST_F(RoundTest, MatchStartClearsTheWinsAndSetsTheStageBanner) {
  struct Case {
    int slot1, demo, howto, banner;
  };
  // One player gives a 120-frame stage banner; a second player leaves the primed 1 untouched; a
  // demonstration or how-to-play clears it to 0.
  const Case cases[] = {{0, 0, 0, 120}, {1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    set_slot_active(1, c.slot1);
    set_demo_active(c.demo);
    set_howto_active(c.howto);
    // Priming with 1 shows whether match_start leaves the banner alone or writes to it.
    set_stage_banner_frames(1);  // as the map load leaves it
    set_round_index(1);
    player_record(0)->round_wins = 2;
    match_start();
    EXPECT_EQ(stage_banner_frames(), c.banner);
    EXPECT_EQ(round_index(), 0);
    EXPECT_EQ(player_record(0)->round_wins, 0);
  }
}

TEST_F(RoundTest, OneHumanMeetsTheCpuWhichKeepsItsWinsAndItemsWithinTheMatch) {
  set_slot_active(1, 0);
  // The CPU slot starts inactive and round_start switches it on for a single human.
  set_slot_active(CPU_SLOT, 0);
  set_centre_blink(1);
  round_start();
  PlayerRecord* cpu = player_record(CPU_SLOT);
  EXPECT_EQ(is_slot_active(CPU_SLOT), 1);
  EXPECT_EQ(cpu->tank.kind, selected_kind(CPU_SLOT));
  EXPECT_EQ(cpu->tank.owner, cpu);
  EXPECT_EQ(cpu->menu_cursor, 1);
  EXPECT_EQ(cpu->stars_x, 179);
  // The CPU's four items are the shop's CPU items for stage 3.
  std::array<int32_t, 4> expected_items = shop_cpu_items(3);
  for (int k = 0; k < 4; k++) EXPECT_EQ(cpu->tank.items[k], expected_items[k]);
  EXPECT_EQ(player_record(0)->score, shop_slot(0).money);
  EXPECT_EQ(centre_blink(), 0);
  EXPECT_EQ(turn_request(), 1);
  // The round waits on a camera tour with no slot yet playing and a turn requested.
  EXPECT_EQ(current_slot(), -1);
  EXPECT_EQ(camera_tour_running(), 1);

  // The next round of the same match.
  cpu->round_wins = 1;
  cpu->tank.items[0] = 9;
  player_record(0)->score = 1234;
  // At round 1 round_start keeps the CPU's wins and items and the human's score.
  set_round_index(1);
  round_start();
  EXPECT_EQ(cpu->round_wins, 1);
  EXPECT_EQ(cpu->tank.items[0], 9);
  EXPECT_EQ(player_record(0)->score, 1234);
}

TEST_F(RoundTest, TwoHumansPlayWithoutTheCpu) {
  // With two humans the CPU slot is switched off even though it was set active.
  set_slot_active(CPU_SLOT, 1);
  round_start();
  EXPECT_EQ(is_slot_active(CPU_SLOT), 0);
  for (int s = 0; s < 2; s++) {
    EXPECT_TRUE(player_in_state(s, PS_WAITING));
    EXPECT_EQ(player_record(s)->tank_count, 1);
    // A negative selected kind gives kind 0.
    EXPECT_EQ(player_tank(s)->kind, std::max(selected_kind(s), 0));
  }
  EXPECT_EQ(player_record(1)->stars_x, 179);
  EXPECT_EQ(hud_panel(), HUD_PANELS[player_tank(0)->kind]);
}

TEST_F(RoundTest, TheHowToPlayDemonstrationHasNoCpu) {
  set_slot_active(1, 0);
  set_howto_active(1);
  round_start();
  EXPECT_EQ(is_slot_active(CPU_SLOT), 0);
  // How-to-play puts slot 0 alone at x 720.
  EXPECT_EQ(player_tank(0)->x, 720);
}

TEST_F(RoundTest, ClearBattleEmptiesEverythingTheBattleLeft) {
  round_start();
  set_timer_running(1);
  start_sudden_death();
  ShellRecord shell{};
  shell.x = 300;
  shell.y = 100;
  start_beam(&shell);
  ShellRecord tmpl{};
  shell_add(player_tank(0), tmpl);
  start_fire(300, 590);
  ASSERT_EQ(fires_count(), 1);
  // Shells, fires, timer, sudden death, its banner, the beam and the battle are all cleared, and
  // the terrain height drops to 0.
  clear_battle();
  EXPECT_EQ(shells_live(), 0);
  EXPECT_EQ(player_tank(0)->shells_head, nullptr);
  EXPECT_EQ(fires_count(), 0);
  EXPECT_EQ(timer_running(), 0);
  EXPECT_EQ(sudden_death(), 0);
  EXPECT_EQ(sudden_death_banner_visible(), 0);
  EXPECT_EQ(beam_active(), 0);
  EXPECT_EQ(battle_running(), 0);
  EXPECT_EQ(terrain_height(), 0);
}

}  // namespace
