/*
 * Resolves a shell's landing and animates what follows. explosion_explode_shell calls
 * explosion_detonate, which lays a mine, starts a beam, or hurts each active tank in reach and
 * cuts a crater. It then passes the blast to crates, fires and mines and starts a picture with
 * debris. Pictures come from a fixed pool linked in creation order; explosion_update steps them,
 * and explosion_running stays 1 until none is left.
 */
#include "battle/explosion.h"

#include <algorithm>
#include <cmath>

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/map.h"
#include "battle/objects.h"
#include "battle/tank_art.h"
#include "battle/tank_move.h"
#include "battle/tank_state.h"
#include "match/beam.h"
#include "match/camera.h"
#include "match/players.h"
#include "match/rng.h"

namespace {

// The tanks under a shield, linked in the order they took it: a battle's value, assigned fresh
// when the battle is cleared.
struct ShieldList {
  struct Shield {
    TankRecord* tank;
    int in_use;
    Shield* next;
  };
  std::array<Shield, SHIELD_POOL_SIZE> nodes{};
  Shield* head = nullptr;
};

// The explosion pool's records live for the whole run: clearing a battle empties the list of
// live ones and leaves each record as its last blast left it. Beside them the battle's shields
// and the trace's log of blasts, which the trace empties as it reads it.
struct ExplosionState {
  std::array<ExplosionRecord, EXPLOSION_POOL_SIZE> pool{};
  ExplosionRecord* head = nullptr;
  ExplosionRecord* tail = nullptr;
  ShieldList shields;
  std::array<ExplosionLogEntry, EXPLOSION_LOG_SIZE> log{};
  int log_count = 0;
};

ExplosionState ex;

using Shield = ShieldList::Shield;

// Squared distance in 64 bits, so a far-apart pair cannot overflow int.
int64_t dist2(int x0, int y0, int x1, int y1) {
  int64_t dx = x0 - x1;
  int64_t dy = y0 - y1;
  return dy * dy + dx * dx;
}

// Division rounding toward minus infinity, not toward zero: -7/2 gives -4 where C++ gives -3.
int floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
  return static_cast<int>(q);
}

// Takes the first free record in pool order and appends it at the tail, so updates run in creation
// order; null when the pool is full, and that blast then shows no picture.
ExplosionRecord* take_record() {
  for (ExplosionRecord& r : ex.pool) {
    if (r.in_use) continue;
    r.in_use = 1;
    r.next = nullptr;
    if (ex.tail != nullptr) {
      ex.tail->next = &r;
    } else {
      ex.head = &r;
    }
    ex.tail = &r;
    return &r;
  }
  return nullptr;
}

void remove_record(ExplosionRecord* e) {
  ExplosionRecord* prev = nullptr;
  for (ExplosionRecord* r = ex.head; r != nullptr; prev = r, r = r->next) {
    if (r != e) continue;
    if (prev != nullptr) {
      prev->next = r->next;
    } else {
      ex.head = r->next;
    }
    if (ex.tail == r) ex.tail = prev;
    r->in_use = 0;
    r->next = nullptr;
    return;
  }
}

void throw_debris(ExplosionRecord* e, const ShellRecord* s) {
  const ExplosionKind& k = EXPLOSION_KINDS[s->kind];
  // d is the blast radius plus 30: radius 30 gives d = 60, so tight debris starts in a 40-pixel
  // window centred on the blast and wide debris in a 120-pixel one.
  int d = s->blast_radius + 30;
  const ResId* set = k.debris_set == 1 ? DEBRIS_SET1.data() : DEBRIS_SET0.data();
  int n = k.debris_set == 1 ? static_cast<int>(DEBRIS_SET1.size())
                            : static_cast<int>(DEBRIS_SET0.size());
  // Fire and poison kinds throw a tight, low spray; the rest a wide one. The draws are taken
  // in the order x, y, vx, vy, drag, image.
  int tight = s->kind == 1 || s->kind == 2 || s->kind == 3 || s->kind == 5;
  for (int i = 0; i < e->particle_count; i++) {
    Particle& p = e->particles[i];
    if (tight) {
      p.x = random_below(2 * d / 3) + e->x - d / 3;
      p.y = random_below(2 * d / 3) + e->y - d / 3;
      p.vx = (random_below(25) - 12) / 10.0;
      p.vy = (random_below(50) - 50) / 10.0;
      p.gravity = 0.364;
    } else {
      p.x = random_below(2 * d) + e->x - d;
      p.y = random_below(2 * d) + e->y - d;
      p.vx = (random_below(49) - 24) / 10.0;
      p.vy = (random_below(50) - 50) / 10.0;
      p.gravity = 0.42;
    }
    p.pos_x = p.x;
    p.pos_y = p.y;
    p.drag = random_below(4) / 100.0;
    p.image = set[random_below(n)];
  }
}

