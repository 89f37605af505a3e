// Pictures of the item shop: background, the four sliding panels (the grid of items is part of
// panel 1), item descriptions and owned-list icons, the cursors and the money digits.
#pragma once

#include <array>

#include "assets/res.h"

constexpr ResId SHOP_BACKGROUND = 0xFDDD19E4;

struct ShopPanel {
  int start_x, start_y;
  int dir_x, dir_y;
  ResId picture;
};
// Each panel slides in by its own width or height: panel 0 (86 x 184) to (0, 0), panel 1
// (134 x 189) to (92, 0), panel 2 (87 x 184) to (234, 0), panel 3 (316 x 48) to (2, 182).
constexpr std::array<ShopPanel, 4> SHOP_PANELS = {{
    {-86, 0, 1, 0, 0xFDDC9C38},
    {92, -189, 0, 1, 0xFDDBD580},
    {321, 0, -1, 0, 0xFDDDA114},
    {2, 230, 0, -1, 0xFDDE1EC0},
}};
constexpr int SHOP_PANEL_W[4] = {86, 134, 87, 316};
constexpr int SHOP_PANEL_H[4] = {184, 189, 184, 48};

struct ShopCell {
  int x, y;
};
// Grid cells 0-11 (11 is the exit), 40 x 36, top-left on screen.
constexpr std::array<ShopCell, 12> SHOP_GRID = {{{99, 29},
                                                 {141, 29},
                                                 {183, 29},
                                                 {99, 67},
                                                 {141, 67},
                                                 {183, 67},
                                                 {99, 105},
                                                 {141, 105},
                                                 {183, 105},
                                                 {99, 143},
                                                 {141, 143},
                                                 {183, 143}}};
constexpr std::array<int, 11> ITEM_PRICES = {2000, 4000, 3000, 3000, 4000, 2000,
                                             3000, 3000, 4000, 4000, 2000};
constexpr std::array<const char*, 11> ITEM_NAMES = {
    "DOUBLE MOVE", "DOUBLE SHOT", "HEAVY SHOT",  "REPAIR", "SHIELD",  "TELEPORT",
    "AIM LOCK",    "ANCHOR",      "POWER BOOST", "CURE",   "ANTIDOTE"};
// Two short lines on what the item does, for its description picture.
constexpr std::array<const char*, 11> ITEM_LINES = {
    "MOVES X2\nFOR 3 TURNS",       "FIRES THE SAME\nSHOT TWICE", "SHOT DOES\n1.5X DAMAGE",
    "HEALS 40%\nENDS THE TURN",    "STOPS ONE\nFALLING SHOT",    "SHOT CARRIES\nYOU ALONG",
    "HIT TANKS\nCANNOT AIM",       "HIT TANKS\nCANNOT DRIVE",    "HIT TANKS\nCHARGE FAST",
    "CLEARS AIM AND\nDRIVE LOCKS", "CURES POISON\nIN THE BLAST"};

// Description pictures, 124 x 40, at (6, 197) for slot 0 and (194, 197) for slot 1.
constexpr std::array<ResId, 11> SHOP_DESCRIPTIONS = {0xFDDF83E0, 0xFDDF35C0, 0xFDDFAAF0, 0xFDDFC5D8,
                                                     0xFDDF9768, 0xFDDF7058, 0xFDDEFB28, 0xFDDF4948,
                                                     0xFDDF5CD0, 0xFDDF2238, 0xFDDF0EB0};
// Owned-list icons, 40 x 36 with the art inset 2 pixels (the cursor frames them).
constexpr std::array<ResId, 11> SHOP_ITEM_ICONS = {0xFDDEB778, 0xFDDEA0E8, 0xFDDED950, 0xFDDEAC30,
                                                   0xFDDEE498, 0xFDDEEFE0, 0xFDDE7F10, 0xFDDEC2C0,
                                                   0xFDDECE08, 0xFDDE95A0, 0xFDDE8A58};
struct OwnedPlace {
  int x, y;
};
constexpr std::array<std::array<OwnedPlace, 4>, 2> SHOP_OWNED_PLACES = {{
    {{{3, 38}, {44, 38}, {3, 75}, {44, 75}}},
    {{{238, 38}, {279, 38}, {238, 75}, {279, 75}}},
}};
// The item descriptions' top-left corners, slot 0 / slot 1.
constexpr int SHOP_DESCRIPTION_X[2] = {6, 194};
constexpr int SHOP_DESCRIPTION_Y = 197;
// Cursors, 40 x 36 frames; slot 0 / slot 1.
constexpr std::array<ResId, 2> SHOP_CURSORS = {0xFDDD96F4, 0xFDDBCB60};
// Money: digits 8 x 10 drawn 8 apart leftwards from x 66 (slot 0) or 302 (slot 1) at y 121,
// the money mark left of them.
constexpr std::array<ResId, 10> MONEY_DIGITS = {0xFDDFBE78, 0xFDDFBF20, 0xFDDFBFC8, 0xFDDFC070,
                                                0xFDDFC118, 0xFDDFC1C0, 0xFDDFC268, 0xFDDFC310,
                                                0xFDDFC3B8, 0xFDDFC460};
constexpr ResId MONEY_MARK = 0xFDDFC508;
