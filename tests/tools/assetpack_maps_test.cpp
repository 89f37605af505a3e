// The battlefields as the player sees them: on every map the ground near the surface stands out
// from the sky behind it. Measured on the pack's own ground and background pictures, laid over
// each other through the battle camera as the game draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "battle/map.h"
#include "tools/assetpack/decode.h"
#include "tools/assetpack/pictures.h"

namespace {

constexpr int GROUND_BAND = 24;  // rows under the surface that make the ground's colour
constexpr double MIN_CONTRAST = 3.0;

struct MapPictures {
  Canvas ground, background;
};

const std::vector<MapPictures>& map_pictures() {
  static std::vector<MapPictures> maps;
  if (maps.empty()) {
    Pack pack;
    add_map_pictures(pack);
    for (const MapEntry& m : MAP_TABLE) {
      maps.push_back({decode_picture(pack.entries.at(m.ground)).at(0).pixels,
                      decode_picture(pack.entries.at(m.background)).at(0).pixels});
    }
  }
  return maps;
}

// WCAG relative luminance of an 0xRRGGBB colour.
double luminance(uint32_t rgb) {
  auto lin = [](uint32_t c8) {
    double c = c8 / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin((rgb >> 16) & 255) + 0.7152 * lin((rgb >> 8) & 255) + 0.0722 * lin(rgb & 255);
}

double contrast(uint32_t a, uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour whose every channel is the median of that channel over the pixels.
uint32_t median_colour(const std::vector<uint32_t>& px) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    std::vector<uint32_t> ch;
    for (uint32_t p : px) ch.push_back((p >> shift) & 255);
    std::nth_element(ch.begin(), ch.begin() + ch.size() / 2, ch.end());
    out |= ch[ch.size() / 2] << shift;
  }
  return out;
}

// The first solid row of the ground picture's column x (its height when the column is empty).
int surface_row(const MapPictures& m, int x) {
  int row = 0;
  while (row < m.ground.h && (m.ground.get(x, row) >> 24) == 0) row++;
  return row;
}

struct Samples {
  std::vector<uint32_t> sky, ground;
};

// The battle view at camera (cx, cy): the background window at half the camera position, the
// ground over it. Sky is every background pixel above its column's surface; ground is every
// ground pixel within GROUND_BAND rows under that surface.
void sample_view(const MapPictures& m, int cx, int cy, Samples& out) {
  const int top = WORLD_HEIGHT - m.ground.h;
  for (int vx = 0; vx < VIEW_WIDTH; vx++) {
    int wx = cx + vx;
    int surface = surface_row(m, wx);
    for (int vy = 0; vy < VIEW_HEIGHT; vy++) {
      int row = cy + vy - top;
      uint32_t g = m.ground.get(wx, row);
      bool solid = (g >> 24) != 0;
      if (solid && row >= surface && row < surface + GROUND_BAND) out.ground.push_back(g);
      if (!solid && row < surface) out.sky.push_back(m.background.get(cx / 2 + vx, cy / 2 + vy));
    }
  }
}

// Cameras across the map, each looking at the surface as a turn's camera does: the surface at
// the view's middle column about two thirds down the view.
Samples battle_views(const MapPictures& m) {
  Samples s;
  const int top = WORLD_HEIGHT - m.ground.h;
  for (int cx = 0; cx <= WORLD_WIDTH - VIEW_WIDTH; cx += 110) {
    int row = surface_row(m, cx + VIEW_WIDTH / 2);
    int cy = std::clamp(top + row - VIEW_HEIGHT * 2 / 3, 0, WORLD_HEIGHT - VIEW_HEIGHT);
    sample_view(m, cx, cy, s);
  }
  return s;
}

TEST(Battlefields, ContrastFollowsTheWcagFormula) {
  EXPECT_NEAR(contrast(0xFFFFFF, 0x000000), 21.0, 1e-9);
  EXPECT_NEAR(contrast(0x777777, 0xFFFFFF), 4.48, 0.01);
  EXPECT_DOUBLE_EQ(contrast(0x2C5AD6, 0x2C5AD6), 1.0);
}

TEST(Battlefields, GroundStandsOutFromTheSkyOnEveryMap) {
  for (int map = 1; map <= MAP_COUNT; map++) {
    Samples s = battle_views(map_pictures()[map - 1]);
    ASSERT_GT(s.sky.size(), 1000u) << "map " << map;
    ASSERT_GT(s.ground.size(), 1000u) << "map " << map;
    uint32_t sky = median_colour(s.sky), ground = median_colour(s.ground);
    double ratio = contrast(sky, ground);
    std::printf("map %2d: sky %06X ground %06X contrast %.2f\n", map, sky, ground, ratio);
    EXPECT_GE(ratio, MIN_CONTRAST) << "map " << map;
  }
}

}  // namespace
