// Pictures of the closing scenes: the continue count, the game-over picture, and the ending's
// three backgrounds, credits text and credits font.
#pragma once

#include <array>

#include "assets/res.h"

// Continue: 320 x 240 background, the count digit (48 x 56) at (74, 104), and an animation
// anchored at (239, 194) that swings back and forth through its frames.
constexpr ResId CONTINUE_BACKGROUND = 0xFDC319F4;
constexpr ResId CONTINUE_ANIMATION = 0xFDC43C3C;
constexpr std::array<ResId, 10> CONTINUE_DIGITS = {0xFDC304EC, 0xFDC37EF4, 0xFDC393FC, 0xFDC3A904,
                                                   0xFDC3BE0C, 0xFDC3D314, 0xFDC3E81C, 0xFDC3FD24,
                                                   0xFDC4122C, 0xFDC42734};

// Game over: 320 x 240.
constexpr ResId GAME_OVER_PICTURE = 0xFDDB77F0;

// Ending backgrounds by phase: 320 x 240, 640 x 240 (it slides left by 320), 320 x 240.
constexpr std::array<ResId, 3> ENDING_BACKGROUNDS = {0xFDDFD960, 0xFDE17B18, 0xFDE075D8};
constexpr std::array<int, 3> ENDING_BACKGROUND_WIDTHS = {320, 640, 320};
// The credits pause with their last line at y 144, over the phase-2 background.
constexpr int ENDING_REST_LAST_LINE_Y = 144;

// Credits font: one picture per character, 'A'-'Z', 'a'-'z', '0'-'9', then '(' ')' ',' '.'.
// Pictures of 8 rows or fewer sit on the line; g, p, q, y (and j, 3 rows higher) are taller.
constexpr std::array<ResId, 26> CREDITS_UPPER = {
    0xFDE36370, 0xFDE35208, 0xFDE352C0, 0xFDE35378, 0xFDE35430, 0xFDE354BC, 0xFDE35548,
    0xFDE35600, 0xFDE356B8, 0xFDE356EC, 0xFDE35778, 0xFDE35830, 0xFDE358BC, 0xFDE359A0,
    0xFDE35A58, 0xFDE35B10, 0xFDE35BC8, 0xFDE35CA0, 0xFDE35D58, 0xFDE35E10, 0xFDE35E9C,
    0xFDE35F54, 0xFDE36038, 0xFDE36148, 0xFDE36200, 0xFDE362B8};
constexpr std::array<ResId, 26> CREDITS_LOWER = {
    0xFDE3768C, 0xFDE36428, 0xFDE364B4, 0xFDE3651C, 0xFDE365A8, 0xFDE36610, 0xFDE36670,
    0xFDE366FC, 0xFDE36788, 0xFDE367BC, 0xFDE375D4, 0xFDE36834, 0xFDE36868, 0xFDE36910,
    0xFDE36978, 0xFDE369E0, 0xFDE36A6C, 0xFDE36AF8, 0xFDE36B40, 0xFDE36BA8, 0xFDE36C08,
    0xFDE3754C, 0xFDE36C70, 0xFDE36D18, 0xFDE36D80, 0xFDE374E4};
constexpr std::array<ResId, 10> CREDITS_DIGITS = {0xFDE3742C, 0xFDE36E0C, 0xFDE36E6C, 0xFDE36F24,
                                                  0xFDE36FDC, 0xFDE37094, 0xFDE3714C, 0xFDE37204,
                                                  0xFDE372BC, 0xFDE37374};
struct CreditsMark {
  char ch;
  ResId picture;
};
constexpr std::array<CreditsMark, 4> CREDITS_MARKS = {
    {{'(', 0xFDE35170}, {')', 0xFDE350F8}, {',', 0xFDE350C8}, {'.', 0xFDE351E8}}};

// The credits font's picture for a character, 0 for none.
constexpr ResId credits_glyph(char c) {
  if (c >= 'A' && c <= 'Z') return CREDITS_UPPER[c - 'A'];
  if (c >= 'a' && c <= 'z') return CREDITS_LOWER[c - 'a'];
  if (c >= '0' && c <= '9') return CREDITS_DIGITS[c - '0'];
  for (const CreditsMark& m : CREDITS_MARKS) {
    if (m.ch == c) return m.picture;
  }
  return 0;
}
static_assert(credits_glyph('A') == 0xFDE36370 && credits_glyph('.') == 0xFDE351E8);
static_assert(credits_glyph('!') == 0);
