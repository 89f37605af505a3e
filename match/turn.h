// Turn cycle: who moves next (by join time, then by the delay each side has spent), starting,
// setting up and ending turns with their delay charge, the 15-second turn timer and the round
// clock, and the marker over the moving tank.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"
#include "match/turn_state.h"

struct TankRecord;

constexpr int TURN_SECONDS = 15;
constexpr int TICK_FRAMES = 60;       // a tick happens when the frame count passes this
constexpr int TURN_WAIT_FRAMES = 30;  // a turn starts no earlier than this after the request
constexpr int SFX_TIMER_TICK = 274;   // also the turn-start sound
constexpr int SFX_TIMER_LAST_TICKS = 275;

// At every map load: the round clock starts from the PLAY TIME setting.
void turn_start_round_clock();

// Round start: no turn yet, the first one may start at once; the HUD shows the lowest active
// slot's panel.
void turn_reset_cycle();
// The owner of the next turn: every active slot once per cycle, the first cycle of a round by
// join time, later cycles by total delay (ties to the lower slot).
int turn_next_owner();
// The slots of the current cycle in turn order, -1 for empty places (tests).
std::array<int, 3> turn_order();
// By the battle loop each frame while a turn is requested; 1 when a turn was set up.
int turn_try_start();
// Hands control to a slot at the start of its turn (also the camera tour's end and a crate).
void turn_setup(int slot);
// Ends the current turn: players back to waiting, a new turn requested, the delay charged.
void turn_end();
// After each step of the battle world: acts on the events it reported, in order (a crate's
// arrival and the tour's end set the current slot's turn up, every other event ends the turn).
void turn_take_world_events();
// Adds one turn's cost to the tank's turn delay and rebuilds its delay digits.
void turn_charge_delay(TankRecord* t);
// Every map load: the round clock from PLAY TIME, no delay spent, each slot's base delay from
// the kind its tank has now.
void turn_clear_round();

// Arms the timer for the slot's turn: its side's position, 15 seconds, one second off the
// round clock.
void turn_start_timer(int slot);
// Once per frame from the HUD step: counts (a tick every 61 frames) and draws the timer.
void turn_timer_step();
// Frames since the last tick (tests).
int turn_timer_tick_frames();
// Once per battle frame for the slot whose turn it is (-1 before the first turn: only the
// camera and the timer run): the HUD panel, the camera tour or pan, the turn timer and the CPU
// driver, each followed by the turn cycle acting on what it reported.
void turn_hud_step(int slot);

// Delay digit pictures 0..9 (about 8 x 10, top-left anchored), shown on the HUD after a turn.
// 0 and 1 have fixed ids; 2..9 are ours, in the match range 0xFC13xxxx.
constexpr ResId DELAY_DIGITS[10] = {0xFDBED1E4, 0xFDBEE1C8, 0xFC130002, 0xFC130003, 0xFC130004,
                                    0xFC130005, 0xFC130006, 0xFC130007, 0xFC130008, 0xFC130009};
