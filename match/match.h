// The match: its values (stage, map, round index, round wins that take it), the players joining
// it, each slot's start of a round, the banners, stars, join prompts and centre emblem drawn over
// the battle, and the rules that end a match and drop its losers.
#pragma once

// Round wins that take a match, as the settings store handed them over.
int match_victories_to_win();
int match_stage();
void match_set_stage(int s);
int match_map_id();
void match_set_map_id(int m);
int match_round_index();
void match_set_round_index(int r);
int match_all_stages_cleared();

// The join prompt of every slot from the credit count and free play (none during the
// demonstrations); whenever those change and when a demonstration starts.
void match_refresh_join_prompts();
// A player enters the game (after a credit was taken, or directly in the demonstrations).
void match_join(int slot);
// Rank badge: for the CPU the level follows the stage and the argument is ignored.
void match_set_rank_level(int slot, int level);
// 1 when the match has ended (and the winner's points are booked).
int match_over();
// Removes the players who lost the match; a beaten CPU advances the stage.
void match_drop_losers();

// Round start for one active slot: waiting, menu cursor, the star row of its side and the tank's
// owner (the round set-up then sets the tank up, tank_init).
void match_round_setup(int slot);
// 0 or 1: the side of the screen a slot's stars and turn timer use (the CPU faces the human).
int match_side(int slot);
// Once per battle frame: winner and draw banners, stars, join prompts and the centre emblem;
// 0 when the round is over.
int match_update_overlays();
