// Pictures of the battle HUD: the panel of each tank kind, the bars, the item icons, the pass
// button, the wind bar, the look-mode arrows, the turn timer's numbers, the turn marker over the
// moving tank and the current player's marker.
#pragma once

#include <array>

#include "assets/res.h"

// Seconds 0-20, 32 x 20 numbers: character selection at (144, 183), the item shop at
// (142, 205), the map selection at (280, 10); 0-15 are also the battle's turn seconds.
constexpr std::array<ResId, 21> SECONDS_DIGITS = {
    0xFDB25CDC, 0xFDB261E4, 0xFDB266EC, 0xFDB26BF4, 0xFDB270FC, 0xFDB27604, 0xFDB27B0C,
    0xFDB28014, 0xFDB2851C, 0xFDB28A24, 0xFDB28F2C, 0xFDB29434, 0xFDB2993C, 0xFDB29E44,
    0xFDB2A34C, 0xFDB2A854, 0xFDB2AD5C, 0xFDB2B264, 0xFDB2B76C, 0xFDB2BC74, 0xFDB2C17C};

// 320 x 56 panels drawn at (0, 184), by tank kind. The top 12 rows overlap the battle view, so
// the panel is solid only where its frames are. Areas the HUD fills: the angle gauge round
// (40, 215) with radius 20, the weapon icons at (86, 197) and (78, 217), item places at
// (108 + 22k, 193), the pass button at (198, 197), bars from x 140 at y 213, 222 and 231, the
// wind bar at y 192 round x 282, the delay digits at x 266-297, y 200 and the marker at (290, 213).
constexpr std::array<ResId, 13> HUD_PANELS = {
    0xFDAB88A0, 0xFDAB9510, 0xFDAB6DD8, 0xFDAB7B48, 0xFDABA260, 0xFDABD6B8, 0xFDABE420,
    0xFDABBC60, 0xFDABCA30, 0xFDABAED0, 0xFDABF1E0, 0xFDABFEF8, 0xFDAC0C70};
// Bars, 140 x 5; the HUD copies their leftmost columns.
constexpr ResId HUD_HP_BAR = 0xFDB089A8;
constexpr ResId HUD_HP_BAR_LOW = 0xFDB08310;
constexpr ResId HUD_POWER_BAR = 0xFDB09040;
constexpr ResId HUD_MOVE_BAR = 0xFDB096D8;
constexpr int HUD_BAR_W = 140, HUD_BAR_H = 5;
// Marks the last launch's power on the power bar, 9 x 4, top-left at (power x 140 / 130 + 136,
// 218).
constexpr ResId HUD_LAUNCH_MARKER = 0xFDBF50B4;
// Item icons 14 x 14, kinds 0-10, at (108 + 22k, 193).
constexpr std::array<ResId, 11> HUD_ITEM_ICONS = {0xFDB11BEC, 0xFDB11904, 0xFDB12048, 0xFDB11A78,
                                                  0xFDB121BC, 0xFDB12330, 0xFDB111F8, 0xFDB11D60,
                                                  0xFDB11ED4, 0xFDB11790, 0xFDB1161C};
// 27 x 11 at (198, 197).
constexpr ResId HUD_PASS_BUTTON = 0xFDBF4C2C;
// 23 x 5; the HUD copies |weather_wind_bar| columns.
constexpr ResId HUD_WIND_BAR = 0xFDB35D88;
// Look-mode arrows: up, down, left, right (12 x 12).
constexpr std::array<ResId, 4> HUD_LOOK_ARROWS = {0xFDC163A4, 0xFDC16564, 0xFDC161D4, 0xFDC16724};

// Turn timer: turn seconds 0-15 (the 32 x 20 seconds numbers), round-clock minutes 0-5 and
// seconds 00-59 (8 x 10 digits, 16 x 10 pairs) and the colon (4 x 10).
constexpr std::array<ResId, 16> make_turn_seconds() {
  std::array<ResId, 16> ids{};
  for (int i = 0; i < 16; i++) ids[i] = SECONDS_DIGITS[i];
  return ids;
}
constexpr std::array<ResId, 16> TIMER_TURN_SECONDS = make_turn_seconds();
constexpr std::array<ResId, 6> TIMER_MINUTES = {0xFDB35C90, 0xFC200001, 0xFC200002,
                                                0xFC200003, 0xFC200004, 0xFC200005};
// Seconds 00 has a fixed id; 01-59 are ours: 0xFC200100 + value.
constexpr std::array<ResId, 60> make_timer_seconds() {
  std::array<ResId, 60> ids{};
  ids[0] = 0xFDB25AF4;
  for (int i = 1; i < 60; i++) ids[i] = 0xFC200100u + i;
  return ids;
}
constexpr std::array<ResId, 60> TIMER_SECONDS = make_timer_seconds();
constexpr ResId TIMER_COLON = 0xFDBDE3E8;
static_assert(TIMER_TURN_SECONDS[0] == 0xFDB25CDC && TIMER_SECONDS[59] == 0xFC20013B);

// The turn marker bobbing 35 pixels above the moving tank, by slot (anchored at its bottom
// tip), and the current player's 24 x 24 HUD marker at (290, 213), by slot.
constexpr std::array<ResId, 3> TURN_MARKERS = {0xFDE59918, 0xFDE5B3E0, 0xFDE38D04};
constexpr std::array<ResId, 3> HUD_PLAYER_MARKERS = {0xFDBEC83C, 0xFDBECB74, 0xFDBECEAC};
