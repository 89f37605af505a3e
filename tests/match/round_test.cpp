// Rounds: starting a match and a round, clearing a battle, loading a round's map, the battle
// frame's order, the stage and round banners, and the change to the next round.
#include "match/round.h"

#include <gtest/gtest.h>

#include "core/mode.h"
#include "match/hud.h"
#include "match/hud_art.h"
#include "match/match.h"
#include "match/overlay_art.h"
#include "match/weather.h"
#include "scenes/mapselect.h"
#include "scenes/select.h"
#include "scenes/shop.h"
#include "tests/support/match_fixture.h"

namespace {

using match_test::MatchWorld;

// Each test starts on flat ground at height 600, in stage 3, with the round index at 0.
class RoundTest : public MatchWorld {
 protected:
  void SetUp() override {
    MatchWorld::SetUp();
    flat_ground(600);
    match_set_stage(3);
    match_set_round_index(0);
  }
  // The stage, map id and round index are match-wide values set through setters, so they are put
  // back to stage 1, map 1 and round 0 here, and the next test does not inherit this test's
  // choices.
  void TearDown() override {
    match_set_stage(1);
    match_set_map_id(1);
    match_set_round_index(0);
    MatchWorld::TearDown();
  }
};

// --- Match and round start ---------------------------------------------------------------------

TEST_F(RoundTest, MatchStartClearsTheWinsAndSetsTheStageBanner) {
  struct Case {
    int slot1, demo, howto, banner;
  };
  // Only a one-player match (slot 1 off, no demonstration) gets the 120-frame stage banner. A
  // second human leaves the counter at 1, and either demonstration sets it to 0.
  const Case cases[] = {{0, 0, 0, 120}, {1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    player_set_slot_active(1, c.slot1);
    mode_set_demo_active(c.demo);
    mode_set_howto_active(c.howto);
    round_set_stage_banner_frames(1);  // as the map load leaves it
    match_set_round_index(1);
    player_record(0)->round_wins = 2;
    // Each case starts from nonzero round wins and round index, so the zeroes checked below are
    // the match start's doing.
    round_match_start();
    EXPECT_EQ(round_stage_banner_frames(), c.banner);
    EXPECT_EQ(match_round_index(), 0);
    EXPECT_EQ(player_record(0)->round_wins, 0);
  }
}

// Slots 1 and CPU_SLOT both start off, and round_start switches the CPU slot on by itself. It
// gives the CPU a tank of its selected kind that points back at its record, menu cursor 1, stars
// at x 179, and items for the stage.
TEST_F(RoundTest, OneHumanMeetsTheCpuWhichKeepsItsWinsAndItemsWithinTheMatch) {
  player_set_slot_active(1, 0);
  player_set_slot_active(CPU_SLOT, 0);
  player_set_centre_blink(1);
  round_start();
  PlayerRecord* cpu = player_record(CPU_SLOT);
  EXPECT_EQ(player_slot_active(CPU_SLOT), 1);
  EXPECT_EQ(cpu->tank.kind, selected_kind(CPU_SLOT));
  EXPECT_EQ(cpu->tank.owner, cpu);
  EXPECT_EQ(cpu->menu_cursor, 1);
  EXPECT_EQ(cpu->stars_x, 179);
  // SetUp chose stage 3, so the CPU's four items are the stage-3 set from shop_cpu_items.
  std::array<int32_t, 4> expected_items = shop_cpu_items(3);
  for (int k = 0; k < 4; k++) EXPECT_EQ(cpu->tank.items[k], expected_items[k]);
  EXPECT_EQ(player_record(0)->score, shop_slot(0).money);
  EXPECT_EQ(player_centre_blink(), 0);
  // The round asks for a turn but none is current yet (-1), and the opening camera tour starts.
  EXPECT_EQ(turn_requested(), 1);
  EXPECT_EQ(turn_current_slot(), -1);
  EXPECT_EQ(camera_tour_running(), 1);

  // The next round of the same match.
  cpu->round_wins = 1;
  cpu->tank.items[0] = 9;
  player_record(0)->score = 1234;
  // A round index of 1 marks a later round of the same match. round_start then keeps the CPU's
  // wins and items and the human's score, which the first round had set.
  match_set_round_index(1);
  round_start();
  EXPECT_EQ(cpu->round_wins, 1);
  EXPECT_EQ(cpu->tank.items[0], 9);
  EXPECT_EQ(player_record(0)->score, 1234);
}

// With slot 1 on, the CPU slot is forced off even though it was active. Each kind is the selected
// kind clamped to at least 0, and the HUD panel follows slot 0's tank kind.
TEST_F(RoundTest, TwoHumansPlayWithoutTheCpu) {
  player_set_slot_active(CPU_SLOT, 1);
  round_start();
  EXPECT_EQ(player_slot_active(CPU_SLOT), 0);
  for (int s = 0; s < 2; s++) {
    EXPECT_TRUE(player_in_state(s, PS_WAITING));
    EXPECT_EQ(player_record(s)->tank_count, 1);
    EXPECT_EQ(player_tank(s)->kind, std::max(selected_kind(s), 0));
  }
  EXPECT_EQ(player_record(1)->stars_x, 179);
  EXPECT_EQ(hud_panel(), HUD_PANELS[player_tank(0)->kind]);
}

// The how-to demonstration runs without the CPU and puts slot 0's tank at x 720.
TEST_F(RoundTest, TheHowToPlayDemonstrationHasNoCpu) {
  player_set_slot_active(1, 0);
  mode_set_howto_active(1);
  round_start();
  EXPECT_EQ(player_slot_active(CPU_SLOT), 0);
  EXPECT_EQ(player_tank(0)->x, 720);
}

// Every subsystem is given something live first: timer, sudden death, a beam, a shell and a fire.
// This way each zero checked afterwards shows round_clear_battle reset it, down to the terrain
// height.
TEST_F(RoundTest, ClearBattleEmptiesEverythingTheBattleLeft) {
  round_start();
  turn_set_timer_running(1);
  weather_start_sudden_death();
  ShellRecord shell{};
  shell.x = 300;
  shell.y = 100;
  beam_start(&shell);
  ShellRecord tmpl{};
  shell_add(player_tank(0), tmpl);
  obj_start_fire(300, 590);
  ASSERT_EQ(obj_fires_count(), 1);
  round_clear_battle();
  EXPECT_EQ(shell_live_count(), 0);
  EXPECT_EQ(player_tank(0)->shells_head, nullptr);
  EXPECT_EQ(obj_fires_count(), 0);
  EXPECT_EQ(turn_timer_running(), 0);
  EXPECT_EQ(weather_sudden_death(), 0);
  EXPECT_EQ(weather_sudden_death_banner_visible(), 0);
  EXPECT_EQ(beam_active(), 0);
  EXPECT_EQ(round_battle_running(), 0);
  EXPECT_EQ(terrain_height(), 0);
}

// --- Map load -----------------------------------------------------------------------------------

TEST_F(RoundTest, LoadingARoundResetsTheBattle) {
  // Map ids 0 and 13 are refused with 0 and leave the battle stopped.
  EXPECT_EQ(round_load(0), 0);
  EXPECT_EQ(round_load(13), 0);
  EXPECT_EQ(round_battle_running(), 0);
  // A stored play time of 0 gives the 40-second round clock checked below.
  eeprom_write_u8(EE_PLAY_TIME, 0);
  settings_load();
  // Wind and rain are set beforehand so the load can be seen to clear them while keeping the wind
  // force.
  weather_set_wind(200, 20.0);
  weather_set_raining(1);
  // Kind 12 gets base delay 850 on load, and any delay total is wiped.
  player_tank(1)->kind = 12;
  player_tank(1)->delay_total = 3000;
  camera_center(0, 0);
  match_set_round_index(0);
  ASSERT_EQ(round_load(5), 1);  // without an archive the map has no ground, but it loads
  EXPECT_EQ(round_battle_running(), 1);
  EXPECT_EQ(match_map_id(), 5);
  EXPECT_EQ(turn_round_clock(), 40);
  EXPECT_EQ(camera_x(), 440);
  EXPECT_EQ(camera_y(), 262);
  EXPECT_EQ(weather_wind(), 0);
  EXPECT_EQ(weather_raining(), 0);
  EXPECT_EQ(weather_wind_force(), 20.0);  // the force carries over
  EXPECT_EQ(weather_particle_set(), 5);
  EXPECT_EQ(player_tank(1)->base_delay, 850);
  EXPECT_EQ(player_tank(1)->delay_total, 0);
  // Loading advances the round index from 0 to 1 and leaves the stage banner counter at 1.
  EXPECT_EQ(match_round_index(), 1);
  EXPECT_EQ(round_stage_banner_frames(), 1);
}

TEST_F(RoundTest, StageDigitsAndTheirPlace) {
  struct Case {
    int stage, x;
    std::array<ResId, 2> digits;
  };
  // Each decimal digit picks a STAGE_DIGITS picture. A single digit sits at x 57 with 0 in the
  // second place, and two digits start further left at x 38, so 12 shows pictures 1 and 2.
  const Case cases[] = {{3, 57, {STAGE_DIGITS[3], 0}},
                        {9, 57, {STAGE_DIGITS[9], 0}},
                        {10, 38, {STAGE_DIGITS[1], STAGE_DIGITS[0]}},
                        {12, 38, {STAGE_DIGITS[1], STAGE_DIGITS[2]}}};
  for (const Case& c : cases) {
    match_set_stage(c.stage);
    ASSERT_EQ(round_load(1), 1);
    EXPECT_EQ(round_stage_banner_x(), c.x);
    EXPECT_EQ(round_stage_banner_digits(), c.digits);
  }
}

// --- Banners ------------------------------------------------------------------------------------

class BannerTest : public RoundTest {
 protected:
  void SetUp() override {
    RoundTest::SetUp();
    ASSERT_EQ(round_load(3), 1);
    // Each banner picture is a distinct solid colour, so one probed pixel tells which is on
    // screen. Round number r gets grey 0x111111*(r+1): round 1 is 0x111111, and round 3 is
    // 0x333333.
    solid(STAGE_BANNER, 160, 36, 0xFF0000);
    solid(STAGE_DIGITS[3], 36, 40, 0x00FF00);
    solid(ROUND_BANNER, 140, 36, 0x0000FF);
    for (int r = 0; r < 5; r++) solid(ROUND_NUMBERS[r], 36, 40, 0x111111u * (r + 1));
  }
  // Frames in a row the stage banner, then the round banner, are shown.
  void count_banners(int* stage_frames, int* round_frames, uint32_t* number) {
    *stage_frames = *round_frames = 0;
    // Stage frames are those with the red stage banner at (57,42), and each also checks the stage
    // digit 168 pixels to the right. When the blue round banner shows at (70,40), the colour at
    // (218,40) is kept as the round number.
    for (int f = 0; f < 400; f++) {
      frame([] {
        round_stage_banner_step();
        round_banner_step();
      });
      if (pixel(57, 42) == 0xFF0000u) {
        (*stage_frames)++;
        EXPECT_EQ(pixel(57 + 168, 40), 0x00FF00u);
      }
      if (pixel(70, 40) == 0x0000FFu) {
        (*round_frames)++;
        *number = pixel(218, 40);
      }
    }
  }
};

// Two wins are needed and there is one human, so 119 stage-banner frames come first, then 90 of
// the round banner showing round 1.
TEST_F(BannerTest, AOnePlayerMatchOpensWithTheStageThenTheRound) {
  set_victories(2);
  player_set_slot_active(1, 0);
  round_match_start();
  int stage_frames = 0, round_frames = 0;
  uint32_t number = 0;
  count_banners(&stage_frames, &round_frames, &number);
  EXPECT_EQ(stage_frames, 119);
  EXPECT_EQ(round_frames, 90);
  EXPECT_EQ(number, 0x111111u);  // round 1
}

TEST_F(BannerTest, TwoPlayersSeeOnlyTheRoundBannerAndOneWinNeededShowsNone) {
  struct Case {
    int wins, round_frames;
  };
  // Slot 1 stays on, so the stage banner never shows. The round banner lasts 90 frames when 2 or 3
  // wins are needed, and a one-win match shows none.
  for (const Case& c : {Case{2, 90}, Case{3, 90}, Case{1, 0}}) {
    set_victories(c.wins);
    round_set_stage_banner_frames(1);
    round_match_start();
    int stage_frames = 0, round_frames = 0;
    uint32_t number = 0;
    count_banners(&stage_frames, &round_frames, &number);
    EXPECT_EQ(stage_frames, 0);
    EXPECT_EQ(round_frames, c.round_frames) << c.wins;
  }
}

TEST_F(BannerTest, LaterRoundsShowTheirNumber) {
  set_victories(3);
  // round_match_start is not called here, so the index stays 2 and ROUND_NUMBERS[2] is the one
  // drawn.
  match_set_round_index(2);  // the third round
  round_set_stage_banner_frames(1);
  int stage_frames = 0, round_frames = 0;
  uint32_t number = 0;
  count_banners(&stage_frames, &round_frames, &number);
  EXPECT_EQ(number, 0x333333u);
}

// --- The battle frame ---------------------------------------------------------------------------

class BattleFrameTest : public RoundTest {
 protected:
  void SetUp() override {
    RoundTest::SetUp();
    player_set_slot_active(1, 1);
    round_start();
    // Both tanks on one spot, each in its own colour, so the one on top shows.
    solid(0xFC7E1001, 8, 8, 0xFF0000);
    solid(0xFC7E1002, 8, 8, 0x0000FF);
    for (int s = 0; s < 2; s++) {
      TankRecord* t = place(s, 0, 600, 1);
      t->sprite = s == 0 ? 0xFC7E1001 : 0xFC7E1002;
      t->anim_frames = 1;
      t->anim_ticks = 1000;
    }
    camera_center(600, 500);
  }
  uint32_t tank_colour() { return pixel(600 - camera_x(), player_tank(0)->y - camera_y()); }
};

TEST_F(BattleFrameTest, TheMovingPlayersTankIsDrawnLast) {
  struct Case {
    int current;
    std::array<int, 3> order;
    uint32_t on_top;
  };
  // The current slot is always drawn last, and -1 fills the unused third place. With no current
  // slot (-1), the order is ascending and slot 1 ends on top.
  const Case cases[] = {
      {0, {1, 0, -1}, 0xFF0000}, {1, {0, 1, -1}, 0x0000FF}, {-1, {0, 1, -1}, 0x0000FF}};
  for (const Case& c : cases) {
    turn_set_current_slot(c.current);
    frame([] { round_battle_frame(); });
    EXPECT_EQ(round_tank_draw_order(), c.order) << c.current;
    EXPECT_EQ(tank_colour(), c.on_top) << c.current;
  }
  // With the CPU in play as a copy of slot 1's tank and slot 1 moving, the CPU slot 2 comes first,
  // then slot 0, then the mover.
  player_set_slot_active(CPU_SLOT, 1);
  player_record(CPU_SLOT)->tank = *player_tank(1);
  turn_set_current_slot(1);
  round_battle_frame();
  EXPECT_EQ(round_tank_draw_order(), (std::array<int, 3>{2, 0, 1}));
}

TEST_F(BattleFrameTest, TheHudIsDrawnOverTheWorldAndSuddenDeathReplacesTheSky) {
  // After one frame, the panel colour at the bottom row shows the HUD covers the tanks beneath it.
  // Five frames into sudden death, the sky pixel at (0,0) is black.
  solid(HUD_PANELS[0], 320, 56, 0x202020);
  turn_set_current_slot(0);
  camera_center(600, 600);  // the tanks stand in the rows the panel covers
  frame([] { round_battle_frame(); });
  EXPECT_EQ(pixel(0, 239), 0x202020u);
  weather_start_sudden_death();
  for (int f = 0; f < 5; f++) frame([] { round_battle_frame(); });
  EXPECT_EQ(pixel(0, 0), 0u);  // black between the flashes
}

TEST_F(BattleFrameTest, AWonRoundLoadsTheNextMapWhenTheMatchGoesOn) {
  set_victories(2);
  turn_set_current_slot(0);
  tank_destroy(player_tank(1));
  int frames = 0;
  // Every call is counted, including the one that loads the next map and moves the round index, so
  // 291 calls are made.
  while (match_round_index() == 0) {
    ASSERT_EQ(round_battle_frame(), 1);
    ASSERT_LE(++frames, 400);
  }
  EXPECT_EQ(frames, 291);
  EXPECT_EQ(player_record(0)->round_wins, 1);
  EXPECT_TRUE(player_in_state(0, PS_WAITING));
  EXPECT_TRUE(player_in_state(1, PS_WAITING));
  EXPECT_EQ(match_map_id(), battle_map_number());
  EXPECT_EQ(turn_requested(), 1);
  EXPECT_EQ(camera_tour_running(), 1);
  EXPECT_EQ(round_stage_banner_frames(), 1);  // the second round shows only the round banner
}

TEST_F(BattleFrameTest, TheLastWinEndsTheBattleAndDropsTheLoser) {
  turn_set_current_slot(0);
  tank_destroy(player_tank(1));
  int frames = 0;
  while (round_battle_frame()) ASSERT_LE(++frames, 400);
  // With no win count set, this single win ends the match. The loser's slot goes off, and the
  // winner's score becomes shop money plus 100 per second left on the round clock plus 5000.
  EXPECT_EQ(frames, 290);
  EXPECT_EQ(player_slot_active(0), 1);
  EXPECT_EQ(player_slot_active(1), 0);
  EXPECT_EQ(player_record(0)->matches_won, 1);
  EXPECT_EQ(player_record(0)->score, shop_slot(0).money + 100 * turn_round_clock() + 5000);
}

// --- The beam strike
// ------------------------------------------------------------------------------

TEST_F(RoundTest, ABeamOverAColumnWithoutGroundStrikesTheBottomOfTheWorld) {
  // Ground everywhere but a gap of columns 500..520.
  make_ground(320, [](int x) { return x >= 500 && x <= 520 ? 720 : 600; });
  battle_test::register_animation(BEAM_EMITTER_PICTURE, 10, 17);
  battle_test::register_animation(BEAM_COLUMN_PICTURE, 2, 17);
  TankRecord* t = place(0, 0, 300, 1);
  ShellRecord tmpl{};
  tmpl.kind = 19;
  tmpl.x = 510;
  tmpl.y = 650;
  tmpl.owner = t;
  tmpl.blast_radius = 20;
  tmpl.crater_depth = 10;
  // A kind-19 shell starts at (510,650) above the gap, so the beam finds no ground in its column.
  ASSERT_EQ(shell_add(t, tmpl), 1);
  ShellRecord* s = t->shells_head;
  ASSERT_EQ(beam_start(s), 1);
  int frames = 0;
  while (beam_step() && beam_active()) ASSERT_LE(++frames, 200);
  EXPECT_EQ(s->frozen, 0);
  EXPECT_EQ(s->beam_phase, 2);
  EXPECT_EQ(s->x, 510);
  // The gap's ground top is 720, so the strike lands on row 719, the last row of the world, and
  // the shell is no longer frozen.
  EXPECT_EQ(s->y, 719);
  explosion_log_clear();
  // Colliding there logs exactly one explosion, at the strike row.
  EXPECT_EQ(shell_collide(s), 1);  // it explodes where the beam struck
  int n = 0;
  const ExplosionLogEntry* e = explosion_log(&n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(e[0].y, 719);
}

}  // namespace
