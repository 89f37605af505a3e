// Turn cycle state: whose turn it is, the turn request, the turn timer and round clock, the end
// of a turn with its delay charge, and the CPU-planning flag that silences tank operations.
#pragma once

#include <cstdint>

#include "assets/res.h"

struct TankRecord;

// Slot whose turn it is; -1 before the first turn of a round.
int current_slot();
void set_current_slot(int slot);
// Set when a new turn is wanted; the battle loop tries to start one every frame while set.
int turn_request();
void set_turn_request(int on);
// The turn timer counts (and every control is live) only while this is set.
int timer_running();
void set_timer_running(int on);
// Seconds left in the current turn (15 at its start).
int turn_secs();
void set_turn_secs(int secs);
// Seconds left in the round; never below 0.
int round_clock_seconds();
void set_round_clock(int secs);
// At every map load: the round clock starts from the PLAY TIME setting.
void start_round_clock();

// 1 while the CPU opponent works out its turn on copies of its tank.
int cpu_turn_active();
void set_cpu_turn_active(int on);

// Ends the current turn: players back to waiting, a new turn requested, the delay charged.
void end_turn();
// Adds one turn's cost to the tank's turn delay and rebuilds its delay digits.
void charge_turn_delay(TankRecord* t);
// Hands control to a slot at the start of its turn.
void setup_turn(int slot);

// Delay digit pictures 0..9 (about 8 x 10, top-left anchored), shown on the HUD after a turn.
// 0 and 1 have fixed ids; 2..9 are ours, in the match range 0xFC13xxxx.
constexpr ResId DELAY_DIGITS[10] = {0xFDBED1E4, 0xFDBEE1C8, 0xFC130002, 0xFC130003, 0xFC130004,
                                    0xFC130005, 0xFC130006, 0xFC130007, 0xFC130008, 0xFC130009};
