// Shells: flight under wind, drag and gravity pinned against hand-computed values, the
// direction pictures, the ground search along a step, the multi-shell patterns, the pool limit,
// weaving children, homing, bouncing hits and removal at the world's edges.
#include <gtest/gtest.h>

#include "battle/shell_art.h"
#include "tests/support/battle_fixture.h"

namespace {

using battle_test::BattleWorld;

class ShellTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    // Ground surface at screen row 600; the test tank is slot 0 at x 300, and a second tank stands
    // far right at 1100.
    flat_ground(600);
    tank = place(0, 0, 300, 1);
    place(1, 0, 1100, 0);
  }

  // A shell of tank 0 in free air at (x, y).
  ShellRecord* air_shell(int kind, double x, double y, double vx, double vy) {
    ShellRecord s{};
    s.kind = kind;
    s.item_in_use = -1;
    s.pos_x = x;
    s.pos_y = y;
    s.x = s.prev_x = static_cast<int>(x);
    s.y = s.prev_y = static_cast<int>(y);
    s.vx = vx;
    s.vy = vy;
    s.drag = 0.006;
    s.mass = 5.0;
    s.owner = tank;
    s.hits_left = 1;
    s.damage = 100;
    s.blast_radius = 20;
    s.crater_depth = 15;
    s.step_period = s.step_countdown = 10;
    EXPECT_EQ(shell_add(tank, s), 1);
    return tank->shells_tail;
  }

  // Fires weapon w of a tank of the given kind with velocity (vx, vy).
  int fire(int kind, int w, double vx, double vy) {
    // Places a new tank of that kind in slot 0 each call, replacing the fixture's tank pointer,
    // and clears the launch log first.
    tank = place(0, kind, 300, 1);
    tank->weapon = w;
    tank->launch_vx = vx;
    tank->launch_vy = vy;
    shell_log_clear();
    return shell_launch_shot(tank);
  }

  std::vector<ShellRecord*> shells() const {
    std::vector<ShellRecord*> out;
    for (ShellRecord* s = tank->shells_head; s != nullptr; s = s->next) out.push_back(s);
    return out;
  }

  TankRecord* tank = nullptr;
};

// vx 3 × (1 - 0.0012) = 2.9964; vy -4 × 0.9988 + 0.105 gravity = -3.8902; the position adds the
// new velocity, and x and y are the positions truncated.
TEST_F(ShellTest, OneStepOfFlight) {
  ShellRecord* s = air_shell(0, 100.0, 100.0, 3.0, -4.0);
  ASSERT_EQ(shell_move(s), 1);
  EXPECT_DOUBLE_EQ(s->vx, 2.9964);
  EXPECT_DOUBLE_EQ(s->vy, -3.8902);
  EXPECT_DOUBLE_EQ(s->pos_x, 102.9964);
  EXPECT_DOUBLE_EQ(s->pos_y, 96.1098);
  EXPECT_EQ(s->x, 102);
  EXPECT_EQ(s->y, 96);
  EXPECT_EQ(s->prev_x, 100);
  EXPECT_EQ(s->prev_y, 100);
  // Up and to the right at about 52 degrees, so direction picture 1.
  EXPECT_EQ(s->dir_deg, 52);
  EXPECT_EQ(s->dir_index, 1);
  // The same factors again: 2.9964 × 0.9988 = 2.99280432 and -3.8902 × 0.9988 + 0.105 =
  // -3.78053176.
  shell_move(s);
  EXPECT_DOUBLE_EQ(s->vx, 2.99280432);
  EXPECT_DOUBLE_EQ(s->vy, -3.78053176);
}

TEST_F(ShellTest, WindPullsTheHorizontalSpeedTowardIt) {
  weather_set_wind(25, 2.5);
  ShellRecord* s = air_shell(0, 100.0, 100.0, 3.0, 0.0);
  shell_move(s);
  // The numbers match vx + (2.5 - vx) × 0.0012 = 3 - 0.0006: drag pulls vx toward the wind's
  // second value rather than toward zero.
  EXPECT_DOUBLE_EQ(s->vx, 2.9994);
  EXPECT_DOUBLE_EQ(s->vy, 0.105);
  weather_set_wind(-300, -33.0);
  s->vx = 0.0;
  shell_move(s);
  // From rest, -33 × 0.0012 = -0.0396.
  EXPECT_DOUBLE_EQ(s->vx, -0.0396);
}

