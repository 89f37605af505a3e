/*
 * Sets a tank up for a round and runs its per-frame update. tank_init fills the record from the
 * kind table, works out hit points, clears per-turn values and shells, and puts the tank on a
 * random column that has ground. It then reads the slope and arc there. tank_frame then runs each
 * frame in this order: the fall, fire and cloud hazards, the damage number, the body, the item
 * icon, the shield break and the bars, the animation, and last the shells.
 */
#include "battle/tank.h"

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/map.h"
#include "battle/objects.h"
#include "battle/shell.h"
#include "battle/tank_art.h"
#include "battle/tank_move.h"
#include "cabinet/settings.h"
#include "core/mode.h"
#include "match/camera.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/turn_state.h"

namespace {

constexpr int HOWTO_TANK_X = 720;
// Columns tried before placement gives up on a ground picture with no ground at all (a broken
// archive); the tank is then dropped from the sky and falls out of the world.
constexpr int PLACEMENT_TRIES = 1000;

// Only the tank owned by the CPU_SLOT player gets level-dependent hit points, and only from game
// level 2 up: level 2 gives 1400 and level 4 gives 1000. Every other tank gets 1200. The owner
// must be set before tank_init runs.
int cpu_tank_hp(const TankRecord* t) {
  int level = settings_game_level();
  if (t->owner != nullptr && t->owner == player_record(CPU_SLOT) && level >= 2) {
    return 1800 - 200 * level;
  }
  return 1200;
}

void copy_kind_stats(TankRecord* t, int kind) {
  const TankKind& k = TANK_KIND_TABLE[kind];
  t->charge_rate = k.charge_rate;
  t->angle_low = k.angle_low;
  t->angle_high = k.angle_high;
  t->defence = k.defence;
  t->fire_frame = k.fire_frame;
  t->muzzle_dx = k.muzzle_dx;
  t->muzzle_dy = k.muzzle_dy;
  for (int w = 0; w < 2; w++) {
    t->weapon_damage[w] = k.damage[w];
    t->weapon_kind[w] = k.shot_kind[w];
  }
  t->blast_radius[0] = k.radius0;
  t->crater_depth[0] = k.depth0;
  t->blast_radius[1] = k.radius1;
  t->crater_depth[1] = k.depth1;
  t->move_per_turn = k.move_points;
  t->move_left = k.move_points;
  for (int i = 0; i < 4; i++) t->weapon_icons[i] = WEAPON_ICONS[kind][i];
}

void clear_turn_values(TankRecord* t) {
  t->slope_wait = 0;
  t->weapon = 0;
  t->item_in_use = -1;
  t->aim_lock_turns = 0;
  t->immobile_turns = 0;
  t->boost_turns = 0;
  t->double_move_turns = 0;
  t->popup_value = 0;
  t->popup_timer = 0;
  t->shield_break_plays = 0;
  t->item_icon_timer = 0;
  t->power = 0;
  t->launch_power = 0;
  t->move_sound_counter = 0;
}

// The first ground row of column x gives the tank's row just above it; 0 when the column is
// empty down to the bottom of the world.
int ground_above(int x, int* y) {
  for (int row = terrain_top(); row < WORLD_HEIGHT; row++) {
    if (terrain_solid_at(x, row)) {
      *y = row - 1;
      return 1;
    }
  }
  return 0;
}

void place_tank(TankRecord* t) {
  // In the how-to mode every try tests column 720, so a column without ground there uses up all
  // the tries.
  for (int tries = 0; tries < PLACEMENT_TRIES; tries++) {
    t->x = mode_howto_active() ? HOWTO_TANK_X : random_below(1000) + 100;
    if (ground_above(t->x, &t->y)) return;
  }
  // prev_y is set as well because tank_start_fall restores y from prev_y.
  t->y = terrain_top() - 1;
  t->prev_y = t->y;
  tank_start_fall(t);
}

void end_of_animation(TankRecord* t) {
  switch (t->state) {
    case TS_IDLE:
      t->anim_loops++;
      if (t->anim_loops >= 4) tank_set_state(t, random_below(2) == 1 ? TS_FIDGET_A : TS_FIDGET_B);
      break;
    case TS_FIDGET_A:
    case TS_FIDGET_B:
      t->anim_loops++;
      // tank_set_state turns this into the danger or poisoned loop when those apply, and refuses
      // it for a tank with no hit points.
      tank_set_state(t, TS_IDLE);
      break;
    case TS_FIRING:
      tank_set_state(t, TS_RECOIL);
      break;
    case TS_RECOIL:
    case TS_HIT:
    case TS_USING_ITEM:
      tank_set_state(t, TS_IDLE);
      break;
    case TS_STUCK:
      // step_animation has already wrapped the frame to 0, so this moves it back to the last frame
      // and holds it there.
      t->anim_frame = t->anim_frames > 0 ? t->anim_frames - 1 : 0;
      break;
    case TS_HURT:
      // Each pass of the hurt animation costs 1 before defence. With the table's defences of
      // 70..100 this scales to exactly 1, and tank_damage then forces TS_HIT.
      tank_damage(t, 1);
      break;
    default:  // moving, destroyed, poisoned and danger loop
      break;
  }
}

void draw_popup(const TankRecord* t) {
  // Drawing stops at the first 0 image, which set_popup_digits writes after fewer than four
  // images. The images sit 8 pixels apart, start 16 left of the tank and rise one pixel per tick
  // of popup_timer.
  for (int i = 0; i < 4 && t->popup_images[i] != 0; i++) {
    gfx_draw(t->x + 8 * i - camera_x() - 16, t->y - t->popup_timer - camera_y() - 10,
             t->popup_images[i]);
  }
}

void step_popup(TankRecord* t) {
  if (t->popup_value <= 0) return;
  draw_popup(t);
  t->popup_timer++;
  // The number is drawn for timer values 0..80, which is 81 frames, and then cleared. The zeroed
  // popup_value makes tank_damage start a fresh number.
  if (t->popup_timer > 80) {
    t->popup_value = 0;
    t->popup_timer = 0;
  }
}

void step_item_icon(TankRecord* t) {
  if (t->item_icon_timer <= 0) return;
  gfx_draw(t->x - camera_x() - 12, t->y - camera_y() + t->item_icon_timer - 55, t->item_icon);
  t->item_icon_timer--;
}

void step_shield_break(TankRecord* t) {
  if (t->shield_break_plays <= 0) return;
  gfx_draw_frame(t->x - camera_x(), t->y - camera_y(), SHIELD_BREAK_PICTURE, t->shield_anim_frame,
                 0);
  t->shield_anim_tick++;
  if (t->shield_anim_tick > t->shield_anim_ticks) {
    t->shield_anim_tick = 0;
    t->shield_anim_frame++;
    if (t->shield_anim_frame >= t->shield_anim_frames) {
      t->shield_anim_frame = 0;
      t->shield_break_plays--;
    }
  }
}

void draw_bars(const TankRecord* t) {
  if (t->hp > 0 && t->hp_max > 0) {
    // For example, hp 700 of 1200 gives 14000 / 1200 = 11. The clamp covers hp above hp_max.
    int index = t->hp * 20 / t->hp_max;
    if (index > 20) index = 20;
    gfx_draw(t->x - camera_x() - 6, t->y - camera_y() + 5, HP_BAR_PICTURES[index]);
  }
  if (t->owner != nullptr) {
    gfx_draw(t->x - camera_x() - 20, t->y - camera_y() + 2, t->owner->rank_badge);
  }
}

void step_animation(TankRecord* t) {
  t->anim_tick++;
  if (t->anim_tick <= t->anim_ticks) return;
  t->anim_tick = 0;
  t->anim_frame++;
  if (t->anim_frame >= t->anim_frames) {
    t->anim_frame = 0;
    end_of_animation(t);
  }
  // This is checked only when the frame changes, so the shot leaves once per firing loop, as frame
  // fire_frame begins.
  if (t->state == TS_FIRING && t->anim_frame == t->fire_frame) shell_launch_shot(t);
}

void step_shells(TankRecord* t) {
  if (t->shells_head == nullptr) return;
  if (shell_update(t)) return;
  if (t->item_in_use == 1) {
    // The double shot fires the same launch velocity once more.
    tank_set_state(t, TS_FIRING);
    // Clearing item_in_use limits the repeat to one extra shot.
    t->item_in_use = 0;
  } else {
    turn_report(TURN_EVENT_SHOT_OVER);
  }
}

}  // namespace

