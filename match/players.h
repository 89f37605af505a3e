// Player slots: the three player records (slot 2 is the CPU), which slots take part, the player
// states and the rules that turn tank losses into a round's result, the FIRE latch, the draw
// countdown and the centre emblem's blink. The match's values and flow are match/match.h.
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
// Marks a slot taking part or not; joining and dropping go through match/match.h.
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

// Changes a player's state with its round-result rules (a round won starts the winner banner,
// a draw the draw countdown); 0 when refused.
int player_set_state(int slot, int state);
// Sets a state without those rules (the FIRE latch is cleared with it).
void player_reset_state(int slot, int state);
// Called by tank_destroy each time a tank is destroyed; 0 when the round ended in a draw.
int player_on_tank_destroyed();

// The FIRE latch of human slot 0 or 1 (0 for any other slot): set once FIRE is seen released
// while aiming, cleared by every change of the player's state and by a shot's release.
int player_fire_ready(int slot);
void player_set_fire_ready(int slot, int ready);

// Frames the draw banner has left; the step counts one frame off and returns what is left.
int player_draw_countdown();
int player_draw_countdown_step();

// The centre emblem blinks while set (sudden death, a tank in danger); zeroes its counter.
void player_set_centre_blink(int flag);
int player_centre_blink();
// One frame of the centre emblem's blink; 1 when the emblem shows this frame.
int player_centre_emblem_step();
