// Pictures of the versus map selection: background, sliding title plate, the map names and
// the map previews (true miniatures of each map's background and ground).
#pragma once

#include <array>

#include "assets/res.h"

constexpr ResId MAPSELECT_BACKGROUND = 0xFDCA6AE0;
// 304 x 26, slides in from x -304 to 0 with its top at y 33; the name sits on it at (30, 45).
constexpr ResId MAPSELECT_TITLE_PLATE = 0xFDCB76A8;
constexpr int MAPSELECT_PLATE_W = 304;

// Names of choices 0-12 (12 is the random choice), at most 9 pixels high.
constexpr std::array<ResId, 13> MAP_NAMES = {
    0xFDD73E98, 0xFDCD1190, 0xFDCA8B00, 0xFDCDFD38, 0xFDCEE8E0, 0xFDCFD488, 0xFDD0C030,
    0xFDD1ABD8, 0xFDD29780, 0xFDD38328, 0xFDD46ED0, 0xFDD55A78, 0xFDD64620};
constexpr std::array<const char*, 13> MAP_TITLES = {
    "GREEN HOLLOW", "DUNE SEA",     "HARBOUR CLIFFS", "CANDY RIDGE", "AUTUMN FELLS",
    "FROST SHELF",  "EMBER VALLEY", "NIGHT GARDEN",   "MESA TRAIL",  "SUNKEN RUINS",
    "ASH PEAKS",    "STARFALL",     "RANDOM"};

// Previews of maps 1-12: the 1200 x 720 world shrunk 8 times (150 x 90), centred on (160, 181).
constexpr std::array<ResId, 12> MAP_PREVIEWS = {0xFDD88424, 0xFDD88BB0, 0xFDD737B0, 0xFDD82A40,
                                                0xFDD86204, 0xFDD86760, 0xFDD84C38, 0xFDD87268,
                                                0xFDD87924, 0xFDD857A0, 0xFDD8391C, 0xFDD83FA4};
constexpr int MAP_PREVIEW_SCALE = 8;
