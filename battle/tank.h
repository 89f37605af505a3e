// Tanks: the tank record, the thirteen kinds, the animation state machine, set-up at round start
// and the per-frame update and drawing of one tank.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"

struct PlayerRecord;
struct ShellRecord;

// One command of the CPU opponent's queue; each tank carries its current command in cpu_plan.
struct CpuCommand {
  int32_t code = -1;
  int32_t count = 0;
  int32_t arg = 0;
  double vx = 0.0;
  double vy = 0.0;
  int32_t item_slot = 0;
  int32_t in_use = 0;
  CpuCommand* next = nullptr;
};

// Animation states of a tank.
enum TankState : int32_t {
  TS_IDLE = 0,
  TS_FIDGET_A = 1,
  TS_FIDGET_B = 2,
  TS_MOVING = 3,
  TS_FIRING = 4,
  TS_RECOIL = 5,
  TS_DESTROYED = 6,
  TS_HIT = 7,
  TS_USING_ITEM = 8,
  TS_POISONED = 9,
  TS_DANGER = 10,
  TS_STUCK = 11,
  TS_HURT = 12,
};
constexpr int TANK_STATES = 13;
constexpr int TANK_KINDS = 13;
constexpr int TANK_PITCHES = 5;

// The tank record lives inside its PlayerRecord; it is zero at program start and tank_init sets
// only the fields a round needs, so barrel_angle and items carry over between rounds.
struct TankRecord {
  int32_t kind;
  int32_t state;
  int32_t x, y;
  int32_t prev_x, prev_y;
  double fall_y;
  double fall_speed;
  double fall_drag;
  double fall_mass;
  double slope_rad;
  int32_t slope_deg;
  int32_t pitch;
  int32_t barrel_angle;
  int32_t anim_frame, anim_frames;
  int32_t anim_tick, anim_ticks;
  int32_t anim_loops;
  ResId sprite;
  int32_t facing;
  int32_t falling;
  int32_t angle_min, angle_max;
  int32_t move_left;
  int32_t muzzle_dx, muzzle_dy;
  int32_t hp, hp_max;
  int32_t charge_rate;
  int32_t angle_low, angle_high;
  int32_t move_per_turn;
  int32_t slope_wait;
  int32_t fire_frame;
  int32_t weapon;
  int32_t weapon_kind[2];
  int32_t power;
  int32_t launch_power;
  double launch_vx, launch_vy;
  ShellRecord* shells_head;
  ShellRecord* shells_tail;
  int32_t blast_radius[2];  // per weapon: the blast's horizontal radius
  int32_t crater_depth[2];  // per weapon: the crater's vertical half-height
  int32_t poisoned;
  int32_t aim_lock_turns;
  int32_t immobile_turns;
  int32_t boost_turns;
  int32_t double_move_turns;
  int32_t items[4];
  int32_t item_in_use;
  int32_t defence;
  int32_t weapon_damage[2];
  ResId weapon_icons[4];
  ResId popup_images[4];
  int32_t popup_value;
  int32_t popup_timer;
  int32_t shield_break_plays;
  int32_t shield_anim_frame, shield_anim_frames, shield_anim_tick, shield_anim_ticks;
  CpuCommand cpu_plan;
  int32_t base_delay, last_delay, delay_total;
  ResId delay_digits[4];
  int32_t item_icon_timer;
  ResId item_icon;
  PlayerRecord* owner;
  int32_t move_sound_counter, aim_sound_counter, charge_sound_counter;
};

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

// Sets the tank up for a round (owner already set by the caller): stats, effects, placement on
// a random column with ground, slope and arc.
void tank_init(TankRecord* t, int kind);
// 1 when the tank is in state s; for TS_DANGER the low hit-point test (45 % for kind 11).
int tank_in_state(const TankRecord* t, int s);
// Requests a state with its refusal and redirection rules; 1 when the state was set.
int tank_set_state(TankRecord* t, int s);
// Sets a state without the checks: picture, counters and animation position reset.
void tank_force_state(TankRecord* t, int s);
// 1 when some tank of an active slot is in free fall (the turn start waits for it).
int tank_any_falling();
// One battle frame of a tank: falling, hazards, damage number, drawing, animation, shells.
void tank_frame(TankRecord* t);
