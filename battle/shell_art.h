// Pictures of the shells in flight: the shell table (27 rows x 8 directions), the three smoke
// trails and the homing lock-on marker. The asset pack draws every id listed here.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"

// Row = shot kind 0..25, row 26 the look of an item shot; column = flight direction 0..7 in
// 45 degree steps (0 right, 2 up, 4 left, 6 down). Each picture is a small shell (about 8 x 8,
// up to 16 x 16 for the large kinds) pointing in its column's direction, anchored at its
// centre; 1-4 frames of a few frames each (spin or flicker). Row 0 is one round ball used in
// every direction and row 26 has fixed ids; every other id is ours, in the battle range:
// 0xFC120000 + row x 0x10 + direction.
constexpr int SHELL_PICTURE_ROWS = 27;
constexpr int SHELL_DIRECTIONS = 8;
constexpr int ITEM_SHOT_ROW = 26;
using ShellPictureRow = std::array<ResId, SHELL_DIRECTIONS>;

constexpr std::array<ShellPictureRow, SHELL_PICTURE_ROWS> make_shell_pictures() {
  std::array<ShellPictureRow, SHELL_PICTURE_ROWS> ids{};
  for (int r = 0; r < SHELL_PICTURE_ROWS; r++) {
    for (int d = 0; d < SHELL_DIRECTIONS; d++) ids[r][d] = 0xFC120000u + r * 0x10u + d;
  }
  for (int d = 0; d < SHELL_DIRECTIONS; d++) ids[0][d] = 0xFDE7EEA0;
  ids[ITEM_SHOT_ROW] = {0xFDEC3E44, 0xFDEC5C70, 0xFDEC81AC, 0xFDEC9FD8,
                        0xFDECC514, 0xFDECE340, 0xFDED087C, 0xFDED26A8};
  return ids;
}
constexpr std::array<ShellPictureRow, SHELL_PICTURE_ROWS> SHELL_PICTURES = make_shell_pictures();
static_assert(SHELL_PICTURES[1][7] == 0xFC120017 && SHELL_PICTURES[26][0] == 0xFDEC3E44);

struct TrailOffset {
  int dx, dy;
};

// Trail 1 (the heavy shot): 7 puffs shrinking with age, drawn at every second point.
constexpr std::array<ResId, 7> TRAIL1_PICTURES = {0xFDB15314, 0xFDB15C24, 0xFDB1636C, 0xFDB168F0,
                                                  0xFDB16DA4, 0xFDB17174, 0xFDB17474};
constexpr std::array<TrailOffset, 7> TRAIL1_OFFSETS = {
    {{17, 17}, {16, 14}, {13, 13}, {13, 11}, {11, 11}, {10, 9}, {9, 9}}};
// Trail 2: pictures by ring position, offsets by age.
constexpr std::array<ResId, 9> TRAIL2_PICTURES = {0xFDB17704, 0xFDB17904, 0xFDB17B0C,
                                                  0xFDB17CD4, 0xFDB17E7C, 0xFDB17FA4,
                                                  0xFDB180A8, 0xFDB1813C, 0xFDB18180};
constexpr std::array<TrailOffset, 9> TRAIL2_OFFSETS = {
    {{9, 7}, {8, 8}, {7, 8}, {8, 6}, {8, 4}, {7, 4}, {5, 3}, {3, 2}, {2, 2}}};
// Trail 3: drawn at the points of odd age.
constexpr std::array<ResId, 10> TRAIL3_PICTURES = {0xFDB181A8, 0xFDB182B8, 0xFDB18390, 0xFDB184A0,
                                                   0xFDB1856C, 0xFDB185E4, 0xFDB18664, 0xFDB186EC,
                                                   0xFDB1876C, 0xFDB187E0};
constexpr std::array<TrailOffset, 10> TRAIL3_OFFSETS = {
    {{6, 5}, {4, 6}, {6, 5}, {7, 3}, {4, 3}, {3, 5}, {4, 4}, {5, 3}, {3, 4}, {3, 2}}};

// Drawn over a tank a homing shell has locked onto, top-left 27 left and 22 above it.
constexpr ResId HOMING_MARKER_PICTURE = 0xFDB338E4;
