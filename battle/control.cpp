/*
 * Turns a human slot's held buttons into battle actions each frame, according to the player's
 * state. Aiming drives, aims, charges, fires and opens the item menu; the menu steps through and
 * runs the selection; looking pans the camera. The per-slot latches persist across frames and
 * states, so the press that opens the menu or look-around is not read again inside it. A joining
 * player is checked first and gets the whole new-challenger screen.
 */
#include "battle/control.h"

#include <algorithm>

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/explosion.h"
#include "battle/tank_art.h"
#include "battle/tank_move.h"
#include "cabinet/credits.h"
#include "core/poll.h"
#include "core/sys.h"
#include "input/inp.h"
#include "match/camera.h"
#include "match/join.h"
#include "match/match.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/turn.h"

namespace {

constexpr int HUMAN_SLOTS = 2;
constexpr int MUSIC_NEW_CHALLENGER = 32;
constexpr int JOIN_FLASH_FRAMES = 12;
constexpr int JOIN_HOLD_FRAMES = 91;

// Edge latches of one human slot; they live for the whole run.
struct SlotLatches {
  int menu_left = 0;
  int menu_right = 0;
  int menu_up = 0;
  int menu_down = 0;
  int fire_held = 0;
  int button2 = 0;
};

struct ControlState {
  std::array<SlotLatches, HUMAN_SLOTS> latches{};
};

ControlState control;

// 1 on the first frame a button is held; the latch remembers it until release.
int pressed(int slot, int button, int* latch) {
  if (!inp_held(slot, button)) {
    *latch = 0;
    return 0;
  }
  if (*latch) return 0;
  *latch = 1;
  return 1;
}

// Right wins over left; with neither held, a moving or stuck tank goes idle and any other state is
// kept.
void drive(TankRecord* t, int slot) {
  if (inp_held(slot, RIGHT)) {
    tank_turn(t, 1);
  } else if (inp_held(slot, LEFT)) {
    tank_turn(t, 0);
  } else if (t->state == TS_MOVING || t->state == TS_STUCK) {
    tank_set_state(t, TS_IDLE);
  }
}

void aim(TankRecord* t, int slot) {
  if (inp_held(slot, UP)) {
    tank_aim(t, 0);
  } else if (inp_held(slot, DOWN)) {
    tank_aim(t, 1);
  } else {
    t->aim_sound_counter = 0;
  }
}

// Launch speed is power/10 along the barrel; a negative angle wraps by 360 (-30 becomes 330) and
// is clamped into the trig tables. The stopped timer makes battle_control skip the slot.
void release_shot(TankRecord* t, int slot) {
  turn_set_timer_running(0);
  if (!player_in_state(slot, PS_DEFEATED)) player_set_state(slot, PS_WAITING);
  t->launch_power = t->power;
  int a = t->barrel_angle;
  if (a < 0) a += 360;
  a = std::clamp(a, 0, TRIG_ENTRIES - 1);
  double v = t->power / 10.0;
  t->launch_vx = v * cos_table[a];
  t->launch_vy = -(v * sin_table[a]);
  tank_set_state(t, TS_FIRING);
  player_set_fire_ready(slot, 0);
}

// Charging starts on the first held frame while fire is ready, from 65 with boost turns left, else
// from 0. Release fires and clears fire-ready; the next unpressed frame clears the latch and sets
// fire-ready again, so a press begun while not ready never fires.
void fire_button(TankRecord* t, int slot) {
  SlotLatches& l = control.latches[slot];
  if (inp_held(slot, BUTTON1)) {
    if (player_fire_ready(slot)) {
      if (!l.fire_held) t->power = t->boost_turns > 0 ? 65 : 0;
      tank_charge(t);
    }
    l.fire_held = 1;
  } else if (l.fire_held && player_fire_ready(slot)) {
    release_shot(t, slot);
  } else {
    l.fire_held = 0;
    player_set_fire_ready(slot, 1);
  }
}

void control_aiming(TankRecord* t, int slot) {
  if (t->falling) return;
  drive(t, slot);
  aim(t, slot);
  fire_button(t, slot);
  SlotLatches& l = control.latches[slot];
  if (inp_held(slot, BUTTON2)) {
    if (!l.button2) {
      l.button2 = 1;
      if (!player_in_state(slot, PS_DEFEATED)) player_set_state(slot, PS_ITEM_MENU);
    }
  } else {
    l.button2 = 0;
  }
}

void control_menu(TankRecord* t, int slot) {
  SlotLatches& l = control.latches[slot];
  // Left and down step the selection back, right and up step it forward.
  if (pressed(slot, LEFT, &l.menu_left)) menu_set_selection(menu_selection() - 1);
  if (pressed(slot, RIGHT, &l.menu_right)) menu_set_selection(menu_selection() + 1);
  if (pressed(slot, UP, &l.menu_up)) menu_set_selection(menu_selection() + 1);
  if (pressed(slot, DOWN, &l.menu_down)) menu_set_selection(menu_selection() - 1);
  if (pressed(slot, BUTTON1, &l.fire_held)) {
    const int back_to_aiming = menu_execute(t, menu_command(menu_selection()));
    turn_take_world_events();
    if (back_to_aiming) leave_menu(slot);
  }
  if (pressed(slot, BUTTON2, &l.button2)) player_set_state(slot, PS_LOOKING);
}

void control_looking(int slot) {
  if (inp_held(slot, LEFT)) {
    camera_set_x(std::max(0, camera_x() - 8));
  } else if (inp_held(slot, RIGHT)) {
    camera_set_x(std::min(CAMERA_MAX_X, camera_x() + 8));
  }
  if (inp_held(slot, UP)) {
    camera_set_y(std::max(0, camera_y() - 8));
  } else if (inp_held(slot, DOWN)) {
    camera_set_y(std::min(CAMERA_MAX_Y, camera_y() + 8));
  }
  if (pressed(slot, BUTTON2, &control.latches[slot].button2)) leave_menu(slot);
}

// One whole frame of the join screen, with its own input poll, present and coin check.
void join_screen_frame(int white) {
  if (white) {
    gfx_fill_screen(0xFFFFFF);
  } else {
    gfx_draw(0, 0, JOIN_SCREEN_PICTURE);
  }
  credit_display_draw();
  sys_poll_input();
  sys_present();
  coin_poll();
}

}  // namespace

int battle_control(int slot) {
  if (slot < 0 || slot >= HUMAN_SLOTS) return 1;
  // Joining is checked before the slot's activity, so an inactive slot can still join.
  if (join_edge(slot)) {
    show_join_screen();
    return 0;
  }
  if (!player_slot_active(slot) || !turn_timer_running()) return 1;
  TankRecord* t = player_tank(slot);
  switch (player_record(slot)->state) {
    case PS_AIMING:
      control_aiming(t, slot);
      break;
    case PS_ITEM_MENU:
      control_menu(t, slot);
      break;
    case PS_LOOKING:
      control_looking(slot);
      break;
    default:
      break;
  }
  return 1;
}

void show_join_screen() {
  sys_set_scene(SCENE_JOIN);
  if (match_over()) match_drop_losers();
  snd_play_scene_music(MUSIC_NEW_CHALLENGER);
  // White on k 11, 10, 7, 6, 3 and 2, with the picture in pairs between; then 91 picture frames,
  // 103 in all.
  for (int k = JOIN_FLASH_FRAMES; k >= 1; k--) join_screen_frame(k % 4 == 2 || k % 4 == 3);
  for (int i = 0; i < JOIN_HOLD_FRAMES; i++) join_screen_frame(0);
}