void start_explosion_picture(const ShellRecord* s) {
  ExplosionRecord* e = take_record();
  if (e == nullptr) return;
  const ExplosionKind& k = EXPLOSION_KINDS[s->kind];
  e->x = s->x;
  e->y = s->y;
  e->kind = s->kind;
  e->anim_frame = e->anim_tick = 0;
  e->sprite = k.animation;
  e->anim_frames = k.animation != 0 ? gfx_frame_count(k.animation) : 0;
  e->anim_ticks = k.animation != 0 ? gfx_frame_duration(k.animation) : 0;
  e->particle_count = k.particles;
  throw_debris(e, s);
}

// 1 when the record was removed.
int step_picture(ExplosionRecord* e) {
  gfx_draw_frame(e->x - camera_x(), e->y - camera_y(), e->sprite, e->anim_frame, 0);
  e->anim_tick++;
  if (e->anim_tick <= e->anim_ticks) return 0;
  e->anim_tick = 0;
  e->anim_frame++;
  if (e->anim_frame < e->anim_frames) return 0;
  e->sprite = 0;
  if (e->particle_count > 0) return 0;
  remove_record(e);
  return 1;
}

void step_debris(ExplosionRecord* e) {
  // below starts at 1, so a record of 10 particles is freed once 9 have fallen past the world's
  // bottom, and one of a single particle after one step.
  int below = 1;
  for (int i = e->particle_count - 1; i >= 0; i--) {
    Particle& p = e->particles[i];
    // The horizontal speed grows by the drag factor; only the fall is damped.
    p.vx = p.vx + p.vx * p.drag;
    p.vy = p.vy + p.gravity - p.vy * p.drag;
    p.pos_x += p.vx;
    p.pos_y += p.vy;
    p.x = static_cast<int>(p.pos_x);
    p.y = static_cast<int>(p.pos_y);
    gfx_draw(p.x - camera_x(), p.y - camera_y(), p.image);
    if (p.y > WORLD_HEIGHT) below++;
  }
  if (below >= e->particle_count) remove_record(e);
}

// Clears a run 2x wide centred on cx in the rows y above and below row, clipped to the world width
// and terrain height; cx 100 with x 10 clears columns 90 to 109.
void erase_rows(int cx, int row, int x, int y) {
  if (x <= 0) return;
  int start = std::max(0, cx - x);
  int count = std::min(2 * x, WORLD_WIDTH - start);
  if (count <= 0) return;
  for (int r : {row + y, row - y}) {
    if (r >= 0 && r < terrain_height()) terrain_clear_run(start, r, count);
  }
}

// A fresh mine is laid in place of a crater; each active tank is then checked against the mines,
// and 1 tells the caller a blast happened.
int lay_fresh_mine(ShellRecord* s) {
  obj_lay_mine(s);
  snd_play_blast(17);
  for (int slot = 0; slot < PLAYER_SLOTS; slot++) {
    if (player_slot_active(slot)) obj_tank_sets_off_mines(player_tank(slot));
  }
  return 1;
}

}  // namespace

