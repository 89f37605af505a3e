// Tanks: set-up at round start, the kind table, the danger test, the state machine with its
// end-of-animation rules, and one frame of a tank (fire frame, damage number, end of the shot).
#include <gtest/gtest.h>

#include "battle/tank_art.h"
#include "core/mode.h"
#include "tests/support/battle_fixture.h"

namespace {

using battle_test::BattleWorld;
using battle_test::register_animation;

class TankTest : public BattleWorld {};

TEST_F(TankTest, InitPlacesTheTankOnGroundAndCopiesItsKind) {
  // Ground only between columns 500 and 520: placement keeps drawing columns until it hits.
  make_ground(320, [](int x) { return x >= 500 && x <= 520 ? 610 : 900; });
  // Every kind starts with 1200 hp on row 609, one above the narrow ground. Its weapons are 2 *
  // kind and 2 * kind + 1, and it gets its defence, move points and blast data from
  // TANK_KIND_TABLE.
  for (int kind = 0; kind < TANK_KINDS; kind++) {
    TankRecord* t = player_tank(0);
    t->barrel_angle = 45;
    tank_init(t, kind);
    const TankKind& k = TANK_KIND_TABLE[kind];
    EXPECT_GE(t->x, 500);
    EXPECT_LE(t->x, 520);
    EXPECT_EQ(t->y, 609);
    EXPECT_EQ(t->hp, 1200);
    EXPECT_EQ(t->defence, k.defence);
    EXPECT_EQ(t->move_left, k.move_points);
    EXPECT_EQ(t->weapon_kind[0], 2 * kind);
    EXPECT_EQ(t->weapon_kind[1], 2 * kind + 1);
    EXPECT_EQ(t->blast_radius[1], k.radius1);
    EXPECT_EQ(t->crater_depth[1], k.depth1);
    EXPECT_EQ(t->weapon_damage[0], k.damage[0]);
    EXPECT_EQ(t->item_in_use, -1);
    EXPECT_EQ(t->state, TS_IDLE);
    // The preset barrel angle of 45 is clamped into the arc of the placed tank.
    EXPECT_GE(t->barrel_angle, t->angle_min);
    EXPECT_LE(t->barrel_angle, t->angle_max);
  }
}

TEST_F(TankTest, PlacementDrawsFacingThenColumns) {
  flat_ground(600);
  // Reseeding before and after the test's own draws makes tank_init repeat them: first the facing
  // from random_below(2), then the column from random_below(1000) + 100.
  seed_random();
  int facing = random_below(2);
  int x = random_below(1000) + 100;
  seed_random();
  TankRecord* t = player_tank(0);
  tank_init(t, 0);
  EXPECT_EQ(t->facing, facing);
  EXPECT_EQ(t->x, x);
  EXPECT_EQ(t->y, 599);
}

TEST_F(TankTest, GroundlessMapDoesNotHangPlacement) {
  // With no ground at all, tank_init still returns and leaves the tank falling.
  terrain_attach(0, nullptr, 300, 0);
  TankRecord* t = player_tank(0);
  tank_init(t, 0);
  EXPECT_EQ(t->falling, 1);
}

TEST_F(TankTest, CpuHitPointsFollowTheGameLevel) {
  flat_ground(600);
  // Only the CPU slot's hp_max depends on the game level; slot 0 gets 1200 at every level.
  const int expected[] = {1200, 1200, 1400, 1200, 1000};
  for (int level = 0; level < 5; level++) {
    set_game_level(level);
    tank_init(player_tank(CPU_SLOT), 0);
    EXPECT_EQ(player_tank(CPU_SLOT)->hp_max, expected[level]) << level;
    tank_init(player_tank(0), 0);
    EXPECT_EQ(player_tank(0)->hp_max, 1200);
  }
  // Leaves the game level at 2 for the tests that follow.
  set_game_level(2);
}

TEST_F(TankTest, DangerIsFortyFivePercentForKindElevenElseThirty) {
  struct Case {
    int kind, hp, state, danger;
  };
  // Kind 11's line is 45 % (540 of 1200) and the others' is 30 % (360). A TS_DANGER state counts
  // as danger at 900 hp for kind 0 but not for kind 11, and 0 hp is always danger.
  const Case cases[] = {{11, 540, TS_IDLE, 1}, {11, 541, TS_IDLE, 0},  {0, 360, TS_IDLE, 1},
                        {0, 361, TS_IDLE, 0},  {0, 900, TS_DANGER, 1}, {11, 900, TS_DANGER, 0},
                        {5, 0, TS_IDLE, 1}};
  for (const Case& c : cases) {
    TankRecord t{};
    t.kind = c.kind;
    t.hp = c.hp;
    t.hp_max = 1200;
    t.state = c.state;
    EXPECT_EQ(tank_in_state(&t, TS_DANGER), c.danger) << c.kind << " " << c.hp;
  }
}

TEST_F(TankTest, StateRequestsAreRedirectedOrRefused) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  t->move_sound_counter = 5;
  // Going idle resets move_sound_counter.
  EXPECT_EQ(tank_set_state(t, TS_IDLE), 1);
  EXPECT_EQ(t->move_sound_counter, 0);
  t->poisoned = 1;
  tank_set_state(t, TS_IDLE);
  EXPECT_EQ(t->state, TS_POISONED);
  t->hp = 100;
  // At 100 hp, TS_DANGER takes precedence over the still-set poisoned flag.
  tank_set_state(t, TS_IDLE);
  EXPECT_EQ(t->state, TS_DANGER);
  tank_set_state(t, TS_FIRING);
  // A firing or already hurt tank refuses TS_HURT, while tank_force_state sets a state without
  // these checks.
  EXPECT_EQ(tank_set_state(t, TS_HURT), 0);
  tank_force_state(t, TS_HURT);
  EXPECT_EQ(tank_set_state(t, TS_HURT), 0);
  tank_force_state(t, TS_DESTROYED);
  EXPECT_EQ(tank_set_state(t, TS_FIRING), 0);
  EXPECT_EQ(tank_set_state(t, TS_HURT), 0);
  t->hp = 0;
  // A destroyed tank refuses every request and stays TS_DESTROYED.
  EXPECT_EQ(tank_set_state(t, TS_IDLE), 0);
  EXPECT_EQ(t->state, TS_DESTROYED);
}

