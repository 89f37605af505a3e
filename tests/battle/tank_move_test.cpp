// Tank movement on the pixel terrain: slope and pitch, the barrel's arc across 0/360, driving
// with slope waits and climb/drop limits, charging, falling and settling, damage and the turn
// hooks.
#include <gtest/gtest.h>

#include "core/mode.h"
#include "tests/support/battle_fixture.h"

namespace {

using battle_test::BattleWorld;

class TankMoveTest : public BattleWorld {};

// Ground flat at row 600, except the probe column ahead whose surface is `offset` rows lower
// (positive) or higher (negative).
struct SlopeCase {
  // 1 puts the probe column three to the right of the tank (603), 0 three to the left (597).
  int facing;
  int offset;
  // Expected pitch band, 0 for the steepest rise through 2 for level to 4 for the steepest drop.
  int pitch;
  int slope_deg;
};

// The bands are not mirror images: a drop of 1 ahead gives pitch 3 facing right but 2 facing left.
// A difference of 12 rows either way reads as level (pitch 2, slope 0 or 180).
TEST_F(TankMoveTest, PitchFollowsTheGroundThreePixelsAhead) {
  const SlopeCase cases[] = {
      {1, 0, 2, 0},     {1, -1, 1, 18},  {1, -2, 1, 33},  {1, -3, 0, 45},  {1, -11, 0, 74},
      {1, 1, 3, 341},   {1, 2, 3, 326},  {1, 3, 4, 315},  {1, 10, 4, 286}, {1, 12, 2, 0},
      {0, 0, 2, 180},   {0, -1, 1, 161}, {0, -2, 1, 146}, {0, -3, 0, 135}, {0, 1, 2, 198},
      {0, 2, 2, 213},   {0, 3, 3, 225},  {0, 9, 3, 251},  {0, 10, 4, 253}, {0, 12, 2, 180},
      {0, -12, 2, 180},
  };
  for (const SlopeCase& c : cases) {
    int probe = c.facing == 1 ? 603 : 597;
    make_ground(320, [&](int x) { return x == probe ? 600 + c.offset : 600; });
    // A tank put on column 600 stands one row above the surface, at 599, whatever the probe column
    // holds.
    TankRecord* t = place(0, 0, 600, c.facing);
    EXPECT_EQ(t->y, 599);
    EXPECT_EQ(t->pitch, c.pitch) << "facing " << c.facing << " offset " << c.offset;
    EXPECT_EQ(t->slope_deg, c.slope_deg) << "facing " << c.facing << " offset " << c.offset;
  }
}

// With the barrel at 0, kind 0 facing left gets the arc 90..180 and is pulled up to 90; facing
// right gets 0..90 and keeps 0.
TEST_F(TankMoveTest, LevelArcOfKindZeroDependsOnFacing) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 0);
  t->barrel_angle = 0;
  tank_update_arc(t);
  EXPECT_EQ(t->angle_min, 90);
  EXPECT_EQ(t->angle_max, 180);
  EXPECT_EQ(t->barrel_angle, 90);
  t->facing = 1;
  // The arc is derived from slope_deg (0 facing right, 180 facing left), so the slope must be
  // reread after the facing changes and before the arc is rebuilt.
  tank_update_slope(t);
  t->barrel_angle = 0;
  tank_update_arc(t);
  EXPECT_EQ(t->angle_min, 0);
  EXPECT_EQ(t->angle_max, 90);
  EXPECT_EQ(t->barrel_angle, 0);
}

TEST_F(TankMoveTest, ArcCrossingZeroOnADescent) {
  // Kind 1 (arc 15..80) facing right with a drop of 1 ahead: slope 341, arc 356..61.
  make_ground(320, [](int x) { return x == 603 ? 601 : 600; });
  TankRecord* t = place(0, 1, 600, 1);
  EXPECT_EQ(t->angle_min, 356);
  EXPECT_EQ(t->angle_max, 61);
  struct Case {
    int barrel, result, moved;
  };
  // Values inside the wrapped arc stay and return 0; values outside go to an arc end and return 1.
  // Inputs outside 0..359 are only brought back into range: -2 becomes 358 and 365 becomes 5, and
  // neither counts as moved.
  const Case cases[] = {{10, 10, 0},  {358, 358, 0}, {356, 356, 0}, {61, 61, 0},  {62, 61, 1},
                        {100, 61, 1}, {200, 356, 1}, {355, 356, 1}, {-2, 358, 0}, {365, 5, 0}};
  for (const Case& c : cases) {
    t->barrel_angle = c.barrel;
    EXPECT_EQ(tank_clamp_barrel(t), c.moved) << c.barrel;
    EXPECT_EQ(t->barrel_angle, c.result) << c.barrel;
  }
}

