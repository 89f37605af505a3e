// The turn cycle: the order of turns by join time and by delay, the waits before a turn starts,
// the turn set-up, the end of a turn and its delay charge, the turn timer and round clock.
#include <gtest/gtest.h>

#include "core/mode.h"
#include "cpu/cpu.h"
#include "match/camera.h"
#include "match/hud.h"
#include "match/hud_art.h"
#include "tests/support/match_fixture.h"

namespace {

using match_test::MatchWorld;

// Slot 0's tank a is at x 300 and slot 1's tank b at x 900 on flat ground 600. a's base delay is
// 660, which each charge below starts from.
class TurnTest : public MatchWorld {
 protected:
  void SetUp() override {
    MatchWorld::SetUp();
    flat_ground(600);
    a = place(0, 0, 300, 1);
    b = place(1, 0, 900, 0);
    a->base_delay = 660;
  }
  TankRecord* a = nullptr;
  TankRecord* b = nullptr;
};

TEST_F(TurnTest, DelayChargeByTurnCost) {
  struct Case {
    int weapon, item, moved, secs_left, delay;
  };
  // Traced from 660: weapon 1 adds 100, and items 2 and 4 add 300 each. The move cases fit 10 per
  // whole 40 points moved (160 adds 40, 80 adds 20, 39 adds nothing). The time cases fit 10 per
  // second under 15 (0 left adds 150, 10 left adds 50).
  const Case cases[] = {{0, -1, 0, 15, 660},
                        {1, -1, 0, 15, 760},
                        {0, 2, 0, 15, 960},
                        {0, -1, 160, 15, 700},
                        {0, -1, 39, 15, 660},
                        {0, -1, 0, 0, 810},
                        {1, 4, 80, 10, 660 + 100 + 300 + 20 + 50}};
  for (const Case& c : cases) {
    a->weapon = c.weapon;
    a->item_in_use = c.item;
    a->move_per_turn = 160;
    a->move_left = 160 - c.moved;
    a->delay_total = 0;
    turn_set_secs(c.secs_left);
    turn_charge_delay(a);
    EXPECT_EQ(a->last_delay, c.delay);
    EXPECT_EQ(a->delay_total, c.delay);
  }
}

// 660 is split into digit pictures 6, 6, 0, and the unused leading place holds 0 rather than a
// zero picture.
TEST_F(TurnTest, DelayDigitsSuppressLeadingZeros) {
  turn_set_secs(15);
  a->weapon = 0;
  a->item_in_use = -1;
  a->move_left = a->move_per_turn;
  turn_charge_delay(a);
  EXPECT_EQ(a->delay_digits[0], 0u);
  EXPECT_EQ(a->delay_digits[1], DELAY_DIGITS[6]);
  EXPECT_EQ(a->delay_digits[2], DELAY_DIGITS[6]);
  EXPECT_EQ(a->delay_digits[3], DELAY_DIGITS[0]);
  // delay_total is not reset between the charges, so it adds up to 660 + 10005. A charge that
  // large leaves the previous digit pictures in place.
  a->base_delay = 10005;
  turn_charge_delay(a);  // 10005 or more keeps the pictures
  EXPECT_EQ(a->delay_digits[1], DELAY_DIGITS[6]);
  EXPECT_EQ(a->delay_total, 660 + 10005);
}

// turn_end stops the timer, clears the CPU-turn flag, requests the next turn and returns slot 0 to
// waiting. It also saves menu selection 4 as that slot's cursor and charges the base 660.
TEST_F(TurnTest, EndTurnHandsBackAndRequestsTheNext) {
  turn_set_current_slot(0);
  player_set_state(0, PS_AIMING);
  turn_set_timer_running(1);
  mode_set_cpu_turn_active(1);
  menu_set_selection(4);
  turn_end();
  EXPECT_EQ(turn_timer_running(), 0);
  EXPECT_EQ(mode_cpu_turn_active(), 0);
  EXPECT_EQ(turn_requested(), 1);
  EXPECT_TRUE(player_in_state(0, PS_WAITING));
  EXPECT_EQ(player_record(0)->menu_cursor, 4);
  EXPECT_EQ(a->last_delay, 660);
}

// Once a player is defeated, ending the turn requests nothing and leaves the winner in its won
// state.
TEST_F(TurnTest, NoNewTurnOnceSomeoneHasLost) {
  turn_set_current_slot(0);
  player_record(1)->state = PS_DEFEATED;
  player_record(0)->state = PS_ROUND_WON;
  turn_set_requested(0);
  turn_end();
  EXPECT_EQ(turn_requested(), 0);
  EXPECT_TRUE(player_in_state(0, PS_ROUND_WON));
}

// Setting up slot 0 restores its saved menu cursor, refills moves from its kind, clears the item
// in use, and counts immobility down from 2 to 1. It also takes 120 poison damage from b, starts
// the timer and plays sound 274 once.
TEST_F(TurnTest, SetupTurnGivesControlToTheSlot) {
  a->move_left = 3;
  a->item_in_use = 5;
  a->immobile_turns = 2;
  b->poisoned = 1;
  player_record(0)->menu_cursor = 5;
  snd_sfx_log_clear();
  turn_setup(0);
  EXPECT_EQ(menu_selection(), 5);
  EXPECT_EQ(a->move_left, TANK_KIND_TABLE[0].move_points);
  EXPECT_EQ(a->item_in_use, -1);
  EXPECT_EQ(a->immobile_turns, 1);
  EXPECT_EQ(b->hp, 1200 - 120);  // the poison bites every tank at each turn start
  EXPECT_TRUE(player_in_state(0, PS_AIMING));
  EXPECT_EQ(turn_timer_running(), 1);
  EXPECT_EQ(sfx_count(274), 1);
  turn_set_timer_running(0);
  // A defeated slot is refused, so the timer, stopped just before, stays stopped.
  player_record(1)->state = PS_DEFEATED;
  turn_setup(1);
  EXPECT_EQ(turn_timer_running(), 0);  // refused: the set-up stops
}

// --- Turn order --------------------------------------------------------------------------------

TEST_F(TurnTest, FirstCycleByJoinTimeThenByDelayWithTiesToTheLowerSlot) {
  // The first cycle goes by ascending join time. Later turns go to the lowest delay_total, copied
  // into total_delay, with a tie going to the lower slot.
  player_record(0)->join_time = 200;
  player_record(1)->join_time = 100;  // slot 1 joined first
  a->delay_total = 100;
  b->delay_total = 5000;  // delays do not matter in the first cycle
  turn_reset_cycle();
  EXPECT_EQ(turn_next_owner(), 1);
  EXPECT_EQ(turn_next_owner(), 0);
  // Second cycle: slot 0 has spent less, so it moves twice in a row.
  EXPECT_EQ(turn_next_owner(), 0);
  EXPECT_EQ(player_record(0)->total_delay, 100);
  EXPECT_EQ(player_record(1)->total_delay, 5000);
  EXPECT_EQ(turn_next_owner(), 1);
  a->delay_total = 900;
  b->delay_total = 900;
  EXPECT_EQ(turn_next_owner(), 0);  // a tie goes to the lower slot
  EXPECT_EQ(turn_next_owner(), 1);
  b->delay_total = 800;
  EXPECT_EQ(turn_next_owner(), 1);
  EXPECT_EQ(turn_order()[2], -1);  // two players leave the third place empty
}

TEST_F(TurnTest, ThreeSlotsEachMoveOncePerCycle) {
  player_set_slot_active(CPU_SLOT, 1);
  // Join times 10, 9, 8 make the first cycle run slot 2, then 1, then 0.
  for (int s = 0; s < 3; s++) player_record(s)->join_time = 10 - s;
  turn_reset_cycle();
  EXPECT_EQ(turn_next_owner(), 2);
  EXPECT_EQ(turn_next_owner(), 1);
  EXPECT_EQ(turn_next_owner(), 0);
}

// --- Starting a turn ----------------------------------------------------------------------------

class TurnStartTest : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    for (int s = 0; s < 2; s++) {
      // Slot 0 joins first, and the closing turn_end makes the request that turn_try_start
      // answers.
      player_record(s)->join_time = 1 + s;
      player_record(s)->tank_count = 1;
    }
    turn_reset_cycle();
    turn_end();  // the round's first request
  }
  // Calls turn_try_start until it sets a turn up; the number of calls, or -1.
  int calls_until_start(int limit = 200) {
    for (int n = 1; n <= limit; n++) {
      if (turn_try_start()) return n;
    }
    return -1;
  }
};