int explosion_explode_shell(ShellRecord* s) {
  if (s->kind == -1) return 0;
  if (!explosion_detonate(s)) {
    if (s->item_shot) explosion_log_add(s->x, s->y, s->kind);
    return 0;
  }
  explosion_log_add(s->x, s->y, s->kind);
  obj_blast_opens_crates(s);
  obj_blast_puts_out_fires(s);
  obj_blast_sets_off_mines(s);
  // The kind 1 fire starts after the blast's put-out pass; a freshly laid mine gets these effects
  // but no picture.
  if (s->kind == 1) obj_start_fire(s->x, s->y);
  if (s->kind == 9) obj_start_cloud(s->x, s->y);
  if (s->kind == 17 && s->beam_phase == 0) return 1;
  start_explosion_picture(s);
  return 1;
}

int explosion_detonate(ShellRecord* s) {
  // Kind 19 starts a beam in phase 0 and does nothing in phase 1; later phases blast like any
  // shell. Item shots skip all of this.
  if (s->item_shot == 0) {
    if (s->kind == 17 && s->beam_phase == 0) return lay_fresh_mine(s);
    if (s->kind == 19) {
      if (s->beam_phase == 0) {
        beam_start(s);
        return 0;
      }
      if (s->beam_phase == 1) return 0;
    }
  }
  // lift raises the crater's centre for the nearest hit tank: f = min(c - dist - 2c/7, c). With
  // crater depth 35 and a tank 5 away, 35 - 5 - 10 = 20 rows up. Item shots run this loop only to
  // apply their effects.
  int lift = 0;
  for (int slot = 0; slot < PLAYER_SLOTS; slot++) {
    if (!player_slot_active(slot)) continue;
    TankRecord* t = player_tank(slot);
    if (!explosion_hits_tank(s, t)) continue;
    int dist = static_cast<int>(std::sqrt(static_cast<double>(dist2(s->x, s->y, t->x, t->y))));
    int c = s->crater_depth;
    int f = std::min((c - dist) - (2 * c) / 7, c);
    lift = std::max(lift, f);
  }
  if (s->item_shot) return 0;
  // The row is in terrain coordinates, hence terrain_top is subtracted; tanks settle on the new
  // ground before the terrain is redrawn.
  explosion_cut_crater(s->x, s->y - terrain_top() - lift, s->blast_radius, s->crater_depth);
  tank_settle_all();
  terrain_refresh();
  snd_play_blast(s->kind);
  return 1;
}

int explosion_hits_tank(ShellRecord* s, TankRecord* t) {
  // Reach is 4/3 of the blast radius, and damage falls with squared distance. Radius 30 gives r
  // 40, so damage 60 at distance 20 is 60 - 60*400/1600 = 45, and nothing at 40 or beyond. Item 2
  // multiplies by 1.5 (45 becomes 67).
  int64_t r = s->blast_radius + s->blast_radius / 3;
  if (r <= 0) return 0;
  int64_t b = s->damage - s->damage * dist2(s->x, s->y, t->x, t->y) / (r * r);
  if (b <= 0) return 0;
  if (s->item_shot) {
    explosion_apply_item_effect(s, t);
    return 1;
  }
  if (s->item_in_use == 2) b = 3 * b / 2;
  tank_damage(t, static_cast<int>(b));
  if (s->kind == 3) tank_poison(t);
  if (s->kind == 21) tank_immobilize(t);
  return 1;
}

// Only items 6 to 10 act; any other returns 0 with no icon or state change.
int explosion_apply_item_effect(ShellRecord* s, TankRecord* t) {
  switch (s->item_in_use) {
    case 6:
      tank_lock_aim(t);
      break;
    case 7:
      tank_immobilize(t);
      break;
    case 8:
      tank_boost_power(t);
      break;
    case 9:
      tank_cure(t);
      break;
    case 10:
      tank_cure_poison(t);
      break;
    default:
      return 0;
  }
  t->item_icon = ITEM_USE_ICONS[s->item_in_use];
  t->item_icon_timer = 24;
  tank_set_state(t, TS_USING_ITEM);
  return 1;
}

// Only item 5: the owner moves to the shot's previous position and is dropped to the ground when
// vy > 0, else set falling.
int explosion_teleport_by_shot(ShellRecord* s) {
  if (s->item_in_use != 5) return 0;
  TankRecord* t = s->owner;
  t->x = t->prev_x = s->prev_x;
  t->prev_y = s->prev_y;
  if (s->vy > 0) {
    tank_drop_to_ground(t);
  } else {
    tank_start_fall(t);
  }
  return 1;
}

