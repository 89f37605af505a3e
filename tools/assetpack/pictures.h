// The pack's picture groups. Each function draws the pictures of one part of the game from the
// game's own id tables and adds them to the pack under a group name for the contact sheets.
#pragma once

#include <string>

#include "tools/assetpack/draw.h"
#include "tools/assetpack/pack.h"

void add_front_pictures(Pack& pack);   // logos, title scene, start scene, credit display
void add_map_pictures(Pack& pack);     // grounds, backgrounds, map previews
void add_tank_pictures(Pack& pack);    // tank states, weapon icons, hp bar, damage digits
void add_effect_pictures(Pack& pack);  // shells, trails, explosions, debris, objects, beam
void add_hud_pictures(Pack& pack);     // HUD, battle menu, timer, banners, particles
void add_scene_pictures(Pack& pack);   // selection, shop, map selection, closing scenes
void add_item_use_icons(Pack& pack);   // icons rising over a tank that uses an item

// Shared art.
// Tank kind k standing level, facing left, in a canvas of 40 x 38 (reference pixel at 20, 30).
Canvas tank_standing(int kind);
// The kind's main colour (0xRRGGBB) and its accent.
uint32_t tank_colour(int kind);
uint32_t tank_accent(int kind);
// Name of a shot kind 0..25.
const char* shot_name(int kind);
// A shell of the shot kind pointing right, in a canvas of size x size.
Canvas shell_art(int kind, int size);
// Item 0..10 as a 12 x 12 icon.
Canvas item_glyph(int item);
// A panel box: filled, with a light top-left and dark bottom-right border.
void panel_box(Canvas& c, int x, int y, int w, int h, uint32_t fill);
// Big arcade lettering (gradient, outline, shadow) at the given scale.
TextStyle title_style(int scale, uint32_t top, uint32_t bottom);
// Small legible lettering (1x, outlined in ink).
TextStyle label_style(uint32_t colour);
// A picture from rows of characters; each character maps to a colour through the key string
// pairs ("a" -> 0xRRGGBB); '.' and ' ' are transparent.
Canvas pixel_art(const std::vector<std::string>& rows, const std::string& keys,
                 const std::vector<uint32_t>& colours);
