// Pictures of the title scene and the start scene: the banner parade over animated strips, the
// tall picture that scrolls down to the title, its travelling sprite and animated logo, and the
// title picture itself (also the start scene's background).
#pragma once

#include <array>

#include "assets/res.h"

// Phase 0: five strip pictures shown 3 frames each, 320 x 88, at (0, 27) and mirrored at
// (0, 125); the banners slide over them.
constexpr std::array<ResId, 5> TITLE_STRIPS = {0xFDC5A804, 0xFDC474FC, 0xFDC49CAC, 0xFDC4C744,
                                               0xFDC4EEA4};
// Ten character banners, 224 x 88, shown in pairs (27 and 125 high), and their name plates
// (drawn 7 above the upper banner and at 222 below the lower one, so at most 18 high).
constexpr std::array<ResId, 10> TITLE_BANNERS = {0xFDC5452C, 0xFDC5D264, 0xFDC65534, 0xFDC6BF50,
                                                 0xFDC734D8, 0xFDC794C8, 0xFDC7F1D0, 0xFDC84D64,
                                                 0xFDC8B8F4, 0xFDC90BD0};
constexpr std::array<ResId, 10> TITLE_NAME_PLATES = {0xFDC518CC, 0xFDC52214, 0xFDC52D5C, 0xFDC53AA4,
                                                     0xFDC9B978, 0xFDC9C6C0, 0xFDC9D488, 0xFDC9DFD0,
                                                     0xFDC9EC58, 0xFDC9F9A0};
// Which tank kind each banner shows (the pack draws the banner after it).
constexpr std::array<int, 10> TITLE_BANNER_KINDS = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// Phases 1 and 2: the tall picture (320 x 720, its top 240 rows match the title picture)
// scrolls from source row 480 up to 0; the travelling sprite starts at (80, 574) of the
// picture and ends at (122, 82); the logo sprite (at least 4 frames, frame 3 the finished
// logo) is anchored at its top-left corner at (94, 620) of the picture.
constexpr ResId TITLE_TALL_PICTURE = 0xFDC95EAC;
constexpr ResId TITLE_TRAVELLER = 0xFDC993B4;
constexpr ResId TITLE_LOGO_SPRITE = 0xFDCA02A8;
constexpr int TITLE_TALL_HEIGHT = 720;

// Phase 3 and the start scene: 320 x 240 at (0, 0). The prompts (y 170) and the credit display
// (y 216-232) are drawn over its lower part.
constexpr ResId TITLE_PICTURE = 0xFDB36700;
