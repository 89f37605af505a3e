/*
 * Moves one tank over the pixel terrain and applies the effects that act on it. Driving, falling
 * and landing keep prev_x and prev_y, so a failed or slow step can be undone and a fall starts
 * from the last clear height. Every change of position is followed by tank_update_slope and
 * tank_update_arc, because the picture's pitch and the barrel's arc both come from the ground 3
 * pixels ahead. Damage, poison and the 3-turn effect counters change hit points and counters, and
 * the turn hooks count them down.
 */
#include "battle/tank_move.h"

#include <cmath>
#include <cstdlib>

#include "audio/snd.h"
#include "battle/map.h"
#include "battle/objects.h"
#include "battle/tank_art.h"
#include "core/mode.h"
#include "match/camera.h"
#include "match/players.h"
#include "match/rng.h"

namespace {

constexpr double TANK_PI = 3.141592653589793;
constexpr int SLOPE_LOOK = 11;  // rows searched above or below the ground ahead
constexpr int MAX_CLIMB = 6;    // pixels a tank climbs for one pixel of driving
constexpr int MAX_DESCENT = 9;  // pixels it may go down before it falls
constexpr int FALL_LIMIT = 770;

void play_unless_planning(int id) {
  if (!mode_cpu_turn_active()) snd_play_sfx(id);
}

// Vertical offset of the ground 3 pixels ahead: negative when it rises.
int ground_ahead_dy(int xs, int r0) {
  // r0 is the tank's row counted from terrain_top. From an empty pixel it looks down: ground first
  // met at r0 + 4 gives 3, and nothing within 11 rows gives 0. From a solid pixel it looks up for
  // the first empty row: an empty row at r0 - 2 gives -2.
  int th = terrain_height();
  if (r0 < 0) return 0;
  if (terrain_probe(xs, r0) == TERRAIN_EMPTY) {
    for (int r = r0 + 1;; r++) {
      if (r >= th) return th - r0;
      if (terrain_probe(xs, r) != TERRAIN_EMPTY) return r - 1 - r0;
      if (r - r0 >= SLOPE_LOOK) return 0;
    }
  }
  for (int r = r0 - 1; r >= r0 - SLOPE_LOOK; r--) {
    if (r < 0) return 0;
    if (terrain_probe(xs, r) == TERRAIN_EMPTY) return r - r0;
  }
  return 0;
}

double slope_direction(int dx, int dy) {
  // Returns the direction of the ground ahead in radians, 0..2 pi, with y pointing up. Facing
  // right, dx 3 and dy -3 give pi/4, while dy 3 gives 7 pi/4. dx is always 3 or -3 here.
  double a = std::atan(std::abs(static_cast<double>(dy)) / std::abs(static_cast<double>(dx)));
  if (dx > 0) return dy <= 0 ? a : 2.0 * TANK_PI - a;
  return dy <= 0 ? TANK_PI - a : TANK_PI + a;
}

int pitch_of(int slope_deg) {
  // The truncating division makes the two facings differ on descents.
  int q = (72 - slope_deg) / 36;
  // This folds results back into 0..4. Flat ground facing right is 0 degrees, and 72 / 36 gives 2.
  // A drop of 3 over 3 facing right reads about 315 degrees: -243 / 36 = -6, which folds to 5 and
  // then to 4. Facing left it reads about 225: -153 / 36 = -4, which folds to 3.
  if (q < 0) q = -1 - q;
  if (q > 4) q = 9 - q;
  return q;
}

void become_stuck(TankRecord* t) {
  if (t->state == TS_STUCK) return;
  play_unless_planning(SFX_TANK_STUCK);
  tank_force_state(t, TS_STUCK);
}

int refuse_step(TankRecord* t) {
  become_stuck(t);
  if (obj_tank_touches_fire(t) && t->state != TS_FIRING && t->state != TS_DESTROYED &&
      t->state != TS_HURT) {
    tank_force_state(t, TS_HURT);
  }
  tank_update_slope(t);
  tank_update_arc(t);
  return 0;
}

void advance_one_pixel(TankRecord* t) {
  t->prev_x = t->x;
  t->prev_y = t->y;
  if (t->facing == 1) {
    t->x++;
    if (t->x - camera_x() > 240) camera_pan_to(t);
  } else {
    t->x--;
    if (t->x - camera_x() < 80) camera_pan_to(t);
  }
}

// Climbs onto a higher column; 0 (and the step undone) when it is too steep.
int climb(TankRecord* t) {
  // A wall up to 6 pixels higher is climbed in one step. A 7-pixel wall leaves the tank in ground,
  // so the step is undone.
  for (int i = 0; i < MAX_CLIMB && tank_in_ground(t); i++) t->y--;
  if (!tank_in_ground(t)) return 1;
  t->x = t->prev_x;
  t->y = t->prev_y;
  become_stuck(t);
  return 0;
}

// Goes down onto a lower column; 0 when the tank started falling instead.
int descend(TankRecord* t) {
  for (int i = 0; i < MAX_DESCENT; i++) {
    t->y++;
    if (tank_in_ground(t)) {
      t->y--;
      return 1;
    }
  }
  // If the ground is more than 9 pixels down, the fall starts from the old height prev_y over the
  // new column.
  tank_start_fall(t);
  return 0;
}

void count_step(TankRecord* t) {
  if (t->state != TS_MOVING) tank_force_state(t, TS_MOVING);
  t->move_left--;
  if (t->move_sound_counter == 0) play_unless_planning(SFX_TANK_DRIVE);
  t->move_sound_counter = (t->move_sound_counter + 1) % 18;
}

int in_danger(const TankRecord* t) {
  return tank_in_state(t, TS_DANGER);
}

void set_popup_digits(TankRecord* t) {
  int v = t->popup_value;
  int n = 0;
  t->popup_images[n++] = DAMAGE_SIGN;
  // The sign comes first, then hundreds and tens only when needed. 245 fills all four slots, while
  // 7 gives the sign, 7 and a 0 end mark.
  if (v >= 100) t->popup_images[n++] = DAMAGE_DIGITS[v / 100 % 10];
  if (v >= 10) t->popup_images[n++] = DAMAGE_DIGITS[v / 10 % 10];
  t->popup_images[n++] = DAMAGE_DIGITS[v % 10];
  if (n < 4) t->popup_images[n] = 0;
}

}  // namespace

