// Pictures of the character selection: the background with the twelve portraits, the
// cursors, the names, the stat bar and the seconds digits (which the item shop, the map
// selection and the battle's turn timer share).
#pragma once

#include <array>

#include "assets/res.h"
#include "match/hud_art.h"  // SECONDS_DIGITS, which the battle's turn timer shares

// 320 x 240; holds the 6 x 2 grid of portraits (cells 43 x 41 at the positions below), the
// random cell (42 x 84 at (276, 40)) and the six bar labels between the two players' bars.
constexpr ResId SELECT_BACKGROUND = 0xFDC210AC;

struct CellPosition {
  int x, y;
};
constexpr std::array<CellPosition, 12> SELECT_CELLS = {{{6, 40},
                                                        {51, 40},
                                                        {96, 40},
                                                        {141, 40},
                                                        {186, 40},
                                                        {231, 40},
                                                        {6, 83},
                                                        {51, 83},
                                                        {96, 83},
                                                        {141, 83},
                                                        {186, 83},
                                                        {231, 83}}};
constexpr CellPosition SELECT_RANDOM_CELL = {276, 40};
constexpr int SELECT_CELL_W = 43, SELECT_CELL_H = 41;
constexpr int SELECT_RANDOM_W = 42, SELECT_RANDOM_H = 84;

// Character names of kinds 0-11, 9 pixels high or less (drawn at y 143).
constexpr std::array<ResId, 12> SELECT_NAMES = {0xFDC2B00C, 0xFDC2B334, 0xFDC2A93C, 0xFDC2ABE4,
                                                0xFDC2B6FC, 0xFDC2C65C, 0xFDC2C8A4, 0xFDC2BECC,
                                                0xFDC2C254, 0xFDC2BA64, 0xFDC2CCEC, 0xFDC2D014};
// The characters' names, by tank kind 0-12 (kind 12 has no cell of its own).
constexpr std::array<const char*, 13> CHARACTER_NAMES = {
    "BRAMBLE",  "VENOM",  "LONGSHOT", "BLITZ", "SMOG", "RICOCHET", "TRIPLET",
    "SKIPJACK", "SAPPER", "HALO",     "FROST", "WASP", "OVERLORD"};

// Cursors: 43 x 41 on a character cell, 42 x 84 on the random cell; slot 0 / slot 1.
constexpr std::array<ResId, 2> SELECT_CURSORS = {0xFDC2028C, 0xFDC1F46C};
constexpr std::array<ResId, 2> SELECT_RANDOM_CURSORS = {0xFDC2D2FC, 0xFDC2EBF4};

// One stat bar, 80 x 6; the scene copies its leftmost columns.
constexpr ResId SELECT_STAT_BAR = 0xFDC2A754;
constexpr std::array<const char*, 6> SELECT_STAT_LABELS = {"DEF", "MOV", "DM1",
                                                           "DM2", "ARC", "SPD"};
