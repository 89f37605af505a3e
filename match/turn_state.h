// Turn values: whose turn it is, whether the turn timer runs, the seconds left in the turn and
// the round, and the events the battle world reports to the turn cycle. The turn cycle
// (match/turn.h) writes the values and acts on the events; the world only reads and reports.
#pragma once

// What happened in the world that the turn cycle must act on, in the order it happened.
enum TurnEvent : int {
  TURN_EVENT_SHOT_OVER,      // the moving tank's last shell is gone: the turn ends
  TURN_EVENT_PASSED,         // the pass entry of the battle menu: the turn ends
  TURN_EVENT_REPAIRED,       // the repair item was used: the turn ends
  TURN_EVENT_CPU_DONE,       // the CPU has nothing left to play: the turn ends
  TURN_EVENT_CRATE_ARRIVED,  // the supply crate has landed or was taken: the turn starts
  TURN_EVENT_TOUR_ENDED,     // the opening camera tour is over: the first turn starts
};
constexpr int TURN_EVENT_QUEUE = 8;

// Slot whose turn it is; -1 before the first turn of a round.
int turn_current_slot();
void turn_set_current_slot(int slot);
// Set when a new turn is wanted; the battle loop tries to start one every frame while set.
int turn_requested();
void turn_set_requested(int on);
// The turn timer counts (and every control is live) only while this is set.
int turn_timer_running();
void turn_set_timer_running(int on);
// Seconds left in the current turn (15 at its start).
int turn_secs();
void turn_set_secs(int secs);
// Seconds left in the round; never below 0.
int turn_round_clock();
void turn_set_round_clock(int secs);

// By the world: records an event for the turn cycle, which takes it after the world's step in
// the same frame. A full queue drops the event (it never holds more than two).
void turn_report(TurnEvent event);
// By the turn cycle: the oldest event not yet taken, or -1 when there is none.
int turn_take_event();
