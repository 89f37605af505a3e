// Battlefield objects: fires (shot kind 1), gas clouds (kind 9), mines (kind 17) and supply
// crates dropped by a plane, each in a pool of 10 kept in creation order.
#pragma once

#include <cstdint>

#include "assets/res.h"
#include "battle/records.h"

constexpr int OBJECT_POOL_SIZE = 10;

struct FireRecord {
  int32_t x, y;
  int32_t anim_frame, anim_frames, anim_tick, anim_ticks;
  int32_t spreads;
  int32_t in_use;
  FireRecord* next;
};

struct CloudRecord {
  int32_t x, y;
  int32_t anim_frame, anim_frames, anim_tick, anim_ticks;
  int32_t drift_tick, drift_period, drift_step;
  int32_t in_use;
  CloudRecord* next;
};

struct MineRecord {
  int32_t x, y;
  int32_t unused;
  ResId sprite;
  int32_t anim_frame, anim_frames, anim_tick, anim_ticks;
  ShellRecord shell;  // the shell that laid the mine, used when it goes off
  int32_t in_use;
  MineRecord* next;
};

// Crate phases.
enum CratePhase : int32_t {
  CRATE_PLANE_IN = 0,
  CRATE_RELEASED = 1,
  CRATE_FALLING = 2,
  CRATE_BURSTING = 3,
  CRATE_LANDED = 4,
};

struct CrateRecord {
  int32_t x, y;
  double pos_x, pos_y;
  int32_t prev_x, prev_y;
  double drag;
  double mass;
  double vx, vy;
  int32_t item;
  int32_t phase;
  ResId sprite;
  int32_t anim_frame, anim_frames, anim_tick, anim_ticks;
  int32_t in_use;
  CrateRecord* next;
};

// Pictures: each animation is anchored at the object's ground pixel (the plane at its centre,
// the falling crate under its parachute at the crate's bottom); the landed crate is drawn from
// its top-left corner 10 left and 17 above its pixel, about 20 x 18.
constexpr ResId FIRE_PICTURE = 0xFE65CC1C;
constexpr ResId CLOUD_PICTURE = 0xFE4C9CF4;
constexpr ResId MINE_PICTURE = 0xFE77F5C4;
constexpr ResId PLANE_PICTURE = 0xFE65D134;
constexpr ResId CRATE_FALLING_PICTURE = 0xFEFDAEA8;
constexpr ResId CRATE_LANDED_PICTURE = 0xFDB1136C;
constexpr ResId CRATE_BURST_PICTURE = 0xFE4342FC;

// --- Fires ---
// A fire resting on the ground near (x, y); 0 while it rains, when the pool is full or no
// ground is within 11 pixels.
int obj_start_fire(int x, int y);
void obj_update_fires();
int obj_tank_touches_fire(const TankRecord* t);
// At each turn set-up: every fire that has not spread lights one on each side.
int obj_fires_spread();
void obj_fires_clear();
void obj_blast_puts_out_fires(const ShellRecord* s);
int obj_fires_count();

// --- Gas clouds ---
int obj_start_cloud(int x, int y);
void obj_update_clouds();
int obj_tank_in_cloud(const TankRecord* t);
// After each wind change: the drift step and period of every cloud.
void obj_set_cloud_drift();
void obj_clouds_clear();
int obj_clouds_count();

// --- Mines ---
// What a mine's going off does with the shell it keeps: the explosion step, which the world
// installs when the game connects its parts (world_connect). A blast sets off mines that explode
// in turn, so the call runs inside the step that set the mine off, in the same order as any
// other explosion of that step. Without it a mine that goes off only disappears.
using ObjMineBlast = int (*)(ShellRecord* s);
void obj_set_mine_blast(ObjMineBlast blast);
// A mine at the shell's hit point keeping a copy of the shell; 0 when it cannot be laid.
int obj_lay_mine(const ShellRecord* s);
void obj_update_mines();
void obj_tank_sets_off_mines(const TankRecord* t);
void obj_blast_sets_off_mines(const ShellRecord* s);
void obj_mines_clear();
int obj_mines_count();

// --- Supply crates ---
// At a turn set-up: one chance in twelve that a plane brings a crate; 1 when it comes (the
// turn then starts when the crate arrives).
int obj_offer_crate();
void obj_update_crates();
int obj_tank_picks_up_crate(TankRecord* t);
void obj_blast_opens_crates(const ShellRecord* s);
void obj_crates_clear();
int obj_crates_count();
// The drop plane's position (drawing and tests).
int obj_plane_x();
int obj_plane_y();

// The end of a battle: every fire, cloud, mine and crate gone.
void obj_clear();

// Read-only walks of the lists in creation order (tests, the CPU planner).
const FireRecord* obj_fires_first();
const CloudRecord* obj_clouds_first();
const MineRecord* obj_mines_first();
const CrateRecord* obj_crates_first();
