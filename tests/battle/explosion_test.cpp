// Explosions: damage by distance, heavy and item shots, the crater's ellipse and its lift, the
// explosion records and their debris, the pool limit, the draw order of the debris, shields,
// teleporting and the beam strike.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/battle_fixture.h"

namespace {

using battle_test::BattleWorld;
using battle_test::register_animation;

// The shooter stands at x 100 and the target at x 600 on ground with its top at 600, so shots far
// from either touch no tank.
class ExplosionTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    flat_ground(600);
    shooter = place(0, 12, 100, 1);  // defence 100: damage is taken unchanged
    target = place(1, 12, 600, 0);
  }

  // Builds a shell at rest at (x, y), with its previous and floating-point positions equal. It is
  // owned by the shooter, carries no item and has one hit left.
  ShellRecord shell_at(int kind, int x, int y, int damage, int radius, int depth) {
    ShellRecord s{};
    s.kind = kind;
    s.item_in_use = -1;
    s.x = s.prev_x = x;
    s.y = s.prev_y = y;
    s.pos_x = x;
    s.pos_y = y;
    s.owner = shooter;
    s.damage = damage;
    s.blast_radius = radius;
    s.crater_depth = depth;
    s.hits_left = 1;
    return s;
  }

  TankRecord* shooter = nullptr;
  TankRecord* target = nullptr;
};

// The shell lies d columns right of the target. The losses fit 240 × (1 − (d/32)²) rounded: at d 8
// this is 240 × 0.9375 = 225, and at d 31 it is 14.77 → 15. At d 32 and beyond nothing is lost and
// the hit is not counted.
TEST_F(ExplosionTest, DamageFallsWithTheSquareOfTheDistance) {
  struct Case {
    int d, loss;
  };
  const Case cases[] = {{0, 240}, {8, 225}, {16, 180}, {31, 15}, {32, 0}, {40, 0}};
  for (const Case& c : cases) {
    target->hp = 1200;
    tank_force_state(target, TS_IDLE);
    ShellRecord s = shell_at(0, 600 + c.d, 599, 240, 24, 16);
    EXPECT_EQ(explosion_hits_tank(&s, target), c.loss > 0 ? 1 : 0) << c.d;
    EXPECT_EQ(1200 - target->hp, c.loss) << c.d;
  }
}

// 150 × 1.5 = 225.
TEST_F(ExplosionTest, HeavyShotDoesHalfAsMuchAgain) {
  ShellRecord s = shell_at(0, 600, 599, 150, 24, 16);
  s.item_in_use = ITEM_HEAVY_SHOT;
  explosion_hits_tank(&s, target);
  EXPECT_EQ(1200 - target->hp, 225);
}

// Kind 3 poisons only a tank still at or above 30 % of 1200 = 360 after the hit. 1200 − 100 = 1100
// is poisoned, and 400 − 100 = 300 is not. Kind 21 immobilizes for 3 turns.
TEST_F(ExplosionTest, PoisonAndImmobilizingKinds) {
  ShellRecord s = shell_at(3, 600, 599, 100, 24, 16);
  explosion_hits_tank(&s, target);
  EXPECT_EQ(target->poisoned, 1);
  target->poisoned = 0;
  target->hp = 400;  // left below 30 % by the hit: no poison
  explosion_hits_tank(&s, target);
  EXPECT_EQ(target->poisoned, 0);
  ShellRecord t = shell_at(21, 600, 599, 100, 24, 16);
  explosion_hits_tank(&t, target);
  EXPECT_EQ(target->immobile_turns, 3);
}

