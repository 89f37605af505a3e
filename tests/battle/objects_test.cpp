// Battlefield objects: fires (reach, resting, spreading, rain, dropping), gas clouds (drift
// with the wind), mines (who sets them off) and supply crates (the plane's timeline, landing,
// pick-up and the turn start they hold back).
#include <gtest/gtest.h>

#include "core/mode.h"
#include "tests/support/battle_fixture.h"

namespace {

using battle_test::BattleWorld;
using battle_test::register_animation;

// Calls obj_offer_crate until a crate comes; the calls it took.
int offer_until_crate() {
  // Gives up after 500 calls and returns 0, which the callers' ASSERT_GT turns into a failure.
  for (int i = 1; i <= 500; i++) {
    if (obj_offer_crate()) return i;
  }
  return 0;
}

class ObjectsTest : public BattleWorld {
 protected:
  // Ground surface at screen row 600; tank a (slot 0, kind 0) at x 300 and tank b (slot 1, kind
  // 12) at x 900.
  void SetUp() override {
    BattleWorld::SetUp();
    flat_ground(600);
    a = place(0, 0, 300, 1);
    b = place(1, 12, 900, 0);
  }

  // A kind 17 record standing still (prev equals current) and owned by tank a; its damage, radius
  // and depth feed the explosion when the mine goes off.
  ShellRecord mine_shell(int x, int y) {
    ShellRecord s{};
    s.kind = 17;
    s.item_in_use = -1;
    s.x = s.prev_x = x;
    s.y = s.prev_y = y;
    s.owner = a;
    s.damage = 256;
    s.blast_radius = 20;
    s.crater_depth = 14;
    return s;
  }

  // The crate's column is chosen at a tank; move both out of its way.
  void move_tanks_away() {
    a->x = 30;
    b->x = 1170;
  }

  // Brings a crate down onto open ground; the turn set-up it triggers runs for slot 0.
  void land_crate() {
    ASSERT_GT(offer_until_crate(), 0);
    move_tanks_away();
    turn_set_current_slot(0);
    // Stops after 1000 steps, or as soon as the crate is gone or has landed, so a crate caught on
    // the way down ends the loop without landing.
    for (int i = 0; i < 1000 && obj_crates_count() == 1; i++) {
      if (obj_crates_first()->phase == CRATE_LANDED) return;
      step_crates();
    }
  }

