// Battle HUD: the panel below the battle view for the player whose turn it is (hit points,
// power and move bars, angle gauge, weapons, items, wind, turn delay, player marker), the
// marker over the moving tank and the look-mode arrows. The turn cycle runs it each frame
// (turn_hud_step) with the camera, the timer and the CPU driver.
#pragma once

#include <cstdint>

#include "assets/res.h"

struct TankRecord;

constexpr int HUD_PANEL_Y = 184;
constexpr int HUD_BAR_X = 140;
constexpr int HUD_HP_Y = 213, HUD_POWER_Y = 222, HUD_MOVE_Y = 231;
constexpr int HUD_GAUGE_X = 40, HUD_GAUGE_Y = 215, HUD_GAUGE_R = 20;
constexpr int HUD_WIND_Y = 192;
constexpr uint32_t HUD_GROUND_LINE = 0x8080FF, HUD_ARC_LINE = 0xFFFFFF, HUD_BARREL_LINE = 0xFF0000;

// The panel of the tank's kind; when a round's turns are reset and at every turn set-up.
void hud_set_panel(const TankRecord* t);
// The panel picture shown now.
ResId hud_panel();
// The marker bobbing over the moving tank: restarted with the slot's picture at every turn
// start, drawn and animated 35 pixels above the tank while it aims or the CPU thinks.
void hud_start_turn_marker(ResId picture);
void hud_turn_marker_step(const TankRecord* t);
// The current player's marker on the panel, chosen by the turn cycle at the turn start (0
// before the first turn).
void hud_set_marker(ResId marker);
ResId hud_marker();
// Once per battle frame (turn_hud_step) for the slot whose turn it is: the panel, nothing
// before the first turn (slot -1).
void hud_draw(int slot);

// Bar lengths in pixels (the leftmost columns of the bar pictures), and the HUD's choices.
int hud_hp_length(const TankRecord* t);
int hud_power_length(const TankRecord* t);
int hud_move_length(const TankRecord* t);
// x of the marker of the last launch's power.
int hud_launch_marker_x(const TankRecord* t);
// The low hit-point bar at 30 % or less.
ResId hud_hp_bar(const TankRecord* t);
// End point of a gauge line of angle a degrees, 20 pixels from the centre, y down.
void hud_gauge_end(int a, int* x, int* y);
