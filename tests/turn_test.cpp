// The end of a turn and its delay charge, and the turn set-up the battle needs.
#include <gtest/gtest.h>

#include "tests/battle_fixture.h"

namespace {

using battle_test::BattleWorld;

class TurnTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    // Both tanks are placed on flat ground. a is the tank whose delay each test charges.
    flat_ground(600);
    a = place(0, 0, 300, 1);
    b = place(1, 0, 900, 0);
    // 660 is the base charge that every case starts from. A turn with no extra cost charges
    // exactly this.
    a->base_delay = 660;
  }
  TankRecord* a = nullptr;
  TankRecord* b = nullptr;
};

TEST_F(TurnTest, DelayChargeByTurnCost) {
  struct Case {
    int weapon, item, moved, secs_left, delay;
  };
  // The cases expect weapon 1 to add 100 and any item in use to add 300. Movement adds 10 for each
  // whole 40 points spent (160 → 40, 80 → 20, 39 → 0). Time adds 10 per second short of 15 (0 left
  // → 150, 10 left → 50).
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
    // delay_total is zeroed so that each case checks a single charge rather than a running sum.
    a->delay_total = 0;
    set_turn_secs(c.secs_left);
    charge_turn_delay(a);
    EXPECT_EQ(a->last_delay, c.delay);
    EXPECT_EQ(a->delay_total, c.delay);
  }
}

TEST_F(TurnTest, DelayDigitsSuppressLeadingZeros) {
  set_turn_secs(15);
  a->weapon = 0;
  a->item_in_use = -1;
  a->move_left = a->move_per_turn;
  charge_turn_delay(a);
  // 660 has three digits, so the leading slot is blank (0) and the rest show 6, 6, 0.
  EXPECT_EQ(a->delay_digits[0], 0u);
  EXPECT_EQ(a->delay_digits[1], DELAY_DIGITS[6]);
  EXPECT_EQ(a->delay_digits[2], DELAY_DIGITS[6]);
  EXPECT_EQ(a->delay_digits[3], DELAY_DIGITS[0]);
  // delay_total is not reset here, so this charge adds on to the earlier 660.
  a->base_delay = 10005;
  charge_turn_delay(a);  // 10005 or more keeps the pictures
  EXPECT_EQ(a->delay_digits[1], DELAY_DIGITS[6]);
  EXPECT_EQ(a->delay_total, 660 + 10005);
}

TEST_F(TurnTest, EndTurnHandsBackAndRequestsTheNext) {
  set_current_slot(0);
  set_player_state(0, PS_AIMING);
  set_timer_running(1);
  set_cpu_turn_active(1);
  menu_set_selection(4);
  // end_turn stops the timer and the CPU turn, stores the menu selection in the player's cursor,
  // charges the delay and requests the next turn.
  end_turn();
  EXPECT_EQ(timer_running(), 0);
  EXPECT_EQ(cpu_turn_active(), 0);
  EXPECT_EQ(turn_request(), 1);
  EXPECT_TRUE(player_in_state(0, PS_WAITING));
  EXPECT_EQ(player_record(0)->menu_cursor, 4);
  EXPECT_EQ(a->last_delay, 660);
}

TEST_F(TurnTest, NoNewTurnOnceSomeoneHasLost) {
  set_current_slot(0);
  player_record(1)->state = PS_DEFEATED;
  player_record(0)->state = PS_ROUND_WON;
  set_turn_request(0);
  // With slot 1 defeated, end_turn neither requests a turn nor moves slot 0 out of its won state.
  end_turn();
  EXPECT_EQ(turn_request(), 0);
  EXPECT_TRUE(player_in_state(0, PS_ROUND_WON));
}

TEST_F(TurnTest, SetupTurnGivesControlToTheSlot) {
  a->move_left = 3;
  a->item_in_use = 5;
  a->immobile_turns = 2;
  b->poisoned = 1;
  player_record(0)->menu_cursor = 5;
  snd_sfx_log_clear();
  // setup_turn restores the saved menu cursor, refills movement from the tank kind, clears the
  // item, counts immobility down by one, sets the player aiming and starts the timer.
  setup_turn(0);
  EXPECT_EQ(menu_selection(), 5);
  EXPECT_EQ(a->move_left, TANK_KIND_TABLE[0].move_points);
  EXPECT_EQ(a->item_in_use, -1);
  EXPECT_EQ(a->immobile_turns, 1);
  EXPECT_EQ(b->hp, 1200 - 120);  // the poison bites every tank at each turn start
  EXPECT_TRUE(player_in_state(0, PS_AIMING));
  EXPECT_EQ(timer_running(), 1);
  EXPECT_EQ(sfx_count(274), 1);
  set_timer_running(0);
  player_record(1)->state = PS_DEFEATED;
  setup_turn(1);
  EXPECT_EQ(timer_running(), 0);  // refused: the set-up stops
}

}  // namespace