TEST_F(TankTest, StuckSoundIsSilentWhileTheCpuPlans) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  snd_sfx_log_clear();
  // The stuck sound is muted while a CPU turn is active and plays once it ends.
  mode_set_cpu_turn_active(1);
  tank_set_state(t, TS_STUCK);
  EXPECT_EQ(sfx_count(SFX_TANK_STUCK), 0);
  mode_set_cpu_turn_active(0);
  tank_set_state(t, TS_STUCK);
  EXPECT_EQ(sfx_count(SFX_TANK_STUCK), 1);
}

TEST_F(TankTest, StatePictureComesFromTheKindStatePitchTable) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  tank_force_state(t, TS_IDLE);
  EXPECT_EQ(t->sprite, 0xFE15D374u);  // kind 0 standing, level
  t = place(1, 7, 900, 0);
  tank_force_state(t, TS_FIRING);
  // The picture is chosen by kind, state and pitch, with pitch 2 for level ground.
  EXPECT_EQ(t->sprite, tank_picture(7, TS_FIRING, 2));
  EXPECT_EQ(t->sprite, 0xFC100742u);
}

// One animation frame per tank_frame call: every state picture has frames of 0 ms.
class TankFrameTest : public TankTest {
 protected:
  void SetUp() override {
    TankTest::SetUp();
    flat_ground(600);
    // Each state picture of kind 0 at level pitch gets 8 frames of 0 ms, so each step_tank call
    // advances exactly one frame.
    for (int s = 0; s < TANK_STATES; s++) register_animation(tank_picture(0, s, 2), 8, 0);
  }
};

