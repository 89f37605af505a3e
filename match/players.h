// Player records and match state: the three player slots (slot 2 is the CPU), which slots take
// part, the player states, and the rules that turn tank losses into round and match results.
#pragma once

#include <array>
#include <cstdint>

#include "battle/records.h"

// Top-left corner of each slot's join prompt (select, shop and battle screens); slot 2 never
// draws one, its position only keeps the record complete.
struct PromptPos {
  int x, y;
};
constexpr std::array<PromptPos, PLAYER_SLOTS> JOIN_PROMPT_POS = {{{4, 4}, {224, 4}, {131, 5}}};

// Slots 0 and 1 inactive; prompt positions and states for all three. Once at start-up.
void player_reset_slots();
// The record of a slot 0..2, or null for any other slot.
PlayerRecord* player_record(int slot);
// The slot index of a record, or -1 when it is not one of the three.
int player_slot_of(const PlayerRecord* p);
// 1 while the slot takes part in the game.
int player_slot_active(int slot);
// Marks a slot taking part or not; joining and dropping go through the operations below.
void player_set_slot_active(int slot, int active);
int player_in_state(int slot, int s);
// The current tank of a slot's player (every player commands exactly one).
TankRecord* player_tank(int slot);
// 1 when every tank of the player is destroyed.
int player_all_tanks_destroyed(int slot);
// Lowest active slot not defeated, or -1.
int player_first_standing_slot();
int player_both_humans_playing();
int player_no_human_playing();
int player_all_stages_cleared();

// The join prompt of every slot from the credit count and free play (none during the
// demonstrations); whenever those change and when a demonstration starts.
void player_refresh_join_prompts();
// A player enters the game (after a credit was taken, or directly in the demonstrations).
void player_join(int slot);
// Rank badge: for the CPU the level follows the stage and the argument is ignored.
void player_set_rank_level(int slot, int level);
// Changes a player's state with its round-result rules; 0 when refused.
int player_set_state(int slot, int state);
// Called by tank_destroy each time a tank is destroyed; 0 when the round ended in a draw.
int player_on_tank_destroyed();
// 1 when the match has ended (and the winner's points are booked).
int player_match_over();
// Removes the players who lost the match; a beaten CPU advances the stage.
void player_drop_match_losers();

// The FIRE latch of human slot 0 or 1 (0 for any other slot): set once FIRE is seen released
// while aiming, cleared by every change of the player's state and by a shot's release.
int player_fire_ready(int slot);
void player_set_fire_ready(int slot, int ready);

// Round start for one active slot: waiting, menu cursor, the star row of its side and the tank's
// owner (the round set-up then sets the tank up, tank_init).
void player_round_setup(int slot);
// 0 or 1: the side of the screen a slot's stars and turn timer use (the CPU faces the human).
int player_side(int slot);
// Once per battle frame: winner and draw banners, stars, join prompts and the centre emblem;
// 0 when the round is over.
int player_update_overlays();
// Frames the draw banner has left.
int player_draw_countdown();

// Match values. Round wins that take a match, as the settings store handed them over.
int player_victories_to_win();
int player_stage();
void player_set_stage(int s);
int player_map_id();
void player_set_map_id(int m);
int player_round_index();
void player_set_round_index(int r);
// The centre emblem blinks while set (sudden death, a tank in danger); zeroes its counter.
void player_set_centre_blink(int flag);
int player_centre_blink();
