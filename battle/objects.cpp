/*
 * Runs the battle's ground objects, fires, gas clouds, mines and supply crates, each kind in a
 * fixed Pool of records linked in creation order, along with one crate plane. The obj_update_*
 * calls draw each object, advance its animation, and let fires, mines and crates fall with the
 * ground or be removed. The obj_blast_* calls react to a shell's blast circle, and the tank calls
 * test closeness to a tank. A mine keeps a copy of the shell that laid it and, when set off,
 * passes it to the callback installed by obj_set_mine_blast. A crate moves from the plane through
 * falling to landing or bursting, and reports TURN_EVENT_CRATE_ARRIVED once when it first stops,
 * is taken, or drops out.
 */
#include "battle/objects.h"

#include <array>
#include <climits>
#include <cstdlib>

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/map.h"
#include "battle/tank_state.h"
#include "core/mode.h"
#include "match/camera.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/turn_state.h"
#include "match/weather.h"

namespace {

constexpr int REST_SEARCH = 11;
constexpr int SFX_PLANE = 273;

// A fixed pool of records kept in one list in creation order. Taking a record does not clear
// it: each object sets the fields it starts with (clouds keep their drift settings).
template <typename T>
struct Pool {
  // Value-initialised, so every record starts out free.
  std::array<T, OBJECT_POOL_SIZE> records{};
  T* head = nullptr;
  T* tail = nullptr;

  // Takes the first free record in array order and appends it at the tail; null once all
  // OBJECT_POOL_SIZE records are in use.
  T* take() {
    for (T& r : records) {
      if (r.in_use) continue;
      r.in_use = 1;
      r.next = nullptr;
      if (tail != nullptr) {
        tail->next = &r;
      } else {
        head = &r;
      }
      tail = &r;
      return &r;
    }
    return nullptr;
  }

  // A record that is not in the list is left as it is. Removing the last record moves the tail
  // back to its predecessor.
  void remove(T* e) {
    T* prev = nullptr;
    for (T* r = head; r != nullptr; prev = r, r = r->next) {
      if (r != e) continue;
      if (prev != nullptr) {
        prev->next = r->next;
      } else {
        head = r->next;
      }
      if (tail == r) tail = prev;
      r->in_use = 0;
      r->next = nullptr;
      return;
    }
  }

  void clear() {
    // Frees every record in the array, not only the listed ones.
    for (T& r : records) {
      r.in_use = 0;
      r.next = nullptr;
    }
    head = tail = nullptr;
  }

  int count() const {
    int n = 0;
    for (const T* r = head; r != nullptr; r = r->next) n++;
    return n;
  }

