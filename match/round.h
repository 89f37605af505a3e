// Rounds and the battle frame: loading a round's map, starting a match and a round, one frame
// of battle in its fixed order (the moving tank drawn last), the stage and round banners, the
// change to the next round, and clearing a battle away.
#pragma once

#include <array>

#include "assets/res.h"

constexpr int STAGE_BANNER_FRAMES = 120;
constexpr int ROUND_BANNER_FRAMES = 90;

// What the front-end scenes chose, asked by the round set-up: each slot's tank kind for the
// round, the items and money each slot brings into the first round of a match, and the map of
// a match's next round. The scene sequence installs the scenes' own functions once at
// start-up; without them a round takes kind 0, no items and the stage's map.
struct RoundLineup {
  int (*kind)(int slot) = nullptr;
  void (*apply_items)(int slot) = nullptr;
  void (*apply_money)() = nullptr;
  int (*map_number)() = nullptr;
};
void round_set_lineup(const RoundLineup& chosen);

// Loads map 1..12 and resets the battle for a round; 0 when the map cannot be loaded.
int round_load(int map);
// Once per match, after the first round's map is loaded: no wins yet, the stage banner.
void round_match_start();
// Every round, after its map is loaded: the players and their tanks, the first turn requested
// and the opening camera tour.
void round_start();
// One frame of battle; 0 when the battle loop must end (the match is over, or the next round's
// map could not be loaded).
int round_battle_frame();
// Empties everything a battle left behind; after every battle and before a map is loaded.
void round_clear_battle();
// 1 from a successful map load until round_clear_battle (the runner's trace shows the battle then).
int round_battle_running();

// Per frame from round_battle_frame.
void round_stage_banner_step();
void round_banner_step();
// Frames the banners still show (tests), and the stage banner's x and digit pictures.
int round_stage_banner_frames();
void round_set_stage_banner_frames(int frames);
int round_banner_frames();
int round_stage_banner_x();
std::array<ResId, 2> round_stage_banner_digits();
// The order round_battle_frame ran the tanks in this frame (slots, -1 past the last); tests.
std::array<int, 3> round_tank_draw_order();
