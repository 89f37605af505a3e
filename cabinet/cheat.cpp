#include "cabinet/cheat.h"

namespace {

struct CheatSlot {
  int progress = 0;
  int unlocked = 0;
};

struct CheatState {
  int enabled = 0;  // set by the settings hand-over
  std::array<CheatSlot, CHEAT_SLOTS> slots{};
};

CheatState cheat;

int valid_slot(int slot) {
  return slot >= 0 && slot < CHEAT_SLOTS;
}

}  // namespace

void cheat_reset() {
  cheat.slots = {};
}

int cheat_feed(int slot, int direction) {
  if (!cheat.enabled || !valid_slot(slot)) return 0;
  CheatSlot& s = cheat.slots[slot];
  // A wrong press only starts over; it is not taken as the first entry of a new attempt, and it
  // takes back an unlock that was already earned.
  if (direction != CHEAT_SEQUENCE[s.progress]) {
    s = CheatSlot{};
    return 0;
  }
  if (++s.progress < static_cast<int>(CHEAT_SEQUENCE.size())) return 0;
  s.progress = 0;
  s.unlocked = 1;
  return 1;
}

int cheat_unlocked(int slot) {
  return valid_slot(slot) ? cheat.slots[slot].unlocked : 0;
}

int cheat_progress(int slot) {
  return valid_slot(slot) ? cheat.slots[slot].progress : 0;
}

void cheat_set_enabled(int value) {
  cheat.enabled = value ? 1 : 0;
}

int cheat_enabled() {
  return cheat.enabled;
}
