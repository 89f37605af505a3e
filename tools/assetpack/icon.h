// Application icon: the tank-and-shell emblem of the desktop entry, drawn by the pack's own
// primitives at the sizes the install puts into the icon theme.
#pragma once

#include <string>

#include "tools/assetpack/draw.h"

constexpr int ICON_MIN_SIZE = 16;
constexpr int ICON_MAX_SIZE = 512;

// The emblem on a size x size canvas with a transparent surround. Sizes up to 64 are drawn
// pixel for pixel; larger ones are the 64-pixel emblem enlarged by whole pixels, like the game's
// own screen, and any remainder is transparent margin.
Canvas icon_picture(int size);
// Writes the emblem at size (ICON_MIN_SIZE..ICON_MAX_SIZE) as a PNG file; 1 on success.
int icon_write_png(const std::string& path, int size);