TEST_F(TankMoveTest, ArcFacingLeftWrapsBelowZero) {
  // Kind 0 facing left on a rise of 3 (slope 135): arc 45..135, no wrap; on slope 18 facing
  // left the arc would go negative and wraps.
  TankRecord* t = player_tank(0);
  *t = TankRecord{};
  t->angle_low = 0;
  t->angle_high = 90;
  t->facing = 0;
  t->slope_deg = 18;
  t->barrel_angle = 300;
  tank_update_arc(t);
  // The arc starts 90 below the slope: 18 - 90 = -72, which wraps to 288, so 300 already lies
  // inside it.
  EXPECT_EQ(t->angle_min, 288);
  EXPECT_EQ(t->angle_max, 18);
  EXPECT_EQ(t->barrel_angle, 300);
}

// Direction 0 is up and 1 is down; facing right, up adds a degree. Each accepted call returns 1,
// and a tank with aim_lock_turns above 0 returns 0 and keeps its angle.
TEST_F(TankMoveTest, AimingRaisesAndLowersByFacing) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  t->barrel_angle = 45;
  EXPECT_EQ(tank_aim(t, 0), 1);
  EXPECT_EQ(t->barrel_angle, 46);
  EXPECT_EQ(tank_aim(t, 1), 1);
  EXPECT_EQ(t->barrel_angle, 45);
  t->facing = 0;
  tank_update_slope(t);
  t->barrel_angle = 135;
  tank_update_arc(t);
  tank_aim(t, 0);
  EXPECT_EQ(t->barrel_angle, 134);  // facing left, UP turns toward 90
  tank_aim(t, 1);
  EXPECT_EQ(t->barrel_angle, 135);
  t->aim_lock_turns = 1;
  EXPECT_EQ(tank_aim(t, 0), 0);
  EXPECT_EQ(t->barrel_angle, 135);
}

TEST_F(TankMoveTest, DownAtZeroStaysSilentlyAtZero) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  t->barrel_angle = 0;
  t->aim_sound_counter = 0;
  snd_sfx_log_clear();
  // A call that cannot lower the barrel below the arc still returns 1, but nothing moves and no
  // sound plays.
  EXPECT_EQ(tank_aim(t, 1), 1);
  EXPECT_EQ(t->barrel_angle, 0);
  EXPECT_EQ(sfx_count(SFX_TANK_AIM), 0);
}

TEST_F(TankMoveTest, AimSoundEverySixFramesAndNotAtTheLimit) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  t->barrel_angle = 10;
  t->aim_sound_counter = 0;
  snd_sfx_log_clear();
  for (int i = 0; i < 13; i++) tank_aim(t, 0);
  // Thirteen calls from a zeroed counter play three sounds, which fits sounds on calls 1, 7 and
  // 13.
  EXPECT_EQ(sfx_count(SFX_TANK_AIM), 3);
  t->barrel_angle = 90;
  snd_sfx_log_clear();
  t->aim_sound_counter = 0;
  tank_aim(t, 0);  // pushed past the arc: moved back, silent
  EXPECT_EQ(t->barrel_angle, 90);
  EXPECT_EQ(sfx_count(SFX_TANK_AIM), 0);
}

// The first charge from 0 jumps straight to 6 and later calls add 1. The call returns 1 while it
// raises power and 0 at the 131 cap, where power stays as it was.
TEST_F(TankMoveTest, ChargingStartsAtSixAndStopsAt131) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  t->power = 0;
  tank_charge(t);
  EXPECT_EQ(t->power, 6);
  tank_charge(t);
  EXPECT_EQ(t->power, 7);
  t->power = 65;
  tank_charge(t);
  EXPECT_EQ(t->power, 66);
  t->power = 129;
  EXPECT_EQ(tank_charge(t), 1);
  EXPECT_EQ(tank_charge(t), 1);
  EXPECT_EQ(t->power, 131);
  EXPECT_EQ(tank_charge(t), 0);
  EXPECT_EQ(t->power, 131);
}

