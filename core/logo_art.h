// Pictures of the logo scene: the two full-screen logos shown in turn at the start of the
// attract cycle.
#pragma once

#include <array>

#include "assets/res.h"

// 320 x 240, drawn at (0, 0) and faded in and out; first the maker's mark, then the game's.
constexpr std::array<ResId, 2> LOGO_PICTURES = {0xFDB420A0, 0xFDB40290};
