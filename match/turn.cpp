#include "match/turn.h"

#include <algorithm>

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/explosion.h"
#include "battle/menu.h"
#include "battle/objects.h"
#include "battle/tank.h"
#include "battle/tank_move.h"
#include "battle/world.h"
#include "cabinet/settings.h"
#include "core/mode.h"
#include "cpu/cpu.h"
#include "match/beam.h"
#include "match/camera.h"
#include "match/hud.h"
#include "match/hud_art.h"
#include "match/match.h"
#include "match/players.h"
#include "match/turn_state.h"
#include "match/weather.h"

namespace {

struct Point {
  int x, y;
};
// Where the turn timer stands for each side.
constexpr std::array<Point, 2> TIMER_POS = {{{24, 24}, {264, 24}}};

// The order of turns within a round: assigned fresh when a round starts.
struct TurnCycle {
  std::array<int, 3> order = {-1, -1, -1};
  int order_pos = -1;
  int turn_wait = TURN_WAIT_FRAMES;
};

// The turn values of the running battle: the round's cycle, and the turn timer's clock and
// pictures, which each turn's timer start and each tick set again.
struct TurnState {
  TurnCycle cycle;
  int tick_frames = 0;
  Point timer_pos = TIMER_POS[0];
  ResId secs_picture = TIMER_TURN_SECONDS[TURN_SECONDS];
  ResId minutes_picture = TIMER_MINUTES[0];
  ResId seconds_picture = TIMER_SECONDS[0];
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

// The order of one cycle: repeatedly the unplaced active slot with the smallest key; a strict
// comparison in slot order gives ties to the lower slot.
void order_cycle(int by_delay) {
  std::array<int64_t, PLAYER_SLOTS> key{};
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!player_slot_active(s)) continue;
    PlayerRecord* p = player_record(s);
    if (by_delay) p->total_delay = p->tank.delay_total;
    key[s] = by_delay ? p->total_delay : p->join_time;
  }
  std::array<int, PLAYER_SLOTS> placed{};
  turn.cycle.order = {-1, -1, -1};
  for (int place = 0; place < PLAYER_SLOTS; place++) {
    int best = -1;
    for (int s = 0; s < PLAYER_SLOTS; s++) {
      if (!player_slot_active(s) || placed[s]) continue;
      if (best == -1 || key[s] < key[best]) best = s;
    }
    if (best == -1) break;
    placed[best] = 1;
    turn.cycle.order[place] = best;
  }
}

void choose_timer_pictures() {
  turn.secs_picture = TIMER_TURN_SECONDS[std::clamp(turn_secs(), 0, TURN_SECONDS)];
  int minutes = std::clamp(turn_round_clock() / 60, 0, static_cast<int>(TIMER_MINUTES.size()) - 1);
  turn.minutes_picture = TIMER_MINUTES[minutes];
  turn.seconds_picture = TIMER_SECONDS[turn_round_clock() % 60];
}

void take_round_second() {
  if (turn_round_clock() > 0) turn_set_round_clock(turn_round_clock() - 1);
}

// 1 while something must finish before the next turn may start.
int turn_must_wait() {
  if (explosion_running() || beam_active()) return 1;
  if (++turn.cycle.turn_wait < TURN_WAIT_FRAMES) return 1;
  if (tank_any_falling()) return 1;
  if (weather_sudden_death() && !world_sinking_step()) return 1;
  return 0;
}

void tick() {
  take_round_second();
  turn.tick_frames = 0;
  if (turn_secs() - 1 < 0) {
    // The how-to-play script ends its turns itself.
    if (!mode_howto_active()) turn_end();
    return;
  }
  turn_set_secs(turn_secs() - 1);
  choose_timer_pictures();
  snd_play_sfx(turn_secs() <= 5 ? SFX_TIMER_LAST_TICKS : SFX_TIMER_TICK);
}

void draw_timer() {
  int x = turn.timer_pos.x;
  int y = turn.timer_pos.y;
  gfx_draw(x, y, turn.secs_picture);
  gfx_draw(x - 4, y + 23, turn.minutes_picture);
  gfx_draw(x + 6, y + 23, TIMER_COLON);
  gfx_draw(x + 12, y + 23, turn.seconds_picture);
}

// Step 4 of the set-up: the player takes control, or the CPU starts thinking (with the wind
// before this turn's change). 0 when the player may not aim (the round is decided for it).
int hand_control(int slot) {
  if (slot == CPU_SLOT) {
    cpu_start_turn(CPU_SLOT, player_slot_active(0) ? 0 : 1, match_stage());
    return 1;
  }
  if (mode_demo_active()) {
    // The demonstration's CPU plays this slot against slot 2; the player stays waiting.
    cpu_start_turn(slot, CPU_SLOT, match_stage());
    return 1;
  }
  return player_set_state(slot, PS_AIMING);
}

}  // namespace

void turn_start_round_clock() {
  turn_set_round_clock(settings_play_time());
}

void turn_reset_cycle() {
  turn_set_current_slot(-1);
  turn_set_requested(0);
  turn.cycle = TurnCycle{};
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (player_slot_active(s)) {
      hud_set_panel(player_tank(s));
      break;
    }
  }
}

