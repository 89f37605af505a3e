#include "match/turn.h"

#include "audio/snd.h"
#include "battle/control.h"
#include "battle/tank.h"
#include "battle/tank_move.h"
#include "cabinet/settings.h"
#include "match/camera.h"
#include "match/players.h"

namespace {

constexpr int SFX_TURN_START = 274;

// The turn values of the running battle.
struct TurnState {
  int current_slot = -1;
  int turn_request = 0;
  int timer_running = 0;
  int turn_secs = 15;
  int round_clock = 0;
  int cpu_turn_active = 0;
};

TurnState turn;

int in_end_state(int slot) {
  return player_in_state(slot, PS_DEFEATED) || player_in_state(slot, PS_ROUND_WON) ||
         player_in_state(slot, PS_DRAW);
}

void set_delay_digits(TankRecord* t) {
  int v = t->last_delay;
  t->delay_digits[0] = v >= 1000 ? DELAY_DIGITS[v / 1000 % 10] : 0;
  t->delay_digits[1] = v >= 100 ? DELAY_DIGITS[v / 100 % 10] : 0;
  t->delay_digits[2] = v >= 10 ? DELAY_DIGITS[v / 10 % 10] : 0;
  t->delay_digits[3] = DELAY_DIGITS[(v % 10 + 10) % 10];
}

}  // namespace

int current_slot() {
  return turn.current_slot;
}
void set_current_slot(int slot) {
  turn.current_slot = slot;
}
int turn_request() {
  return turn.turn_request;
}
void set_turn_request(int on) {
  turn.turn_request = on;
}
int timer_running() {
  return turn.timer_running;
}
void set_timer_running(int on) {
  turn.timer_running = on;
}
int turn_secs() {
  return turn.turn_secs;
}
void set_turn_secs(int secs) {
  turn.turn_secs = secs;
}
int round_clock_seconds() {
  return turn.round_clock;
}
void set_round_clock(int secs) {
  turn.round_clock = secs < 0 ? 0 : secs;
}
void start_round_clock() {
  turn.round_clock = settings_play_time();
}
int cpu_turn_active() {
  return turn.cpu_turn_active;
}
void set_cpu_turn_active(int on) {
  turn.cpu_turn_active = on;
}

void charge_turn_delay(TankRecord* t) {
  int delay = t->base_delay;
  if (t->weapon == 1) delay += 100;
  if (t->item_in_use != -1) delay += 300;
  delay += ((t->move_per_turn - t->move_left) / 4 / 10) * 10;
  delay += (15 - turn.turn_secs) * 10;
  t->last_delay = delay;
  t->delay_total += delay;
  if (delay < 10000) set_delay_digits(t);
}

void end_turn() {
  turn.cpu_turn_active = 0;
  turn.timer_running = 0;
  int someone_lost = 0;
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!is_slot_active(s)) continue;
    if (!in_end_state(s)) set_player_state(s, PS_WAITING);
    if (player_in_state(s, PS_DEFEATED)) someone_lost = 1;
  }
  // Once someone has lost, the round is ending and no further turn is wanted.
  if (!someone_lost) turn.turn_request = 1;
  int slot = turn.current_slot;
  if (slot == -1) return;
  player_record(slot)->menu_cursor = menu_selection();
  if (!in_end_state(slot)) set_player_state(slot, PS_WAITING);
  charge_turn_delay(player_tank(slot));
}

void setup_turn(int slot) {
  PlayerRecord* p = player_record(slot);
  if (p == nullptr) return;
  menu_set_selection(p->menu_cursor);
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (is_slot_active(s)) tank_poison_tick(player_tank(s));
  }
  pan_camera_to(&p->tank);
  tank_begin_own_turn(&p->tank);
  // Still to join here with their modules: the HUD panel (hud_set_panel), the CPU's turn start
  // (cpu_start_turn, and the attract demonstration's), the weather step (wind_weather_step)
  // and the sudden-death start when the round clock has run out.
  if (slot < 2 && !set_player_state(slot, PS_AIMING)) return;
  turn.timer_running = 1;
  snd_play_sfx(SFX_TURN_START);
}
