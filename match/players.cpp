#include "match/players.h"

#include <array>
#include <cmath>

#include "assets/gfx.h"
#include "audio/snd.h"
#include "cabinet/credits.h"
#include "cabinet/settings.h"
#include "core/mode.h"
#include "core/platform.h"
#include "match/overlay_art.h"
#include "match/rng.h"
#include "match/turn_state.h"

namespace {

constexpr const std::array<PromptPos, PLAYER_SLOTS>& PROMPT_POS = JOIN_PROMPT_POS;

// First round-win star of each side and the step between stars.
struct StarRow {
  int x, y, dx;
};
constexpr std::array<StarRow, 2> STAR_ROWS = {{{131, 5, -12}, {179, 5, 12}}};

constexpr int BANNER_Y = 50;
constexpr int BANNER_REST_END = -260;  // the winner banner's timer at which the round is over
constexpr int DRAW_BANNER_X = 47, DRAW_BANNER_Y = 60;
constexpr int DRAW_FRAMES = 180;
constexpr int STAR_BLINK_FRAMES = 150;
constexpr int PROMPT_PERIOD = 80, PROMPT_SHOWN_ABOVE = 40;
constexpr int EMBLEM_X = 145, EMBLEM_Y = 4;

constexpr int SFX_CPU_WINS = 276;
constexpr int MUSIC_HUMAN_WON = 23;
constexpr int MUSIC_CPU_WON = 24;

// Lives for the whole run: the records, which slots play, and the match values.
struct PlayersState {
  std::array<PlayerRecord, PLAYER_SLOTS> records{};
  std::array<int, PLAYER_SLOTS> active{};
  int stage = 1;
  int map_id = 1;
  int round_index = 0;
  int centre_blink = 0;
  int centre_blink_counter = 0;
  int draw_countdown = 0;
  // The human slots' FIRE latch: a shot is charged only after FIRE was seen released while the
  // player could aim, so a press carried over from a menu or a state change never fires.
  std::array<int, 2> fire_ready{};
};

PlayersState players;

int valid_slot(int slot) {
  return slot >= 0 && slot < PLAYER_SLOTS;
}

void store_state(int slot, int state) {
  player_set_fire_ready(slot, 0);
  players.records[slot].state = state;
}

ResId winner_banner(int slot) {
  if (slot == CPU_SLOT) return WINNER_BANNER_CPU;
  if (players.active[CPU_SLOT]) return WINNER_BANNER_HUMAN;
  return slot == 0 ? WINNER_BANNER_SLOT0 : WINNER_BANNER_SLOT1;
}

void start_round_won(int slot) {
  PlayerRecord& p = players.records[slot];
  p.round_wins++;
  p.star_blink = STAR_BLINK_FRAMES;
  p.banner_image = winner_banner(slot);
  p.banner_timer = 30;
  // The slide covers 273 pixels in 29 shrinking steps of 7/8.
  p.banner_speed = 273.0 / ((1.0 - power_whole(0.875, 29)) * 8.0);
  if (slot == 0) {
    p.banner_x = -227;
  } else {
    p.banner_x = 320;
    p.banner_speed = -p.banner_speed;
  }
  p.banner_xf = p.banner_x;
  if (slot == CPU_SLOT) snd_play_sfx(SFX_CPU_WINS);
}

// The side a slot's stars (and turn timer) stand on: the CPU takes the side of the human it
// faces.
int side_of(int slot) {
  if (slot == CPU_SLOT) return players.active[0] ? 1 : 0;
  return slot;
}

// One frame of the winner banner; 0 once it has rested its time (the round is over).
int step_winner_banner(PlayerRecord& p) {
  gfx_draw(p.banner_x, BANNER_Y, p.banner_image);
  p.banner_timer--;
  if (p.banner_timer < BANNER_REST_END) return 0;
  if (p.banner_timer > 0) {
    p.banner_xf += p.banner_speed;
    p.banner_speed *= 0.875;
    p.banner_x = static_cast<int>(p.banner_xf);
  }
  return 1;
}

// One frame of the draw banner; every player in the draw counts the shared countdown.
int step_draw_banner() {
  players.draw_countdown--;
  if (players.draw_countdown <= 0) return 0;
  gfx_draw(DRAW_BANNER_X, DRAW_BANNER_Y, DRAW_BANNER);
  return 1;
}

void draw_stars(PlayerRecord& p, int wins_needed) {
  for (int k = 0; k < p.round_wins; k++) gfx_draw(p.stars_x + k * p.stars_dx, p.stars_y, STAR_FULL);
  if (p.star_blink > 0) {
    p.star_blink--;
    int newest = p.round_wins - 1;
    if ((p.star_blink & 0x10) && newest >= 0) {
      gfx_draw(p.stars_x + newest * p.stars_dx, p.stars_y, STAR_EMPTY);
    }
  }
  for (int k = p.round_wins; k < wins_needed; k++) {
    gfx_draw(p.stars_x + k * p.stars_dx, p.stars_y, STAR_EMPTY);
  }
}

void draw_join_prompt(PlayerRecord& p) {
  p.prompt_blink--;
  if (p.prompt_blink > PROMPT_SHOWN_ABOVE && p.prompt_image != 0) {
    gfx_draw(p.prompt_x, p.prompt_y, p.prompt_image);
  }
  if (p.prompt_blink <= 0) p.prompt_blink = PROMPT_PERIOD;
}

void draw_centre_emblem() {
  if (players.centre_blink) {
    players.centre_blink_counter++;
    if (players.centre_blink_counter & 0x10) return;
  }
  gfx_draw(EMBLEM_X, EMBLEM_Y, CENTRE_EMBLEM);
}

// 0 when this active slot's banner says the round is over.
int active_slot_overlays(int slot, int wins_needed) {
  PlayerRecord& p = players.records[slot];
  if (p.state == PS_ROUND_WON && !step_winner_banner(p)) return 0;
  if (p.state == PS_DRAW && !step_draw_banner()) return 0;
  if (wins_needed > 1) draw_stars(p, wins_needed);
  return 1;
}

}  // namespace