TEST_F(TankMoveTest, LevelGroundTakesTwoCallsPerPixel) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  int moves = t->move_left;
  // The first call of a pixel spends a move point but leaves the tank where it was, so each level
  // pixel costs two calls and two points.
  EXPECT_EQ(tank_step(t), 1);
  EXPECT_EQ(t->x, 600);  // paid for, undone
  EXPECT_EQ(tank_step(t), 1);
  EXPECT_EQ(t->x, 601);
  EXPECT_EQ(t->y, 599);
  EXPECT_EQ(t->move_left, moves - 2);
  EXPECT_EQ(t->state, TS_MOVING);
}

// Steps until the tank leaves column 600 or gets stuck; the calls it took.
int drive_one_pixel(TankRecord* t) {
  // Returns the number of calls it took, or 0 if after six calls the tank is still on column 600
  // and is neither stuck nor falling.
  for (int calls = 1; calls <= 6; calls++) {
    tank_step(t);
    if (t->x != 600 || t->state == TS_STUCK || t->falling) return calls;
  }
  return 0;
}

TEST_F(TankMoveTest, ClimbsUpToSixPixelsAndDropsUpToEight) {
  struct Case {
    int offset;  // surface of columns > 600 relative to row 600
    int x, y, falling, stuck;
  };
  // A rise of 6 is climbed to row 593, one above the new surface, but a rise of 7 leaves the tank
  // stuck with one stuck sound. A drop of 8 is followed down to row 607, while a drop of 9 moves
  // the tank on a column and starts a fall from row 599.
  const Case cases[] = {{-1, 601, 598, 0, 0},
                        {-6, 601, 593, 0, 0},
                        {-7, 600, 599, 0, 1},
                        {8, 601, 607, 0, 0},
                        {9, 601, 599, 1, 0}};
  for (const Case& c : cases) {
    make_ground(320, [&](int x) { return x > 600 ? 600 + c.offset : 600; });
    TankRecord* t = place(0, 0, 600, 1);
    snd_sfx_log_clear();
    drive_one_pixel(t);
    EXPECT_EQ(t->x, c.x) << c.offset;
    EXPECT_EQ(t->y, c.y) << c.offset;
    EXPECT_EQ(t->falling, c.falling) << c.offset;
    EXPECT_EQ(t->state == TS_STUCK, c.stuck == 1) << c.offset;
    EXPECT_EQ(sfx_count(SFX_TANK_STUCK), c.stuck) << c.offset;
  }
}

TEST_F(TankMoveTest, SlopesCostMoreCalls) {
  // A long climb of one pixel per column: pitch 1 ahead, three calls per pixel.
  make_ground(320, [](int x) { return x <= 600 ? 600 : 600 - (x - 600); });
  TankRecord* t = place(0, 0, 600, 1);
  ASSERT_EQ(t->pitch, 0);  // a rise of 3 over 3 ahead is steep: four calls per pixel
  // The climb puts the surface three rows higher at the probe column, the steepest rise in the
  // slope table.
  EXPECT_EQ(drive_one_pixel(t), 4);
  make_ground(320, [](int x) { return x <= 600 ? 600 : 600 + (x - 600); });
  t = place(0, 0, 600, 1);
  ASSERT_EQ(t->pitch, 4);  // descents take one call
  EXPECT_EQ(drive_one_pixel(t), 1);
}

TEST_F(TankMoveTest, LastMovePointThenStuck) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  t->move_left = 1;
  snd_sfx_log_clear();
  // Spending the last point still moves; only the next call, with move_left at 0, refuses and
  // turns the tank stuck.
  EXPECT_EQ(tank_step(t), 1);
  EXPECT_EQ(t->move_left, 0);
  EXPECT_EQ(tank_step(t), 0);
  EXPECT_EQ(t->state, TS_STUCK);
  EXPECT_EQ(sfx_count(SFX_TANK_STUCK), 1);
  EXPECT_EQ(tank_step(t), 0);  // already stuck: no second sound
  EXPECT_EQ(sfx_count(SFX_TANK_STUCK), 1);
  t->move_left = 10;
  // immobile_turns above 0 refuses a step even when move points remain.
  t->immobile_turns = 1;
  EXPECT_EQ(tank_step(t), 0);
}

TEST_F(TankMoveTest, DriveSoundRepeatsEveryEighteenSteps) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 400, 1);
  snd_sfx_log_clear();
  // Thirty-six steps from column 400 on flat ground play the drive sound twice, eighteen steps
  // apart.
  for (int i = 0; i < 36; i++) tank_step(t);
  EXPECT_EQ(sfx_count(SFX_TANK_DRIVE), 2);
}