  TankRecord* a = nullptr;
  TankRecord* b = nullptr;
};

TEST_F(ObjectsTest, FireReachIsEightAcrossAndTenUp) {
  ASSERT_EQ(obj_start_fire(600, 599), 1);
  struct Case {
    int x, y, touches;
  };
  // Fire at (600, 599): 8 across and 10 up or down still touch; 9 across or 11 up do not.
  const Case cases[] = {{608, 589, 1}, {592, 609, 1}, {609, 599, 0}, {600, 588, 0}};
  for (const Case& c : cases) {
    TankRecord t{};
    t.x = c.x;
    t.y = c.y;
    EXPECT_EQ(obj_tank_touches_fire(&t), c.touches) << c.x << "," << c.y;
  }
}

TEST_F(ObjectsTest, FiresRestOnGroundWithinElevenPixels) {
  struct Case {
    int y, created, rests_at;
  };
  // Ground must lie within 11 pixels below an empty start, sky within 11 above a solid one.
  const Case cases[] = {{589, 1, 599}, {588, 0, 0},   {599, 1, 599},
                        {600, 1, 599}, {610, 1, 599}, {611, 0, 0}};
  // Clearing before each start makes the count show only whether this one start made a fire.
  for (const Case& c : cases) {
    obj_fires_clear();
    EXPECT_EQ(obj_start_fire(600, c.y), c.created) << c.y;
    if (c.created && obj_fires_first() != nullptr) {
      EXPECT_EQ(obj_fires_first()->y, c.rests_at) << c.y;
    }
    EXPECT_EQ(obj_fires_count(), c.created);
  }
}

TEST_F(ObjectsTest, FiresSpreadOncePerTurnUntilThePoolIsFull) {
  ASSERT_EQ(obj_start_fire(600, 599), 1);
  // The counts go 1, 3, 7, which fits two new fires per burning fire; the third spread would need
  // 14 more, stops at the pool's 10 and returns 0.
  EXPECT_EQ(obj_fires_spread(), 1);
  EXPECT_EQ(obj_fires_count(), 3);
  EXPECT_EQ(obj_fires_spread(), 1);
  EXPECT_EQ(obj_fires_count(), 7);
  EXPECT_EQ(obj_fires_spread(), 0);
  EXPECT_EQ(obj_fires_count(), 10);
  // The pool of ten is full, so a fire far from the others is refused too.
  EXPECT_EQ(obj_start_fire(100, 599), 0);
}

TEST_F(ObjectsTest, RainPutsOutFiresAndCloudsAndStopsNewOnes) {
  obj_start_fire(600, 599);
  weather_set_raining(1);
  // In rain the spread call puts out every fire and returns 0 instead of spreading.
  EXPECT_EQ(obj_fires_spread(), 0);
  EXPECT_EQ(obj_fires_count(), 0);
  EXPECT_EQ(obj_start_fire(600, 599), 0);
  EXPECT_EQ(obj_start_cloud(600, 500), 0);
}

TEST_F(ObjectsTest, FiresAndMinesDropWhenTheirGroundGoes) {
  obj_start_fire(600, 599);
  ShellRecord s = mine_shell(700, 599);
  ASSERT_EQ(obj_lay_mine(&s), 1);
  // Erases rows 600 to 609 over columns 590 to 709, under both the fire at 600 and the mine at
  // 700.
  for (int row = 600; row < 610; row++) terrain_clear_run(590, row - terrain_top(), 120);
  obj_update_fires();
  obj_update_mines();
  // Both drop onto the next ground, which now starts at row 610.
  EXPECT_EQ(obj_fires_first()->y, 610);
  EXPECT_EQ(obj_mines_first()->y, 610);
  // With every row down to 719 erased nothing is left to land on, so both are removed.
  for (int row = 610; row < 720; row++) terrain_clear_run(590, row - terrain_top(), 120);
  obj_update_fires();
  obj_update_mines();
  EXPECT_EQ(obj_fires_count(), 0);
  EXPECT_EQ(obj_mines_count(), 0);
}

TEST_F(ObjectsTest, CloudsDriftWithTheWind) {
  struct Case {
    int wind, step, every;  // every: frames between two moves
  };
  // Stronger wind moves the cloud more often, one pixel in the wind's direction each time: 300
  // gives a move every 3 frames, 100 every 28 and 1 every 40.
  const Case cases[] = {{300, 1, 3}, {-300, -1, 3}, {1, 1, 40}, {-1, -1, 40}, {100, 1, 28}};
  for (const Case& c : cases) {
    obj_clouds_clear();
    ASSERT_EQ(obj_start_cloud(500, 400), 1);
    weather_set_wind(c.wind, c.wind / 10.0);
    // The drift is taken from the weather when this is called, so it has to come after
    // weather_set_wind.
    obj_set_cloud_drift();
    // A reused record keeps its old tick, so measure from the first move on.
    std::vector<int> moves;
    int x = obj_clouds_first()->x;
    for (int frame = 0; frame < 500 && moves.size() < 3; frame++) {
      obj_update_clouds();
      if (obj_clouds_first()->x != x) {
        EXPECT_EQ(obj_clouds_first()->x - x, c.step);
        x = obj_clouds_first()->x;
        moves.push_back(frame);
      }
    }
    ASSERT_EQ(moves.size(), 3u) << c.wind;
    EXPECT_EQ(moves[1] - moves[0], c.every) << c.wind;
    EXPECT_EQ(moves[2] - moves[1], c.every) << c.wind;
  }
  // Without wind the cloud never moves, checked over 1000 frames.
  weather_set_wind(0, 0.0);
  obj_set_cloud_drift();
  int x = obj_clouds_first()->x;
  for (int i = 0; i < 1000; i++) obj_update_clouds();
  EXPECT_EQ(obj_clouds_first()->x, x);
}

TEST_F(ObjectsTest, CloudReachIsFortyAcrossAndTwentyUp) {
  obj_start_cloud(500, 400);
  struct Case {
    int x, y, inside;
  };
  // Cloud at (500, 400): 40 across and 20 up or down are inside; 41 across or 21 down are not.
  const Case cases[] = {{540, 420, 1}, {460, 380, 1}, {541, 400, 0}, {500, 421, 0}};
  for (const Case& c : cases) {
    TankRecord t{};
    t.x = c.x;
    t.y = c.y;
    EXPECT_EQ(obj_tank_in_cloud(&t), c.inside);
  }
}

TEST_F(ObjectsTest, FreshMineShellLaysAMine) {
  ShellRecord s = mine_shell(600, 598);
  // A fresh mine shell lays a mine instead of exploding, yet still reports 1 to the caller.
  EXPECT_EQ(explosion_explode_shell(&s), 1);
  EXPECT_EQ(obj_mines_count(), 1);
  // The mine sits one row below the shell at 598, on row 599 right above the ground.
  EXPECT_EQ(obj_mines_first()->y, 599);
  EXPECT_EQ(obj_mines_first()->shell.beam_phase, 0);
  EXPECT_EQ(explosion_running(), 0);        // no explosion picture for a laid mine
  EXPECT_TRUE(terrain_solid_at(600, 600));  // and no crater
}

TEST_F(ObjectsTest, MineLaidWithinReachGoesOffAtOnce) {
  struct Case {
    int kind, dx, cpu, goes_off;
  };
  // A kind 0 tank within 11 pixels sets the new mine off at once and 12 does not; kinds 7 and 10
  // never do, and nothing does during a CPU turn.
  const Case cases[] = {{0, 11, 0, 1}, {0, 12, 0, 0}, {7, 0, 0, 0}, {10, 0, 0, 0}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    obj_mines_clear();
    flat_ground(600);
    b = place(1, c.kind, 900, 0);
    mode_set_cpu_turn_active(c.cpu);
    ShellRecord s = mine_shell(900 + c.dx, 598);
    explosion_explode_shell(&s);
    mode_set_cpu_turn_active(0);
    EXPECT_EQ(obj_mines_count(), c.goes_off ? 0 : 1) << c.kind << " " << c.dx;
    // Only a mine that went off can have hurt b.
    EXPECT_EQ(b->hp < b->hp_max, c.goes_off == 1) << c.kind << " " << c.dx;
  }
}

TEST_F(ObjectsTest, MineExplodesWithItsCopiedShell) {
  ShellRecord s = mine_shell(600, 598);
  explosion_explode_shell(&s);
  // Clears the log so the only entry left is the mine's own blast.
  explosion_log_clear();
  // Tank b stands 10 pixels left of the mine at 600.
  b = place(1, 12, 590, 1);
  obj_tank_sets_off_mines(b);
  EXPECT_EQ(obj_mines_count(), 0);
  int n = 0;
  const ExplosionLogEntry* log = explosion_log(&n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(log[0].x, 600);
  EXPECT_EQ(log[0].y, 599);  // the mine's own row
  EXPECT_EQ(log[0].kind, 17);
  // 256 damage at distance 10 with reach 26: 256 - 256 x 100 / 676 = 219.
  EXPECT_EQ(b->hp, 1200 - 219);
  // The blast digs a crater, so ground at row 605 under the mine is gone.
  EXPECT_FALSE(terrain_solid_at(600, 605));
}

TEST_F(ObjectsTest, BlastsSetOffMinesButMinesNeverChain) {
  ShellRecord m1 = mine_shell(500, 598);
  ShellRecord m2 = mine_shell(515, 598);
  obj_lay_mine(&m1);
  obj_lay_mine(&m2);
  ShellRecord blast{};
  blast.kind = 0;
  blast.item_in_use = -1;
  blast.x = 500;
  blast.y = 599;
  blast.owner = a;
  blast.damage = 10;
  blast.blast_radius = 5;
  blast.crater_depth = 3;
  // A plain blast of radius 5 at 500 sets off the first mine.
  explosion_explode_shell(&blast);
  EXPECT_EQ(obj_mines_count(), 1);  // the second mine, 15 away, is out of reach of the first
  blast.x = 515;
  blast.blast_radius = 30;
  ShellRecord mine_blast = blast;
  mine_blast.kind = 17;
  // A kind 17 shell with beam_phase 1 is treated as a mine's own blast; its radius 30 reaches the
  // second mine at 515 and still does not set it off.
  mine_blast.beam_phase = 1;
  explosion_explode_shell(&mine_blast);
  EXPECT_EQ(obj_mines_count(), 1);
  // The same blast as a plain shell does set it off.
  explosion_explode_shell(&blast);
  EXPECT_EQ(obj_mines_count(), 0);
}

TEST_F(ObjectsTest, KindsSevenAndTenDriveOverMines) {
  ShellRecord s = mine_shell(600, 598);
  obj_lay_mine(&s);
  // Kind 7 stands 2 pixels from the mine and leaves it alone, while kind 0 at the same spot sets
  // it off.
  b = place(1, 7, 598, 1);
  obj_tank_sets_off_mines(b);
  EXPECT_EQ(obj_mines_count(), 1);
  b = place(1, 0, 598, 1);
  obj_tank_sets_off_mines(b);
  EXPECT_EQ(obj_mines_count(), 0);
}

TEST_F(ObjectsTest, MinePoolHoldsTen) {
  for (int i = 0; i < 10; i++) {
    // Mines placed 60 apart so each lands on its own ground and none sets another off.
    ShellRecord s = mine_shell(100 + 60 * i, 598);
    EXPECT_EQ(obj_lay_mine(&s), 1);
  }
  ShellRecord s = mine_shell(50, 598);
  // The eleventh mine is refused because the pool holds ten.
  EXPECT_EQ(obj_lay_mine(&s), 0);
}

TEST_F(ObjectsTest, CratesComeOneTimeInTwelveAndNeverInSuddenDeath) {
  seed_random();
  int calls = offer_until_crate();
  ASSERT_GT(calls, 0);
  EXPECT_EQ(obj_crates_count(), 1);
  obj_crates_clear();
  weather_set_sudden_death(1);
  seed_random();
  // Sudden death blocks crates on every one of 100 calls.
  for (int i = 0; i < 100; i++) EXPECT_EQ(obj_offer_crate(), 0);
  weather_set_sudden_death(0);
  mode_set_howto_active(1);
  EXPECT_EQ(obj_offer_crate(), 0);
  mode_set_howto_active(0);
  // Neither drew a number: the same calls bring the crate again.
  seed_random();
  // Neither blocked path drew a random number, so after reseeding the crate comes after the same
  // number of calls as before.
  EXPECT_EQ(offer_until_crate(), calls);
}

TEST_F(ObjectsTest, PlaneHoversThenDropsTheCrateWhichStartsTheTurnOnLanding) {
  ASSERT_GT(offer_until_crate(), 0);
  // The plane starts at y -27, above the screen, and its column is near one tank, within 20
  // pixels.
  EXPECT_EQ(obj_plane_y(), -27);
  EXPECT_TRUE(std::abs(obj_plane_x() - 300) <= 20 || std::abs(obj_plane_x() - 900) <= 20);
  move_tanks_away();
  turn_set_current_slot(0);
  snd_sfx_log_clear();
  // After 86 steps the plane has come down to y 40 and still holds the crate; four engine sounds
  // in 86 frames fit one at the start and one every 27 frames.
  for (int i = 0; i < 86; i++) step_crates();
  EXPECT_EQ(obj_crates_first()->phase, CRATE_PLANE_IN);
  EXPECT_EQ(obj_plane_y(), 40);
  EXPECT_EQ(sfx_count(273), 4);  // the engine every 27 frames
  // The 87th step lets the crate go one row below the plane, at y 41, with an item number from 0
  // to 10.
  step_crates();
  const CrateRecord* c = obj_crates_first();
  EXPECT_EQ(c->phase, CRATE_RELEASED);
  EXPECT_EQ(c->y, 41);
  EXPECT_GE(c->item, 0);
  EXPECT_LE(c->item, 10);
  int frames = 0;
  while (obj_crates_count() == 1 && obj_crates_first()->phase != CRATE_LANDED && frames < 1000) {
    // The turn timer must stay stopped the whole time the crate is falling.
    EXPECT_EQ(turn_timer_running(), 0);
    step_crates();
    frames++;
  }
  ASSERT_EQ(obj_crates_count(), 1);
  EXPECT_EQ(obj_crates_first()->y, 600);  // on the first solid pixel
  // Landing starts the held-back turn: the timer runs and slot 0 is aiming.
  EXPECT_EQ(turn_timer_running(), 1);
  EXPECT_TRUE(player_in_state(0, PS_AIMING));
}

TEST_F(ObjectsTest, CrateCaughtWhileArrivingStartsTheTurn) {
  ASSERT_GT(offer_until_crate(), 0);
  // Both tanks stand under the plane, so the crate is caught before it lands.
  a->x = obj_plane_x();
  b->x = obj_plane_x();
  turn_set_current_slot(0);
  int frames = 0;
  while (obj_crates_count() == 1 && frames < 1000) {
    step_crates();
    frames++;
  }
  EXPECT_EQ(turn_timer_running(), 1);
  int items = 0;
  for (int i : a->items) items += i != -1;
  for (int i : b->items) items += i != -1;
  // Exactly one item reaches the two tanks together, whichever of them caught the crate.
  EXPECT_EQ(items, 1);
}

TEST_F(ObjectsTest, TankPicksUpALandedCrate) {
  land_crate();
  ASSERT_EQ(obj_crates_count(), 1);
  const CrateRecord* c = obj_crates_first();
  int item = c->item;
  // 20 pixels from the crate is still close enough to pick it up.
  a = place(0, 0, c->x + 20, 0);
  for (int& i : a->items) i = -1;
  EXPECT_EQ(obj_tank_picks_up_crate(a), 1);
  // With all slots empty the item goes into slot 0.
  EXPECT_EQ(a->items[0], item);
  EXPECT_EQ(obj_crates_count(), 0);
}

TEST_F(ObjectsTest, FullItemSlotsTurnACrateIntoPoints) {
  land_crate();
  ASSERT_EQ(obj_crates_count(), 1);
  a = place(0, 0, obj_crates_first()->x, 0);
  for (int& i : a->items) i = 3;
  a->owner->score = 500;
  mode_set_cpu_turn_active(1);
  // During a CPU turn the pick-up is refused and the crate stays.
  EXPECT_EQ(obj_tank_picks_up_crate(a), 0);
  mode_set_cpu_turn_active(0);
  EXPECT_EQ(obj_tank_picks_up_crate(a), 1);
  // With every slot full the crate adds 10000 points instead of an item: 500 becomes 10500.
  EXPECT_EQ(a->owner->score, 10500);
}

TEST_F(ObjectsTest, LandedCrateCaughtWhileFallingDoesNotRestartTheTurn) {
  land_crate();
  ASSERT_EQ(obj_crates_count(), 1);
  int x = obj_crates_first()->x;
  turn_end();
  turn_set_requested(0);
  ASSERT_EQ(turn_timer_running(), 0);
  // The ground under the crate goes; a tank stands lower down in the shaft.
  for (int row = 600; row < 640; row++) terrain_clear_run(x - 2, row - terrain_top(), 5);
  b = place(1, 0, x, 0);
  // Tank b stands in the shaft, so the falling crate reaches it before it reaches ground.
  b->y = 625;
  int frames = 0;
  while (obj_crates_count() == 1 && frames < 100) {
    step_crates();
    frames++;
  }
  EXPECT_EQ(obj_crates_count(), 0);
  // The crate had already landed once, so being caught now must not start a turn again.
  EXPECT_EQ(turn_timer_running(), 0);
}

TEST_F(ObjectsTest, BlastBurstsACrateAndItsItemIsLost) {
  // Registers the burst picture with 2 frames, which sets how many steps the burst lasts.
  register_animation(CRATE_BURST_PICTURE, 2, 0);
  land_crate();
  ASSERT_EQ(obj_crates_count(), 1);
  ShellRecord s{};
  s.kind = 0;
  s.x = obj_crates_first()->x + 5;
  s.y = obj_crates_first()->y;
  s.blast_radius = 5;
  // The blast at 5 pixels with radius 5 reaches the crate and starts the burst.
  obj_blast_opens_crates(&s);
  EXPECT_EQ(obj_crates_first()->phase, CRATE_BURSTING);
  a = place(0, 0, s.x, 0);
  // A bursting crate cannot be picked up; its item is lost.
  EXPECT_EQ(obj_tank_picks_up_crate(a), 0);
  step_crates();
  EXPECT_EQ(obj_crates_count(), 1);
  step_crates();
  // The crate is removed after the burst's second frame.
  EXPECT_EQ(obj_crates_count(), 0);
}

}  // namespace
