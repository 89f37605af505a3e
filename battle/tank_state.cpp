/*
 * Keeps a tank's animation state. tank_set_state applies the refusal and redirect rules, then
 * calls tank_force_state, which picks the picture for kind, state and pitch and restarts the
 * animation counters.
 */
#include "battle/tank_state.h"

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/tank_art.h"
#include "core/mode.h"
#include "match/players.h"

int tank_in_state(const TankRecord* t, int s) {
  if (s != TS_DANGER) return t->state == s ? 1 : 0;
  if (t->kind == 11) return t->hp <= t->hp_max * 45 / 100 ? 1 : 0;
  // Once entered, danger stays: a tank already in TS_DANGER counts as in danger whatever its hit
  // points. Kind 11 uses only its 45 % test.
  return (t->hp <= t->hp_max * 30 / 100 || t->state == TS_DANGER) ? 1 : 0;
}

int tank_set_state(TankRecord* t, int s) {
  switch (s) {
    case TS_IDLE:
      if (t->hp <= 0) return 0;
      if (tank_in_state(t, TS_DANGER)) {
        s = TS_DANGER;
      } else if (t->poisoned) {
        s = TS_POISONED;
      }
      t->move_sound_counter = 0;
      break;
    case TS_FIRING:
      if (t->state == TS_DESTROYED) return 0;
      break;
    case TS_STUCK:
      if (!mode_cpu_turn_active()) snd_play_sfx(SFX_TANK_STUCK);
      break;
    case TS_HURT:
      if (t->state == TS_FIRING || t->state == TS_DESTROYED || t->state == TS_HURT) return 0;
      break;
    default:
      break;
  }
  tank_force_state(t, s);
  return 1;
}

void tank_force_state(TankRecord* t, int s) {
  t->sprite = tank_picture(t->kind, s, t->pitch);
  t->state = s;
  t->anim_frames = gfx_frame_count(t->sprite);
  t->anim_ticks = gfx_frame_duration(t->sprite);
  t->anim_frame = 0;
  t->anim_tick = 0;
  t->anim_loops = 0;
}

int tank_any_falling() {
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (player_slot_active(s) && player_tank(s)->falling) return 1;
  }
  return 0;
}

int tank_add_item(TankRecord* t, int item) {
  for (int& slot : t->items) {
    if (slot == -1) {
      slot = item;
      return 1;
    }
  }
  return 0;
}
