/*
 * Keeps one terrain state for the battle. terrain_load_map looks up a map's table entry, loads its
 * ground picture and installs it through terrain_attach, which records the height and the world
 * row where the picture starts. Every query turns a world row into a picture row by subtracting
 * that top, and treats pure red as empty. Crater code erases runs of pixels and then calls
 * terrain_refresh once, and drawing copies the part of the picture under the camera.
 */
#include "battle/map.h"

#include "assets/gfx.h"
#include "battle/terrain_pixels.h"
#include "match/camera.h"

namespace {

// Valid while a battle runs; set by every map load, changed by craters and sudden death.
struct TerrainState {
  int height = 0;
  // Before any map is attached, the picture starts at the bottom edge of the world and has no
  // rows, so every probe is empty.
  int top = WORLD_HEIGHT;
  ResId ground_id = 0;
  Sprite* ground = nullptr;
  ResId background = 0;
};

TerrainState terrain;

}  // namespace

int terrain_load_map(int map) {
  if (map < 1 || map > MAP_COUNT) return 0;
  const MapEntry& e = MAP_TABLE[map - 1];
  ResLoaded loaded = res_load_kept(e.ground);
  // A resource that is not an image leaves ground null: the map still counts as loaded, but every
  // probe returns TERRAIN_EMPTY and nothing is drawn.
  Sprite* ground = loaded.kind == RES_IMAGE ? loaded.sprite : nullptr;
  terrain_attach(e.ground, ground, e.terrain_height, e.background);
  return 1;
}

void terrain_attach(ResId ground_id, Sprite* ground, int height, ResId background_id) {
  terrain.height = height;
  // The ground rests on the bottom of the world: map 1's 318 rows give top 720 - 318 = 402.
  terrain.top = WORLD_HEIGHT - height;
  terrain.ground_id = ground_id;
  terrain.ground = ground;
  terrain.background = background_id;
}

int terrain_height() {
  return terrain.height;
}
int terrain_top() {
  return terrain.top;
}

void terrain_sink(int rows) {
  // Keeps top equal to WORLD_HEIGHT - height. Example: 318 rows sunk by 10 give height 308 and top
  // 412, and terrain_probe's row check now rejects picture rows 308 to 317.
  terrain.height -= rows;
  terrain.top = WORLD_HEIGHT - terrain.height;
}

int32_t terrain_probe(int x, int row) {
  if (terrain.ground == nullptr) return TERRAIN_EMPTY;
  // Unsigned, so negative columns are outside too.
  if (static_cast<unsigned>(x) > static_cast<unsigned>(WORLD_WIDTH - 1)) return TERRAIN_EMPTY;
  if (row < 0 || row >= terrain.height) return TERRAIN_EMPTY;
  uint32_t rgb = 0;
  if (!terrain_read_pixel(terrain.ground, x, row, &rgb)) return TERRAIN_EMPTY;
  return static_cast<int32_t>(rgb);
}

int terrain_solid_at(int x, int y) {
  // World row to picture row: with top 402, world y 410 is picture row 8.
  return terrain_probe(x, y - terrain.top) != TERRAIN_EMPTY;
}

void terrain_clear_run(int x, int row, int count) {
  if (terrain.ground == nullptr || count <= 0) return;
  gfx_paint_run(x, row, count, terrain.ground, static_cast<uint32_t>(TERRAIN_EMPTY));
}

void terrain_refresh() {
  if (terrain.ground != nullptr) gfx_refresh_textures(terrain.ground);
}

void terrain_draw_background() {
  gfx_draw_view(terrain.background, camera_half_x(), camera_half_y());
}

void terrain_draw() {
  if (terrain.ground == nullptr) return;
  // c: picture rows above the bottom edge of the view.
  int c = camera_y() - terrain.top + VIEW_HEIGHT;
  if (c <= 0) return;
  if (c > VIEW_HEIGHT) {
    gfx_blit({0, 0, VIEW_WIDTH, VIEW_HEIGHT},
             {camera_x(), c - VIEW_HEIGHT, VIEW_WIDTH, VIEW_HEIGHT}, terrain.ground_id);
  } else {
    gfx_blit({0, VIEW_HEIGHT - c, VIEW_WIDTH, c}, {camera_x(), 0, VIEW_WIDTH, c},
             terrain.ground_id);
  }
}