TEST_F(ShellTest, PositionsTruncateTowardZero) {
  ShellRecord* s = air_shell(0, 0.2, 100.0, -0.9, 0.0);
  shell_move(s);
  // 0.2 - 0.89892 is about -0.699; truncation gives 0, where rounding down would give -1.
  EXPECT_DOUBLE_EQ(s->pos_x, 0.2 - 0.89892);
  EXPECT_EQ(s->x, 0);
}

TEST_F(ShellTest, DirectionPictureIndex) {
  struct Case {
    double vx, vy;
    int index;
  };
  // The rule leaves flight straight left or straight down on index 0 and 2.
  const Case cases[] = {{1, 0, 0},    {1, -1, 1},  {0, -1, 2},   {-1, -1, 3},  {-1, 0, 0},
                        {-1, 1, 5},   {0, 1, 2},   {1, 1, 7},    {1, 0.01, 0}, {-1, -0.4, 4},
                        {-1, 0.4, 4}, {0.4, 1, 6}, {-0.4, 1, 6}, {0, 0, 0}};
  for (const Case& c : cases) {
    // Without drag one step adds only gravity, so start it that much lower.
    ShellRecord* s = air_shell(0, 300.0, 100.0, c.vx, c.vy - 0.105);
    s->drag = 0.0;
    shell_move(s);
    ASSERT_DOUBLE_EQ(s->vy, c.vy);
    EXPECT_EQ(s->dir_index, c.index) << c.vx << "," << c.vy;
    // Clears the list so the next case's record is the only one and is the tail.
    shell_clear(tank);
  }
}

