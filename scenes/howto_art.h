// Pictures of the how-to-play demonstration: the captions (one row of ten per language), the
// three hint animations and the title plate.
#pragma once

#include <array>

#include "assets/res.h"

// Captions, at most 150 x 40, drawn at (170, 120); both languages show the same ten.
constexpr std::array<ResId, 10> HOWTO_CAPTION_ROW = {0xFDD895A0, 0xFDD8DD84, 0xFDD92568, 0xFDD96D4C,
                                                     0xFDD9B530, 0xFDD9FD14, 0xFDDA44F8, 0xFDDA8CDC,
                                                     0xFDDAD4C0, 0xFDDB1CA4};
constexpr std::array<std::array<ResId, 10>, 2> HOWTO_CAPTIONS = {HOWTO_CAPTION_ROW,
                                                                 HOWTO_CAPTION_ROW};
// What each caption says (the pack writes these words into the caption pictures).
constexpr std::array<const char*, 10> HOWTO_CAPTION_TEXTS = {
    "LEFT / RIGHT\nDRIVES THE TANK",   "UP / DOWN\nAIMS THE BARREL",
    "HOLD BUTTON 1\nTO CHARGE POWER",  "LET GO OF\nBUTTON 1 TO FIRE",
    "BUTTON 2 OPENS\nTHE BATTLE MENU", "LEFT / RIGHT\nPICK A WEAPON",
    "BUTTON 1 TAKES\nTHE CHOICE",      "BUTTON 2 AGAIN:\nLOOK AROUND",
    "THE STICK MOVES\nTHE VIEW",       "BUTTON 2 GOES\nBACK TO AIMING"};

struct HowtoHint {
  ResId picture;
  int x, y;  // top-left
};
// Hint 0 is the stick (frames 0 centre, 1 left, 2 right, 3 up, 4 down); hints 1 and 2 are
// buttons 1 and 2 (frame 0 up, 1 pressed).
constexpr std::array<HowtoHint, 3> HOWTO_HINTS = {{
    {0xFDE5E684, 210, 30},
    {0xFDE5D024, 250, 50},
    {0xFDE5DB54, 284, 50},
}};
constexpr int HOWTO_STICK_FRAMES = 5;
constexpr int HOWTO_BUTTON_FRAMES = 2;

constexpr ResId HOWTO_TITLE_PLATE = 0xFDDB6488;  // at (12, 14)
