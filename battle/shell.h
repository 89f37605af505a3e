// Shells: the pool of 9 shell records, the 26 shot kinds, launching a shot's shells at
// the fire frame, flight under wind, drag and gravity, the ground search along each step,
// homing, weaving children, smoke trails and drawing.
#pragma once

#include <array>
#include <cstdint>

#include "battle/records.h"

constexpr int SHELL_POOL_SIZE = 9;

struct ShotKind {
  int32_t hits;
  int32_t trail2;
  int32_t trail3;
  int32_t unused;
  double drag;
  double mass;
};

constexpr std::array<ShotKind, SHOT_KINDS> shell_make_shot_kinds() {
  std::array<ShotKind, SHOT_KINDS> kinds{};
  for (int k = 0; k < SHOT_KINDS; k++) kinds[k] = {1, 0, 0, 0, 0.006, 5.0};
  kinds[10].hits = 4;
  for (int k : {1, 6, 7, 8, 9, 10, 11, 12, 24}) kinds[k].trail2 = 1;
  for (int k : {14, 15, 18, 19, 22, 23}) kinds[k].trail3 = 1;
  return kinds;
}
constexpr std::array<ShotKind, SHOT_KINDS> SHOT_KIND_TABLE = shell_make_shot_kinds();
static_assert(SHOT_KIND_TABLE[10].hits == 4 && SHOT_KIND_TABLE[23].trail3 == 1);

// A shell created this frame, as the headless runner's trace shows it.
struct ShellLaunch {
  int slot;
  int kind;
  double x, y, vx, vy;
};
constexpr int SHELL_LAUNCH_LOG_SIZE = 32;

// Takes a free pool record, copies the template in and appends it to t's list; 0 when full.
int shell_add(TankRecord* t, const ShellRecord& tmpl);
// Removes s (and its parent once the parent's last child is gone); 1 when t has no shells left.
int shell_remove(TankRecord* t, ShellRecord* s);
// Frees the whole pool and empties t's list.
void shell_clear(TankRecord* t);
// At the firing tank's fire frame: builds and creates the shot's shells; 0 when the pool ran
// out (the shells already created fly on).
int shell_launch_shot(TankRecord* t);
// Once per frame while t has shells; 0 when the last one is gone (the shot is over).
int shell_update(TankRecord* t);
// The ground search along the last step; 1 when the shell hit.
int shell_collide(ShellRecord* s);
// One step of flight; 0 when a homing shell exploded at its target.
int shell_move(ShellRecord* s);
// Kinds 11 and 25: 0 no lock, 1 locked and flying at the target, 2 explode now.
int shell_home(ShellRecord* s);
// Children of kinds 15 and 23: the parent's velocity turned 14 degrees to one side.
void shell_weave(ShellRecord* s);
// Shells in the pool now (the trace's live count).
int shell_live_count();

// Shells created since the last clear (the runner clears the log once per frame).
const ShellLaunch* shell_launch_log(int* count);
void shell_log_clear();