  // The list as it stands now, so that removals while walking it are safe.
  int snapshot(std::array<T*, OBJECT_POOL_SIZE>* out) const {
    int n = 0;
    for (T* r = head; r != nullptr && n < OBJECT_POOL_SIZE; r = r->next) (*out)[n++] = r;
    return n;
  }
};

// The one crate plane. hold counts the frames left to hover at 40 or to wait at -27, and
// sound_counter paces the engine sound.
struct Plane {
  int x = 0;
  int y = 0;
  ResId sprite = PLANE_PICTURE;
  int anim_frame = 0;
  int anim_frames = 0;
  int anim_tick = 0;
  int anim_ticks = 0;
  int hold = 0;
  int sound_counter = 0;
};

// The object pools' records live for the whole run: clearing a battle empties their lists and
// leaves each record as it was (clouds keep their drift settings). The crate plane is assigned
// whole at each crate drop; the mine blast is installed once at start-up.
struct ObjectsState {
  Pool<FireRecord> fires;
  Pool<CloudRecord> clouds;
  Pool<MineRecord> mines;
  Pool<CrateRecord> crates;
  Plane plane;
  // While no blast is installed, setting off a mine only removes it.
  ObjMineBlast mine_blast = nullptr;
};

ObjectsState objects;

// Puts an object on the ground within 11 pixels of its start; 0 when there is none.
int rest_on_ground(int x, int* y) {
  int start = *y;
  // Starting in the air, searches down for ground and rests on the row above it: start 100 with
  // ground first at 104 gives 103. Starting inside ground, searches up for the first empty row.
  if (!terrain_solid_at(x, start)) {
    for (int i = 1; i <= REST_SEARCH; i++) {
      if (terrain_solid_at(x, start + i)) {
        *y = start + i - 1;
        return 1;
      }
    }
    return 0;
  }
  for (int i = 1; i <= REST_SEARCH; i++) {
    if (!terrain_solid_at(x, start - i)) {
      *y = start - i;
      return 1;
    }
  }
  return 0;
}

// Falls at once onto the first ground below; 0 when the object dropped out of the world.
int drop_to_ground(int x, int* y) {
  // An object already on a solid pixel stays where it is.
  while (!terrain_solid_at(x, *y)) {
    (*y)++;
    if (*y >= WORLD_HEIGHT) return 0;
  }
  return 1;
}

// Advances a looping animation.
void advance(int* frame, int* tick, int frames, int ticks) {
  (*tick)++;
  // The frame changes only after the tick goes past ticks, so each frame lasts ticks + 1 calls.
  if (*tick <= ticks) return;
  *tick = 0;
  (*frame)++;
  if (*frame >= frames) *frame = 0;
}

int within_blast(const ShellRecord* s, int x, int y) {
  // 64-bit values so the squares cannot overflow. A point on the edge counts: dx 3, dy 4 and
  // radius 5 give 25 <= 25.
  int64_t dx = s->x - x;
  int64_t dy = s->y - y;
  int64_t r = s->blast_radius;
  return dx * dx + dy * dy <= r * r;
}

void set_off_mine(MineRecord* m) {
  // The stored shell keeps the x where the mine was laid, takes the mine's current row (it may
  // have fallen), and has beam_phase set to 1 before it goes to the callback.
  m->shell.y = m->y;
  m->shell.beam_phase = 1;
  if (objects.mine_blast != nullptr) objects.mine_blast(&m->shell);
  // Removed after the callback; callers walk snapshots, so this removal does not break their
  // loops.
  objects.mines.remove(m);
}

// The turn cycle sets the turn up once the crate step is over.
void start_turn_after_crate() {
  turn_report(TURN_EVENT_CRATE_ARRIVED);
}

int crate_released(const CrateRecord* c) {
  // The phases in which a crate has a world position and can be picked up.
  return c->phase == CRATE_RELEASED || c->phase == CRATE_FALLING || c->phase == CRATE_LANDED;
}

void release_crate(CrateRecord* c) {
  Plane& p = objects.plane;
  c->x = p.x;
  c->y = p.y;
  c->pos_x = c->x;
  c->pos_y = c->y;
  c->vx = c->vy = 0.0;
  c->drag = 0.0006;
  c->mass = 3.0;
  // One of the eleven item kinds 0..10.
  c->item = random_below(11);
  c->sprite = CRATE_FALLING_PICTURE;
  c->anim_frame = c->anim_tick = 0;
  c->anim_frames = gfx_frame_count(CRATE_FALLING_PICTURE);
  c->anim_ticks = gfx_frame_duration(CRATE_FALLING_PICTURE);
  // The hold is restarted for the wait after the climb.
  p.hold = 20;
  c->phase = CRATE_RELEASED;
}

// The plane flies in to 40, hovers, releases the crate, then climbs out and waits at -27.
void step_plane(CrateRecord* c) {
  Plane& p = objects.plane;
  if (p.sound_counter == 0) snd_play_sfx(SFX_PLANE);
  // The engine sound starts once every 27 plane steps.
  p.sound_counter = (p.sound_counter + 1) % 27;
  if (c->phase == CRATE_PLANE_IN) {
    p.y++;
    if (p.y > 40) {
      // Post-decrement starting from 20: the checks see 20 down to 2 and fail, so the plane hovers
      // at 40 for 19 frames and releases the crate on the 20th. The climb-out waits at -27 the
      // same way.
      if (p.hold-- < 2) {
        release_crate(c);
      } else {
        p.y = 40;
      }
    }
  } else {
    p.y--;
    if (p.y < -27) {
      if (p.hold-- < 2) {
        // This only stops the plane; the crate has been falling since its release.
        c->phase = CRATE_FALLING;
      } else {
        p.y = -27;
      }
    }
  }
  gfx_draw_frame(p.x - camera_x(), p.y - camera_y(), p.sprite, p.anim_frame, 0);
  advance(&p.anim_frame, &p.anim_tick, p.anim_frames, p.anim_ticks);
}

int crate_on_ground(const CrateRecord* c) {
  // Ground counts only inside the picture's world rows; 1 keeps fall_crate from moving the crate.
  return c->y >= terrain_top() && c->y < WORLD_HEIGHT && terrain_solid_at(c->x, c->y);
}

// 1 when a tank took this crate.
int crate_taken(CrateRecord* c) {
  for (int slot = 0; slot < PLAYER_SLOTS; slot++) {
    if (!player_slot_active(slot)) continue;
    // The pickup may take any released crate near a tank; this crate counts as taken only when
    // that pickup freed this record.
    if (obj_tank_picks_up_crate(player_tank(slot)) && !c->in_use) return 1;
  }
  return 0;
}

void fall_crate(CrateRecord* c) {
  if (crate_on_ground(c)) return;
  // Only a crate that has not landed before reports its arrival. A landed crate that falls again
  // after the ground under it is cut does not report again.
  int arriving = c->phase != CRATE_LANDED;
  c->prev_x = c->x;
  c->prev_y = c->y;
  // With drag 0.0006 and mass 3, f is 0.0002: vx moves toward the wind force and vy gains 0.14 per
  // frame less a small drag.
  double f = c->drag / c->mass;
  c->vx += f * (weather_wind_force() - c->vx);
  c->vy += 0.14 - f * c->vy;
  c->pos_x += c->vx;
  c->pos_y += c->vy;
  c->x = static_cast<int>(c->pos_x);
  c->y = static_cast<int>(c->pos_y);
  // Once the crate is more than 147 rows below the camera top, the camera moves down by the
  // crate's drop this frame, no lower than CAMERA_MAX_Y.
  if (c->y - camera_y() > 147) {
    int cy = camera_y() + (c->y - c->prev_y);
    camera_set_y(cy > CAMERA_MAX_Y ? CAMERA_MAX_Y : cy);
  }
  if (crate_taken(c)) {
    if (arriving) start_turn_after_crate();
    return;
  }
  if (c->y > 770) {
    objects.crates.remove(c);
    if (arriving) start_turn_after_crate();
    return;
  }
  if (crate_on_ground(c)) {
    // Steps down from the previous row to the first solid pixel, so a fast crate does not sink
    // into the ground.
    for (c->y = c->prev_y; !terrain_solid_at(c->x, c->y); c->y++) {
    }
    c->vx = c->vy = 0.0;
    c->phase = CRATE_LANDED;
    if (arriving) start_turn_after_crate();
  }
}

void step_crate(CrateRecord* c) {
  // On the frame of release the crate falls through to the falling case and is drawn at once.
  if (c->phase == CRATE_PLANE_IN || c->phase == CRATE_RELEASED) {
    step_plane(c);
    if (c->phase == CRATE_PLANE_IN) return;
  }
  int cx = camera_x();
  int cy = camera_y();
  switch (c->phase) {
    case CRATE_RELEASED:
    case CRATE_FALLING:
      gfx_draw_frame(c->x - cx, c->y - cy, c->sprite, c->anim_frame, 0);
      advance(&c->anim_frame, &c->anim_tick, c->anim_frames, c->anim_ticks);
      fall_crate(c);
      break;
    case CRATE_BURSTING:
      gfx_draw_frame(c->x - cx - 10, c->y - cy - 8, c->sprite, c->anim_frame, 0);
      c->anim_tick++;
      if (c->anim_tick > c->anim_ticks) {
        c->anim_tick = 0;
        c->anim_frame++;
        // A bursting crate is not in a released phase, so it cannot be taken; it is removed after
        // its last frame.
        if (c->anim_frame >= c->anim_frames) objects.crates.remove(c);
      }
      break;
    case CRATE_LANDED:
      gfx_draw(c->x - cx - 10, c->y - cy - 17, CRATE_LANDED_PICTURE);
      fall_crate(c);
      break;
    default:
      break;
  }
}

// The k-th standing tank of the active slots, in slot order; null when there is none.
const TankRecord* standing_tank(int k) {
  for (int slot = 0; slot < PLAYER_SLOTS; slot++) {
    if (!player_slot_active(slot)) continue;
    const TankRecord* t = player_tank(slot);
    if (t->state == TS_DESTROYED) continue;
    // Post-decrement: k 1 returns the second standing tank.
    if (k-- == 0) return t;
  }
  return nullptr;
}

int standing_tanks() {
  int n = 0;
  for (int slot = 0; slot < PLAYER_SLOTS; slot++) {
    if (player_slot_active(slot) && player_tank(slot)->state != TS_DESTROYED) n++;
  }
  return n;
}

}  // namespace

