#include "match/round.h"

#include <algorithm>

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/control.h"
#include "battle/explosion.h"
#include "battle/map.h"
#include "battle/objects.h"
#include "battle/shell.h"
#include "battle/tank.h"
#include "battle/world.h"
#include "cabinet/credits.h"
#include "core/mode.h"
#include "cpu/cpu.h"
#include "match/beam.h"
#include "match/camera.h"
#include "match/hud.h"
#include "match/match.h"
#include "match/overlay_art.h"
#include "match/players.h"
#include "match/turn.h"
#include "match/weather.h"

namespace {

constexpr int STAGE_BANNER_Y = 42, STAGE_DIGIT_Y = 40;
constexpr int STAGE_X_ONE_DIGIT = 57, STAGE_X_TWO_DIGITS = 38;
constexpr int STAGE_DIGIT_DX = 168, STAGE_DIGIT_STEP = 38;
constexpr int ROUND_BANNER_X = 70, ROUND_BANNER_Y = 40, ROUND_NUMBER_X = 218;
constexpr int SLOTS_PER_ROUND = 2;

// What a round starts afresh: the stage and round banners, built whole at each map load.
struct RoundBanners {
  int stage_frames = 0;
  int round_frames = 0;
  int stage_x = STAGE_X_ONE_DIGIT;
  std::array<ResId, 2> stage_digits{};
};

// The battle's values: whether one is loaded (from a map load until the battle is cleared), the
// round's banners, and the order the tanks ran in, which every battle frame writes again.
struct RoundState {
  int running = 0;
  RoundBanners banners;
  std::array<int, 3> draw_order = {-1, -1, -1};
};

RoundState round_state;

// What the scenes chose; installed once at start-up and kept for the whole run.
RoundLineup lineup;

// A new round's banners for a stage: the first frame only hands over to the round banner
// (round_match_start sets the stage banner going at a match's first round).
RoundBanners round_banners(int stage) {
  RoundBanners b;
  b.stage_frames = 1;
  int s = std::clamp(stage, 0, 99);
  if (s < 10) {
    b.stage_x = STAGE_X_ONE_DIGIT;
    b.stage_digits = {STAGE_DIGITS[s], 0};
  } else {
    b.stage_x = STAGE_X_TWO_DIGITS;
    b.stage_digits = {STAGE_DIGITS[s / 10], STAGE_DIGITS[s % 10]};
  }
  return b;
}

// One active slot's round set-up; the shop's purchases and money go in at a match's first round.
void set_up_slot(int slot) {
  int kind = lineup.kind ? lineup.kind(slot) : 0;
  match_round_setup(slot);
  tank_init(player_tank(slot), kind);
  if (match_round_index() <= 0) {
    if (lineup.apply_items) lineup.apply_items(slot);
    if (lineup.apply_money) lineup.apply_money();
  }
}

// Every tank, the moving player's last so that it is drawn on top.
void run_tanks() {
  int cur = turn_current_slot();
  round_state.draw_order = {-1, -1, -1};
  int n = 0;
  for (int i = 1; i <= PLAYER_SLOTS; i++) {
    int slot = ((cur + i) % PLAYER_SLOTS + PLAYER_SLOTS) % PLAYER_SLOTS;
    if (!player_slot_active(slot)) continue;
    round_state.draw_order[n++] = slot;
    tank_frame(player_tank(slot));
    turn_take_world_events();  // the end of the tank's shot ends the turn
  }
}

void update_objects() {
  obj_update_fires();
  obj_update_clouds();
  explosion_update();
  obj_update_crates();
  turn_take_world_events();  // an arriving crate starts the turn
  obj_update_mines();
}

// The round is over: 0 when the battle loop must end, 1 when the next round has started.
int next_round() {
  if (match_over()) {
    match_drop_losers();
    return 0;
  }
  if (!round_load(lineup.map_number ? lineup.map_number() : match_stage())) {
    show_join_screen();
    return 0;
  }
  round_start();
  return 1;
}

}  // namespace