// The round's first request starts on the first call, and a later one only on the 30th.
TEST_F(TurnStartTest, TheFirstTurnStartsAtOnceAndLaterOnesAfterThirtyFrames) {
  EXPECT_EQ(calls_until_start(), 1);
  EXPECT_EQ(turn_current_slot(), 0);
  EXPECT_TRUE(player_in_state(0, PS_AIMING));
  EXPECT_EQ(turn_requested(), 0);
  EXPECT_EQ(hud_marker(), HUD_PLAYER_MARKERS[0]);
  turn_end();
  EXPECT_EQ(calls_until_start(), 30);
  EXPECT_EQ(turn_current_slot(), 1);
}

TEST_F(TurnStartTest, NothingStartsWhileTheBeamRunsOrATankFalls) {
  calls_until_start();
  turn_end();
  ShellRecord shell{};
  shell.x = 500;
  shell.y = 200;
  beam_start(&shell);
  // Fifty blocked beam calls followed by fifty falling calls still start the turn at once, so only
  // the fall's frames filled the 30-frame wait.
  for (int i = 0; i < 50; i++) EXPECT_EQ(turn_try_start(), 0);
  beam_stop();
  b->falling = 1;
  for (int i = 0; i < 50; i++) EXPECT_EQ(turn_try_start(), 0);
  b->falling = 0;
  // The frames of the fall counted toward the wait; those of the beam did not.
  EXPECT_EQ(calls_until_start(), 1);
  EXPECT_EQ(turn_current_slot(), 1);
}