// --- Fires ---------------------------------------------------------------------------------

int obj_start_fire(int x, int y) {
  // Rain prevents new fires.
  if (weather_raining()) return 0;
  FireRecord* f = objects.fires.take();
  if (f == nullptr) return 0;
  f->x = x;
  f->y = y;
  f->anim_frames = gfx_frame_count(FIRE_PICTURE);
  f->anim_ticks = gfx_frame_duration(FIRE_PICTURE);
  // A random first frame keeps fires from flickering in step.
  f->anim_frame = random_below(f->anim_frames);
  f->anim_tick = 0;
  // A new fire may spread once.
  f->spreads = 1;
  // Without ground within reach, the record goes back to the pool.
  if (!rest_on_ground(f->x, &f->y)) {
    objects.fires.remove(f);
    return 0;
  }
  return 1;
}

void obj_update_fires() {
  std::array<FireRecord*, OBJECT_POOL_SIZE> list{};
  int n = objects.fires.snapshot(&list);
  for (int i = 0; i < n; i++) {
    FireRecord* f = list[i];
    if (!f->in_use) continue;
    gfx_draw_frame(f->x - camera_x(), f->y - camera_y(), FIRE_PICTURE, f->anim_frame, 0);
    advance(&f->anim_frame, &f->anim_tick, f->anim_frames, f->anim_ticks);
    // A fire falls with the ground under it and is removed when it drops out of the world.
    if (!drop_to_ground(f->x, &f->y)) objects.fires.remove(f);
  }
}

