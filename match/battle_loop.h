// The battle loop: frames of battle from the first turn request until the match ends or a new
// player joins.
#pragma once

// Runs the loaded battle (after round_load, round_match_start and round_start): each frame the turn
// start while one is requested, the battle frame, input and present, both players' battle
// control and the coin poll. 1 when the battle frame ended it (the match is over), 0 when a
// player joined mid-battle. The caller then runs round_clear_battle.
int run_battle();