// During the tour the turn is picked and its seconds set to 15, but the slot stays waiting until
// step_tour finishes. That takes 31+1+60+31 = 123 frames.
TEST_F(TurnStartTest, DuringTheOpeningTourTheTurnIsChosenButNotSetUp) {
  camera_start_tour();
  EXPECT_EQ(turn_try_start(), 0);
  EXPECT_EQ(turn_current_slot(), 0);
  EXPECT_EQ(turn_requested(), 0);
  EXPECT_EQ(turn_secs(), 15);
  EXPECT_TRUE(player_in_state(0, PS_WAITING));
  int frames = 0;
  while (step_tour()) frames++;
  EXPECT_TRUE(player_in_state(0, PS_AIMING));  // the tour's end set the turn up
  EXPECT_EQ(turn_timer_running(), 1);
  // Two tanks: pan to the first (31 steps), the frame that turns to the second, 60 frames
  // looking, the pan to the second; the set-up comes with the next step.
  EXPECT_EQ(frames, 31 + 1 + 60 + 31);
}

// turn_setup leaves a round winner as it is and starts no timer.
TEST_F(TurnStartTest, APlayerWhoWonIsNotPutBackToAiming) {
  player_record(0)->state = PS_ROUND_WON;
  turn_setup(0);
  EXPECT_TRUE(player_in_state(0, PS_ROUND_WON));
  EXPECT_EQ(turn_timer_running(), 0);
}

// In the attract demonstration a human slot stays waiting while the timer still runs.
TEST_F(TurnStartTest, InTheAttractDemonstrationAHumanSlotStaysWaiting) {
  mode_set_demo_active(1);
  turn_setup(0);
  EXPECT_TRUE(player_in_state(0, PS_WAITING));
  EXPECT_EQ(turn_timer_running(), 1);
}