// Stepping left from column 0 reaches column -1. While a CPU turn is active this never destroys
// the tank; otherwise the tank is destroyed with hp 0.
TEST_F(TankMoveTest, DrivingOffTheMapDestroysUnlessTheCpuPlans) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 0, 0);
  mode_set_cpu_turn_active(1);
  EXPECT_EQ(tank_step(t), 0);
  EXPECT_EQ(t->x, -1);
  EXPECT_NE(t->state, TS_DESTROYED);
  mode_set_cpu_turn_active(0);
  t = place(0, 0, 0, 0);
  // A second tank is placed so the round has a winner: slot 1 is marked as having won and slot 0
  // as defeated.
  place(1, 0, 900, 0);
  EXPECT_EQ(tank_step(t), 0);
  EXPECT_EQ(t->state, TS_DESTROYED);
  EXPECT_EQ(t->hp, 0);
  EXPECT_TRUE(player_in_state(0, PS_DEFEATED));
  EXPECT_TRUE(player_in_state(1, PS_ROUND_WON));
}

TEST_F(TankMoveTest, TurningOnTheSpotOnlyRereadsTheSlope) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  int moves = t->move_left;
  // Flipping the facing costs no move point and only changes slope_deg, here from 0 to 180.
  tank_turn(t, 0);
  EXPECT_EQ(t->facing, 0);
  EXPECT_EQ(t->x, 600);
  EXPECT_EQ(t->move_left, moves);
  EXPECT_EQ(t->slope_deg, 180);
  // Turning toward the side it already faces costs one move point.
  tank_turn(t, 0);
  EXPECT_EQ(t->move_left, moves - 1);
}

TEST_F(TankMoveTest, SettleStandsOnOneEmptyRowAndFallsOnTwo) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  EXPECT_EQ(tank_settle(t), 0);
  EXPECT_EQ(t->falling, 0);
  // Clears the single surface pixel under column 600. The row is given relative to terrain_top().
  terrain_clear_run(600, 600 - terrain_top(), 1);
  // Settle returns 1 when it starts a fall. y stays 599 until the fall steps move it.
  EXPECT_EQ(tank_settle(t), 1);
  EXPECT_EQ(t->falling, 1);
  EXPECT_EQ(t->y, 599);
}

TEST_F(TankMoveTest, FallSpeedGrowsTowardItsTerminalValue) {
  flat_ground(700);
  TankRecord* t = place(0, 0, 600, 1);
  t->y = t->prev_y = 300;
  tank_start_fall(t);
  tank_fall_step(t);
  // The expected speeds fit speed = 0.997 * speed + 0.14 per frame: 0.14, then 0.14 * 0.997 + 0.14
  // = 0.27958. That tends toward about 46.7.
  EXPECT_DOUBLE_EQ(t->fall_speed, 0.14);
  // fall_y accumulates each frame's speed, while y is its integer part.
  EXPECT_DOUBLE_EQ(t->fall_y, 300.14);
  tank_fall_step(t);
  EXPECT_DOUBLE_EQ(t->fall_speed, 0.27958);
  tank_fall_step(t);
  EXPECT_DOUBLE_EQ(t->fall_speed, 0.41874126);
  EXPECT_EQ(t->y, 300);  // 300.83832126 truncated
  EXPECT_EQ(t->falling, 1);
}

TEST_F(TankMoveTest, LandingPutsTheTankOnTheGroundAndReaimsItInItsArc) {
  flat_ground(600);
  TankRecord* t = place(0, 3, 600, 1);
  t->y = t->prev_y = 400;
  tank_start_fall(t);
  int frames = 0;
  // The 500-frame cap ends the loop even if the tank never lands.
  while (t->falling && frames < 500) {
    tank_fall_step(t);
    frames++;
  }
  EXPECT_EQ(t->falling, 0);
  EXPECT_EQ(t->y, 599);
  // On landing the barrel is clamped into the arc of the new slope.
  EXPECT_GE(t->barrel_angle, t->angle_min);
  EXPECT_LE(t->barrel_angle, t->angle_max);
}

