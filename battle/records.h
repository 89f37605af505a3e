// The battle world's records: the tank, shell and player slot records and the constants that
// size them. Every step of the world includes this; the records carry no behaviour of their own.
#pragma once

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

constexpr int SHOT_KINDS = 26;

struct TrailPoint {
  int32_t x, y;
};

struct ShellRecord {
  int32_t kind;  // shot kind 0..25; -1 for the invisible carrier of kind 23
  int32_t item_shot;
  int32_t item_in_use;
  int32_t x, y;
  int32_t prev_x, prev_y;
  double pos_x, pos_y;
  double vx, vy;
  double dir_rad;
  int32_t dir_deg;
  double drag;
  double mass;
  TankRecord* owner;
  int32_t anim_frame, anim_frames, anim_tick, anim_ticks;
  ResId sprite;
  int32_t dir_index;
  int32_t damage;
  int32_t blast_radius;
  int32_t crater_depth;
  int32_t trail1_on;
  TrailPoint trail1[14];
  int32_t trail1_head;
  int32_t trail2_on;
  TrailPoint trail2[9];
  int32_t trail2_head, trail2_tick;
  int32_t trail3_on;
  TrailPoint trail3[20];
  int32_t trail3_head;
  int32_t hits_left;
  int32_t children;
  ShellRecord* parent;
  int32_t weave_side;
  int32_t weave_counter;
  int32_t frozen;
  int32_t beam_phase;
  int32_t step_period, step_countdown;
  int32_t homing_countdown;
  TankRecord* homing_target;
  int32_t in_use;
  ShellRecord* next;
};

// Player states; value 3 is never used.
enum PlayerState : int32_t {
  PS_AIMING = 1,
  PS_ITEM_MENU = 2,
  PS_WAITING = 4,
  PS_DEFEATED = 5,
  PS_ROUND_WON = 6,
  PS_DRAW = 7,
  PS_LOOKING = 8,
};

constexpr int PLAYER_SLOTS = 3;
constexpr int CPU_SLOT = 2;

struct PlayerRecord {
  int32_t tank_count;
  int32_t current_tank;
  int32_t state;
  int32_t score;
  int32_t total_delay;
  int64_t join_time;
  TankRecord tank;
  int32_t matches_won;
  int32_t rank_level;
  ResId rank_badge;
  int32_t banner_x;
  double banner_xf;
  int32_t banner_timer;
  double banner_speed;
  ResId banner_image;
  int32_t prompt_x, prompt_y;
  int32_t prompt_blink;
  ResId prompt_image;
  int32_t menu_cursor;
  int32_t round_wins;
  int32_t stars_x, stars_y;
  int32_t stars_dx;
  int32_t star_blink;
};
