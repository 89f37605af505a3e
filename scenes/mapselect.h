// Versus map selection: when two humans play, the one who joined first picks one of the twelve
// maps, or a random one, within 20 seconds; also answers which map the battle set-up loads.
#pragma once

#include <cstdint>

constexpr int MAPSELECT_MAPS = 12;
constexpr int MAPSELECT_RANDOM = 12;  // the choice after map 11: a random map
// The title plate's row (it slides in from the left and rests at x 0) and the map name on it.
constexpr int MAPSELECT_PLATE_Y = 33;
constexpr int MAPSELECT_NAME_X = 30;
constexpr int MAPSELECT_NAME_Y = 45;

// What a frame of the map selection's input decided.
enum MapSelectResult {
  MAPSELECT_GOES_ON = -1,
  MAPSELECT_NEWCOMER = 0,  // a further player joined: back to character selection
  MAPSELECT_PICKED = 1,
};

// The scene: 1 when it skipped itself or a map was picked, 0 when a newcomer joined.
int scene_map_select();
// The map number (1..12) the battle set-up loads: the picked map between two humans, else the
// stage.
int battle_map_number();

// --- The scene's steps, run by scene_map_select (and by tests) -----------------------------

// Entry: 1 when the scene runs, 0 when fewer than two humans play (skip).
int mapselect_setup();
// One frame's update and drawing; 1 when the time ran out (the choice is taken).
int mapselect_frame();
// The frame's input for both slots (join step, then the chooser's presses): a MapSelectResult.
int mapselect_input();
// The chooser's fresh presses (bit 1 << button): MAPSELECT_PICKED on BUTTON1.
int mapselect_chooser_input(int presses);

// Read by tests.
int mapselect_chooser();
int mapselect_choice();
int mapselect_preview();
int mapselect_picked();
int mapselect_ready();
int mapselect_plate_x();
int mapselect_seconds();
