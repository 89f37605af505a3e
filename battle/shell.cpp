/*
 * Builds, flies, collides and draws the shells of a tank's shot, all taken from one fixed pool.
 * shell_launch_shot turns the firing tank into a template, and create_shells expands it by kind
 * into up to nine records, each appended to the tank's list by add_record, which also logs the
 * launch. shell_update walks that list once per frame. For each shell, process_shell checks the
 * step pause, the world bounds, shield blocks and ground hits, then moves and draws it. Shells
 * leave through shell_remove, which also frees a weaving parent with its last child, and the shot
 * is over when the list empties.
 */
#include "battle/shell.h"

#include <cmath>
#include <cstdlib>

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/explosion.h"
#include "battle/map.h"
#include "battle/shell_art.h"
#include "battle/tank_state.h"
#include "match/camera.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/weather.h"

namespace {

constexpr double SHELL_PI = 3.141592653589793;
// Added to vy on each unguided step; y grows downward, so it pulls shells toward the bottom exit
// at 770.
constexpr double GRAVITY = 0.105;
constexpr int SFX_HOMING_LOCK = 272;

// The shell pool's records live for the whole run: clearing a battle empties the tanks' lists
// and leaves each record as its last flight left it. Beside them the trace's log of the shells
// created this frame.
struct ShellState {
  std::array<ShellRecord, SHELL_POOL_SIZE> pool{};
  // Entries past SHELL_LAUNCH_LOG_SIZE are dropped until shell_log_clear resets log_count.
  std::array<ShellLaunch, SHELL_LAUNCH_LOG_SIZE> log{};
  int log_count = 0;
};

ShellState shells;

void log_launch(const TankRecord* t, const ShellRecord& s) {
  if (shells.log_count >= SHELL_LAUNCH_LOG_SIZE) return;
  shells.log[shells.log_count++] = {player_slot_of(t->owner), s.kind, s.pos_x, s.pos_y, s.vx, s.vy};
}

// Takes the first free record in pool order and appends it at the tail, so each tank's list stays
// in creation order; nullptr when all nine are busy, leaving t's list unchanged.
ShellRecord* add_record(TankRecord* t, const ShellRecord& tmpl) {
  for (ShellRecord& r : shells.pool) {
    if (r.in_use) continue;
    r = tmpl;
    r.in_use = 1;
    // Cleared because the copied template may still hold a link from the record it was copied
    // from.
    r.next = nullptr;
    if (t->shells_tail != nullptr) {
      t->shells_tail->next = &r;
    } else {
      t->shells_head = &r;
    }
    t->shells_tail = &r;
    log_launch(t, r);
    return &r;
  }
  return nullptr;
}

// Every ring slot starts at the launch point, so the first frames draw no points from elsewhere.
void start_trail_points(ShellRecord* s) {
  for (TrailPoint& p : s->trail1) p = {s->x, s->y};
  for (TrailPoint& p : s->trail2) p = {s->x, s->y};
  for (TrailPoint& p : s->trail3) p = {s->x, s->y};
  s->trail1_head = s->trail2_head = s->trail2_tick = s->trail3_head = 0;
}

void set_trails(ShellRecord* s) {
  // Item shots and the invisible carrier get no trails; trail1 also needs item_in_use 2, and the
  // other two come from the kind table.
  int plain = s->item_shot == 0 && s->kind != -1;
  s->trail1_on = plain && s->item_in_use == 2 ? 1 : 0;
  s->trail2_on = plain ? SHOT_KIND_TABLE[s->kind].trail2 : 0;
  s->trail3_on = plain ? SHOT_KIND_TABLE[s->kind].trail3 : 0;
  start_trail_points(s);
}

// Copies the current weapon's damage, blast radius and crater depth into the template and mirrors
// the muzzle offset by facing.
ShellRecord make_template(TankRecord* t) {
  int w = t->weapon;
  int k = t->weapon_kind[w];
  ShellRecord s{};
  s.kind = k;
  s.item_in_use = t->item_in_use;
  s.x = t->facing == 1 ? t->x + t->muzzle_dx : t->x - t->muzzle_dx;
  s.y = t->y + t->muzzle_dy;
  s.prev_x = s.x;
  s.prev_y = s.y;
  s.pos_x = s.x;
  s.pos_y = s.y;
  s.vx = t->launch_vx;
  s.vy = t->launch_vy;
  s.drag = SHOT_KIND_TABLE[k].drag;
  s.mass = SHOT_KIND_TABLE[k].mass;
  s.hits_left = SHOT_KIND_TABLE[k].hits;
  s.owner = t;
  s.damage = t->weapon_damage[w];
  s.blast_radius = t->blast_radius[w];
  s.crater_depth = t->crater_depth[w];
  s.step_period = s.step_countdown = 10;
  // Damage times three halves, rounded down, e.g. 25 becomes 75 / 2 = 37.
  if ((t->kind == 10 && weather_raining()) || (t->kind == 11 && tank_in_state(t, TS_DANGER))) {
    s.damage = 3 * s.damage / 2;
  }
  if (t->item_in_use >= 5 && t->item_in_use <= 10) {
    s.item_shot = 1;
    s.blast_radius = s.crater_depth = 40;
  }
  // create_shells still sees k = 23 and makes this carrier the weaving parent of two visible
  // kind-23 children.
  if (k == 23 && !s.item_shot) {
    s.kind = -1;
    s.children = 2;
  }
  set_trails(&s);
  return s;
}

// One more shell on the line of V: the major axis moves by d, the other in proportion.
ShellRecord spread(const ShellRecord& tmpl, double d) {
  // For example, V (4, -2) with d 0.6 gives (3.4, -1.7), so the ratio vy/vx stays -0.5.
  ShellRecord s = tmpl;
  if (std::fabs(tmpl.vx) > std::fabs(tmpl.vy)) {
    s.vx = tmpl.vx - d;
    s.vy = tmpl.vy - d * tmpl.vy / tmpl.vx;
  } else {
    s.vy = tmpl.vy - d;
    s.vx = tmpl.vx - d * tmpl.vx / tmpl.vy;
  }
  return s;
}

int add_spread_trio(TankRecord* t, const ShellRecord& tmpl, double d) {
  // The template, then copies moved by +d and -d. The && stops at the first failure, and records
  // already added keep flying.
  return add_record(t, tmpl) && add_record(t, spread(tmpl, d)) && add_record(t, spread(tmpl, -d));
}

// The second shell moves by d on the major axis and by -d in proportion on the other. For example,
// V (4, -2) gives d = -0.8 and (3.2, -2.4).
int add_split_pair(TankRecord* t, const ShellRecord& tmpl) {
  if (!add_record(t, tmpl)) return 0;
  double d = tmpl.vx >= 0 ? -0.8 : 0.8;
  ShellRecord s = tmpl;
  if (std::fabs(tmpl.vx) > std::fabs(tmpl.vy)) {
    s.vx = tmpl.vx + d;
    s.vy = tmpl.vy - d * tmpl.vy / tmpl.vx;
  } else {
    s.vy = tmpl.vy + d;
    s.vx = tmpl.vx - d * tmpl.vx / tmpl.vy;
  }
  return add_record(t, s) ? 1 : 0;
}

// The parent is added first so the children can point at its pool record. Its children count of 2
// lets shell_remove free it when the second child goes.
int add_weaving_group(TankRecord* t, const ShellRecord& parent_tmpl, int child_kind) {
  ShellRecord parent = parent_tmpl;
  parent.children = 2;
  ShellRecord* p = add_record(t, parent);
  if (p == nullptr) return 0;
  for (int side = 0; side < 2; side++) {
    ShellRecord c = parent_tmpl;
    c.kind = child_kind;
    c.children = 0;
    c.parent = p;
    c.weave_counter = 6;
    c.weave_side = side;
    // Trails are chosen again because the child's kind can differ from the template's, as with the
    // kind -1 carrier.
    set_trails(&c);
    if (!add_record(t, c)) return 0;
  }
  return 1;
}

int create_shells(TankRecord* t, const ShellRecord& tmpl, int k) {
  // An item shot is always a single shell, whatever the weapon kind.
  if (tmpl.item_shot) return add_record(t, tmpl) ? 1 : 0;
  switch (k) {
    case 7:
    case 12:
    case 24:
      return add_spread_trio(t, tmpl, 0.6);
    case 13:
    case 25:
      // Three trios use all nine pool records; each trio stands still once per its own period.
      for (int period : {20, 8, 4}) {
        ShellRecord g = tmpl;
        g.step_period = g.step_countdown = period;
        if (!add_spread_trio(t, g, 0.32)) return 0;
      }
      return 1;
    case 17:
      return add_split_pair(t, tmpl);
    case 15:
      return add_weaving_group(t, tmpl, 15);
    case 23:
      return add_weaving_group(t, tmpl, 23);
    default:
      return add_record(t, tmpl) ? 1 : 0;
  }
}

// Keeps the predecessor so the tail can move back to it; returns 0 and leaves in_use set when s is
// not in t's list.
int unlink_shell(TankRecord* t, ShellRecord* s) {
  ShellRecord* prev = nullptr;
  for (ShellRecord* r = t->shells_head; r != nullptr; prev = r, r = r->next) {
    if (r != s) continue;
    if (prev != nullptr) {
      prev->next = r->next;
    } else {
      t->shells_head = r->next;
    }
    if (t->shells_tail == r) t->shells_tail = prev;
    r->in_use = 0;
    r->next = nullptr;
    return 1;
  }
  return 0;
}

int stencil_hit(int cx, int cy) {
  // The centre, the four neighbours at distances 1 and 2, and the four diagonals.
  static constexpr int OFFSETS[13][2] = {{0, 0},  {0, -1}, {-1, 0}, {0, 1}, {1, 0},
                                         {0, -2}, {0, 2},  {-2, 0}, {2, 0}, {-1, -1},
                                         {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& o : OFFSETS) {
    if (terrain_solid_at(cx + o[0], cy + o[1])) return 1;
  }
  return 0;
}

// The first point of the last step whose stencil meets ground; 0 when there is none.
int search_step(const ShellRecord* s, int* hx, int* hy) {
  // Walks x pixel by pixel from prev up to, not including, the current point, interpolating y with
  // truncating division. It walks y only if x found nothing. For example, (10,5) to (14,7) tests
  // cx 10..13 at cy 5,5,6,6.
  int x0 = s->prev_x, y0 = s->prev_y, x1 = s->x, y1 = s->y;
  if (x0 != x1) {
    int step = x1 > x0 ? 1 : -1;
    for (int cx = x0; cx != x1; cx += step) {
      int cy = (cx - x0) * (y1 - y0) / (x1 - x0) + y0;
      if (stencil_hit(cx, cy)) {
        *hx = cx;
        *hy = cy;
        return 1;
      }
    }
  }
  if (y0 != y1) {
    int step = y1 > y0 ? 1 : -1;
    for (int cy = y0; cy != y1; cy += step) {
      int cx = (cy - y0) * (x1 - x0) / (y1 - y0) + x0;
      if (stencil_hit(cx, cy)) {
        *hx = cx;
        *hy = cy;
        return 1;
      }
    }
  }
  return 0;
}

void update_direction(ShellRecord* s) {
  double ax = std::fabs(s->vx);
  double ay = std::fabs(s->vy);
  // A shell at rest has no direction; it keeps pointing right rather than dividing 0 by 0.
  double a = ax == 0.0 && ay == 0.0 ? 0.0 : std::atan(ay / ax);
  if (s->vx < 0 && s->vy < 0) {
    s->dir_rad = SHELL_PI - a;
  } else if (s->vx < 0 && s->vy > 0) {
    s->dir_rad = SHELL_PI + a;
  } else if (s->vx > 0 && s->vy > 0) {
    s->dir_rad = 2.0 * SHELL_PI - a;
  } else {
    s->dir_rad = a;
  }
  s->dir_deg = static_cast<int>(s->dir_rad * 180.0 / SHELL_PI);
  // Eight 45-degree sectors centred on multiples of 45, e.g. 338 gives 360 / 45 = 8, which wraps
  // to 0.
  s->dir_index = (s->dir_deg + 22) / 45;
  if (s->dir_index == 8) s->dir_index = 0;
}

void draw_trail_point(TrailPoint p, ResId id, TrailOffset o) {
  gfx_draw(p.x - o.dx - camera_x(), p.y - o.dy - camera_y(), id);
}

void draw_trail1(ShellRecord* s) {
  // The head moves back each frame, so head + age indexes the point drawn age frames ago; only
  // even ages are drawn, with seven pictures.
  s->trail1_head = s->trail1_head == 0 ? 13 : s->trail1_head - 1;
  s->trail1[s->trail1_head] = {s->prev_x, s->prev_y};
  for (int age = 0; age < 14; age += 2) {
    draw_trail_point(s->trail1[(s->trail1_head + age) % 14], TRAIL1_PICTURES[age / 2],
                     TRAIL1_OFFSETS[age / 2]);
  }
}

void draw_trail2(ShellRecord* s) {
  s->trail2_tick++;
  // The head moves only every fifth frame, while the head slot is rewritten every frame to follow
  // the shell.
  if (s->trail2_tick > 4) {
    s->trail2_tick = 0;
    s->trail2_head = s->trail2_head == 0 ? 8 : s->trail2_head - 1;
  }
  s->trail2[s->trail2_head] = {s->prev_x, s->prev_y};
  for (int age = 0; age < 9; age++) {
    int ring = (s->trail2_head + age) % 9;
    // The picture follows the ring slot, while the offset follows the age.
    draw_trail_point(s->trail2[ring], TRAIL2_PICTURES[ring], TRAIL2_OFFSETS[age]);
  }
}

void draw_trail3(ShellRecord* s) {
  s->trail3_head = s->trail3_head == 0 ? 19 : s->trail3_head - 1;
  s->trail3[s->trail3_head] = {s->prev_x, s->prev_y};
  // Odd ages 1..19 use ten pictures; the newest point is never drawn.
  for (int age = 1; age < 20; age += 2) {
    draw_trail_point(s->trail3[(s->trail3_head + age) % 20], TRAIL3_PICTURES[(age - 1) / 2],
                     TRAIL3_OFFSETS[(age - 1) / 2]);
  }
}

void draw_shell(ShellRecord* s) {
  if (s->kind == -1) return;
  // Trails are drawn first so the body covers them.
  if (s->trail3_on) draw_trail3(s);
  if (s->trail2_on) draw_trail2(s);
  if (s->trail1_on) draw_trail1(s);
  // The sprite is picked again every frame from the direction sector. The frame advances after
  // anim_ticks + 1 draws.
  int row = s->item_in_use >= 5 ? ITEM_SHOT_ROW : s->kind;
  s->sprite = SHELL_PICTURES[row][s->dir_index & 7];
  s->anim_frames = gfx_frame_count(s->sprite);
  s->anim_ticks = gfx_frame_duration(s->sprite);
  gfx_draw_frame(s->x - camera_x(), s->y - camera_y(), s->sprite, s->anim_frame, 0);
  s->anim_tick++;
  if (s->anim_tick > s->anim_ticks) {
    s->anim_frame++;
    if (s->anim_frame >= s->anim_frames) s->anim_frame = 0;
    s->anim_tick = 0;
  }
}

int left_world(const ShellRecord* s) {
  // There is no top bound, so a shell may rise any distance and come back; the carrier never
  // leaves.
  return s->kind != -1 && (s->x < -50 || s->x >= 1250 || s->y >= 770);
}

enum ShellOutcome { SHELL_FLIES, SHELL_GONE, SHOT_OVER };

// Removes a shell during the frame; SHOT_OVER when it was the last.
ShellOutcome drop_shell(TankRecord* t, ShellRecord* s) {
  return shell_remove(t, s) ? SHOT_OVER : SHELL_GONE;
}

ShellOutcome process_shell(TankRecord* t, ShellRecord* s) {
  // A frozen shell neither moves nor is drawn.
  if (s->frozen) return SHELL_FLIES;
  s->step_countdown--;
  if (s->step_countdown <= 0) {
    // The shell stands still this frame but is drawn.
    s->step_countdown = s->step_period;
    draw_shell(s);
    return SHELL_FLIES;
  }
  // The camera follows the oldest shell of the list.
  if (s == t->shells_head && !(s->kind == 19 && s->beam_phase == 2)) camera_center(s->x, s->y);
  if (left_world(s)) return drop_shell(t, s);
  // A block frees the whole pool at once, ending every shell of the shot.
  if (explosion_shield_blocks(s)) {
    shell_clear(t);
    return SHOT_OVER;
  }
  if (shell_collide(s)) {
    s->hits_left--;
    if (s->hits_left <= 0) return drop_shell(t, s);
    // Each survived hit shrinks the blast by a quarter, rounded down: 40, 30, 22.
    s->blast_radius = s->blast_radius * 3 / 4;
    s->crater_depth = s->crater_depth * 3 / 4;
  }
  if (!shell_move(s)) return drop_shell(t, s);
  draw_shell(s);
  return SHELL_FLIES;
}

}  // namespace

int shell_add(TankRecord* t, const ShellRecord& tmpl) {
  return add_record(t, tmpl) ? 1 : 0;
}

int shell_remove(TankRecord* t, ShellRecord* s) {
  // The parent is counted down and removed before the child, since both sit in t's list.
  ShellRecord* parent = s->parent;
  if (parent != nullptr) {
    parent->children--;
    if (parent->children <= 0) shell_remove(t, parent);
  }
  unlink_shell(t, s);
  return t->shells_head == nullptr ? 1 : 0;
}

void shell_clear(TankRecord* t) {
  // Frees every pool record, including any on another tank's list; only t's head and tail are
  // reset.
  for (ShellRecord& r : shells.pool) {
    r.in_use = 0;
    r.next = nullptr;
  }
  t->shells_head = nullptr;
  t->shells_tail = nullptr;
}

int shell_launch_shot(TankRecord* t) {
  camera_center(t->x, t->y);
  int k = t->weapon_kind[t->weapon];
  ShellRecord tmpl = make_template(t);
  if (!create_shells(t, tmpl, k)) return 0;
  // The sound plays only when every shell was created.
  snd_play_fire(k);
  return 1;
}

int shell_update(TankRecord* t) {
  ShellRecord* s = t->shells_head;
  while (s != nullptr) {
    // Saved first, because process_shell may unlink s and clear its next.
    ShellRecord* next = s->next;
    // Returns at once, so the shells after s are not processed this frame.
    if (process_shell(t, s) == SHOT_OVER) return 0;
    s = next;
  }
  return 1;
}

int shell_collide(ShellRecord* s) {
  if (s->kind == -1) return 0;
  // Kind 19 in beam phase 2 explodes on every call without a ground search.
  if (s->kind == 19 && s->beam_phase == 2 && s->item_shot == 0) {
    explosion_explode_shell(s);
    return 1;
  }
  int hx = 0, hy = 0;
  if (!search_step(s, &hx, &hy)) return 0;
  // The shell is moved back to the hit point before exploding there.
  s->x = hx;
  s->y = hy;
  if (s->item_shot && explosion_teleport_by_shot(s)) {
    explosion_log_add(s->x, s->y, s->kind);
    return 1;
  }
  if (explosion_explode_shell(s)) return 1;
  // An item shot counts as a hit even when the explosion reports none.
  return s->item_shot;
}

int shell_move(ShellRecord* s) {
  int homing = 0;
  if (s->kind == 11 || s->kind == 25) {
    int h = shell_home(s);
    if (h == 2) {
      explosion_explode_shell(s);
      return 0;
    }
    homing = h == 1;
  }
  // Drag pulls vx toward the wind at drag/mass per step, 0.0012 for the table default. For
  // example, vx 3 in wind 1 becomes 2.9976.
  if (!homing) {
    double f = s->drag / s->mass;
    s->vx += f * (weather_wind_force() - s->vx);
    s->vy += GRAVITY - f * s->vy;
  }
  // Weaving children overwrite the velocity just computed with the turned parent velocity.
  if (s->parent != nullptr) shell_weave(s);
  s->prev_x = s->x;
  s->prev_y = s->y;
  s->pos_x += s->vx;
  s->pos_y += s->vy;
  s->x = static_cast<int>(s->pos_x);
  s->y = static_cast<int>(s->pos_y);
  if (s->kind != -1) update_direction(s);
  return 1;
}

int shell_home(ShellRecord* s) {
  if (s->item_shot) return 0;
  // Returns 1 for 11 more frames after the lock, then returns 2 on the frame the countdown reaches
  // 0.
  if (s->homing_countdown >= 1) {
    const TankRecord* target = s->homing_target;
    gfx_draw(target->x - camera_x() - 27, target->y - camera_y() - 22, HOMING_MARKER_PICTURE);
    int before = s->homing_countdown--;
    return before >= 2 ? 1 : 2;
  }
  // A lock starts only while descending, at speed 10 or less per step.
  if (s->vy < 0 || s->vx * s->vx + s->vy * s->vy > 100) return 0;
  for (int slot = 0; slot < PLAYER_SLOTS; slot++) {
    if (!player_slot_active(slot)) continue;
    TankRecord* t = player_tank(slot);
    int dx = s->x - t->x;
    int dy = s->y - t->y;
    // Within 60 pixels, since 60 squared is 3600.
    if (dy * dy + dx * dx >= 3601) continue;
    s->homing_countdown = 12;
    s->homing_target = t;
    // Set once to cover the gap in 12 steps, e.g. 48 pixels gives 4 per step; no drag or gravity
    // applies while locked.
    s->vx = (t->x - s->x) / 12.0;
    s->vy = (t->y - s->y) / 12.0;
    snd_play_sfx(SFX_HOMING_LOCK);
    return 1;
  }
  return 0;
}

void shell_weave(ShellRecord* s) {
  const ShellRecord* p = s->parent;
  double c = cos_table[14];
  double n = sin_table[14];
  // The two sides turn the parent's velocity in opposite senses.
  if (s->weave_side == 0) {
    s->vx = p->vx * c + p->vy * n;
    s->vy = p->vy * c - p->vx * n;
  } else {
    s->vx = p->vx * c - p->vy * n;
    s->vy = p->vx * n + p->vy * c;
  }
  s->weave_counter++;
  // Starting from 6, the first swap comes after 7 frames, then every 13.
  if (s->weave_counter > 12) {
    s->weave_counter = 0;
    s->weave_side ^= 1;
  }
}

int shell_live_count() {
  int n = 0;
  // Counts the live records of every tank, not only one list.
  for (const ShellRecord& r : shells.pool) n += r.in_use;
  return n;
}

const ShellLaunch* shell_launch_log(int* count) {
  *count = shells.log_count;
  return shells.log.data();
}

void shell_log_clear() {
  shells.log_count = 0;
}
