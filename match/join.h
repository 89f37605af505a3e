// Joining: the START press that spends a credit and enters a player into the game, shared by the
// start scene, the selection scenes, the shop, the continue scene and the battle control.
#pragma once

// The START press that lets a player join: on the rising edge of START, when the player's slot
// is not yet in the game and a credit can be spent, plays the join sound, joins the slot, counts
// the play and returns 1.
int join_edge(int player);
// Adds one to the bookkeeping PLAY counter in the settings store.
void join_count_play();