int tank_update_slope(TankRecord* t) {
  int r0 = t->y - terrain_top();
  int xs = t->facing == 1 ? t->x + 3 : t->x - 3;
  int dy = ground_ahead_dy(xs, r0);
  int dx = xs - t->x;
  t->slope_rad = slope_direction(dx, dy);
  t->slope_deg = static_cast<int>(t->slope_rad * 180.0 / TANK_PI);
  t->pitch = pitch_of(t->slope_deg);
  // The picture follows the new pitch for the current state without restarting the animation,
  // unlike tank_force_state.
  t->sprite = tank_picture(t->kind, t->state, t->pitch);
  return t->pitch;
}

void tank_update_arc(TankRecord* t) {
  // Facing right, the kind's arc is turned by the slope; facing left, it is mirrored about it.
  // Kind 0 (0..90) gives 0..90 on flat ground, 45..135 uphill at 45 degrees, and 315..45 downhill
  // at 315, which is an arc crossing 0.
  if (t->facing == 1) {
    t->angle_min = t->angle_low + t->slope_deg;
    t->angle_max = t->angle_high + t->slope_deg;
    if (t->angle_min > 360) t->angle_min -= 360;
    if (t->angle_max > 360) t->angle_max -= 360;
  } else {
    t->angle_min = t->slope_deg - t->angle_high;
    t->angle_max = t->slope_deg - t->angle_low;
    if (t->angle_min < 0) t->angle_min += 360;
    if (t->angle_max < 0) t->angle_max += 360;
  }
  tank_clamp_barrel(t);
}

int tank_clamp_barrel(TankRecord* t) {
  if (t->barrel_angle < 0) {
    t->barrel_angle += 360;
  } else if (t->barrel_angle >= 360) {
    t->barrel_angle -= 360;
  }
  int a = t->barrel_angle;
  int hi = t->angle_max;
  if (t->angle_max < t->angle_min) {
    // The arc crosses 0: compare on the far side of 360.
    hi = t->angle_max + 360;
    // With the arc 315..45, a barrel at 20 becomes 380 against the limit 405 and stays. A barrel
    // at 100 becomes 460 and snaps to 45, and one at 200 is below 315 and snaps to 315.
    if (a < 180) a += 360;
  }
  if (a > hi) {
    t->barrel_angle = t->angle_max;
    return 1;
  }
  if (a < t->angle_min) {
    t->barrel_angle = t->angle_min;
    return 1;
  }
  return 0;
}

int tank_in_ground(const TankRecord* t) {
  return t->y >= terrain_top() && t->y < WORLD_HEIGHT && terrain_solid_at(t->x, t->y) ? 1 : 0;
}