int obj_tank_touches_fire(const TankRecord* t) {
  for (const FireRecord* f = objects.fires.head; f != nullptr; f = f->next) {
    // Touching means within 8 pixels across and 10 up or down.
    if (std::abs(t->x - f->x) <= 8 && std::abs(t->y - f->y) <= 10) return 1;
  }
  return 0;
}

int obj_fires_spread() {
  // Rain puts out every fire.
  if (weather_raining()) {
    objects.fires.clear();
    return 0;
  }
  // Only the fires that were burning before this call spread; their offspring wait.
  std::array<FireRecord*, OBJECT_POOL_SIZE> list{};
  int n = objects.fires.snapshot(&list);
  int left = n;
  for (int i = 0; i < n; i++) {
    FireRecord* f = list[i];
    if (!f->in_use || f->spreads != 1) continue;
    f->spreads = 0;
    int a = obj_start_fire(f->x - 6, f->y);
    int b = obj_start_fire(f->x + 6, f->y);
    // Both neighbours are tried before the check, so one may start while the call still returns 0.
    // Fires later in the list keep their right to spread.
    if (!a || !b) return 0;
    if (--left <= 0) return 1;
  }
  return 1;
}

void obj_fires_clear() {
  objects.fires.clear();
}

void obj_blast_puts_out_fires(const ShellRecord* s) {
  std::array<FireRecord*, OBJECT_POOL_SIZE> list{};
  int n = objects.fires.snapshot(&list);
  for (int i = 0; i < n; i++) {
    if (within_blast(s, list[i]->x, list[i]->y)) objects.fires.remove(list[i]);
  }
}

int obj_fires_count() {
  return objects.fires.count();
}

// --- Gas clouds ----------------------------------------------------------------------------

int obj_start_cloud(int x, int y) {
  if (weather_raining()) return 0;
  CloudRecord* c = objects.clouds.take();
  if (c == nullptr) return 0;
  c->x = x;
  c->y = y;
  c->anim_frames = gfx_frame_count(CLOUD_PICTURE);
  c->anim_ticks = gfx_frame_duration(CLOUD_PICTURE);
  c->anim_frame = c->anim_tick = 0;
  return 1;
}

