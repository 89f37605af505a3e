/*
 * Keeps the running battle's turn values in one file-local record behind plain getters and
 * setters, and a first-in, first-out queue of world events. turn_report appends at the end;
 * turn_take_event removes from the front and shifts the rest down.
 */
#include "match/turn_state.h"

#include <array>

namespace {

// The turn values of the running battle, and the events reported since the turn cycle last
// looked.
struct TurnValues {
  int current_slot = -1;
  int requested = 0;
  int timer_running = 0;
  int secs = 15;
  int round_clock = 0;
  std::array<TurnEvent, TURN_EVENT_QUEUE> events{};
  // Events pending are events[0..event_count-1], oldest first.
  int event_count = 0;
};

TurnValues values;

}  // namespace

int turn_current_slot() {
  return values.current_slot;
}
void turn_set_current_slot(int slot) {
  values.current_slot = slot;
}
int turn_requested() {
  return values.requested;
}
void turn_set_requested(int on) {
  values.requested = on;
}
int turn_timer_running() {
  return values.timer_running;
}
void turn_set_timer_running(int on) {
  values.timer_running = on;
}
int turn_secs() {
  return values.secs;
}
void turn_set_secs(int secs) {
  values.secs = secs;
}
int turn_round_clock() {
  return values.round_clock;
}
void turn_set_round_clock(int secs) {
  // Negative input is stored as 0, so a clock of 1 reduced by 2 reads 0.
  values.round_clock = secs < 0 ? 0 : secs;
}

void turn_report(TurnEvent event) {
  // Once TURN_EVENT_QUEUE events wait, further reports are discarded.
  if (values.event_count < TURN_EVENT_QUEUE) values.events[values.event_count++] = event;
}

int turn_take_event() {
  if (values.event_count == 0) return -1;
  const TurnEvent first = values.events[0];
  // Shifting down keeps the oldest event at index 0 for the next take.
  for (int i = 1; i < values.event_count; i++) values.events[i - 1] = values.events[i];
  values.event_count--;
  return first;
}
