/*
 * Keeps failed archive ids in a fixed open-addressing hash set of 8192 slots with at most 4096 in
 * use, so it stays at most half full and every linear probe ends at the id or at an empty slot.
 * Marks past the cap are dropped, and forgetting resets the whole set at once.
 */
#include "assets/res_failed.h"

#include <array>

namespace {

constexpr int FAILED_SLOTS = 2 * RES_FAILED_MAX;  // open addressing, at most half full
static_assert((FAILED_SLOTS & (FAILED_SLOTS - 1)) == 0, "probe mask needs a power of two");

struct FailedState {
  std::array<uint32_t, FAILED_SLOTS> ids{};
  std::array<uint8_t, FAILED_SLOTS> used{};
  int count = 0;
};

FailedState failed;

uint32_t first_slot(uint32_t id) {
  // The mask keeps the product's low bits, giving a slot from 0 to 8191.
  return (id * 2654435761u) & (FAILED_SLOTS - 1);
}

// The slot holding id, or the empty slot where it would go.
uint32_t find_slot(uint32_t id) {
  uint32_t slot = first_slot(id);
  while (failed.used[slot] && failed.ids[slot] != id) slot = (slot + 1) & (FAILED_SLOTS - 1);
  return slot;
}

}  // namespace

void res_failed_mark(uint32_t id) {
  const uint32_t slot = find_slot(id);
  // A repeated id leaves the count unchanged, and so does any mark once 4096 are held.
  if (failed.used[slot] || failed.count >= RES_FAILED_MAX) return;
  failed.used[slot] = 1;
  failed.ids[slot] = id;
  ++failed.count;
}

int res_failed_known(uint32_t id) {
  return failed.used[find_slot(id)] ? 1 : 0;
}

void res_failed_forget() {
  if (failed.count == 0) return;
  failed = FailedState{};
}

int res_failed_count() {
  return failed.count;
}