void tank_start_fall(TankRecord* t) {
  t->fall_speed = 0.0;
  t->y = t->prev_y;
  t->falling = 1;
  t->fall_y = t->prev_y;
}

int tank_step(TankRecord* t) {
  if (t->immobile_turns > 0 || t->move_left <= 0) return refuse_step(t);
  advance_one_pixel(t);
  if (t->x < 0 || t->x >= WORLD_WIDTH) {
    if (!mode_cpu_turn_active()) tank_destroy(t);
    return 0;
  }
  if (tank_in_ground(t)) {
    if (!climb(t)) return 0;
  } else if (!descend(t)) {
    // A step that ends in a fall returns 1 and is not charged a move point.
    return 1;
  }
  count_step(t);
  int p = tank_update_slope(t);
  // At pitch 0 (steep up), three paid steps are undone before the fourth counts, so one pixel
  // costs 4 points. Level ground (pitch 2) costs 2 points, and pitches 3 and 4 never wait.
  if (t->slope_wait < 3 - p) {
    // Slopes are slow: the step is paid for but undone until the wait is served.
    t->slope_wait++;
    t->x = t->prev_x;
    t->y = t->prev_y;
    tank_update_arc(t);
    return 1;
  }
  t->slope_wait = 0;
  tank_update_arc(t);
  obj_tank_picks_up_crate(t);
  obj_tank_sets_off_mines(t);
  return 1;
}

void tank_turn(TankRecord* t, int f) {
  int was = t->facing;
  t->facing = f;
  if (was == f) {
    tank_step(t);
  } else {
    tank_update_slope(t);
    tank_update_arc(t);
  }
}

int tank_aim(TankRecord* t, int dir) {
  if (t->aim_lock_turns > 0) return 0;
  if (dir == 0) {
    t->barrel_angle += t->facing == 1 ? 1 : -1;
  } else if (t->facing == 1) {
    t->barrel_angle--;
    // Without this stop, -1 would wrap to 359, which lies above an arc such as 0..90, and the
    // clamp would throw the barrel to the top of its arc.
    if (t->barrel_angle < 0 && t->angle_min == 0) {
      t->barrel_angle = 0;
      return 1;
    }
  } else {
    t->barrel_angle++;
  }
  if (tank_clamp_barrel(t)) return 1;
  if (t->aim_sound_counter == 0) snd_play_sfx(SFX_TANK_AIM);
  t->aim_sound_counter = (t->aim_sound_counter + 1) % 6;
  return 1;
}

int tank_charge(TankRecord* t) {
  // With charge_rate 1 the power goes 0, 6, 7 and so on up to 131, and after that nothing more is
  // added.
  if (t->power > 130) return 0;
  t->power += t->charge_rate;
  if (t->power < 6) t->power = 6;
  if (t->charge_sound_counter == 0) snd_play_sfx(SFX_TANK_CHARGE);
  t->charge_sound_counter = (t->charge_sound_counter + 1) % 7;
  return 1;
}

void tank_random_barrel(TankRecord* t) {
  int n = std::abs(t->angle_max - t->angle_min);
  t->barrel_angle = t->angle_min + random_below(n);
  tank_clamp_barrel(t);
}

int tank_drop_to_ground(TankRecord* t) {
  for (t->y = t->prev_y; t->y <= FALL_LIMIT; t->y++) {
    if (t->y >= terrain_top() && t->y < WORLD_HEIGHT && terrain_solid_at(t->x, t->y)) {
      t->y--;
      return 1;
    }
  }
  tank_start_fall(t);
  return 0;
}

int tank_settle(TankRecord* t) {
  t->prev_y = t->y;
  int empty = 0;
  int found = 0;
  for (int y = t->y; y < WORLD_HEIGHT; y++) {
    if (terrain_solid_at(t->x, y)) {
      found = 1;
      break;
    }
    empty++;
  }
  t->y = t->prev_y;
  // The tank stays put when ground is at its own pixel or directly below it (one empty pixel). A
  // deeper gap, or no ground at all, starts a fall from the current height.
  if (found && empty <= 1) return 0;
  tank_start_fall(t);
  return 1;
}

void tank_settle_all() {
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (player_slot_active(s)) tank_settle(player_tank(s));
  }
}