void obj_update_clouds() {
  for (CloudRecord* c = objects.clouds.head; c != nullptr; c = c->next) {
    gfx_draw_frame(c->x - camera_x(), c->y - camera_y(), CLOUD_PICTURE, c->anim_frame, 0);
    advance(&c->anim_frame, &c->anim_tick, c->anim_frames, c->anim_ticks);
    c->drift_tick++;
    // The cloud moves one drift_step every drift_period + 1 frames.
    if (c->drift_tick > c->drift_period) {
      c->x += c->drift_step;
      c->drift_tick = 0;
    }
  }
}

int obj_tank_in_cloud(const TankRecord* t) {
  for (const CloudRecord* c = objects.clouds.head; c != nullptr; c = c->next) {
    // A cloud covers 40 pixels either side and 20 above and below its point.
    if (std::abs(t->x - c->x) <= 40 && std::abs(t->y - c->y) <= 20) return 1;
  }
  return 0;
}

void obj_set_cloud_drift() {
  int w = weather_wind();
  for (CloudRecord* c = objects.clouds.head; c != nullptr; c = c->next) {
    if (w > 0) {
      c->drift_step = 1;
      // Stronger wind gives a shorter period: wind 100 gives 200 / 8 + 2 = 27, and wind 300 gives
      // 2. Wind -100 also gives 27, moving left.
      c->drift_period = (300 - w) / 8 + 2;
    } else if (w < 0) {
      c->drift_step = -1;
      c->drift_period = (w + 300) / 8 + 2;
    } else {
      c->drift_step = 0;
      // With INT_MAX the tick can never go past the period, so a cloud in still air stays put.
      c->drift_period = INT_MAX;
    }
  }
}

void obj_clouds_clear() {
  objects.clouds.clear();
}
int obj_clouds_count() {
  return objects.clouds.count();
}

// --- Mines ---------------------------------------------------------------------------------

int obj_lay_mine(const ShellRecord* s) {
  MineRecord* m = objects.mines.take();
  if (m == nullptr) return 0;
  m->x = s->x;
  m->y = s->y;
  m->unused = 0;
  m->sprite = MINE_PICTURE;
  m->anim_frame = m->anim_tick = 0;
  m->anim_frames = gfx_frame_count(MINE_PICTURE);
  m->anim_ticks = gfx_frame_duration(MINE_PICTURE);
  if (!rest_on_ground(m->x, &m->y)) {
    objects.mines.remove(m);
    return 0;
  }
  // The shell is copied only after the mine is placed; the mine later explodes with it.
  m->shell = *s;
  return 1;
}

void obj_set_mine_blast(ObjMineBlast blast) {
  objects.mine_blast = blast;
}

void obj_update_mines() {
  std::array<MineRecord*, OBJECT_POOL_SIZE> list{};
  int n = objects.mines.snapshot(&list);
  for (int i = 0; i < n; i++) {
    MineRecord* m = list[i];
    if (!m->in_use) continue;
    gfx_draw_frame(m->x - camera_x(), m->y - camera_y(), m->sprite, m->anim_frame, 0);
    advance(&m->anim_frame, &m->anim_tick, m->anim_frames, m->anim_ticks);
    if (!drop_to_ground(m->x, &m->y)) objects.mines.remove(m);
  }
}

void obj_tank_sets_off_mines(const TankRecord* t) {
  // Kinds 7 and 10 are light enough to drive over mines.
  if (mode_cpu_turn_active() || t->kind == 7 || t->kind == 10) return;
  std::array<MineRecord*, OBJECT_POOL_SIZE> list{};
  int n = objects.mines.snapshot(&list);
  for (int i = 0; i < n; i++) {
    MineRecord* m = list[i];
    if (!m->in_use) continue;
    // Sets off mines within 11 pixels across and 9 up or down.
    if (std::abs(t->x - m->x) <= 11 && std::abs(t->y - m->y) <= 9) set_off_mine(m);
  }
}