TEST_F(TurnStartTest, TheCpuIsHandedLastTurnsWindAndItsOpponent) {
  struct Case {
    int slot, slot0_active, demo, opponent;
  };
  // The CPU opposes slot 0 when slot 0 is active, else slot 1. In the demonstration the CPU plays
  // slot 0 against CPU_SLOT.
  const Case cases[] = {{CPU_SLOT, 1, 0, 0}, {CPU_SLOT, 0, 0, 1}, {0, 1, 1, CPU_SLOT}};
  for (const Case& c : cases) {
    player_set_slot_active(0, c.slot0_active);
    player_set_slot_active(CPU_SLOT, 1);
    mode_set_demo_active(c.demo);
    weather_set_wind(120, 12.0);
    turn_setup(c.slot);
    EXPECT_EQ(mode_cpu_turn_active(), 1);
    EXPECT_EQ(cpu_turn()->me, player_record(c.slot));
    EXPECT_EQ(cpu_turn()->opponent, player_record(c.opponent));
    // The CPU receives the 12.0 force from before this turn's change of wind, and turn_end clears
    // the CPU flag for the next case.
    EXPECT_EQ(cpu_turn()->wind, 12.0);  // before this turn's change
    EXPECT_NE(weather_wind(), 120);
    EXPECT_EQ(turn_timer_running(), 1);
    turn_end();
  }
}

TEST_F(TurnStartTest, TheFirstSetUpWithTheRoundClockAtZeroStartsSuddenDeath) {
  // The turn start takes the last second, bringing the clock from 1 to 0. Sudden death then starts
  // with particle set 13 and a centre blink, and the timer waits for the banner.
  turn_set_round_clock(1);
  calls_until_start();  // the turn start takes the last second
  EXPECT_EQ(turn_round_clock(), 0);
  EXPECT_EQ(weather_sudden_death(), 1);
  EXPECT_EQ(turn_timer_running(), 0);  // until the banner has left
  EXPECT_EQ(player_centre_blink(), 1);
  EXPECT_EQ(weather_particle_set(), 13);
}

// --- Timer
// ------------------------------------------------------------------------------------------

TEST_F(TurnStartTest, ATurnTimesOutAfter16TicksOf61FramesAndCosts150More) {
  // The turn start takes the clock from 100 to 99. The 16 ticks of 61 frames (976) take 16 more,
  // to 83. Timing out leaves 0 seconds, which adds 150 to the charge as in the cost cases.
  turn_set_round_clock(100);
  calls_until_start();
  EXPECT_EQ(turn_round_clock(), 99);  // the turn start takes a second
  snd_sfx_log_clear();
  int frames = 0;
  while (turn_timer_running()) {
    turn_timer_step();
    frames++;
    ASSERT_LE(frames, 2000);
  }
  EXPECT_EQ(frames, 16 * 61);
  EXPECT_EQ(turn_round_clock(), 99 - 16);
  EXPECT_EQ(turn_secs(), 0);
  // Ticks to 14..6 sound 274, to 5..0 sound 275; the sixteenth ends the turn silently.
  EXPECT_EQ(sfx_count(274), 9);
  EXPECT_EQ(sfx_count(275), 6);
  EXPECT_EQ(a->last_delay, 660 + 150);
  EXPECT_EQ(turn_requested(), 1);
}

// The how-to timer runs 20 ticks, stays running at 0 seconds, and never ends the turn.
TEST_F(TurnStartTest, InTheHowToPlayDemonstrationTheTimerNeverEndsTheTurn) {
  mode_set_howto_active(1);
  calls_until_start();
  for (int f = 0; f < 20 * 61; f++) turn_timer_step();
  EXPECT_EQ(turn_timer_running(), 1);
  EXPECT_EQ(turn_secs(), 0);
}

TEST_F(TurnTest, TheRoundClockNeverGoesBelowZero) {
  // The clamp holds both when the timer ticks and when the setter is given -5.
  turn_set_round_clock(0);
  turn_start_timer(0);
  EXPECT_EQ(turn_round_clock(), 0);
  turn_set_timer_running(1);
  for (int f = 0; f < 200; f++) turn_timer_step();
  EXPECT_EQ(turn_round_clock(), 0);
  turn_set_round_clock(-5);
  EXPECT_EQ(turn_round_clock(), 0);
}

