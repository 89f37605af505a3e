// Explosions: what a shell's hit does (damage by distance, shot-kind and item effects, the
// crater, settling), the explosion picture and its debris, and the shield item.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"
#include "battle/records.h"

constexpr int EXPLOSION_POOL_SIZE = 11;
constexpr int MAX_PARTICLES = 70;
constexpr int SHIELD_POOL_SIZE = 2;

struct Particle {
  int32_t x, y;
  double pos_x, pos_y, vx, vy, drag, gravity;
  ResId image;
};

struct ExplosionRecord {
  int32_t x, y;
  int32_t kind;
  int32_t particle_count;
  Particle particles[MAX_PARTICLES];
  int32_t anim_frame, anim_frames, anim_tick, anim_ticks;
  ResId sprite;
  int32_t in_use;
  ExplosionRecord* next;
};

struct ExplosionKind {
  ResId animation;  // 0 for none
  int particles;
  int debris_set;
};

// Each explosion animation is a burst anchored at its centre (the impact pixel), 6-12 frames
// of 2-3 frames each, roughly twice the blast radius across; it plays once.
constexpr std::array<ExplosionKind, SHOT_KINDS> EXPLOSION_KINDS = {{
    {0xFE47B388, 70, 1}, {0xFE4342FC, 60, 0}, {0, 70, 0},          {0, 50, 0},
    {0xFE3E5F48, 70, 0}, {0xFE4342FC, 70, 0}, {0xFE451404, 70, 0}, {0xFE46F67C, 50, 0},
    {0xFE49711C, 70, 0}, {0xFE4C9CF4, 40, 0}, {0xFE5557C4, 40, 0}, {0xFE5557C4, 40, 0},
    {0xFE58B124, 50, 0}, {0xFE58B124, 40, 0}, {0xFEEA3B3C, 0, 0},  {0xFEEBC9A4, 0, 0},
    {0xFE518CB0, 40, 0}, {0xFE3E5F48, 0, 0},  {0xFE4D1C38, 0, 0},  {0xFE6035F4, 0, 0},
    {0xFE5A5CA8, 0, 0},  {0xFE5C5448, 0, 0},  {0xFE5D7C74, 0, 0},  {0xFE6035F4, 0, 0},
    {0xFE3E5F48, 40, 0}, {0xFE4342FC, 30, 0},
}};

// Debris pieces (small rocks and sparks, top-left anchored, single frame).
constexpr std::array<ResId, 14> DEBRIS_SET0 = {
    0xFDB0B688, 0xFDB0B76C, 0xFDB0B7D4, 0xFDB0B8FC, 0xFDB0B94C, 0xFDB0BA44, 0xFDB0BB28,
    0xFDB0BC50, 0xFDB0BD48, 0xFDB0BEA0, 0xFDB0BF84, 0xFDB0BFE0, 0xFDB0C030, 0xFDB0C1C0};
constexpr std::array<ResId, 12> DEBRIS_SET1 = {0xFDB0C210, 0xFDB0CFC4, 0xFDB0C358, 0xFDB0CEF4,
                                               0xFDB0C450, 0xFDB0CE38, 0xFDB0C534, 0xFDB0CC70,
                                               0xFDB0C6BC, 0xFDB0CB00, 0xFDB0C884, 0xFDB0C9CC};

// An explosion as the headless runner's trace shows it.
struct ExplosionLogEntry {
  int x, y, kind;
};
constexpr int EXPLOSION_LOG_SIZE = 32;

// The whole explosion of s at (s.x, s.y); 1 when something exploded.
int explosion_explode_shell(ShellRecord* s);
// Damage, item effects and crater: the first half of explosion_explode_shell.
int explosion_detonate(ShellRecord* s);
// The damage or item effect of s on one tank; 1 when the tank was within reach.
int explosion_hits_tank(ShellRecord* s, TankRecord* t);
// Items 6..10 on a tank in the blast; 0 for other items.
int explosion_apply_item_effect(ShellRecord* s, TankRecord* t);
// Item 5: the shot carries its tank to where it landed; 1 when it did.
int explosion_teleport_by_shot(ShellRecord* s);
// Erases an ellipse rx wide on each side and ry high above and below picture row row.
void explosion_cut_crater(int cx, int row, int rx, int ry);
// Once per battle frame: explosion pictures and debris.
void explosion_update();
// 1 while some explosion is still shown (the next turn waits for it).
int explosion_running();
// Item 4: a shield for t; 0 when it already has one or both are taken.
int explosion_add_shield(TankRecord* t);
// Before each ground search: 1 when a falling shell reaches a shielded tank (the shield breaks).
int explosion_shield_blocks(ShellRecord* s);

// The end of a battle: no explosion running, no shield up.
void explosion_clear();
// Explosions since the last clear (the runner clears the log once per frame).
void explosion_log_add(int x, int y, int kind);
const ExplosionLogEntry* explosion_log(int* count);
void explosion_log_clear();