void obj_blast_sets_off_mines(const ShellRecord* s) {
  if (s->kind == 17) return;  // mines never set each other off
  std::array<MineRecord*, OBJECT_POOL_SIZE> list{};
  int n = objects.mines.snapshot(&list);
  for (int i = 0; i < n; i++) {
    MineRecord* m = list[i];
    // The in_use check skips a mine already removed earlier in this walk.
    if (m->in_use && within_blast(s, m->x, m->y)) set_off_mine(m);
  }
}

void obj_mines_clear() {
  objects.mines.clear();
}
int obj_mines_count() {
  return objects.mines.count();
}

// --- Supply crates -------------------------------------------------------------------------

int obj_offer_crate() {
  if (weather_sudden_death() || mode_howto_active()) return 0;
  // At most one crate offer in 12 calls.
  if (random_below(12) != 0) return 0;
  // Below the pool size a free record remains, so the take below cannot return null.
  if (objects.crates.count() >= OBJECT_POOL_SIZE) return 0;
  int count = standing_tanks();
  if (count == 0) return 0;
  const TankRecord* t = standing_tank(random_below(count));
  CrateRecord* c = objects.crates.take();
  c->phase = CRATE_PLANE_IN;
  // The plane comes in above a random standing tank, 20 pixels left to 19 right of it.
  objects.plane = Plane{.x = t->x + random_below(40) - 20,
                        .y = -27,
                        .sprite = PLANE_PICTURE,
                        .anim_frame = 0,
                        .anim_frames = gfx_frame_count(PLANE_PICTURE),
                        .anim_tick = 0,
                        .anim_ticks = gfx_frame_duration(PLANE_PICTURE),
                        .hold = 20,
                        .sound_counter = 0};
  camera_center(objects.plane.x, 0);
  return 1;
}

void obj_update_crates() {
  std::array<CrateRecord*, OBJECT_POOL_SIZE> list{};
  int n = objects.crates.snapshot(&list);
  for (int i = 0; i < n; i++) {
    if (list[i]->in_use) step_crate(list[i]);
  }
}

int obj_tank_picks_up_crate(TankRecord* t) {
  // Nothing is picked up during a CPU turn or by a destroyed tank.
  if (mode_cpu_turn_active() || t->state == TS_DESTROYED) return 0;
  for (CrateRecord* c = objects.crates.head; c != nullptr; c = c->next) {
    if (!crate_released(c)) continue;
    // A crate is within reach up to 20 pixels across and 17 up or down.
    if (std::abs(t->x - c->x) > 20 || std::abs(t->y - c->y) > 17) continue;
    // When tank_add_item returns 0, the item is lost and the owner, if any, gains 10000 points
    // instead.
    if (!tank_add_item(t, c->item) && t->owner != nullptr) t->owner->score += 10000;
    objects.crates.remove(c);
    // At most one crate per call.
    return 1;
  }
  return 0;
}

void obj_blast_opens_crates(const ShellRecord* s) {
  for (CrateRecord* c = objects.crates.head; c != nullptr; c = c->next) {
    // A crate still under the plane has no position yet.
    if (c->phase == CRATE_PLANE_IN || !within_blast(s, c->x, c->y)) continue;
    // A burst crate can no longer be taken and is removed when its animation ends.
    c->phase = CRATE_BURSTING;
    c->sprite = CRATE_BURST_PICTURE;
    c->anim_frame = c->anim_tick = 0;
    c->anim_frames = gfx_frame_count(CRATE_BURST_PICTURE);
    c->anim_ticks = gfx_frame_duration(CRATE_BURST_PICTURE);
  }
}

void obj_crates_clear() {
  objects.crates.clear();
}
int obj_crates_count() {
  return objects.crates.count();
}
// The plane and the installed mine blast are kept.
void obj_clear() {
  objects.fires.clear();
  objects.clouds.clear();
  objects.mines.clear();
  objects.crates.clear();
}

// The plane keeps its last position after the crate step ends.
int obj_plane_x() {
  return objects.plane.x;
}
int obj_plane_y() {
  return objects.plane.y;
}

// The list heads for walking each kind through next, in creation order.
const FireRecord* obj_fires_first() {
  return objects.fires.head;
}
const CloudRecord* obj_clouds_first() {
  return objects.clouds.head;
}
const MineRecord* obj_mines_first() {
  return objects.mines.head;
}
const CrateRecord* obj_crates_first() {
  return objects.crates.head;
}