void tank_init(TankRecord* t, int kind) {
  if (kind < 0 || kind >= TANK_KINDS) kind = 0;
  t->fall_drag = 0.015;
  t->fall_mass = 5.0;
  t->fall_speed = 0.0;
  t->kind = kind;
  t->falling = 0;
  t->poisoned = 0;
  t->facing = random_below(2);
  t->hp = t->hp_max = cpu_tank_hp(t);
  copy_kind_stats(t, kind);
  clear_turn_values(t);
  shell_clear(t);
  t->cpu_plan = CpuCommand{};
  t->state = TS_IDLE;
  // Placement must come before the slope and arc, which read the terrain at the tank's column.
  // tank_update_arc also clamps barrel_angle into the new arc.
  place_tank(t);
  tank_update_slope(t);
  tank_update_arc(t);
}

void tank_frame(TankRecord* t) {
  if (t->falling) tank_fall_step(t);
  // tank_set_state refuses TS_HURT while the tank is firing, destroyed or already hurt, so
  // standing in fire or a cloud does not restart the hurt animation every frame.
  if (obj_tank_touches_fire(t)) tank_set_state(t, TS_HURT);
  if (obj_tank_in_cloud(t)) tank_set_state(t, TS_HURT);
  step_popup(t);
  gfx_draw_frame(t->x - camera_x(), t->y - camera_y(), t->sprite, t->anim_frame, t->facing == 1);
  step_item_icon(t);
  step_shield_break(t);
  draw_bars(t);
  step_animation(t);
  step_shells(t);
}
