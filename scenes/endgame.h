// Closing scenes: the continue count after the last human lost, the game-over picture, and the
// ending after stage 12 with its staff credits rolling over three backgrounds.
#pragma once

#include <string_view>

#include "scenes/ending_art.h"  // credits_glyph: the credits font's picture of a character

constexpr int CONTINUE_START_COUNT = 9;
constexpr int CONTINUE_COUNT_FRAMES = 60;
constexpr int GAME_OVER_FRAMES = 240;
constexpr int CREDITS_LINE_HEIGHT = 16;

// The credits text: a title, role headings and names, every line ended by a line break.
std::string_view credits_text();
// Lines of the credits text, and their height in pixels (16 a line).
int credits_line_count();
int credits_total_height();

// Width a character takes on a credits line: its picture's width + 2, or 8 without a picture.
int credits_char_width(char c);
// Vertical offset of a character's picture below the line's y: short pictures sit on the
// line, descenders hang below it, and 'j' rises 3 pixels.
int credits_baseline(char c);
// Width of one credits line (the sum of its characters' widths).
int credits_line_width(std::string_view line);

// --- Continue ------------------------------------------------------------------------------

// 1 when a player joined again (back to character selection), 0 when the count ran out.
int scene_continue();
void continue_setup();
// One frame's drawing and update; 1 when the count ran out.
int continue_frame();
// After the present: the join step of each empty slot (1 when one joined), else a fresh
// BUTTON1 makes the count drop on the next frame.
int continue_input();
// A fresh BUTTON1 of an empty slot: the count drops on the next frame.
void continue_hurry();
// The coin poll completed a credit: the count starts again from 9.
void continue_credit_added();
int continue_count();
int continue_frame_counter();
int continue_anim_frame();

// --- Game over -----------------------------------------------------------------------------

// 1 when a button ended it, 0 when its time ran out; the attract cycle follows either way.
int scene_game_over();
void game_over_setup();
// One frame's drawing and count; 1 when its time ran out.
int game_over_frame();
int game_over_counter();

// --- Ending --------------------------------------------------------------------------------

// Always 1; the attract cycle follows. Empties every player slot.
int scene_ending();
void ending_setup();
// One frame's drawing and credits step; 1 when the credits have left the screen.
int ending_frame();
// 1 when a fresh BUTTON1 or BUTTON2 may end the ending (from phase 1 on).
int ending_can_skip();
int ending_scroll_y();
int ending_phase();
int ending_hold();
ResId ending_background();
int ending_background_x();