TEST_F(TankMoveTest, FallingPastRow770Destroys) {
  // The shaft's surface lies below row 770, so the fall goes past that row before it can land.
  make_ground(320, [](int x) { return x == 600 ? 900 : 600; });  // a shaft at column 600
  TankRecord* t = place(0, 0, 600, 1);
  // A second tank is needed for the round to end with a winner.
  place(1, 0, 900, 0);
  t->prev_y = 500;
  tank_start_fall(t);
  for (int i = 0; i < 500 && t->falling; i++) tank_fall_step(t);
  EXPECT_EQ(t->state, TS_DESTROYED);
  EXPECT_GT(t->y, 770);
}

TEST_F(TankMoveTest, CameraFollowsAFallingTank) {
  flat_ground(700);
  TankRecord* t = place(0, 0, 600, 1);
  camera_set_y(100);
  t->y = t->prev_y = 250;
  tank_start_fall(t);
  // Forcing the speed to 10 makes one step move exactly 10 rows, and the camera follows by the
  // same 10 rows, from 100 to 110.
  t->fall_speed = 10.0;
  tank_fall_step(t);
  EXPECT_EQ(t->y, 260);
  EXPECT_EQ(camera_y(), 110);
  // camera_half_y is half of camera_y: 110 / 2 = 55.
  EXPECT_EQ(camera_half_y(), 55);
}

TEST_F(TankMoveTest, DamageScalesWithDefence) {
  flat_ground(600);
  struct Case {
    int kind, amount, loss;
  };
  // Kind 12 (defence 100) takes the amount unchanged, kind 0 takes 1.2 times it (240 becomes 288),
  // and kind 2 takes 1.3 times it (100 becomes 130). A hit of 1 always costs exactly 1 hp.
  const Case cases[] = {{0, 240, 288}, {12, 240, 240}, {2, 100, 130}, {0, 1, 1},
                        {2, 1, 1},     {12, 1, 1},     {4, 7, 7}};
  for (const Case& c : cases) {
    TankRecord* t = place(0, c.kind, 600, 1);
    tank_damage(t, c.amount);
    EXPECT_EQ(t->hp, t->hp_max - c.loss) << c.kind << " " << c.amount;
    // Every non-fatal hit leaves the tank in TS_HIT.
    EXPECT_EQ(t->state, TS_HIT);
  }
}

TEST_F(TankMoveTest, DamageNumbersAccumulateAboveTen) {
  flat_ground(600);
  TankRecord* t = place(0, 12, 600, 1);  // defence 100
  tank_damage(t, 150);
  tank_damage(t, 150);
  // Two hits of 150 in a row add up in the popup, 150 + 150 = 300.
  EXPECT_EQ(t->popup_value, 300);
  EXPECT_EQ(t->popup_images[0], 0xFDB18E9Cu);
  EXPECT_EQ(t->popup_images[1], 0xFDB188DCu + 0xB8u);  // digit 3
  EXPECT_EQ(t->popup_images[2], 0xFDB1525Cu);          // digit 0
  EXPECT_EQ(t->popup_images[3], 0xFDB1525Cu);
  tank_damage(t, 1);
  EXPECT_EQ(t->popup_value, 1);
  EXPECT_EQ(t->popup_images[1], 0xFDB18824u);
  EXPECT_EQ(t->popup_images[2], 0u);
  t->popup_value = 990;
  t->popup_timer = 33;
  // The total still grows past 999, but popup_timer is left at 33.
  tank_damage(t, 20);  // 1010: the number on display stays as it was
  EXPECT_EQ(t->popup_value, 1010);
  EXPECT_EQ(t->popup_timer, 33);
}

TEST_F(TankMoveTest, DamageIntoDangerBlinksAndDeathEndsTheRound) {
  flat_ground(600);
  TankRecord* t = place(0, 12, 600, 1);
  place(1, 0, 900, 0);
  player_set_centre_blink(0);
  // Kind 12 loses the full 850, which leaves 350 of 1200 hp, below the 30 % danger line, and turns
  // the centre blink on.
  tank_damage(t, 850);  // 350 of 1200 left: 29 %
  EXPECT_EQ(player_centre_blink(), 1);
  // A fatal hit returns 1, sets hp to 0, clears the blink and gives the round to slot 1.
  EXPECT_EQ(tank_damage(t, 400), 1);
  EXPECT_EQ(t->hp, 0);
  EXPECT_EQ(t->state, TS_DESTROYED);
  EXPECT_EQ(player_centre_blink(), 0);
  EXPECT_TRUE(player_in_state(1, PS_ROUND_WON));
  // Damage to a destroyed tank returns 1 and changes nothing.
  EXPECT_EQ(tank_damage(t, 100), 1);  // ignored
  EXPECT_EQ(t->hp, 0);
}

