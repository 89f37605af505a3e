// Built-in text font: 96 glyphs of 8 x 8 pixels for the printable ASCII characters, carried in the
// program itself so the operator screens, the FPS overlay and "OUT OF MEMORY" work without the
// archive.
#pragma once

#include <cstdint>

struct SDL_Renderer;

// Bit values of the align argument when it is not 1, 2 or 3.
enum TextFlags : int {
  TEXT_CENTER = 0x01,  // centred on x
  TEXT_RAISE = 0x02,   // drawn 4 pixels higher
  TEXT_RIGHT = 0x04,   // ends at x
  TEXT_NO_BG = 0x10,   // no background cells
};

// align values with a meaning of their own; any other value is taken as TextFlags.
enum TextAlign : int { ALIGN_LEFT = 1, ALIGN_CENTER = 2, ALIGN_RIGHT = 3 };

// Builds the 768 x 8 font texture for the renderer; 1 on success. Called by win_create.
int font_create(SDL_Renderer* renderer);
// Destroys the font texture; called by win_destroy.
void font_destroy();
// Draws a zero-terminated text on one line (no line breaking).
void txt_draw(int x, int y, const char* text, uint32_t fg, uint32_t bg, int align);
// Draws one character, left-aligned, with its background cell.
void txt_draw_char(int x, int y, int character, uint32_t fg, uint32_t bg);
// The eight row bytes of the glyph for a character 32..127 (top row first, bit 7 leftmost), or
// null for a character without a glyph.
const uint8_t* txt_glyph(int character);
