// The twelve battlefields: ground pictures (1200 wide, the map table's heights, pure red for
// every empty pixel), the backgrounds behind them (wide and tall enough for the half-speed
// scroll) and the map previews shrunk from the same two pictures.
#include <algorithm>
#include <array>
#include <cmath>

#include "battle/map.h"
#include "scenes/mapselect_art.h"
#include "tools/assetpack/art.h"
#include "tools/assetpack/pictures.h"

namespace {

constexpr uint32_t EMPTY = 0xFFFF0000u;  // pure red, opaque: the ground's key colour
constexpr int BG_W = 760, BG_H = 458;    // (1200 - 320) / 2 + 320, (720 - 196) / 2 + 196

struct Theme {
  uint32_t sky_top, sky_bottom;
  uint32_t far, near;        // background hills
  uint32_t top, soil, deep;  // ground: surface layer, earth, deep rock
  uint32_t speck;
  int profile;    // shape family of the surface
  int overhangs;  // ledges carved under the surface
  uint32_t seed;
};

// Profiles: 0 rolling hills, 1 dunes, 2 cliffs and a bay, 3 steep ridges, 4 terraces, 5 ice
// shelves, 6 a valley between volcano walls, 7 mounds, 8 mesas, 9 ruins on steps, 10 peaks,
// 11 crater field.
constexpr std::array<Theme, 12> THEMES = {{
    {0x5CA8F0, 0xC8ECFF, 0x7AA8C8, 0x5C9A68, 0x5CC048, 0x8A5A30, 0x5A3A22, 0xA87A4A, 0, 2, 101},
    {0xF0A050, 0xFFE8A0, 0xD8A060, 0xC88A48, 0xF2D088, 0xD8A860, 0xA87440, 0xF8E0A8, 1, 0, 202},
    {0x3C78C8, 0xA0D0F0, 0x6888A8, 0x50708C, 0x8ABE5A, 0x8C8478, 0x5A5650, 0xB0A898, 2, 3, 303},
    {0xF8A8D0, 0xFFE4F0, 0xE090C0, 0xC878B0, 0xFFF0F8, 0xE870A8, 0xA04888, 0xFFD040, 3, 2, 404},
    {0x6080C0, 0xF8C888, 0xB07850, 0x985838, 0xE08A2C, 0x8A5030, 0x5A3020, 0xC86A28, 4, 2, 505},
    {0x4870B0, 0xD8ECFF, 0xA8C0E0, 0x88A8D0, 0xF4FAFF, 0x9ABCE0, 0x5A78A8, 0xC8E0FF, 5, 3, 606},
    {0x300818, 0xA02818, 0x601820, 0x401018, 0x3A3438, 0x2A2428, 0x1A1418, 0xE85A18, 6, 2, 707},
    {0x0C0C28, 0x283060, 0x202850, 0x182040, 0x2E6A48, 0x2A3A30, 0x1A2420, 0xC87CF0, 7, 3, 808},
    {0xF0B070, 0xFFE0B0, 0xC87858, 0xB05A40, 0xD87040, 0xB8502C, 0x7A3420, 0xE8A070, 8, 2, 909},
    {0x184C70, 0x60A0B8, 0x2E6478, 0x24505E, 0x7A9A80, 0x6A6A62, 0x464840, 0x9A9A88, 9, 3, 1010},
    {0x505868, 0xB8B0A8, 0x787078, 0x5A5458, 0x9A9898, 0x6A6670, 0x44404A, 0xC8C4C0, 10, 2, 1111},
    {0x10082C, 0x583878, 0x3A2458, 0x2A1A44, 0x9A6AD8, 0x5A3A88, 0x301E50, 0x8AE8DC, 11, 2, 1212},
}};

double fbm(uint32_t seed, double x, double period) {
  return noise1(seed, x, period) * 0.6 + noise1(seed + 7, x, period / 2.3) * 0.28 +
         noise1(seed + 13, x, period / 5.1) * 0.12;
}

// Height of the surface above the picture's bottom at column x, in 0..h.
double surface(const Theme& t, int h, int x) {
  double n = fbm(t.seed, x, 260);
  double u = x / 1200.0;
  switch (t.profile) {
    case 1:  // dunes: long swells with sharp crests
      return h * (0.45 + 0.3 * std::pow(std::fabs(std::sin(u * 9.0 + n)), 1.5));
    case 2:  // high cliffs on both sides and a low bay in the middle
      return h * (0.35 + 0.55 * std::min(1.0, std::fabs(u - 0.5) * 3.0) + 0.1 * n);
    case 3:  // sharp ridges
      return h * (0.3 + 0.55 * std::fabs(std::sin(u * 7.0 + n * 2)) + 0.1 * n);
    case 4:  // terraces
      return h * (0.25 + 0.12 * std::floor((0.5 + 0.5 * std::sin(u * 8.0) + n) * 3.2));
    case 5:  // broad ice shelves with steps
      return h * (0.4 + 0.3 * std::floor(n * 4.0) / 4.0 + 0.1 * std::sin(u * 20));
    case 6:  // a valley between steep volcano walls
      return h * (0.22 + 0.7 * std::pow(std::fabs(u - 0.5) * 2.0, 2.0) + 0.08 * n);
    case 7:  // round mounds
      return h * (0.35 + 0.35 * std::pow(std::fabs(std::sin(u * 11.0)), 0.6) * n + 0.1);
    case 8:  // flat-topped mesas
      return h * (n > 0.55 ? 0.85 : (n > 0.4 ? 0.5 : 0.3));
    case 9:  // steps of a sunken city
      return h * (0.25 + 0.15 * std::floor(u * 6 + n * 2) / 2.0 + 0.05 * n);
    case 10:  // peaks
      return h * (0.2 + 0.75 * std::pow(1.0 - std::fabs(std::sin(u * 6.0 + n)), 2.2));
    case 11:  // a field of craters
      return h * (0.6 - 0.25 * std::pow(std::fabs(std::cos(u * 10.0 + n)), 6) + 0.2 * n);
    default:  // rolling hills
      return h * (0.25 + 0.6 * n);
  }
}

struct Ground {
  int h = 0;
  std::vector<uint8_t> solid;  // 1200 x h
  bool at(int x, int y) const {
    return x >= 0 && x < WORLD_WIDTH && y >= 0 && y < h && solid[y * WORLD_WIDTH + x];
  }
};

// Carves ledges: an ellipse of air under the surface near a slope, leaving a roof of ground.
void carve_overhangs(Ground& g, const Theme& t, const std::vector<int>& top) {
  Rng rng(t.seed * 7 + 1);
  for (int i = 0; i < t.overhangs; i++) {
    int cx = 150 + rng.below(900);
    int roof = 10 + rng.below(8);
    int rx = 28 + rng.below(30), ry = 9 + rng.below(6);
    int cy = top[cx] + roof + ry;
    for (int y = cy - ry; y <= cy + ry; y++) {
      for (int x = cx - rx; x <= cx + rx; x++) {
        double dx = (x - cx) / static_cast<double>(rx), dy = (y - cy) / static_cast<double>(ry);
        // Open the cave to the side so the roof hangs over open air.
        bool inside =
            dx * dx + dy * dy <= 1.0 || (x > cx && std::fabs(dy) <= 0.7 && x - cx < rx * 2);
        if (inside && x >= 0 && x < WORLD_WIDTH && y > top[std::clamp(x, 0, 1199)] + 4 &&
            y < g.h - 24 && y >= 0) {
          g.solid[y * WORLD_WIDTH + x] = 0;
        }
      }
    }
  }
}

Ground make_ground(int map) {
  const Theme& t = THEMES[map - 1];
  Ground g;
  g.h = MAP_TABLE[map - 1].terrain_height;
  g.solid.assign(static_cast<size_t>(WORLD_WIDTH) * g.h, 0);
  std::vector<int> top(WORLD_WIDTH);
  for (int x = 0; x < WORLD_WIDTH; x++) {
    double s = std::clamp(surface(t, g.h, x), 24.0, g.h - 4.0);
    top[x] = g.h - static_cast<int>(s);
    for (int y = top[x]; y < g.h; y++) g.solid[y * WORLD_WIDTH + x] = 1;
  }
  carve_overhangs(g, t, top);
  return g;
}

// Colours the solid pixels: a surface layer, strata of earth, specks of stone; never pure red.
Canvas paint_ground(const Ground& g, const Theme& t) {
  Canvas c(WORLD_WIDTH, g.h, EMPTY);
  Rng rng(t.seed + 99);
  for (int x = 0; x < WORLD_WIDTH; x++) {
    int depth = 0;
    for (int y = 0; y < g.h; y++) {
      if (!g.at(x, y)) {
        depth = 0;
        continue;
      }
      uint32_t col;
      double strata = noise1(t.seed + 3, x + y * 5.0, 40);
      if (depth < 2) {
        col = shade(t.top, 70);
      } else if (depth < 6) {
        col = t.top;
      } else {
        int mixv = std::clamp((y * 256) / std::max(1, g.h), 0, 256);
        col = mix(t.soil, t.deep, mixv);
        if (strata > 0.72) col = shade(col, 26);
        if (strata < 0.2) col = shade(col, -30);
        if (rng.below(90) == 0) col = t.speck;
      }
      if ((col & 0xFFFFFF) == 0xFF0000) col = 0xFE0000;
      c.set(x, y, opaque(col));
      depth++;
    }
  }
  return c;
}

void cloud(Canvas& c, int x, int y, int w, uint32_t colour) {
  for (int i = 0; i < 5; i++) {
    fill_ellipse(c, x + i * w / 5.0 + w / 10.0, y - (i % 2) * 3, w / 6.0 + 2, w / 10.0 + 2, colour);
  }
}

Canvas make_background(int map) {
  const Theme& t = THEMES[map - 1];
  Canvas c(BG_W, BG_H);
  gradient_rect(c, 0, 0, BG_W, BG_H, t.sky_top, t.sky_bottom);
  Rng rng(t.seed + 5);
  bool night = map == 7 || map == 8 || map == 12;
  if (night) {
    for (int i = 0; i < 260; i++)
      c.set(rng.below(BG_W), rng.below(BG_H * 2 / 3), opaque(pal::MIST));
    fill_circle(c, 560, 70, 22, opaque(map == 7 ? pal::CORAL : pal::CREAM));
  } else {
    fill_circle(c, 600, 80, 26, opaque(shade(t.sky_bottom, 120)));
    for (int i = 0; i < 7; i++) {
      cloud(c, rng.below(BG_W), 40 + rng.below(140), 60 + rng.below(60), 0xC0FFFFFF);
    }
  }
  // Far and near hills; the near ones sit where the battlefield's horizon shows at half scroll.
  for (int x = 0; x < BG_W; x++) {
    int far = 250 - static_cast<int>(fbm(t.seed + 40, x, 140) * 120);
    fill_rect(c, x, far, 1, BG_H - far, opaque(t.far));
    int near = 330 - static_cast<int>(fbm(t.seed + 50, x, 90) * 90);
    fill_rect(c, x, near, 1, BG_H - near, opaque(t.near));
  }
  if (map == 3 || map == 10) gradient_rect(c, 0, 360, BG_W, BG_H - 360, pal::BLUE, pal::NAVY);
  return c;
}

Canvas make_preview(const Canvas& ground, int h, const Canvas& bg) {
  int s = MAP_PREVIEW_SCALE;
  Canvas c(WORLD_WIDTH / s, WORLD_HEIGHT / s);
  for (int py = 0; py < c.h; py++) {
    for (int px = 0; px < c.w; px++) {
      int wx = px * s + s / 2, wy = py * s + s / 2;
      int row = wy - (WORLD_HEIGHT - h);
      uint32_t g = row >= 0 ? ground.get(wx, row) : EMPTY;
      c.set(px, py, g != EMPTY ? g : bg.get(wx * BG_W / WORLD_WIDTH, wy * BG_H / WORLD_HEIGHT));
    }
  }
  frame_rect(c, 0, 0, c.w, c.h, opaque(pal::INK));
  return c;
}

}  // namespace

void add_map_pictures(Pack& pack) {
  for (int map = 1; map <= MAP_COUNT; map++) {
    Ground g = make_ground(map);
    Canvas ground = paint_ground(g, THEMES[map - 1]);
    Canvas bg = make_background(map);
    put_keyed(pack, MAP_TABLE[map - 1].ground, "grounds", ground);
    put_screen(pack, MAP_TABLE[map - 1].background, "backgrounds", bg);
    put_screen(pack, MAP_PREVIEWS[map - 1], "map_previews", make_preview(ground, g.h, bg));
  }
}
