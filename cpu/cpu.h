// CPU opponent: the turn driver. At a CPU turn's set-up the planner starts on copies of the
// tank; every frame of the turn the driver lets it think and then plays the queued commands.
// The planner (cpu/planner.h) and the command queue (cpu/queue.h) come with this header.
#pragma once

#include "battle/tank.h"
#include "cpu/planner.h"
#include "cpu/queue.h"

// From turn_setup: empties the queue and starts a plan for `slot` against `opponent_slot`
// with the current wind force and the skill for GAME LEVEL and the match's stage.
void cpu_start_turn(int slot, int opponent_slot, int stage);
// Once per frame from the HUD step for the current slot and its tank; acts only while the turn
// timer runs, and only for slot 2 or, during a demonstration, for any slot. 1 while the planner
// is still thinking (the HUD then shows the turn marker); a finished turn is reported to the
// turn cycle (TURN_EVENT_CPU_DONE).
int cpu_driver_step(int slot, TankRecord* t);
// The running turn's context (tests and the trace).
CpuTurn* cpu_turn();