void player_reset_slots() {
  players.active[0] = 0;
  players.active[1] = 0;
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    PlayerRecord& p = players.records[s];
    p.prompt_x = PROMPT_POS[s].x;
    p.prompt_y = PROMPT_POS[s].y;
    p.prompt_blink = 80;
    p.state = PS_WAITING;
  }
}

PlayerRecord* player_record(int slot) {
  return valid_slot(slot) ? &players.records[slot] : nullptr;
}

int player_slot_of(const PlayerRecord* p) {
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (p == &players.records[s]) return s;
  }
  return -1;
}

int player_slot_active(int slot) {
  return valid_slot(slot) ? players.active[slot] : 0;
}

void player_set_slot_active(int slot, int active) {
  if (valid_slot(slot)) players.active[slot] = active;
}

int player_in_state(int slot, int s) {
  return valid_slot(slot) && players.records[slot].state == s ? 1 : 0;
}

TankRecord* player_tank(int slot) {
  return valid_slot(slot) ? &players.records[slot].tank : nullptr;
}

int player_all_tanks_destroyed(int slot) {
  if (!valid_slot(slot)) return 0;
  return players.records[slot].tank.state == TS_DESTROYED ? 1 : 0;
}

int player_first_standing_slot() {
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (players.active[s] && players.records[s].state != PS_DEFEATED) return s;
  }
  return -1;
}

int player_both_humans_playing() {
  return players.active[0] && players.active[1] ? 1 : 0;
}
int player_no_human_playing() {
  return !players.active[0] && !players.active[1] ? 1 : 0;
}
int player_all_stages_cleared() {
  return players.stage > 12 ? 1 : 0;
}

void player_join(int slot) {
  if (!valid_slot(slot)) return;
  PlayerRecord& p = players.records[slot];
  // The CPU re-joins every round; within a match it keeps its wins and items.
  int keep = slot == CPU_SLOT && players.round_index >= 1;
  players.active[slot] = 1;
  p.tank_count = 1;
  p.score = 10000;
  p.join_time = plat_wall_seconds();
  p.matches_won = 0;
  if (!keep) p.round_wins = 0;
  player_set_rank_level(slot, 0);
  player_set_fire_ready(slot, 0);
  p.state = PS_WAITING;
  if (!keep) {
    for (int& item : p.tank.items) item = -1;
  }
}

void player_set_rank_level(int slot, int level) {
  if (!valid_slot(slot)) return;
  if (slot == CPU_SLOT) level = (players.stage * 5 - 5) / 6;
  if (level > 9) level = 9;
  if (level < 0) level = 0;
  players.records[slot].rank_level = level;
  players.records[slot].rank_badge = RANK_BADGES[level];
}

int player_set_state(int slot, int state) {
  if (!valid_slot(slot)) return 0;
  PlayerRecord& p = players.records[slot];
  if (state == PS_AIMING &&
      (p.state == PS_DEFEATED || p.state == PS_ROUND_WON || p.state == PS_DRAW)) {
    return 0;
  }
  if (state == PS_DEFEATED && p.state == PS_ROUND_WON && p.round_wins > 0) p.round_wins--;
  if (state == PS_ROUND_WON) start_round_won(slot);
  if (state == PS_DRAW) {
    p.round_wins++;
    p.star_blink = 0;
    players.draw_countdown = DRAW_FRAMES;
  }
  store_state(slot, state);
  return 1;
}