void round_set_lineup(const RoundLineup& chosen) {
  lineup = chosen;
}

int round_load(int map) {
  gfx_enter_scene();
  round_clear_battle();
  match_set_map_id(map);
  if (!terrain_load_map(map)) return 0;
  turn_clear_round();
  camera_reset();
  weather_clear_round(map);
  weather_init_particles(map);
  cpu_reset();
  round_state.banners = round_banners(match_stage());
  match_set_round_index(match_round_index() + 1);
  if (!mode_howto_active()) snd_play_scene_music(snd_map_music(map));
  round_state.running = 1;
  return 1;
}

void round_match_start() {
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (player_slot_active(s)) player_record(s)->round_wins = 0;
  }
  if (!player_both_humans_playing()) round_state.banners.stage_frames = STAGE_BANNER_FRAMES;
  match_set_round_index(0);
  if (mode_demo_active() || mode_howto_active()) round_state.banners.stage_frames = 0;
}

void round_start() {
  player_set_centre_blink(0);
  player_set_slot_active(CPU_SLOT, 0);
  int set_up = 0;
  for (int s = 0; s < PLAYER_SLOTS && set_up < SLOTS_PER_ROUND; s++) {
    // The CPU re-joins every round, keeping its wins and items within the match.
    if (s == CPU_SLOT && !mode_howto_active()) match_join(CPU_SLOT);
    if (!player_slot_active(s)) continue;
    set_up_slot(s);
    set_up++;
  }
  turn_reset_cycle();
  turn_end();
  camera_start_tour();
}

int round_battle_frame() {
  if (weather_sudden_death()) {
    weather_sudden_death_sky();
  } else {
    terrain_draw_background();
  }
  weather_particles_step();
  beam_step();
  terrain_draw();
  run_tanks();
  update_objects();
  turn_hud_step(turn_current_slot());
  if (weather_sudden_death()) weather_sudden_death_banner_step();
  round_stage_banner_step();
  round_banner_step();
  if (!match_update_overlays() && !next_round()) return 0;
  credit_display_draw();
  return 1;
}

void round_clear_battle() {
  world_clear();
  cpu_queue_clear();
  round_state.running = 0;
}

int round_battle_running() {
  return round_state.running;
}

void round_stage_banner_step() {
  if (round_state.banners.stage_frames <= 0) return;
  if (--round_state.banners.stage_frames == 0) {
    if (match_victories_to_win() > 1) round_state.banners.round_frames = ROUND_BANNER_FRAMES;
    return;
  }
  int x = round_state.banners.stage_x;
  gfx_draw(x, STAGE_BANNER_Y, STAGE_BANNER);
  for (int k = 0; k < 2; k++) {
    ResId d = round_state.banners.stage_digits[k];
    if (d != 0) gfx_draw(x + STAGE_DIGIT_DX + STAGE_DIGIT_STEP * k, STAGE_DIGIT_Y, d);
  }
}

void round_banner_step() {
  if (round_state.banners.round_frames <= 0) return;
  round_state.banners.round_frames--;
  gfx_draw(ROUND_BANNER_X, ROUND_BANNER_Y, ROUND_BANNER);
  // A match has at most five rounds (three wins of five); later rounds show the last number.
  int index = std::clamp(match_round_index(), 0, static_cast<int>(ROUND_NUMBERS.size()) - 1);
  gfx_draw(ROUND_NUMBER_X, ROUND_BANNER_Y, ROUND_NUMBERS[index]);
}

int round_stage_banner_frames() {
  return round_state.banners.stage_frames;
}
void round_set_stage_banner_frames(int frames) {
  round_state.banners.stage_frames = frames;
}
int round_banner_frames() {
  return round_state.banners.round_frames;
}
int round_stage_banner_x() {
  return round_state.banners.stage_x;
}
std::array<ResId, 2> round_stage_banner_digits() {
  return round_state.banners.stage_digits;
}
std::array<int, 3> round_tank_draw_order() {
  return round_state.draw_order;
}