void tank_fall_step(TankRecord* t) {
  t->prev_y = t->y;
  // drag / mass is 0.003, so the speed first grows by 0.14 per frame and levels off near 0.14 /
  // 0.003, about 47 pixels per frame.
  t->fall_speed += 0.14 - (t->fall_drag / t->fall_mass) * t->fall_speed;
  t->fall_y += t->fall_speed;
  t->y = static_cast<int>(t->fall_y);
  if (t->y - camera_y() > 147) {
    int cy = camera_y() + (t->y - t->prev_y);
    camera_set_y(cy > CAMERA_MAX_Y ? CAMERA_MAX_Y : cy);
  }
  if (t->y > WORLD_HEIGHT) camera_pan_to(t);
  if (t->y > FALL_LIMIT) {
    t->falling = 0;
    tank_destroy(t);
    return;
  }
  if (tank_in_ground(t)) {
    // One frame of fall can sink several pixels into the ground, so the landing is searched
    // downward from prev_y, the last clear height.
    tank_drop_to_ground(t);
    tank_update_slope(t);
    tank_update_arc(t);
    obj_tank_sets_off_mines(t);
    t->falling = 0;
    tank_random_barrel(t);
  }
}

int tank_damage(TankRecord* t, int amount) {
  if (t->hp <= 0) return 1;
  // For example, defence 80 turns 240 into 288, and defence 100 leaves the amount unchanged.
  int d = amount * (200 - t->defence) / 100;
  t->hp -= d;
  // Hits above 10 add to the number still showing, which step_popup zeroes after 81 frames.
  // Smaller hits replace it.
  if (d > 10) {
    t->popup_value += d;
  } else {
    t->popup_value = d;
  }
  // From 1000 up, the old digits stay and the timer is not restarted.
  if (t->popup_value < 1000) {
    t->popup_timer = 0;
    set_popup_digits(t);
  }
  if (in_danger(t)) player_set_centre_blink(1);
  if (t->hp <= 0) {
    t->hp = 0;
    return tank_destroy(t);
  }
  tank_force_state(t, TS_HIT);
  return 1;
}

int tank_destroy(TankRecord* t) {
  if (t->state == TS_DESTROYED) return 1;
  player_set_centre_blink(0);
  t->hp = 0;
  tank_force_state(t, TS_DESTROYED);
  return player_on_tank_destroyed();
}

int tank_poison(TankRecord* t) {
  if (t->hp < t->hp_max * 30 / 100) return 0;
  t->poisoned = 1;
  tank_force_state(t, TS_POISONED);
  return 1;
}

void tank_immobilize(TankRecord* t) {
  t->immobile_turns = 3;
}
void tank_lock_aim(TankRecord* t) {
  t->aim_lock_turns = 3;
}
void tank_boost_power(TankRecord* t) {
  t->boost_turns = 3;
}
void tank_double_move(TankRecord* t) {
  t->double_move_turns = 3;
}

void tank_cure(TankRecord* t) {
  t->aim_lock_turns = 0;
  t->immobile_turns = 0;
  t->boost_turns = 0;
}

int tank_cure_poison(TankRecord* t) {
  int was = t->poisoned;
  t->poisoned = 0;
  return was ? 1 : 0;
}

int tank_poison_tick(TankRecord* t) {
  if (!t->poisoned) return 0;
  // Each bite is 100 before defence. Once hit points drop under 30 % (360 of 1200), the poison
  // ends and the tank returns to danger or idle.
  if (t->hp >= t->hp_max * 30 / 100) {
    tank_damage(t, 100);
    return 1;
  }
  t->poisoned = 0;
  if (t->hp > 0) {
    tank_force_state(t, in_danger(t) ? TS_DANGER : TS_IDLE);
    t->move_sound_counter = 0;
  }
  return 0;
}

void tank_refresh_states() {
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!player_slot_active(s)) continue;
    TankRecord* t = player_tank(s);
    if (t->hp <= 0) continue;
    int next = TS_IDLE;
    if (in_danger(t)) {
      next = TS_DANGER;
    } else if (t->poisoned) {
      next = TS_POISONED;
    }
    tank_force_state(t, next);
    t->move_sound_counter = 0;
  }
}

void tank_begin_own_turn(TankRecord* t) {
  int points = TANK_KIND_TABLE[t->kind].move_points;
  // The counter is tested before its decrement, so the 3 set by tank_double_move doubles the
  // points on three of the owner's turns.
  t->move_per_turn = t->double_move_turns > 0 ? points * 2 : points;
  t->move_left = t->move_per_turn;
  t->item_in_use = -1;
  t->charge_sound_counter = 0;
  if (t->aim_lock_turns > 0) t->aim_lock_turns--;
  if (t->immobile_turns > 0) t->immobile_turns--;
  if (t->boost_turns > 0) t->boost_turns--;
  if (t->double_move_turns > 0) t->double_move_turns--;
}