TEST_F(ShellTest, GroundSearchFindsTheFirstStencilHit) {
  // Falling straight down onto ground at row 600: the stencil reaches 2 rows ahead.
  ShellRecord* s = air_shell(0, 100.0, 595.0, 0.0, 5.0);
  s->prev_x = 100;
  s->prev_y = 580;
  // Only the part of the step short of the end point is searched, and at row 595 the ground at 600
  // is still beyond the stencil's two-row reach.
  EXPECT_EQ(shell_collide(s), 0);  // the search stops short of the end point, 595
  s->y = 600;
  s->pos_y = 600.5;
  EXPECT_EQ(shell_collide(s), 1);
  EXPECT_EQ(s->x, 100);
  // Reported two rows above the ground the stencil touched; pos_y keeps its fractional value and
  // only the integer position moves.
  EXPECT_EQ(s->y, 598);
  EXPECT_DOUBLE_EQ(s->pos_y, 600.5);
  int n = 0;
  const ExplosionLogEntry* log = explosion_log(&n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(log[0].x, 100);
  EXPECT_EQ(log[0].y, 598);
}

TEST_F(ShellTest, HorizontalPassFollowsTheLine) {
  // Picture height 320; columns from 115 on are ground top to bottom, and surface 900 lies below
  // the screen, so the rest is empty.
  make_ground(320, [](int x) { return x >= 115 ? 0 : 900; });  // a wall from column 115
  ShellRecord* s = air_shell(0, 120.0, 510.0, 20.0, 10.0);
  s->prev_x = 100;
  s->prev_y = 500;
  EXPECT_EQ(shell_collide(s), 1);
  // On the line from (100, 500) to (120, 510), x 113 gives y 506.5, i.e. 506; the stencil's arm
  // two to the right touches the wall at 115.
  EXPECT_EQ(s->x, 113);  // (115, 506) is the stencil's right arm
  EXPECT_EQ(s->y, 506);
}

TEST_F(ShellTest, EndPointAndStillShellsAreNotSearched) {
  make_ground(320, [](int) { return 583; });
  ShellRecord* s = air_shell(0, 100.0, 581.0, 0.0, 1.0);
  s->prev_y = 580;
  EXPECT_EQ(shell_collide(s), 0);  // (100, 583) is only within reach of the end point
  s->prev_y = 590;
  s->y = 590;
  s->prev_x = s->x;
  EXPECT_EQ(shell_collide(s), 0);  // no movement: nothing to search, even inside the ground
  // A kind -1 record carries children and is never searched.
  ShellRecord* carrier = air_shell(-1, 100.0, 650.0, 0.0, 10.0);
  carrier->prev_y = 640;
  EXPECT_EQ(shell_collide(carrier), 0);
}

TEST_F(ShellTest, SingleShotTemplate) {
  ASSERT_EQ(fire(0, 0, 3.0, -4.0), 1);
  auto list = shells();
  ASSERT_EQ(list.size(), 1u);
  ShellRecord* s = list[0];
  EXPECT_EQ(s->kind, 0);
  // Muzzle at (300 + 4, 599 - 14); damage, blast radius and crater depth come from the weapon's
  // template.
  EXPECT_EQ(s->x, 304);  // muzzle 4 ahead, 14 up
  EXPECT_EQ(s->y, 585);
  EXPECT_EQ(s->damage, 240);
  EXPECT_EQ(s->blast_radius, 24);
  EXPECT_EQ(s->crater_depth, 16);
  EXPECT_EQ(s->step_countdown, 10);
  EXPECT_EQ(s->trail1_on, 0);
  EXPECT_EQ(sfx_count(snd_fire_sound(0)), 1);
  tank->facing = 0;
  shell_clear(tank);
  shell_launch_shot(tank);
  // Facing 0 mirrors the muzzle to 4 behind: 296.
  EXPECT_EQ(tank->shells_head->x, 296);
}

TEST_F(ShellTest, SpreadOfThreeAlongTheLine) {
  ASSERT_EQ(fire(3, 1, 3.0, -2.0), 1);  // kind 7
  auto list = shells();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_DOUBLE_EQ(list[0]->vx, 3.0);
  // Side shells scale the launch velocity by 0.8 and 1.2: (2.4, -1.6) and (3.6, -2.4).
  EXPECT_DOUBLE_EQ(list[1]->vx, 2.4);
  EXPECT_DOUBLE_EQ(list[1]->vy, -1.6);
  EXPECT_DOUBLE_EQ(list[2]->vx, 3.6);
  EXPECT_DOUBLE_EQ(list[2]->vy, -2.4);
  int n = 0;
  shell_launch_log(&n);
  EXPECT_EQ(n, 3);
}

TEST_F(ShellTest, NineShellsInThreeGroups) {
  ASSERT_EQ(fire(6, 1, 3.0, -4.0), 1);  // kind 13
  auto list = shells();
  ASSERT_EQ(list.size(), 9u);
  // Three groups of three with step periods 20, 8 and 4.
  const int periods[] = {20, 20, 20, 8, 8, 8, 4, 4, 4};
  for (int i = 0; i < 9; i++) EXPECT_EQ(list[i]->step_period, periods[i]) << i;
  // Within a group the side shells carry 1.08 and 0.92 of the velocity: -4 × 1.08 = -4.32.
  EXPECT_DOUBLE_EQ(list[1]->vy, -4.32);
  EXPECT_DOUBLE_EQ(list[1]->vx, 3.24);
  EXPECT_DOUBLE_EQ(list[2]->vy, -3.68);
  EXPECT_DOUBLE_EQ(list[2]->vx, 2.76);
  EXPECT_EQ(shell_live_count(), 9);
}

TEST_F(ShellTest, SplitPairOfKind17) {
  ASSERT_EQ(fire(8, 1, 3.0, -2.0), 1);
  auto list = shells();
  ASSERT_EQ(list.size(), 2u);
  // For (3, -2) the larger part goes 3 → 2.2 and vy -2 → about -2.53; for (-1, -4) vy goes -4 →
  // -3.2 and vx -1 → -1.2.
  EXPECT_DOUBLE_EQ(list[1]->vx, 2.2);
  EXPECT_DOUBLE_EQ(list[1]->vy, -2.0 - 0.8 * 2.0 / 3.0);
  ASSERT_EQ(fire(8, 1, -1.0, -4.0), 1);
  list = shells();
  EXPECT_DOUBLE_EQ(list[1]->vy, -3.2);
  EXPECT_DOUBLE_EQ(list[1]->vx, -1.0 - 0.8 * -1.0 / -4.0);
}

TEST_F(ShellTest, WeavingGroupsOfKinds15And23) {
  ASSERT_EQ(fire(7, 1, 3.0, -4.0), 1);  // kind 15
  auto list = shells();
  ASSERT_EQ(list.size(), 3u);
  // The first record is the parent and counts its two children; each child points back to it,
  // takes side 0 or 1, and starts its weave counter at 6.
  EXPECT_EQ(list[0]->children, 2);
  for (int side = 0; side < 2; side++) {
    EXPECT_EQ(list[1 + side]->parent, list[0]);
    EXPECT_EQ(list[1 + side]->weave_side, side);
    EXPECT_EQ(list[1 + side]->weave_counter, 6);
    EXPECT_EQ(list[1 + side]->kind, 15);
  }
  ASSERT_EQ(fire(11, 1, 3.0, -4.0), 1);  // kind 23
  list = shells();
  ASSERT_EQ(list.size(), 3u);
  // For kind 23 the parent is a kind -1 carrier without trail 3, while its children are kind 23
  // and draw trail 3.
  EXPECT_EQ(list[0]->kind, -1);
  EXPECT_EQ(list[0]->trail3_on, 0);
  EXPECT_EQ(list[1]->kind, 23);
  EXPECT_EQ(list[1]->trail3_on, 1);
  EXPECT_EQ(list[2]->parent, list[0]);
}

TEST_F(ShellTest, ItemShotIsOneShellOfTheWeaponsKind) {
  tank = place(0, 11, 300, 1);
  tank->weapon = 1;
  // An item shot replaces the weapon's pattern with one shell of the weapon's kind, no children,
  // and blast and crater of 40.
  tank->item_in_use = ITEM_AIM_LOCK_SHOT;
  tank->launch_vx = 3.0;
  tank->launch_vy = -4.0;
  ASSERT_EQ(shell_launch_shot(tank), 1);
  auto list = shells();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->kind, 23);
  EXPECT_EQ(list[0]->children, 0);
  EXPECT_EQ(list[0]->item_shot, 1);
  EXPECT_EQ(list[0]->blast_radius, 40);
  EXPECT_EQ(list[0]->crater_depth, 40);
  EXPECT_EQ(list[0]->trail3_on, 0);
}

