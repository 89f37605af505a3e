// A small pixel font of the pack's own (capitals, digits, a few signs, 7 rows tall, 3 to 5
// pixels wide) for labels that must fit where the 8 x 8 font does not: buttons, tags, plates.
#pragma once

#include <cstdint>
#include <string>

#include "tools/assetpack/draw.h"

constexpr int MINI_HEIGHT = 7;

// Width in pixels of the text (one blank column between glyphs; unknown characters are blanks).
int mini_width(const std::string& text);
// Draws the text with its top-left at (x, y) in colour; shadow (0: none) one pixel down-right.
void mini_text(Canvas& c, int x, int y, const std::string& text, uint32_t colour, uint32_t shadow);
// A canvas just big enough for the text with a one-pixel ink outline.
Canvas mini_picture(const std::string& text, uint32_t colour, uint32_t edge);