TEST_F(ExplosionTest, ItemShotsApplyTheirEffectWithoutDamage) {
  struct Case {
    int item;
    int TankRecord::*counter;
  };
  // Each case names the TankRecord counter its item sets, and each run places a fresh target. The
  // shell lands 10 columns away.
  const Case cases[] = {{ITEM_AIM_LOCK_SHOT, &TankRecord::aim_lock_turns},
                        {ITEM_IMMOBILIZE_SHOT, &TankRecord::immobile_turns},
                        {ITEM_BOOST_SHOT, &TankRecord::boost_turns}};
  for (const Case& c : cases) {
    target = place(1, 12, 600, 0);
    ShellRecord s = shell_at(0, 610, 599, 240, 40, 40);
    s.item_shot = 1;
    s.item_in_use = c.item;
    EXPECT_EQ(explosion_hits_tank(&s, target), 1);
    EXPECT_EQ(target->*c.counter, 3) << c.item;
    EXPECT_EQ(target->hp, 1200);
    EXPECT_EQ(target->state, TS_USING_ITEM);
    EXPECT_EQ(target->item_icon_timer, 24);
  }
  target->poisoned = 1;
  target->aim_lock_turns = 2;
  ShellRecord cure = shell_at(0, 600, 599, 240, 40, 40);
  cure.item_shot = 1;
  cure.item_in_use = ITEM_CURE_SHOT;
  // The cure shot clears aim lock but leaves poison, and only the antidote shot clears it.
  explosion_hits_tank(&cure, target);
  EXPECT_EQ(target->aim_lock_turns, 0);
  EXPECT_EQ(target->poisoned, 1);
  cure.item_in_use = ITEM_ANTIDOTE_SHOT;
  explosion_hits_tank(&cure, target);
  EXPECT_EQ(target->poisoned, 0);
}

// Half-widths of the erased runs by row offset, from the integer midpoint ellipse.
void expect_crater(int cx, int centre_row, const std::map<int, int>& half_width, int ry) {
  // Checks rows from one above to one below the vertical radius, over columns cx − 30 to cx + 29.
  // A row with half-width w is erased over [cx − w, cx + w), which is 2w columns. Rows missing
  // from the map must stay solid.
  for (int dy = -ry - 1; dy <= ry + 1; dy++) {
    int w = half_width.count(dy) ? half_width.at(dy) : 0;
    for (int x = cx - 30; x < cx + 30; x++) {
      bool erased = x >= cx - w && x < cx + w;
      ASSERT_EQ(!terrain_solid_at(x, centre_row + dy), erased) << "row " << dy << " column " << x;
    }
  }
}

TEST_F(ExplosionTest, CraterIsAMidpointEllipse) {
  flat_ground(400);
  // The crater's row is given within the terrain picture, so the world row 600 becomes 600 −
  // terrain_top().
  explosion_cut_crater(600, 600 - terrain_top(), 10, 5);
  expect_crater(600, 600,
                {{0, 10},
                 {1, 10},
                 {-1, 10},
                 {2, 9},
                 {-2, 9},
                 {3, 8},
                 {-3, 8},
                 {4, 7},
                 {-4, 7},
                 {5, 4},
                 {-5, 4}},
                5);
}

TEST_F(ExplosionTest, CraterWithoutWidthErasesNothing) {
  flat_ground(400);
  // Even with a height of 8, a width of zero leaves the column solid.
  explosion_cut_crater(600, 600 - terrain_top(), 0, 8);
  for (int y = 590; y < 610; y++) EXPECT_TRUE(terrain_solid_at(600, y));
}

TEST_F(ExplosionTest, CraterRunsNearTheLeftEdgeStartAtZeroAndKeepTheirLength) {
  flat_ground(400);
  // At cx 3 the middle run would span [−7, 13). It is shifted to start at 0 and keeps its 20
  // columns, so columns 0 to 19 are erased and column 20 is solid. At cx 1195 the run reaches
  // column 1199 and stops short of 1184.
  explosion_cut_crater(3, 600 - terrain_top(), 10, 5);
  for (int x = 0; x < 25; x++) EXPECT_EQ(terrain_solid_at(x, 600), x >= 20) << x;
  explosion_cut_crater(1195, 600 - terrain_top(), 10, 5);
  EXPECT_FALSE(terrain_solid_at(1199, 600));
  EXPECT_TRUE(terrain_solid_at(1184, 600));
}