int turn_next_owner() {
  if (turn.cycle.order_pos == -1) order_cycle(0);
  turn.cycle.order_pos++;
  if (turn.cycle.order_pos >= PLAYER_SLOTS) {
    turn.cycle.order_pos = 0;
    order_cycle(1);
  }
  if (turn.cycle.order[turn.cycle.order_pos] == -1) {
    turn.cycle.order_pos = 0;
    order_cycle(1);
  }
  return turn.cycle.order[turn.cycle.order_pos];
}

std::array<int, 3> turn_order() {
  return turn.cycle.order;
}

int turn_try_start() {
  if (turn_must_wait()) return 0;
  turn_set_requested(0);
  turn.cycle.turn_wait = 0;
  tank_refresh_states();
  obj_fires_spread();
  turn_set_current_slot(turn_next_owner());
  if (turn_current_slot() < 0) return 0;  // nobody left to move
  turn_start_timer(turn_current_slot());
  hud_set_marker(HUD_PLAYER_MARKERS[turn_current_slot()]);
  hud_start_turn_marker(TURN_MARKERS[turn_current_slot()]);
  // The opening tour sets the first turn up when it ends; a crate when it arrives.
  if (camera_tour_running()) return 0;
  if (obj_offer_crate()) {
    turn_set_requested(0);
    return 0;
  }
  turn_setup(turn_current_slot());
  return 1;
}

void turn_setup(int slot) {
  PlayerRecord* p = player_record(slot);
  if (p == nullptr) return;
  menu_set_selection(p->menu_cursor);
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (player_slot_active(s)) tank_poison_tick(player_tank(s));
  }
  camera_pan_to(&p->tank);
  hud_set_panel(&p->tank);
  tank_begin_own_turn(&p->tank);
  if (!hand_control(slot)) return;
  turn_set_timer_running(1);
  // The CPU was handed the wind before this turn's change.
  world_weather_turn();
  snd_play_sfx(SFX_TIMER_TICK);
  if (turn_round_clock() <= 0) weather_start_sudden_death();
}

void turn_charge_delay(TankRecord* t) {
  int delay = t->base_delay;
  if (t->weapon == 1) delay += 100;
  if (t->item_in_use != -1) delay += 300;
  delay += ((t->move_per_turn - t->move_left) / 4 / 10) * 10;
  delay += (TURN_SECONDS - turn_secs()) * 10;
  t->last_delay = delay;
  t->delay_total += delay;
  if (delay < 10000) set_delay_digits(t);
}

void turn_end() {
  mode_set_cpu_turn_active(0);
  turn_set_timer_running(0);
  int someone_lost = 0;
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!player_slot_active(s)) continue;
    if (!in_end_state(s)) player_set_state(s, PS_WAITING);
    if (player_in_state(s, PS_DEFEATED)) someone_lost = 1;
  }
  // Once someone has lost, the round is ending and no further turn is wanted.
  if (!someone_lost) turn_set_requested(1);
  int slot = turn_current_slot();
  if (slot < 0 || slot >= PLAYER_SLOTS) return;
  player_record(slot)->menu_cursor = menu_selection();
  if (!in_end_state(slot)) player_set_state(slot, PS_WAITING);
  turn_charge_delay(player_tank(slot));
}

void turn_take_world_events() {
  for (int event = turn_take_event(); event >= 0; event = turn_take_event()) {
    if (event == TURN_EVENT_CRATE_ARRIVED || event == TURN_EVENT_TOUR_ENDED) {
      turn_setup(turn_current_slot());
    } else {
      turn_end();
    }
  }
}

void turn_clear_round() {
  turn_start_round_clock();
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    TankRecord* t = player_tank(s);
    t->last_delay = 0;
    t->delay_total = 0;
    for (ResId& d : t->delay_digits) d = 0;
    // The kind the record holds now: the round's own kind is written afterwards.
    int kind = t->kind >= 0 && t->kind < TANK_KINDS ? t->kind : 0;
    t->base_delay = TANK_KIND_TABLE[kind].base_delay;
  }
}

void turn_start_timer(int slot) {
  turn.timer_pos = TIMER_POS[match_side(slot)];
  take_round_second();
  turn.tick_frames = 0;
  turn_set_secs(TURN_SECONDS);
  choose_timer_pictures();
}

void turn_timer_step() {
  if (!turn_timer_running()) return;
  if (++turn.tick_frames > TICK_FRAMES) tick();
  if (!mode_demo_active() && !mode_howto_active()) draw_timer();
}

int turn_timer_tick_frames() {
  return turn.tick_frames;
}

void turn_hud_step(int slot) {
  hud_draw(slot);
  if (camera_tour_running()) {
    camera_tour_step();
    turn_take_world_events();  // the tour's end sets the first turn up
  } else {
    camera_pan_step();
  }
  turn_timer_step();
  // Acts for slot 2, or for any slot in a demonstration, while the timer runs.
  TankRecord* t = player_tank(slot);
  if (t != nullptr) {
    if (cpu_driver_step(slot, t)) hud_turn_marker_step(t);  // the marker shows the CPU is thinking
    turn_take_world_events();
  }
}