TEST_F(ShellTest, HeavyShotDrawsTrailOne) {
  tank->item_in_use = ITEM_HEAVY_SHOT;
  tank->launch_vx = 3.0;
  tank->launch_vy = -4.0;
  shell_launch_shot(tank);
  EXPECT_EQ(tank->shells_head->trail1_on, 1);
}

TEST_F(ShellTest, DamageBoostsInRainAndDanger) {
  weather_set_raining(1);
  fire(10, 0, 3.0, -4.0);
  // Kind 10's base of 184 is raised by half in rain: 276.
  EXPECT_EQ(tank->shells_head->damage, 184 * 3 / 2);
  weather_set_raining(0);
  fire(11, 0, 3.0, -4.0);
  EXPECT_EQ(tank->shells_head->damage, 176);
  tank->hp = 540;
  shell_clear(tank);
  // The same kind 11 shot, normally 176, carries 264 (half as much again) once the tank is down to
  // 540 hp.
  shell_launch_shot(tank);
  EXPECT_EQ(tank->shells_head->damage, 264);
}

TEST_F(ShellTest, FullPoolStopsTheLaunchSilently) {
  ASSERT_EQ(fire(6, 1, 3.0, -4.0), 1);  // nine shells: the pool is full
  snd_sfx_log_clear();
  tank->weapon = 0;
  // The pool holds nine: the launch returns 0 and plays no sound.
  EXPECT_EQ(shell_launch_shot(tank), 0);
  EXPECT_TRUE(sfx().empty());
  EXPECT_EQ(shell_live_count(), 9);
  // With one record taken, a nine-shell shot stops after eight.
  shell_clear(tank);
  air_shell(0, 500.0, 100.0, 0.0, 0.0);
  tank->weapon = 1;
  // With one record in use the nine-shell pattern adds only eight before the pool is full, and the
  // launch still returns 0.
  EXPECT_EQ(shell_launch_shot(tank), 0);
  EXPECT_EQ(shell_live_count(), 9);
}

TEST_F(ShellTest, ShellsStandStillOneFrameInTen) {
  ShellRecord* s = air_shell(0, 500.0, 100.0, 1.0, 0.0);
  s->drag = 0.0;
  int moves = 0;
  for (int i = 0; i < 10; i++) {
    // Folds prev_x, prev_y and x into one int so a change in any of them counts as a move.
    int before = s->prev_x + s->prev_y * 10000 + s->x * 7;
    shell_update(tank);
    moves += before != s->prev_x + s->prev_y * 10000 + s->x * 7;
  }
  // With a step period of 10 the shell stays put on one of every ten updates.
  EXPECT_EQ(moves, 9);
}