TEST_F(ExplosionTest, CraterRowsOutsideThePictureAreSkipped) {
  flat_ground(400, 100);  // picture rows 0..99, world 620..719
  // Picture row 2 is world row 622, and the rows −3 to 7 of the picture are reached. The negative
  // ones are skipped, row 7 (world 627) is erased and world 628 stays solid.
  explosion_cut_crater(600, 2, 10, 5);
  EXPECT_FALSE(terrain_solid_at(600, 620));
  EXPECT_FALSE(terrain_solid_at(600, 627));
  EXPECT_TRUE(terrain_solid_at(600, 628));
}

TEST_F(ExplosionTest, DirectHitLiftsTheCrater) {
  // Crater depth 22, distance 0: lift 22 - 6 = 16, so the centre is 16 rows higher.
  ShellRecord s = shell_at(0, 600, 599, 100, 24, 22);
  ASSERT_EQ(explosion_detonate(&s), 1);
  EXPECT_FALSE(terrain_solid_at(600, 605));
  EXPECT_TRUE(terrain_solid_at(600, 606));
  // Far from every tank there is no lift.
  ShellRecord far = shell_at(0, 900, 599, 100, 24, 22);
  // With no tank within reach the crater's centre stays at the blast, and the ground is solid
  // again from row 622.
  explosion_detonate(&far);
  EXPECT_FALSE(terrain_solid_at(900, 621));
  EXPECT_TRUE(terrain_solid_at(900, 622));
}

TEST_F(ExplosionTest, CraterMakesTanksSettle) {
  // The target at 600 is 20 columns from the blast and starts falling, while the shooter at 100
  // stays where it is.
  ShellRecord s = shell_at(0, 620, 600, 10, 30, 20);  // 20 away: no lift
  explosion_detonate(&s);
  EXPECT_EQ(target->falling, 1);
  EXPECT_EQ(shooter->falling, 0);
}

TEST_F(ExplosionTest, ItemShotsCutNoCraterAndLeaveObjectsAlone) {
  ASSERT_EQ(obj_start_fire(900, 599), 1);
  ShellRecord s = shell_at(0, 900, 599, 240, 40, 40);
  s.item_shot = 1;
  s.item_in_use = ITEM_BOOST_SHOT;
  // The item shot returns 0, cuts no crater, keeps no explosion record and leaves the fire
  // burning.
  EXPECT_EQ(explosion_explode_shell(&s), 0);
  EXPECT_TRUE(terrain_solid_at(900, 600));
  EXPECT_EQ(explosion_running(), 0);
  EXPECT_EQ(obj_fires_count(), 1);
  int n = 0;
  explosion_log(&n);
  EXPECT_EQ(n, 1);  // the trace still shows where it landed
}

TEST_F(ExplosionTest, ExplosionPutsOutFiresAndStartsNewOnes) {
  ASSERT_EQ(obj_start_fire(900, 599), 1);
  ShellRecord s = shell_at(0, 905, 599, 10, 24, 10);
  // A blast 5 columns from a fire puts it out.
  explosion_explode_shell(&s);
  EXPECT_EQ(obj_fires_count(), 0);
  ShellRecord fire = shell_at(1, 300, 599, 10, 10, 6);  // kind 0's second weapon
  explosion_explode_shell(&fire);
  EXPECT_EQ(obj_fires_count(), 1);
  // A deep crater leaves no ground within reach of the fire: none starts.
  ShellRecord deep = shell_at(1, 800, 599, 10, 18, 14);
  explosion_explode_shell(&deep);
  EXPECT_EQ(obj_fires_count(), 1);
  // The gas kind leaves a cloud, and its blast puts out the fire started at 300.
  ShellRecord gas = shell_at(9, 300, 598, 10, 18, 14);
  explosion_explode_shell(&gas);
  EXPECT_EQ(obj_clouds_count(), 1);
  EXPECT_EQ(obj_fires_count(), 0);  // the gas shell's own blast put the fire out
}

