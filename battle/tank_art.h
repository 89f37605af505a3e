// Pictures of the tanks: the state table (kind x state x pitch), the weapon icons of each kind,
// the hit-point bar, the damage digits, the shield break and the used-item icons. The asset pack
// draws every id listed here from these same tables.
#pragma once

#include <array>
#include <cstdint>

#include "battle/records.h"

// Tank state pictures, indexed kind x 65 + state x 5 + pitch. Every picture faces left (the
// game mirrors it for a tank facing right) and is anchored at the tank's reference pixel: the
// empty pixel just above the ground under the middle of the tank, about 24 x 20 pixels of body.
// Pitch 0 steep up, 1 up, 2 level, 3 down, 4 steep down (the body tilted to match). Frames:
// TS_IDLE, TS_FIDGET_A/B, TS_MOVING, TS_POISONED, TS_DANGER, TS_DESTROYED loop (4-8 frames);
// TS_FIRING must have more frames than the kind's fire frame (5): the shot leaves when frame 5
// begins, so 8 frames with the muzzle flash on frame 5; TS_RECOIL, TS_HIT, TS_USING_ITEM and
// TS_HURT play once (4-6 frames); TS_STUCK plays once and holds its last frame.
// Kind 0 standing uses fixed ids; every other id is ours, in the battle range 0xFC10xxxx:
// 0xFC100000 + kind x 0x100 + state x 0x10 + pitch.
constexpr int TANK_PICTURE_COUNT = TANK_KINDS * TANK_STATES * TANK_PITCHES;
constexpr std::array<ResId, TANK_PICTURE_COUNT> make_tank_pictures() {
  std::array<ResId, TANK_PICTURE_COUNT> ids{};
  for (int k = 0; k < TANK_KINDS; k++) {
    for (int s = 0; s < TANK_STATES; s++) {
      for (int p = 0; p < TANK_PITCHES; p++) {
        ids[k * 65 + s * 5 + p] = 0xFC100000u + k * 0x100u + s * 0x10u + p;
      }
    }
  }
  constexpr std::array<ResId, 5> KIND0_IDLE = {0xFE15BC14, 0xFE15C85C, 0xFE15D374, 0xFE15DC0C,
                                               0xFE15E638};
  for (int p = 0; p < TANK_PITCHES; p++) ids[p] = KIND0_IDLE[p];
  return ids;
}
constexpr std::array<ResId, TANK_PICTURE_COUNT> TANK_PICTURES = make_tank_pictures();
static_assert(TANK_PICTURES[0] == 0xFE15BC14 && TANK_PICTURES[4] == 0xFE15E638);
static_assert(TANK_PICTURES[12 * 65 + 12 * 5 + 4] == 0xFC100CC4);

constexpr ResId tank_picture(int kind, int state, int pitch) {
  return TANK_PICTURES[kind * 65 + state * 5 + pitch];
}

// Four weapon icons per kind for the battle HUD, 0xFC110000 + kind x 0x10 + icon: icons 0 and 1
// are the small 14 x 14 buttons of weapon 0 and weapon 1 (drawn at the top of the HUD for the
// weapon not selected), icons 2 and 3 the larger 20 x 14 plates of weapon 0 and 1 (the selected
// weapon). Single frame, top-left anchored.
constexpr std::array<std::array<ResId, 4>, TANK_KINDS> make_weapon_icons() {
  std::array<std::array<ResId, 4>, TANK_KINDS> ids{};
  for (int k = 0; k < TANK_KINDS; k++) {
    for (int i = 0; i < 4; i++) ids[k][i] = 0xFC110000u + k * 0x10u + i;
  }
  return ids;
}
constexpr std::array<std::array<ResId, 4>, TANK_KINDS> WEAPON_ICONS = make_weapon_icons();

// Hit-point bar over the tank, 21 pictures indexed hp x 20 / hp_max (0 empty .. 20 full),
// 12 x 3 pixels, top-left anchored.
constexpr std::array<ResId, 21> HP_BAR_PICTURES = {
    0xFDB0A3D4, 0xFDB0A4B8, 0xFDB0A59C, 0xFDB0A680, 0xFDB0A764, 0xFDB0A848, 0xFDB0A92C,
    0xFDB0AA10, 0xFDB0AAF4, 0xFDB0ABD8, 0xFDB0ACBC, 0xFDB0ADA0, 0xFDB0AE84, 0xFDB0AF68,
    0xFDB0B04C, 0xFDB0B130, 0xFDB0B214, 0xFDB0B2F8, 0xFDB0B3DC, 0xFDB0B4C0, 0xFDB0B5A4};

// The rising damage number: digits 0..9 and the sign in front, 8 pixels apart.
constexpr std::array<ResId, 10> DAMAGE_DIGITS = {0xFDB1525C, 0xFDB18824, 0xFDB188DC, 0xFDB18994,
                                                 0xFDB18A4C, 0xFDB18B04, 0xFDB18BBC, 0xFDB18C74,
                                                 0xFDB18D2C, 0xFDB18DE4};
constexpr ResId DAMAGE_SIGN = 0xFDB18E9C;

// Played twice over a tank when its shield stops a shot; anchored at the tank.
constexpr ResId SHIELD_BREAK_PICTURE = 0xFED6BC24;

// Icon rising over a tank that used an item, by item 0..10.
constexpr std::array<ResId, 11> ITEM_USE_ICONS = {0xFDB1396C, 0xFDB1311C, 0xFDB145E4, 0xFDB13544,
                                                  0xFDB14A0C, 0xFDB14E34, 0xFDB124A4, 0xFDB13D94,
                                                  0xFDB141BC, 0xFDB12CF4, 0xFDB128CC};