TEST_F(TankFrameTest, IdleFidgetsAfterFourLoops) {
  TankRecord* t = place(0, 0, 600, 1);
  tank_force_state(t, TS_IDLE);
  // 31 frames finish three loops of 8. The 32nd completes the fourth and switches to one of the
  // two fidgets, which plays once and returns to TS_IDLE.
  for (int i = 0; i < 4 * 8 - 1; i++) step_tank(t);
  EXPECT_EQ(t->state, TS_IDLE);
  EXPECT_EQ(t->anim_loops, 3);
  step_tank(t);
  EXPECT_TRUE(t->state == TS_FIDGET_A || t->state == TS_FIDGET_B);
  for (int i = 0; i < 8; i++) step_tank(t);
  EXPECT_EQ(t->state, TS_IDLE);
}

TEST_F(TankFrameTest, FiringLaunchesAtTheFireFrameThenRecoils) {
  TankRecord* t = place(0, 0, 600, 1);
  t->launch_vx = 3.0;
  t->launch_vy = -4.0;
  tank_set_state(t, TS_FIRING);
  shell_log_clear();
  int n = 0;
  for (int i = 0; i < 4; i++) step_tank(t);
  shell_launch_log(&n);
  EXPECT_EQ(n, 0);
  // Four steps launch nothing, and the step that begins frame 5 launches one shell. It starts at
  // (604, 585), 4 columns ahead of and 14 rows above the tank at (600, 599), and takes launch_vx
  // as its speed.
  step_tank(t);  // frame 5 begins: the shot leaves
  const ShellLaunch* log = shell_launch_log(&n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(log[0].slot, 0);
  EXPECT_EQ(log[0].x, 604.0);
  EXPECT_EQ(log[0].y, 585.0);
  EXPECT_EQ(log[0].vx, 3.0);
  EXPECT_NE(t->shells_head, nullptr);
  for (int i = 0; i < 3; i++) step_tank(t);
  // Three more steps finish the firing animation and start TS_RECOIL, which returns to idle after
  // its 8 frames.
  EXPECT_EQ(t->state, TS_RECOIL);
  for (int i = 0; i < 8; i++) step_tank(t);
  EXPECT_EQ(t->state, TS_IDLE);
}

TEST_F(TankFrameTest, StuckHoldsItsLastFrame) {
  TankRecord* t = place(0, 0, 600, 1);
  tank_force_state(t, TS_STUCK);
  for (int i = 0; i < 20; i++) step_tank(t);
  EXPECT_EQ(t->state, TS_STUCK);
  // Stuck holds frame 7, the last of its 8, instead of looping.
  EXPECT_EQ(t->anim_frame, 7);
}

TEST_F(TankFrameTest, HurtTicksOneDamageAtTheEndOfItsAnimation) {
  TankRecord* t = place(0, 0, 600, 1);
  tank_set_state(t, TS_HURT);
  for (int i = 0; i < 8; i++) step_tank(t);
  // The hurt animation costs 1 hp when it ends and leaves the tank in TS_HIT.
  EXPECT_EQ(t->hp, 1199);
  EXPECT_EQ(t->state, TS_HIT);
}

TEST_F(TankFrameTest, DamageNumberRisesForEightyFrames) {
  TankRecord* t = place(0, 0, 600, 1);
  tank_damage(t, 100);
  // Kind 0 takes 1.2 times the amount, 100 becoming 120.
  EXPECT_EQ(t->popup_value, 120);
  for (int i = 0; i < 80; i++) step_tank(t);
  // popup_timer counts up once per frame, and the frame after it reaches 80 clears both the value
  // and the timer.
  EXPECT_EQ(t->popup_timer, 80);
  step_tank(t);
  EXPECT_EQ(t->popup_value, 0);
  EXPECT_EQ(t->popup_timer, 0);
}

TEST_F(TankFrameTest, UsedItemIconRisesForTwentyFourFrames) {
  TankRecord* t = place(0, 0, 600, 1);
  t->item_icon_timer = 24;
  for (int i = 0; i < 23; i++) step_tank(t);
  // The icon timer counts down by one per frame until it reaches 0.
  EXPECT_EQ(t->item_icon_timer, 1);
  step_tank(t);
  EXPECT_EQ(t->item_icon_timer, 0);
}

TEST_F(TankFrameTest, ShotEndEndsTheTurnOrFiresTheDoubleShotAgain) {
  TankRecord* t = place(0, 0, 600, 1);
  place(1, 0, 1000, 0);
  turn_set_current_slot(0);
  t->base_delay = 660;
  // A shell already past the bottom of the world leaves on its next moving frame.
  t->launch_vx = 0.0;
  t->launch_vy = 0.0;
  // With item_in_use 1, the end of the first shell fires again: the state goes to TS_FIRING,
  // item_in_use becomes 0 and no turn change is asked for.
  t->item_in_use = 1;
  shell_launch_shot(t);
  t->shells_head->y = 800;
  tank_force_state(t, TS_IDLE);
  step_tank(t);
  EXPECT_EQ(t->shells_head, nullptr);
  EXPECT_EQ(t->state, TS_FIRING);
  EXPECT_EQ(t->item_in_use, 0);
  EXPECT_EQ(turn_requested(), 0);
  shell_launch_shot(t);
  t->shells_head->y = 800;
  tank_force_state(t, TS_IDLE);
  step_tank(t);
  // The end of the second shell asks for the turn change and stores base_delay plus 300 as
  // last_delay.
  EXPECT_EQ(turn_requested(), 1);
  EXPECT_EQ(t->last_delay, 660 + 300);
}

TEST_F(TankFrameTest, ShieldBreakPlaysTwice) {
  register_animation(SHIELD_BREAK_PICTURE, 3, 0);
  TankRecord* t = place(0, 0, 600, 1);
  ASSERT_EQ(explosion_add_shield(t), 1);
  t->shield_break_plays = 2;
  // Two plays of the 3-frame break take six frames: after five steps one play is left, and the
  // sixth step ends the second.
  for (int i = 0; i < 5; i++) step_tank(t);
  EXPECT_EQ(t->shield_break_plays, 1);
  step_tank(t);
  EXPECT_EQ(t->shield_break_plays, 0);
}

TEST_F(TankFrameTest, HazardsHurtAStandingTank) {
  TankRecord* t = place(0, 0, 600, 1);
  // A fire 8 columns ahead on the tank's row hurts it on the next frame.
  ASSERT_EQ(obj_start_fire(608, 599), 1);
  step_tank(t);
  EXPECT_EQ(t->state, TS_HURT);
  // The fires are cleared so that only the cloud, 40 columns right of and 19 rows above the second
  // tank, can hurt it.
  obj_fires_clear();
  t = place(1, 0, 300, 1);
  obj_start_cloud(340, 580);
  step_tank(t);
  EXPECT_EQ(t->state, TS_HURT);
}

TEST_F(TankFrameTest, AnyTankFallingLooksAtActiveSlotsOnly) {
  TankRecord* a = place(0, 0, 600, 1);
  place(1, 0, 800, 1);
  EXPECT_EQ(tank_any_falling(), 0);
  // Only active slots count, so a falling flag on the inactive CPU slot is ignored. The flag is
  // reset at the end so it does not carry into other tests.
  player_tank(CPU_SLOT)->falling = 1;
  EXPECT_EQ(tank_any_falling(), 0);
  a->falling = 1;
  EXPECT_EQ(tank_any_falling(), 1);
  player_tank(CPU_SLOT)->falling = 0;
}

}  // namespace