TEST_F(ExplosionTest, DebrisTakesSixDrawsPerParticle) {
  // seed_random restarts the sequence. One explosion consumes 70 × 6 = 420 draws, so the next draw
  // after it matches the 421st from a fresh seed.
  ShellRecord s = shell_at(0, 900, 599, 10, 24, 16);
  seed_random();
  ASSERT_EQ(explosion_explode_shell(&s), 1);
  uint32_t next = random_u32();
  seed_random();
  for (int i = 0; i < 70 * 6; i++) random_u32();
  EXPECT_EQ(next, random_u32());
}

TEST_F(ExplosionTest, DebrisSpreadAroundTheBlast) {
  ShellRecord s = shell_at(4, 900, 500, 10, 40, 30);
  ASSERT_EQ(explosion_explode_shell(&s), 1);
  // The debris flies up and falls below the world; the record goes when all but one are
  // below row 720.
  int frames = 0;
  // The loop is capped at 1000 frames, so a record that never ends fails the test instead of
  // hanging it.
  while (explosion_running() && frames < 1000) {
    explosion_update();
    frames++;
  }
  EXPECT_GT(frames, 20);
  EXPECT_LT(frames, 200);
}

TEST_F(ExplosionTest, AnimationOnlyExplosionEndsWithItsAnimation) {
  // A 3-frame animation is registered for kind 14, and its record ends on the third update.
  register_animation(EXPLOSION_KINDS[14].animation, 3, 0);
  ShellRecord s = shell_at(14, 900, 500, 10, 30, 22);
  ASSERT_EQ(explosion_explode_shell(&s), 1);
  explosion_update();
  explosion_update();
  EXPECT_EQ(explosion_running(), 1);
  explosion_update();
  EXPECT_EQ(explosion_running(), 0);
}

TEST_F(ExplosionTest, FullPoolStillDamagesAndCuts) {
  // Fills every pool slot with small blasts 50 columns apart. The shell after them still returns
  // 1, takes 240 hp (1200 → 960) and cuts the ground.
  for (int i = 0; i < EXPLOSION_POOL_SIZE; i++) {
    ShellRecord s = shell_at(4, 200 + 50 * i, 500, 1, 10, 5);
    explosion_explode_shell(&s);
  }
  ShellRecord s = shell_at(0, 600, 599, 240, 24, 16);
  EXPECT_EQ(explosion_explode_shell(&s), 1);
  EXPECT_EQ(target->hp, 960);
  EXPECT_FALSE(terrain_solid_at(600, 600));
}

TEST_F(ExplosionTest, ShieldsOnePerTankTwoInAll) {
  // The tank in CPU_SLOT is refused because two shields already exist.
  TankRecord* third = player_tank(CPU_SLOT);
  EXPECT_EQ(explosion_add_shield(shooter), 1);
  EXPECT_EQ(explosion_add_shield(shooter), 0);
  EXPECT_EQ(explosion_add_shield(target), 1);
  EXPECT_EQ(explosion_add_shield(third), 0);
}

TEST_F(ExplosionTest, ShieldStopsAFallingShellWithinReach) {
  explosion_add_shield(target);
  // The shield reaches 26 columns from its tank and not 27. It stops only shells falling with vy >
  // 0.
  ShellRecord s = shell_at(0, 600 + 26, 599, 240, 24, 16);
  s.vy = -1.0;
  EXPECT_EQ(explosion_shield_blocks(&s), 0);  // rising shells pass
  s.vy = 1.0;
  s.x = 600 + 27;
  EXPECT_EQ(explosion_shield_blocks(&s), 0);
  s.x = 600 + 26;
  // Blocking plays the break twice and removes the shield, so the same shell then passes and a new
  // shield can be added.
  EXPECT_EQ(explosion_shield_blocks(&s), 1);
  EXPECT_EQ(target->shield_break_plays, 2);
  EXPECT_EQ(explosion_shield_blocks(&s), 0);  // the shield is gone
  EXPECT_EQ(explosion_add_shield(target), 1);
}