void explosion_cut_crater(int cx, int row, int rx, int ry) {
  // The midpoint ellipse, erased as horizontal runs.
  int64_t a2 = int64_t{rx} * rx;
  int64_t b2 = int64_t{ry} * ry;
  int x = 0;
  int y = ry;
  int64_t px = 0;
  int64_t py = 2 * a2 * ry;
  int64_t p = b2 - a2 * ry + a2 / 4;
  if (py > 0) {
    do {
      erase_rows(cx, row, x, y);
      if (p > 0) {
        y--;
        py -= 2 * a2;
        p -= py;
      }
      x++;
      px += 2 * b2;
      p += px + b2;
    } while (px < py);
  }
  p += floor_div(floor_div(3 * (a2 - b2), 2) - px - py, 2);
  while (y >= 0) {
    erase_rows(cx, row, x, y);
    if (p < 0) {
      x++;
      px += 2 * b2;
      p += px;
    }
    y--;
    py -= 2 * a2;
    p += a2 - py;
  }
}

void explosion_update() {
  ExplosionRecord* e = ex.head;
  while (e != nullptr) {
    // next is read first because stepping can free e and clear its link.
    ExplosionRecord* next = e->next;
    if (e->sprite != 0 && step_picture(e)) {
      e = next;
      continue;
    }
    if (e->particle_count > 0) {
      step_debris(e);
    } else if (e->sprite == 0) {
      // Nothing left to show (a picture missing from the archive): do not hold the turn.
      remove_record(e);
    }
    e = next;
  }
}

int explosion_running() {
  return ex.head != nullptr ? 1 : 0;
}

// Returns 0 when t already has a shield or the pool is full. New shields go at the end, which sets
// blocking order, and the break animation counters restart.
int explosion_add_shield(TankRecord* t) {
  for (Shield* sh = ex.shields.head; sh != nullptr; sh = sh->next) {
    if (sh->tank == t) return 0;
  }
  for (Shield& sh : ex.shields.nodes) {
    if (sh.in_use) continue;
    sh = {t, 1, nullptr};
    Shield** link = &ex.shields.head;
    while (*link != nullptr) link = &(*link)->next;
    *link = &sh;
    t->shield_anim_frames = gfx_frame_count(SHIELD_BREAK_PICTURE);
    t->shield_anim_ticks = gfx_frame_duration(SHIELD_BREAK_PICTURE);
    t->shield_anim_frame = 0;
    t->shield_anim_tick = 0;
    return 1;
  }
  return 0;
}

// A shell with negative vy is never blocked. The first shield in list order within blast radius +
// 2 (radius 30 gives 32, distance squared up to 1024) is used up, and its break animation is set
// to play twice.
int explosion_shield_blocks(ShellRecord* s) {
  if (s->vy < 0) return 0;
  int64_t reach = s->blast_radius + 2;
  for (Shield** link = &ex.shields.head; *link != nullptr; link = &(*link)->next) {
    Shield* sh = *link;
    TankRecord* t = sh->tank;
    if (dist2(s->x, s->y, t->x, t->y) > reach * reach) continue;
    *link = sh->next;
    sh->in_use = 0;
    sh->next = nullptr;
    t->shield_break_plays = 2;
    return 1;
  }
  return 0;
}

// Pool records keep their other fields, and the blast log is not emptied here.
void explosion_clear() {
  for (ExplosionRecord& r : ex.pool) {
    r.in_use = 0;
    r.next = nullptr;
  }
  ex.head = ex.tail = nullptr;
  ex.shields = ShieldList{};
}

void explosion_log_add(int x, int y, int kind) {
  if (ex.log_count >= EXPLOSION_LOG_SIZE) return;
  ex.log[ex.log_count++] = {x, y, kind};
}

const ExplosionLogEntry* explosion_log(int* count) {
  *count = ex.log_count;
  return ex.log.data();
}

void explosion_log_clear() {
  ex.log_count = 0;
}
