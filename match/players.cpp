/*
 * Keeps the three player records, the flags for which slots play, the draw countdown, the centre
 * emblem's blink and the FIRE latch in one state that lives for the whole run. Every state change
 * passes through store_state, which clears the FIRE latch. player_set_state adds the round-result
 * rules on top of that. player_on_tank_destroyed uses those rules to defeat the losers, then gives
 * the round to the lowest standing slot or a draw to every active slot.
 */
#include "match/players.h"

#include <array>
#include <cmath>

#include "audio/snd.h"
#include "match/overlay_art.h"
#include "match/rng.h"
#include "match/turn_state.h"

namespace {

constexpr const std::array<PromptPos, PLAYER_SLOTS>& PROMPT_POS = JOIN_PROMPT_POS;

// Set again at each PS_DRAW change. Every slot in the draw steps it once per overlay frame, so
// with two slots it runs out after 90 frames.
constexpr int DRAW_FRAMES = 180;
// match's draw_stars draws the newest star empty while bit 0x10 of this count is set, so the star
// flips every 16 frames.
constexpr int STAR_BLINK_FRAMES = 150;

constexpr int SFX_CPU_WINS = 276;
constexpr int MUSIC_HUMAN_WON = 23;
constexpr int MUSIC_CPU_WON = 24;

// Lives for the whole run: the records, which slots play, the draw countdown and the centre
// emblem's blink.
struct PlayersState {
  std::array<PlayerRecord, PLAYER_SLOTS> records{};
  std::array<int, PLAYER_SLOTS> active{};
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

// Slot 2 is outside the latch's range, so player_set_fire_ready ignores it there.
void store_state(int slot, int state) {
  player_set_fire_ready(slot, 0);
  players.records[slot].state = state;
}

// The CPU always gets its own banner. Against the CPU, a human gets the shared human banner; only
// between two humans does the slot pick the banner.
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
  // step_winner_banner moves the banner while its timer falls from 29 to 1, so the 29 speeds add
  // up to 273. Slot 0 slides from -227 to about 46, and the other slots slide from 320 to about
  // 47.
  if (slot == 0) {
    p.banner_x = -227;
  } else {
    p.banner_x = 320;
    p.banner_speed = -p.banner_speed;
  }
  p.banner_xf = p.banner_x;
  if (slot == CPU_SLOT) snd_play_sfx(SFX_CPU_WINS);
}

}  // namespace

void player_reset_slots() {
  players.active[0] = 0;
  // Slot 2's active flag is left as it is.
  players.active[1] = 0;
  for (int s = 0; s < PLAYER_SLOTS; s++) {
    PlayerRecord& p = players.records[s];
    p.prompt_x = PROMPT_POS[s].x;
    p.prompt_y = PROMPT_POS[s].y;
    // 80 matches the join prompt's blink period in match.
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

void player_reset_state(int slot, int state) {
  if (valid_slot(slot)) store_state(slot, state);
}

int player_both_humans_playing() {
  return players.active[0] && players.active[1] ? 1 : 0;
}
int player_no_human_playing() {
  return !players.active[0] && !players.active[1] ? 1 : 0;
}
int player_set_state(int slot, int state) {
  if (!valid_slot(slot)) return 0;
  PlayerRecord& p = players.records[slot];
  // A slot that is out of the round or has already taken a result cannot be put back to aiming.
  if (state == PS_AIMING &&
      (p.state == PS_DEFEATED || p.state == PS_ROUND_WON || p.state == PS_DRAW)) {
    return 0;
  }
  // A round winner that is defeated afterwards gives back the win start_round_won added.
  if (state == PS_DEFEATED && p.state == PS_ROUND_WON && p.round_wins > 0) p.round_wins--;
  if (state == PS_ROUND_WON) start_round_won(slot);
  // A draw gives every slot in it a win without the star blink. match_over treats all slots
  // reaching the needed wins as a final draw.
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
    // Defeats are marked first, so the winner is searched only among tanks still standing. When
    // every tank is gone, the defeated slots are moved on to PS_DRAW too.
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

int player_draw_countdown() {
  return players.draw_countdown;
}
// Pre-decrement: from 1 it returns 0, which ends the draw banner.
int player_draw_countdown_step() {
  return --players.draw_countdown;
}

void player_set_centre_blink(int flag) {
  players.centre_blink = flag;
  // Restarting the counter shows the emblem for the first 15 steps after a change.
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

int player_centre_emblem_step() {
  if (players.centre_blink) {
    players.centre_blink_counter++;
    // With counter values 16-31 hidden and 32-47 shown, the emblem blinks in runs of 16 frames.
    if (players.centre_blink_counter & 0x10) return 0;
  }
  return 1;
}
