#include "match/match.h"

#include <array>

#include "assets/gfx.h"
#include "cabinet/credits.h"
#include "cabinet/settings.h"
#include "core/mode.h"
#include "core/platform.h"
#include "match/overlay_art.h"
#include "match/players.h"
#include "match/turn_state.h"

namespace {

// First round-win star of each side and the step between stars.
struct StarRow {
  int x, y, dx;
};
constexpr std::array<StarRow, 2> STAR_ROWS = {{{131, 5, -12}, {179, 5, 12}}};

constexpr int BANNER_Y = 50;
constexpr int BANNER_REST_END = -260;  // the winner banner's timer at which the round is over
constexpr int DRAW_BANNER_X = 47, DRAW_BANNER_Y = 60;
constexpr int PROMPT_PERIOD = 80, PROMPT_SHOWN_ABOVE = 40;
constexpr int EMBLEM_X = 145, EMBLEM_Y = 4;

// The match values; they live for the whole run and the scenes set them for each game.
struct MatchState {
  int stage = 1;
  int map_id = 1;
  int round_index = 0;
};

MatchState match;

int valid_slot(int slot) {
  return slot >= 0 && slot < PLAYER_SLOTS;
}

// The side a slot's stars (and turn timer) stand on: the CPU takes the side of the human it
// faces.
int side_of(int slot) {
  if (slot == CPU_SLOT) return player_slot_active(0) ? 1 : 0;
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
  if (player_draw_countdown_step() <= 0) return 0;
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
  if (player_centre_emblem_step()) gfx_draw(EMBLEM_X, EMBLEM_Y, CENTRE_EMBLEM);
}

// 0 when this active slot's banner says the round is over.
int active_slot_overlays(int slot, int wins_needed) {
  PlayerRecord& p = *player_record(slot);
  if (p.state == PS_ROUND_WON && !step_winner_banner(p)) return 0;
  if (p.state == PS_DRAW && !step_draw_banner()) return 0;
  if (wins_needed > 1) draw_stars(p, wins_needed);
  return 1;
}

}  // namespace

void match_join(int slot) {
  if (!valid_slot(slot)) return;
  PlayerRecord& p = *player_record(slot);
  // The CPU re-joins every round; within a match it keeps its wins and items.
  int keep = slot == CPU_SLOT && match.round_index >= 1;
  player_set_slot_active(slot, 1);
  p.tank_count = 1;
  p.score = 10000;
  p.join_time = plat_wall_seconds();
  p.matches_won = 0;
  if (!keep) p.round_wins = 0;
  match_set_rank_level(slot, 0);
  player_set_fire_ready(slot, 0);
  p.state = PS_WAITING;
  if (!keep) {
    for (int& item : p.tank.items) item = -1;
  }
}

void match_set_rank_level(int slot, int level) {
  if (!valid_slot(slot)) return;
  if (slot == CPU_SLOT) level = (match.stage * 5 - 5) / 6;
  if (level > 9) level = 9;
  if (level < 0) level = 0;
  player_record(slot)->rank_level = level;
  player_record(slot)->rank_badge = RANK_BADGES[level];
}

int match_over() {
  int wins_needed = match_victories_to_win();
  int all_reached = 0;
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!player_slot_active(s)) continue;
    if (player_record(s)->round_wins < wins_needed) {
      all_reached = 0;
      break;
    }
    all_reached = 1;
  }
  if (all_reached) {
    // A final draw: nobody takes the match.
    for (int s = 0; s < PLAYER_SLOTS; s++) {
      if (!player_slot_active(s)) continue;
      PlayerRecord& p = *player_record(s);
      if (p.state == PS_ROUND_WON && p.round_wins > 0) p.round_wins--;
      player_reset_state(s, PS_DEFEATED);
    }
    return 1;
  }
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!player_slot_active(s) || player_record(s)->round_wins < wins_needed) continue;
    PlayerRecord& p = *player_record(s);
    p.score += 100 * turn_round_clock();
    p.score += player_slot_active(CPU_SLOT) ? 2000 * match.stage : 5000;
    p.matches_won++;
    match_set_rank_level(s, p.matches_won / 3);
    return 1;
  }
  return 0;
}

void match_drop_losers() {
  int wins_needed = match_victories_to_win();
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (!player_slot_active(s)) continue;
    PlayerRecord& p = *player_record(s);
    int lost = p.state == PS_DEFEATED || (p.state == PS_DRAW && p.round_wins < wins_needed);
    if (!lost) continue;
    player_set_slot_active(s, 0);
    player_reset_state(s, PS_WAITING);
    if (s == CPU_SLOT) {
      match.stage++;
      match.map_id = match.stage;
    }
  }
}

int match_victories_to_win() {
  return settings_victories_to_win();
}
int match_all_stages_cleared() {
  return match.stage > 12 ? 1 : 0;
}
int match_stage() {
  return match.stage;
}
void match_set_stage(int s) {
  match.stage = s;
}
int match_map_id() {
  return match.map_id;
}
void match_set_map_id(int m) {
  match.map_id = m;
}
int match_round_index() {
  return match.round_index;
}
void match_set_round_index(int r) {
  match.round_index = r;
}

void match_refresh_join_prompts() {
  ResId prompt = PROMPT_NO_CREDIT_ID;
  if (credits() > 0) prompt = PROMPT_START_ID;
  if (free_play()) prompt = PROMPT_FREE_PLAY_ID;
  // The demonstrations show no join prompts.
  if (mode_demo_active() || mode_howto_active()) prompt = 0;
  for (int s = 0; s < PLAYER_SLOTS; s++) player_record(s)->prompt_image = prompt;
}

void match_round_setup(int slot) {
  if (!valid_slot(slot)) return;
  PlayerRecord& p = *player_record(slot);
  player_reset_state(slot, PS_WAITING);
  p.tank_count = 1;
  p.current_tank = 0;
  p.menu_cursor = 1;
  p.star_blink = 0;
  const StarRow& row = STAR_ROWS[side_of(slot)];
  p.stars_x = row.x;
  p.stars_y = row.y;
  p.stars_dx = row.dx;
  p.tank.owner = &p;
}

int match_side(int slot) {
  return valid_slot(slot) ? side_of(slot) : 0;
}

int match_update_overlays() {
  int wins_needed = match_victories_to_win();
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    if (player_slot_active(s)) {
      if (!active_slot_overlays(s, wins_needed)) return 0;
    } else if (s != CPU_SLOT) {
      draw_join_prompt(*player_record(s));
    }
  }
  if (wins_needed > 1) draw_centre_emblem();
  return 1;
}