TEST_F(ShellTest, ShellsLeaveAtTheWorldsEdgesButNotAtTheTop) {
  struct Case {
    int x, y, removed;
  };
  // Removed below x -50, at x 1250 or more, and at y 770 or more; a shell far above the screen
  // stays.
  const Case cases[] = {{-51, 100, 1}, {-50, 100, 0},  {1250, 100, 1}, {1249, 100, 0},
                        {300, 770, 1}, {1150, 769, 0}, {300, -5000, 0}};
  make_ground(320, [](int) { return 2000; });  // no ground anywhere
  for (const Case& c : cases) {
    shell_clear(tank);
    ShellRecord* s = air_shell(0, c.x, c.y, 0.0, 0.0);
    s->step_countdown = 5;
    int more = shell_update(tank);
    EXPECT_EQ(more, c.removed ? 0 : 1) << c.x << "," << c.y;
    EXPECT_EQ(tank->shells_head == nullptr, c.removed == 1) << c.x << "," << c.y;
  }
}

TEST_F(ShellTest, RemovingTheLastChildRemovesTheParent) {
  ShellRecord* carrier = air_shell(-1, 500.0, 100.0, 0.0, 0.0);
  carrier->children = 2;
  ShellRecord* a = air_shell(23, 500.0, 100.0, 0.0, 0.0);
  ShellRecord* b = air_shell(23, 500.0, 100.0, 0.0, 0.0);
  a->parent = b->parent = carrier;
  // Removing one child only drops the parent's count from 2 to 1 and returns 0.
  EXPECT_EQ(shell_remove(tank, a), 0);
  EXPECT_EQ(carrier->children, 1);
  EXPECT_EQ(shells().size(), 2u);
  // Removing the last child also removes its carrier, which leaves the list and the pool empty,
  // and returns 1.
  EXPECT_EQ(shell_remove(tank, b), 1);
  EXPECT_EQ(tank->shells_head, nullptr);
  EXPECT_EQ(shell_live_count(), 0);
  // A record no longer in the list changes nothing and the call returns 1.
  EXPECT_EQ(shell_remove(tank, a), 1);  // not in the list any more: nothing happens
}

TEST_F(ShellTest, ChildrenWeaveFourteenDegreesAndSwapSides) {
  ShellRecord* p = air_shell(15, 500.0, 100.0, 3.0, -4.0);
  ShellRecord* c = air_shell(15, 500.0, 100.0, 0.0, 0.0);
  c->parent = p;
  c->weave_counter = 6;
  shell_weave(c);
  // Side 0 turns the parent's velocity (3, -4) by 14 degrees with the sin and cos tables; side 1
  // turns it the other way.
  double cs = cos_table[14], sn = sin_table[14];
  EXPECT_DOUBLE_EQ(c->vx, 3.0 * cs + -4.0 * sn);
  EXPECT_DOUBLE_EQ(c->vy, -4.0 * cs - 3.0 * sn);
  std::vector<int> sides;
  for (int i = 0; i < 20; i++) {
    shell_weave(c);
    sides.push_back(c->weave_side);
  }
  // Side 0 for the first 7 steps (counter 6..12), then 13 steps on side 1.
  std::vector<int> want(20, 1);
  for (int i = 0; i < 5; i++) want[i] = 0;
  want[18] = want[19] = 0;
  EXPECT_EQ(sides, want);
  c->weave_side = 1;
  shell_weave(c);
  EXPECT_DOUBLE_EQ(c->vx, 3.0 * cs - -4.0 * sn);
  EXPECT_DOUBLE_EQ(c->vy, 3.0 * sn + -4.0 * cs);
}

