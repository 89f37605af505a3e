// Tank kinds and states: the kind table, the animation state machine and the item slots, what
// every step of the battle world asks of a tank before it moves, fires or takes damage.
#pragma once

#include <array>
#include <cstdint>

#include "battle/records.h"

// One row of the kind table.
struct TankKind {
  int32_t defence;
  int32_t move_points;
  int32_t damage[2];
  int32_t angle_high;
  int32_t display_stat;
  int32_t angle_low;
  int32_t charge_rate;
  int32_t shot_kind[2];
  int32_t fire_frame;
  int32_t muzzle_dx, muzzle_dy;
  int32_t radius0, depth0, radius1, depth1;
  int32_t base_delay;
};
static_assert(sizeof(TankKind) == 18 * sizeof(int32_t));

// Rows 0..11 are the selectable characters, row 12 the hidden one.
constexpr std::array<TankKind, TANK_KINDS> TANK_KIND_TABLE = {{
    {80, 160, {240, 120}, 90, 36, 0, 1, {0, 1}, 5, 4, -14, 24, 16, 10, 6, 660},
    {77, 176, {264, 80}, 80, 36, 15, 1, {2, 3}, 5, 4, -14, 18, 14, 15, 11, 670},
    {70, 152, {112, 336}, 45, 34, 25, 1, {4, 5}, 5, 4, -14, 40, 30, 16, 10, 680},
    {94, 200, {184, 120}, 40, 37, 0, 1, {6, 7}, 5, 4, -14, 30, 24, 20, 12, 660},
    {98, 192, {192, 120}, 40, 38, 0, 1, {8, 9}, 5, 4, -14, 26, 20, 12, 8, 660},
    {93, 180, {96, 72}, 40, 48, 20, 1, {10, 11}, 5, 4, -14, 19, 19, 15, 11, 660},
    {92, 176, {144, 48}, 45, 42, 30, 1, {12, 13}, 5, 4, -14, 30, 22, 10, 6, 670},
    {74, 256, {176, 80}, 33, 40, 0, 1, {14, 15}, 5, 4, -14, 30, 22, 14, 8, 640},
    {92, 176, {176, 256}, 45, 38, 5, 1, {16, 17}, 5, 4, -14, 26, 20, 20, 14, 660},
    {72, 224, {160, 216}, 55, 48, 20, 1, {18, 19}, 5, 4, -14, 26, 20, 33, 24, 650},
    {84, 172, {184, 152}, 50, 47, 15, 1, {20, 21}, 5, 4, -14, 26, 19, 14, 8, 650},
    {73, 256, {176, 132}, 40, 44, 0, 1, {22, 23}, 5, 4, -14, 32, 22, 20, 16, 630},
    {100, 192, {176, 52}, 45, 50, 20, 1, {24, 25}, 5, 4, -14, 30, 22, 10, 6, 850},
}};

// The sound of a tank that gets stuck.
constexpr int SFX_TANK_STUCK = 264;

// 1 when the tank is in state s; for TS_DANGER the low hit-point test (45 % for kind 11).
int tank_in_state(const TankRecord* t, int s);
// Requests a state with its refusal and redirection rules; 1 when the state was set.
int tank_set_state(TankRecord* t, int s);
// Sets a state without the checks: picture, counters and animation position reset.
void tank_force_state(TankRecord* t, int s);
// 1 when some tank of an active slot is in free fall (the turn start waits for it).
int tank_any_falling();
// Stores an item in the first empty slot; 0 when all four are full.
int tank_add_item(TankRecord* t, int item);