TEST_F(TurnTest, TheTimerStandsOnItsSlotsSideAndHidesInTheDemonstrations) {
  solid(TIMER_TURN_SECONDS[15], 32, 20, 0xFF0000);
  solid(TIMER_MINUTES[1], 8, 10, 0x00FF00);
  solid(TIMER_COLON, 4, 10, 0x0000FF);
  solid(TIMER_SECONDS[30], 16, 10, 0xFFFF00);
  struct Case {
    int slot, cpu, x;
  };
  // Slot 0's timer sits at x 24, and slot 1's or the CPU's at x 264. The minutes, colon and
  // seconds pictures sit 4 left, 6 right and 12 right of it on row 47.
  const Case cases[] = {{0, 0, 24}, {1, 0, 264}, {CPU_SLOT, 1, 264}};
  for (const Case& c : cases) {
    player_set_slot_active(1, c.cpu ? 0 : 1);
    player_set_slot_active(CPU_SLOT, c.cpu);
    // The turn start takes 91 to 90, so minute picture 1 and seconds picture 30 are drawn.
    turn_set_round_clock(91);  // the turn start makes it 1:30
    turn_start_timer(c.slot);
    turn_set_timer_running(1);
    frame([] { turn_timer_step(); });
    EXPECT_EQ(pixel(c.x, 24), 0xFF0000u) << c.slot;
    EXPECT_EQ(pixel(c.x - 4, 47), 0x00FF00u);
    EXPECT_EQ(pixel(c.x + 6, 47), 0x0000FFu);
    EXPECT_EQ(pixel(c.x + 12, 47), 0xFFFF00u);
  }
  mode_set_demo_active(1);
  frame([] { turn_timer_step(); });
  EXPECT_EQ(pixel(264, 24), 0u);
}

TEST_F(TurnTest, PlayTimeZeroGivesAFortySecondRound) {
  struct Case {
    int stored, seconds;
  };
  // Stored values 0, 1 and 5 give 40, 60 and 180 seconds.
  for (const Case& c : {Case{0, 40}, Case{1, 60}, Case{5, 180}}) {
    eeprom_write_u8(EE_PLAY_TIME, static_cast<uint8_t>(c.stored));
    settings_load();
    turn_start_round_clock();
    EXPECT_EQ(turn_round_clock(), c.seconds);
  }
}

// turn_clear_round takes base delay from the tank's current kind (12 gives 850) and zeroes the
// last delay, the total and the digit pictures.
TEST_F(TurnTest, DelayResetTakesTheKindTheTankHasNow) {
  b->kind = 12;
  b->last_delay = 700;
  b->delay_total = 2000;
  b->delay_digits[3] = DELAY_DIGITS[7];
  turn_clear_round();
  EXPECT_EQ(b->base_delay, 850);
  EXPECT_EQ(b->last_delay, 0);
  EXPECT_EQ(b->delay_total, 0);
  EXPECT_EQ(b->delay_digits[3], 0u);
  EXPECT_EQ(player_tank(CPU_SLOT)->base_delay, 660);  // kind 0 before any battle
}

TEST_F(TurnTest, TheTurnMarkerBobs35PixelsAboveTheMovingTank) {
  solid(TURN_MARKERS[1], 6, 6, 0x00FF00, 2);
  // Slot 1 joined first, so the try picks it and b carries the marker.
  turn_set_current_slot(1);
  player_record(0)->join_time = 1;
  player_record(1)->join_time = 0;
  turn_reset_cycle();
  turn_end();
  turn_try_start();
  ASSERT_EQ(turn_current_slot(), 1);
  camera_center(b->x, b->y);
  frame([this] { hud_turn_marker_step(b); });
  // The marker's pixel is lit exactly 35 rows above b's screen position, and the row above that is
  // empty.
  EXPECT_EQ(pixel(b->x - camera_x(), b->y - camera_y() - 35), 0x00FF00u);
  EXPECT_EQ(pixel(b->x - camera_x(), b->y - camera_y() - 36), 0u);
}

}  // namespace