TEST_F(ExplosionTest, ShieldStopsTheWholeShot) {
  explosion_add_shield(target);
  shooter->launch_vx = 0.5;
  shooter->launch_vy = 1.0;
  // Weapon kind 7 launches three shells, and setting the head's step countdown lets shell_update
  // move them. All three are stopped at once, leaving no live shell and no damage.
  shooter->weapon_kind[0] = 7;  // three shells
  shooter->weapon = 0;
  shooter->x = 596;  // the shells start at (600, 576), 23 above the shielded tank
  shooter->y = 590;
  ASSERT_EQ(shell_launch_shot(shooter), 1);
  EXPECT_EQ(shell_live_count(), 3);
  shooter->shells_head->step_countdown = 5;
  EXPECT_EQ(shell_update(shooter), 0);
  EXPECT_EQ(shell_live_count(), 0);
  EXPECT_EQ(target->hp, 1200);
}

TEST_F(ExplosionTest, TeleportShotCarriesItsTank) {
  ShellRecord s = shell_at(0, 800, 598, 240, 40, 40);
  s.item_shot = 1;
  s.item_in_use = ITEM_TELEPORT_SHOT;
  s.prev_x = 801;
  s.prev_y = 590;
  s.vy = 2.0;
  // A falling shell (vy > 0) puts the shooter at the previous column 801 on row 599, not falling.
  // A rising one puts it at prev_y 500, where it falls. Any other item returns 0.
  EXPECT_EQ(explosion_teleport_by_shot(&s), 1);
  EXPECT_EQ(shooter->x, 801);
  EXPECT_EQ(shooter->y, 599);
  EXPECT_EQ(shooter->falling, 0);
  s.vy = -1.0;
  s.prev_y = 500;
  explosion_teleport_by_shot(&s);
  EXPECT_EQ(shooter->falling, 1);
  EXPECT_EQ(shooter->y, 500);
  s.item_in_use = ITEM_BOOST_SHOT;
  EXPECT_EQ(explosion_teleport_by_shot(&s), 0);
}

TEST_F(ExplosionTest, BeamStrikeFreezesThenExplodesAtTheGround) {
  // The beam's emitter animation has 10 frames.
  register_animation(BEAM_EMITTER_PICTURE, 10, 0);
  ShellRecord s = shell_at(19, 700, 300, 100, 30, 22);
  // The first explosion freezes the shell and starts the beam instead of exploding. The beam runs
  // 10 steps, then unfreezes the shell at (700, 600) in phase 2, where the collision cuts the
  // crater. An item shot cannot start a beam.
  EXPECT_EQ(explosion_explode_shell(&s), 0);
  EXPECT_EQ(s.frozen, 1);
  EXPECT_EQ(s.beam_phase, 1);
  EXPECT_EQ(beam_active(), 1);
  EXPECT_EQ(explosion_explode_shell(&s), 0);  // nothing while the beam runs
  int frames = 0;
  while (beam_active() && frames < 100) {
    beam_step();
    frames++;
  }
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(s.frozen, 0);
  EXPECT_EQ(s.beam_phase, 2);
  EXPECT_EQ(s.x, 700);
  EXPECT_EQ(s.y, 600);
  EXPECT_EQ(shell_collide(&s), 1);
  EXPECT_FALSE(terrain_solid_at(700, 605));
  ShellRecord item = shell_at(19, 700, 300, 100, 40, 40);
  item.item_shot = 1;
  EXPECT_EQ(beam_start(&item), 0);
}

}  // namespace