int player_on_tank_destroyed() {
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (players.active[s] && player_all_tanks_destroyed(s)) player_set_state(s, PS_DEFEATED);
  }
  int w = player_first_standing_slot();
  if (w >= 0) {
    player_set_state(w, PS_ROUND_WON);
    snd_play_scene_music(w == CPU_SLOT ? MUSIC_CPU_WON : MUSIC_HUMAN_WON);
  } else {
    for (int s = 0; s < PLAYER_SLOTS; s++) {
      if (players.active[s]) player_set_state(s, PS_DRAW);
    }
  }
  turn_set_requested(0);
  turn_set_timer_running(0);
  return w >= 0 ? 1 : 0;
}

int player_match_over() {
  int wins_needed = player_victories_to_win();
  int all_reached = 0;
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!players.active[s]) continue;
    if (players.records[s].round_wins < wins_needed) {
      all_reached = 0;
      break;
    }
    all_reached = 1;
  }
  if (all_reached) {
    // A final draw: nobody takes the match.
    for (int s = 0; s < PLAYER_SLOTS; s++) {
      if (!players.active[s]) continue;
      PlayerRecord& p = players.records[s];
      if (p.state == PS_ROUND_WON && p.round_wins > 0) p.round_wins--;
      store_state(s, PS_DEFEATED);
    }
    return 1;
  }
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!players.active[s] || players.records[s].round_wins < wins_needed) continue;
    PlayerRecord& p = players.records[s];
    p.score += 100 * turn_round_clock();
    p.score += players.active[CPU_SLOT] ? 2000 * players.stage : 5000;
    p.matches_won++;
    player_set_rank_level(s, p.matches_won / 3);
    return 1;
  }
  return 0;
}

void player_drop_match_losers() {
  int wins_needed = player_victories_to_win();
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!players.active[s]) continue;
    PlayerRecord& p = players.records[s];
    int lost = p.state == PS_DEFEATED || (p.state == PS_DRAW && p.round_wins < wins_needed);
    if (!lost) continue;
    players.active[s] = 0;
    store_state(s, PS_WAITING);
    if (s == CPU_SLOT) {
      players.stage++;
      players.map_id = players.stage;
    }
  }
}

int player_victories_to_win() {
  return settings_victories_to_win();
}
int player_stage() {
  return players.stage;
}
void player_set_stage(int s) {
  players.stage = s;
}
int player_map_id() {
  return players.map_id;
}
void player_set_map_id(int m) {
  players.map_id = m;
}
int player_round_index() {
  return players.round_index;
}
void player_set_round_index(int r) {
  players.round_index = r;
}

void player_refresh_join_prompts() {
  ResId prompt = PROMPT_NO_CREDIT_ID;
  if (credits() > 0) prompt = PROMPT_START_ID;
  if (free_play()) prompt = PROMPT_FREE_PLAY_ID;
  // The demonstrations show no join prompts.
  if (mode_demo_active() || mode_howto_active()) prompt = 0;
  for (PlayerRecord& p : players.records) p.prompt_image = prompt;
}

void player_round_setup(int slot, int kind) {
  if (!valid_slot(slot)) return;
  PlayerRecord& p = players.records[slot];
  store_state(slot, PS_WAITING);
  p.tank_count = 1;
  p.current_tank = 0;
  p.menu_cursor = 1;
  p.star_blink = 0;
  const StarRow& row = STAR_ROWS[side_of(slot)];
  p.stars_x = row.x;
  p.stars_y = row.y;
  p.stars_dx = row.dx;
  p.tank.owner = &p;
  tank_init(&p.tank, kind);
}

int player_side(int slot) {
  return valid_slot(slot) ? side_of(slot) : 0;
}

int player_update_overlays() {
  int wins_needed = player_victories_to_win();
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (players.active[s]) {
      if (!active_slot_overlays(s, wins_needed)) return 0;
    } else if (s != CPU_SLOT) {
      draw_join_prompt(players.records[s]);
    }
  }
  if (wins_needed > 1) draw_centre_emblem();
  return 1;
}

int player_draw_countdown() {
  return players.draw_countdown;
}

void player_set_centre_blink(int flag) {
  players.centre_blink = flag;
  players.centre_blink_counter = 0;
}

int player_fire_ready(int slot) {
  return slot >= 0 && slot < 2 ? players.fire_ready[slot] : 0;
}
void player_set_fire_ready(int slot, int ready) {
  if (slot >= 0 && slot < 2) players.fire_ready[slot] = ready;
}

int player_centre_blink() {
  return players.centre_blink;
}