// 539 is exactly 60 above the tank at 599: the shell locks, points straight down at 5 per step,
// counts down from 12 and plays sound 272 once.
TEST_F(ShellTest, HomingLocksWithinSixtyPixelsWhileDescendingSlowly) {
  // Tank 0 stands at (300, 599).
  ShellRecord* s = air_shell(11, 300.0, 539.0, 1.0, 2.0);
  snd_sfx_log_clear();
  EXPECT_EQ(shell_home(s), 1);
  EXPECT_EQ(s->homing_target, tank);
  EXPECT_EQ(s->homing_countdown, 12);
  EXPECT_DOUBLE_EQ(s->vx, 0.0);
  EXPECT_DOUBLE_EQ(s->vy, 5.0);
  EXPECT_EQ(sfx_count(272), 1);
  shell_clear(tank);
  struct Case {
    double y, vx, vy;
    int locks;
  };
  const Case cases[] = {
      {538.0, 1.0, 2.0, 0}, {539.0, 1.0, -0.5, 0}, {539.0, 8.0, 6.1, 0}, {539.0, 8.0, 6.0, 1}};
  for (const Case& c : cases) {
    ShellRecord* h = air_shell(11, 300.0, c.y, c.vx, c.vy);
    EXPECT_EQ(shell_home(h), c.locks) << c.y << " " << c.vx << " " << c.vy;
    shell_clear(tank);
  }
  ShellRecord* item = air_shell(11, 300.0, 539.0, 1.0, 2.0);
  item->item_shot = 1;
  // Item shots never home.
  EXPECT_EQ(shell_home(item), 0);
}

TEST_F(ShellTest, LockedShellExplodesOnItsThirteenthStep) {
  make_ground(320, [](int) { return 2000; });  // nothing to hit on the way
  ShellRecord* s = air_shell(25, 300.0, 539.0, 1.0, 2.0);
  int steps = 0;
  while (shell_move(s) && steps < 20) steps++;
  // Once locked, 12 steps of 5 from 539 reach the tank at 599, and the thirteenth call explodes
  // there and returns 0.
  EXPECT_EQ(steps, 12);
  EXPECT_EQ(s->x, 300);
  EXPECT_EQ(s->y, 599);
}

TEST_F(ShellTest, BouncingShellShrinksItsBlastEachHit) {
  make_ground(320, [](int) { return 600; });
  ShellRecord* s = air_shell(10, 500.0, 560.0, 0.0, 6.0);
  s->hits_left = 4;
  s->blast_radius = 26;
  s->crater_depth = 20;
  s->drag = 0.0;
  std::vector<int> radii;
  int n = 0;
  for (int frame = 0; frame < 400 && tank->shells_head != nullptr; frame++) {
    int before = 0;
    explosion_log(&before);
    shell_update(tank);
    explosion_log(&n);
    // Records the radius only after hits the shell survives; the fourth hit removes it.
    if (n > before && tank->shells_head != nullptr) radii.push_back(s->blast_radius);
  }
  EXPECT_EQ(n, 4);
  // Each hit keeps three quarters, rounded down: 26 → 19, 19 → 14, 14 → 10.
  EXPECT_EQ(radii, (std::vector<int>{19, 14, 10}));
}

TEST_F(ShellTest, TrailsRecordThePreviousPositions) {
  ShellRecord* s = air_shell(1, 500.0, 100.0, 2.0, 0.0);
  s->trail1_on = s->trail2_on = s->trail3_on = 1;
  shell_update(tank);
  // After one update the trails' heads stand at 13 and 19, and the newest entry of trail 1 holds
  // the start position x 500.
  EXPECT_EQ(s->trail1_head, 13);
  EXPECT_EQ(s->trail3_head, 19);
  EXPECT_EQ(s->trail1[13].x, 500);
  for (int i = 0; i < 5; i++) shell_update(tank);
  // Trail 2 lags: its head moves back one place only on every fifth frame.
  EXPECT_EQ(s->trail2_head, 8);  // moves back one place every fifth frame
  EXPECT_EQ(s->trail2[8].x, s->prev_x);
}

TEST_F(ShellTest, ShellPictureTableRows) {
  EXPECT_EQ(SHELL_PICTURES[0][3], 0xFDE7EEA0u);
  EXPECT_EQ(SHELL_PICTURES[ITEM_SHOT_ROW][7], 0xFDED26A8u);
  ShellRecord* s = air_shell(5, 500.0, 100.0, 3.0, -3.0);
  s->item_in_use = ITEM_TELEPORT_SHOT;
  shell_update(tank);
  // An item shot uses the item row of the picture table, picked by direction: (3, -3) is up and to
  // the right, index 1.
  EXPECT_EQ(s->sprite, SHELL_PICTURES[ITEM_SHOT_ROW][1]);
  s->item_in_use = -1;
  shell_update(tank);
  // Without an item the kind's own row is used, picked by the same direction index.
  EXPECT_EQ(s->sprite, SHELL_PICTURES[5][s->dir_index]);
}

}  // namespace
