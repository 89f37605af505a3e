// Battle map: the map table, the ground picture whose pixels are the terrain (pure red is
// empty, every other colour solid), the pixel queries and erasing, and drawing the background
// and the ground through the camera.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"

struct Sprite;

constexpr int WORLD_WIDTH = 1200;
constexpr int WORLD_HEIGHT = 720;
constexpr int VIEW_WIDTH = 320;
constexpr int VIEW_HEIGHT = 196;
constexpr int32_t TERRAIN_EMPTY = 0xFF0000;
constexpr int MAP_COUNT = 12;

struct MapEntry {
  int terrain_height;
  ResId ground;
  ResId background;
};

// Indexed by map number - 1.
constexpr std::array<MapEntry, MAP_COUNT> MAP_TABLE = {{
    {318, 0xFD0D8B38, 0xFD525D98},
    {162, 0xFD0C8E18, 0xFD30F780},
    {204, 0xFD0575D8, 0xFD8A07C0},
    {256, 0xFD0B8850, 0xFDA04BD0},
    {207, 0xFD00B8E0, 0xFD68A1A8},
    {320, 0xFD035C18, 0xFD7EE5B8},
    {316, 0xFD0F85E8, 0xFD3C1988},
    {320, 0xFD01FEB0, 0xFD73C3B0},
    {314, 0xFD0097A0, 0xFD5D7FA0},
    {300, 0xFD091D50, 0xFD25D578},
    {315, 0xFD070B30, 0xFD9529C8},
    {316, 0xFDE3B2E0, 0xFD473B90},
}};

// Loads map 1..12: heights, an editable copy of the ground picture, the background id. 1 on
// success, 0 for a map number outside the table. Called by the round set-up.
int terrain_load_map(int map);
// Installs a ground picture that is already loaded (terrain_load_map's last step; tests).
void terrain_attach(ResId ground_id, Sprite* ground, int height, ResId background_id);
// Number of picture rows in play, and the world row of the picture's first row.
int terrain_height();
int terrain_top();
// Sudden death: the ground sinks by rows (the picture is drawn lower, its bottom drops out).
void terrain_sink(int rows);
// Pixel value 0xRRGGBB at picture column x, row row; TERRAIN_EMPTY outside the picture, without
// a picture or surface, or when the surface cannot be read.
int32_t terrain_probe(int x, int row);
// 1 when the world pixel (x, y) is ground.
int terrain_solid_at(int x, int y);
// Erases count pixels of picture row row from column x rightwards (crater cutting).
void terrain_clear_run(int x, int row, int count);
// Rebuilds the ground texture after the edits of one crater.
void terrain_refresh();
// The background's 320 x 196 window at half the camera position.
void terrain_draw_background();
// The ground window for the camera, clipped to the battle view.
void terrain_draw();
