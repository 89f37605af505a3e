// Pictures between PNG files, SDL surfaces and the asset pack's canvases (0xAARRGGBB).
#pragma once

#include <string>

#include "assets/res_limits.h"
#include "tools/assetpack/draw.h"

struct SDL_Surface;

// The largest frame and picture the game's image reader decodes; larger ones would draw nothing.
constexpr int PIXELS_MAX_SIDE = static_cast<int>(RES_MAX_FRAME_SIDE);
constexpr long long PIXELS_MAX_FRAME = static_cast<long long>(RES_MAX_FRAME_PIXELS);
constexpr long long PIXELS_MAX_PICTURE = static_cast<long long>(RES_MAX_PICTURE_PIXELS);

// Reads a PNG file; 0 with the reason in why when it is not a PNG or cannot be decoded.
int pixels_load_png(const std::string& path, Canvas& out, std::string& why);
// Writes the canvas as a PNG file with alpha; 0 with the reason in why.
int pixels_save_png(const Canvas& c, const std::string& path, std::string& why);
// Any surface's pixels as a canvas; a colour key is ignored (the pixels keep their colour).
int pixels_from_surface(SDL_Surface* surface, Canvas& out);