TEST_F(TankMoveTest, EffectCountersFollowTheOwnersTurns) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  tank_lock_aim(t);
  tank_immobilize(t);
  tank_boost_power(t);
  tank_double_move(t);
  // Lowered before the turn is played: the victim loses two turns of aim and movement.
  std::vector<int> aim_locked, doubled;
  for (int turn = 0; turn < 4; turn++) {
    int moves = TANK_KIND_TABLE[0].move_points;
    tank_begin_own_turn(t);
    aim_locked.push_back(t->aim_lock_turns > 0);
    // The double move shows as move_left being twice the kind's move_points after the turn starts.
    doubled.push_back(t->move_left == 2 * moves);
  }
  EXPECT_EQ(aim_locked, (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(doubled, (std::vector<int>{1, 1, 1, 0}));
  tank_lock_aim(t);
  tank_double_move(t);
  // tank_cure clears the aim lock but leaves the fresh double move at its full 3 turns.
  tank_cure(t);
  EXPECT_EQ(t->aim_lock_turns, 0);
  EXPECT_EQ(t->double_move_turns, 3);
}

TEST_F(TankMoveTest, PoisonBitesAtEachTurnUntilBelowThirtyPercent) {
  flat_ground(600);
  TankRecord* t = place(0, 12, 600, 1);
  // Poisoning a healthy tank returns 1 and sets state TS_POISONED.
  EXPECT_EQ(tank_poison(t), 1);
  EXPECT_EQ(t->state, TS_POISONED);
  t->hp = 460;
  // Each tick costs 100 hp and returns 1 while the poison stays.
  EXPECT_EQ(tank_poison_tick(t), 1);
  EXPECT_EQ(t->hp, 360);  // 360 = 30 % of 1200: still poisoned
  EXPECT_EQ(tank_poison_tick(t), 1);
  EXPECT_EQ(t->hp, 260);
  // At 260 hp, below 30 % of 1200, the tick returns 0, clears poisoned and switches the tank to
  // TS_DANGER.
  EXPECT_EQ(tank_poison_tick(t), 0);
  EXPECT_EQ(t->poisoned, 0);
  EXPECT_EQ(t->state, TS_DANGER);
  EXPECT_EQ(tank_poison(t), 0);  // too weak to be poisoned again
  // Curing a tank that is not poisoned returns 0.
  EXPECT_EQ(tank_cure_poison(t), 0);
}

TEST_F(TankMoveTest, RefreshKeepsDangerStickyExceptForKindEleven) {
  flat_ground(600);
  TankRecord* a = place(0, 0, 400, 1);
  TankRecord* b = place(1, 11, 800, 0);
  // Kind 0 at 300 hp is 25 %, under its 30 % line.
  a->hp = 300;
  b->hp = 500;  // 41 %: in danger for kind 11
  tank_refresh_states();
  EXPECT_EQ(a->state, TS_DANGER);
  EXPECT_EQ(b->state, TS_DANGER);
  a->hp = 1000;
  b->hp = 1000;
  // Back at 1000 hp, kind 0 keeps TS_DANGER while kind 11 returns to TS_IDLE.
  tank_refresh_states();
  EXPECT_EQ(a->state, TS_DANGER);
  EXPECT_EQ(b->state, TS_IDLE);
  b->poisoned = 1;
  // A poisoned flag makes the refresh choose TS_POISONED.
  tank_refresh_states();
  EXPECT_EQ(b->state, TS_POISONED);
}

TEST_F(TankMoveTest, ItemsFillTheFirstEmptySlot) {
  flat_ground(600);
  TankRecord* t = place(0, 0, 600, 1);
  for (int& i : t->items) i = -1;
  t->items[1] = 7;
  // Adding fills the lowest free slot (-1), so 3 goes into slot 0 and 4 and 5 skip the 7 in slot
  // 1.
  EXPECT_EQ(tank_add_item(t, 3), 1);
  EXPECT_EQ(t->items[0], 3);
  EXPECT_EQ(tank_add_item(t, 4), 1);
  EXPECT_EQ(tank_add_item(t, 5), 1);
  // With slots 0 to 3 all taken the add returns 0.
  EXPECT_EQ(tank_add_item(t, 6), 0);
  EXPECT_EQ(t->items[3], 5);
}

}  // namespace
