// CPU command queue: the six-node queue the planner and the how-to-play script fill, and the
// interpreter that plays its commands on a tank through the same operations as the controls.
#pragma once

#include <cstdint>

#include "battle/tank.h"

// Command codes of CpuCommand::code.
enum CpuCommandCode : int32_t {
  CPU_NONE = -1,
  CPU_MOVE = 0,          // count steps in direction arg (0 left, 1 right)
  CPU_FIRE = 1,          // faces arg and fires at velocity (vx, vy)
  CPU_AIM = 2,           // count frames of tank_aim(arg)
  CPU_END = 3,           // end of plan: holds the head of the queue until the turn ends
  CPU_ITEM = 4,          // uses item slot item_slot
  CPU_PASS = 5,          // nothing: the driver ends the turn
  CPU_OPEN_MENU = 6,     // the player opens the battle menu
  CPU_MENU_STEP = 7,     // menu selection - 1 (arg 0) or + 1 (arg 1)
  CPU_MENU_SELECT = 8,   // runs the selected menu entry
  CPU_CHARGE = 9,        // count frames of charging from power 0
  CPU_LOOK = 10,         // the player starts looking around
  CPU_SCROLL = 11,       // count frames of scrolling: arg 1 down, arg 2 left
  CPU_BACK_TO_AIM = 12,  // the player leaves the menu or the look mode
};

constexpr int CPU_QUEUE_NODES = 6;

// Empties the queue (each CPU turn start, round_clear_battle, each how-to-play step).
void cpu_queue_clear();
// Copies code, count, arg, vx, vy and item_slot into the first free node and appends it; 0 when
// all six nodes are in use.
int cpu_queue_push(const CpuCommand& cmd);
// Code of the last queued command, CPU_NONE when the queue is empty (read by the planner).
int cpu_queue_last_code();
// Commands waiting in the queue, and the i-th of them from the head (null past the end).
int cpu_queue_length();
const CpuCommand* cpu_queue_at(int i);
// Takes the head command into t->cpu_plan and starts it (an end command stays at the head);
// 0 for a pass and for an empty queue (cpu_plan.code is then CPU_NONE), 1 otherwise.
int cpu_command_start(TankRecord* t);
// Runs t->cpu_plan for one frame; 1 when it has finished.
int cpu_command_step(TankRecord* t);
