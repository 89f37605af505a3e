// The twelve battlefields: ground pictures (1200 wide, the map table's heights, pure red for
// every empty pixel), the backgrounds behind them (wide and tall enough for the half-speed
// scroll) and the map previews shrunk from the same two pictures.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "battle/map.h"
#include "scenes/mapselect_art.h"
#include "tools/assetpack/art.h"
#include "tools/assetpack/draw_ground.h"
#include "tools/assetpack/pictures.h"

namespace {

constexpr uint32_t EMPTY = 0xFFFF0000u;  // pure red, opaque: the ground's key colour
constexpr int BG_W = 760, BG_H = 458;    // (1200 - 320) / 2 + 320, (720 - 196) / 2 + 196

struct Theme {
  uint32_t sky_top, sky_bottom;
  uint32_t far, mid, near;     // background: far hills, the mid-height layer, near hills
  uint32_t crust, soil, deep;  // ground: surface layer, earth under it, deep rock
  uint32_t accent;             // stones, crystals, cracks and props
  int profile;                 // shape family of the surface
  int overhangs;               // hollows carved under the surface
  uint32_t seed;
};

// Profiles: 0 rolling hills, 1 dunes, 2 cliffs and a bay, 3 steep ridges, 4 terraces, 5 ice
// shelves, 6 a valley between volcano walls, 7 mounds, 8 mesas, 9 ruins on steps, 10 peaks,
// 11 crater field. Light skies sit over dark earth and dark skies over light earth, so the
// ground reads against the sky at a contrast of at least 3:1 on every map.
constexpr std::array<Theme, 12> THEMES = {{
    {0x5CA8F0, 0xC8ECFF, 0x9CC4DC, 0xF4FAFF, 0x84B4A0, 0x4CB040, 0x6A4428, 0x3E2616, 0x8C8478, 0, 2,
     101},
    {0xF0A050, 0xFFE8A0, 0xF0C080, 0xFFF4D8, 0xF0C888, 0xF2D088, 0x7A4220, 0x5A3018, 0xB08050, 1, 0,
     202},
    {0x3C78C8, 0xA0D0F0, 0x98B8D8, 0xE8F4FF, 0xA8C4DC, 0x78B048, 0x45423E, 0x2E2C2A, 0x7A7468, 2, 3,
     303},
    {0xF8A8D0, 0xFFE4F0, 0xF0B8D8, 0xFFFFFF, 0xE8A0C8, 0xFFF0F8, 0x8A2C6A, 0x5A1848, 0x8AE8DC, 3, 2,
     404},
    {0x6080C0, 0xF8C888, 0xC8A0A0, 0xFFE0B0, 0xE8B890, 0xE08A2C, 0x5A2C18, 0x3E1C10, 0x884420, 4, 2,
     505},
    {0x0E1E48, 0x3E5C98, 0x2C4478, 0x7AE0B0, 0x34508A, 0xF4FAFF, 0xA8CCEC, 0x7AA0D0, 0xE0F0FF, 5, 3,
     606},
    {0x180408, 0x601410, 0x3A0C10, 0x5A3030, 0x2A0A0C, 0xC8C0B8, 0x8E8680, 0x6A625E, 0xFF8A20, 6, 2,
     707},
    {0x0C0C28, 0x283060, 0x1C2448, 0x3C4478, 0x161C3A, 0x9AE0A0, 0x6A9E78, 0x4E7A5C, 0xC87CF0, 7, 3,
     808},
    {0xF0B070, 0xFFE0B0, 0xE8B088, 0xFFF0D0, 0xF0C8A0, 0xD87040, 0x8A3A22, 0x5E2414, 0xC0602C, 8, 2,
     909},
    {0x0C3048, 0x2E6A88, 0x1E4A60, 0x5A98B0, 0x163C50, 0x88B088, 0xD0C8A8, 0xA8A080, 0x7A7460, 9, 3,
     1010},
    {0x7A8AA8, 0xE0E4EC, 0xB8C0D0, 0xFFFFFF, 0xC0C8D8, 0xF4F8FF, 0x4A4650, 0x2E2A34, 0x6A6670, 10,
     2, 1111},
    {0x10082C, 0x583878, 0x2E1C50, 0x7A4AA0, 0x24163E, 0xE8D8FF, 0xB890E8, 0x8A64C0, 0x8AE8DC, 11,
     2, 1212},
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

// Carves ledges: an ellipse of air under the surface near a slope, leaving a roof of ground.
void carve_hollows(GroundArt& g, const Theme& t) {
  Rng rng(t.seed * 7 + 1);
  for (int i = 0; i < t.overhangs; i++) {
    int cx = 150 + rng.below(900);
    int roof = 10 + rng.below(8);
    int rx = 28 + rng.below(30), ry = 9 + rng.below(6);
    int cy = g.top[cx] + roof + ry;
    for (int y = cy - ry; y <= cy + ry; y++) {
      for (int x = cx - rx; x <= cx + rx; x++) {
        double dx = (x - cx) / static_cast<double>(rx), dy = (y - cy) / static_cast<double>(ry);
        // Open the cave to the side so the roof hangs over open air.
        bool inside =
            dx * dx + dy * dy <= 1.0 || (x > cx && std::fabs(dy) <= 0.7 && x - cx < rx * 2);
        if (inside && x >= 0 && x < WORLD_WIDTH && y > g.top[std::clamp(x, 0, 1199)] + 4 &&
            y < g.h - 24 && y >= 0) {
          g.solid[y * WORLD_WIDTH + x] = 0;
        }
      }
    }
  }
}

// The plain surface and its hollows: ground from the profile down, then the hollows carved.
GroundArt make_mask(int map) {
  const Theme& t = THEMES[map - 1];
  GroundArt g(WORLD_WIDTH, MAP_TABLE[map - 1].terrain_height);
  for (int x = 0; x < WORLD_WIDTH; x++) {
    double s = std::clamp(surface(t, g.h, x), 24.0, g.h - 4.0);
    g.top[x] = g.h - static_cast<int>(s);
    for (int y = g.top[x]; y < g.h; y++) g.put(x, y, 0);
  }
  carve_hollows(g, t);
  return g;
}

// The earth from the crust down to the deep rock, before the family's own strokes.
void paint_earth(GroundArt& g, const Theme& t) {
  for (int y = 0; y < g.h; y++) {
    for (int x = 0; x < g.w; x++) {
      int d = std::max(0, g.depth(x, y));
      g.paint(x, y, mix(t.soil, t.deep, std::min(256, d * 256 / 140)));
    }
  }
}

// Columns for props: spread over the map, clear of its edges.
std::vector<int> prop_columns(const Theme& t, int count) {
  Rng rng(t.seed * 13 + 5);
  std::vector<int> xs;
  for (int i = 0; i < count; i++)
    xs.push_back(60 + i * (1080 / count) + rng.below(1080 / count - 30));
  return xs;
}

// Each battlefield's own recipe: the strokes of its family in the body, the crust, the hollows'
// rims and the props on top (which become ground and are blown away with it). Maps 1 and 2
// carry no props, so their surface line stays as it was.
void paint_family(GroundArt& g, int map, const Theme& t) {
  uint32_t s = t.seed;
  uint32_t line = shade(t.deep, -150);
  switch (map) {
    case 1:  // meadow: loam in soft layers with buried stones
      ground_strata(g, s, 11, {t.soil, shade(t.soil, -18), t.soil, shade(t.soil, 14)}, 6);
      ground_boulders(g, s + 1, 110, 3, 7, t.accent, 10);
      ground_crust(g, s, t.crust, 5, line);
      break;
    case 2:  // dunes: cross-bedded sand in thin layers
      ground_strata(g, s, 4, {t.soil, shade(t.soil, 22), t.soil, shade(t.soil, -22), t.soil}, 5);
      ground_boulders(g, s + 1, 40, 2, 4, t.accent, 14);
      ground_crust(g, s, t.crust, 4, line);
      break;
    case 3:  // sea cliffs: grey rock beds and fallen stones
      ground_strata(g, s, 8, {t.soil, shade(t.soil, 20), shade(t.soil, -20)}, 6);
      ground_boulders(g, s + 1, 90, 3, 8, t.accent, 8);
      ground_crust(g, s, t.crust, 5, line);
      for (int x : prop_columns(t, 9)) prop_boulder(g, x, 5 + x % 4, t.accent);
      break;
    case 4:  // sugar rock: plum body with pastel crystals, frosted crust
      ground_crystals(g, s + 1, 140, 5, t.accent, 8);
      ground_crystals(g, s + 2, 90, 4, 0xFF9CC8, 8);
      ground_crust(g, s, t.crust, 5, line);
      for (int x : prop_columns(t, 10)) prop_crystal(g, x, 5 + x % 3, x % 2 ? t.accent : 0xFF9CC8);
      break;
    case 5:  // terraces: banded sandstone with hoodoos
      ground_strata(g, s, 6, {t.soil, t.accent, shade(t.soil, -25), shade(t.accent, -30)}, 5);
      ground_crust(g, s, t.crust, 4, line);
      for (int x : prop_columns(t, 8)) prop_spire(g, x, 4 + x % 3, 16 + x % 9, t.accent);
      break;
    case 6:  // ice shelf: pale ice split by cracks, snow crust, ice spikes
      ground_cracks(g, s + 1, 70, shade(t.soil, -40), t.accent, 6);
      ground_strata(g, s, 14, {t.soil, shade(t.soil, 12)}, 40);
      ground_crust(g, s, t.crust, 5, line);
      for (int x : prop_columns(t, 10)) prop_crystal(g, x, 4 + x % 3, shade(t.soil, 30));
      break;
    case 7:  // volcano: ash over basalt with glowing cracks
      ground_boulders(g, s + 2, 60, 3, 6, shade(t.soil, -40), 10);
      ground_cracks(g, s + 1, 60, 0x3A1810, t.accent, 8);
      ground_crust(g, s, t.crust, 4, line);
      for (int x : prop_columns(t, 7)) prop_spire(g, x, 5, 14 + x % 10, shade(t.soil, -20));
      break;
    case 8:  // moonlit mounds: moss, mossy stones and glowing mushrooms
      ground_boulders(g, s + 1, 100, 3, 7, shade(t.soil, 30), 8);
      ground_crust(g, s, t.crust, 5, line);
      for (int x : prop_columns(t, 10)) prop_mushroom(g, x, 4 + x % 3, t.accent, 0xD2D6E2);
      break;
    case 9:  // mesas: red rock in bold bands, boulders and spires
      ground_strata(g, s, 9, {t.soil, t.accent, shade(t.soil, -30), t.soil, 0xA85030}, 5);
      ground_crust(g, s, t.crust, 4, line);
      for (int x : prop_columns(t, 8)) {
        if (x % 2)
          prop_spire(g, x, 4, 18 + x % 8, t.accent);
        else
          prop_boulder(g, x, 5, shade(t.soil, 20));
      }
      break;
    case 10:  // sunken city: courses of limestone under moss, broken columns
      ground_bricks(g, 7, 16, shade(t.soil, -70), 6);
      ground_crust(g, s, t.crust, 4, line);
      for (int x : prop_columns(t, 8)) prop_column(g, x, 8, 22 + x % 12, shade(t.soil, 20));
      break;
    case 11:  // peaks: dark granite, snow crust and crags
      ground_strata(g, s, 13, {t.soil, shade(t.soil, -20), shade(t.soil, 15)}, 6);
      ground_boulders(g, s + 1, 90, 3, 8, t.accent, 8);
      ground_crust(g, s, t.crust, 4, line);
      for (int x : prop_columns(t, 9)) prop_spire(g, x, 5, 16 + x % 10, t.accent);
      break;
    default:  // crater field: pale lilac rock with aqua crystals
      ground_crystals(g, s + 1, 160, 5, t.accent, 8);
      ground_strata(g, s, 10, {t.soil, shade(t.soil, -20)}, 40);
      ground_crust(g, s, t.crust, 4, line);
      for (int x : prop_columns(t, 9)) prop_crystal(g, x, 5 + x % 3, t.accent);
      break;
  }
}

GroundArt make_ground(int map) {
  const Theme& t = THEMES[map - 1];
  GroundArt g = make_mask(map);
  paint_earth(g, t);
  ground_speckle(g, t.seed + 99, 70, 28);
  paint_family(g, map, t);
  ground_hollow_rims(g, shade(t.deep, -170));
  return g;
}

// A cloud bank: puffs along a flat base, lit on top and shaded underneath.
void cloud(Canvas& c, int x, int y, int w, uint32_t colour) {
  uint32_t under = opaque(shade(colour, -40)), body = opaque(colour);
  for (int i = 0; i < 6; i++) {
    double px = x + i * w / 6.0 + w / 12.0, r = w / 7.0 + 3 + (i % 3 == 1 ? 4 : 0);
    fill_ellipse(c, px, y - (i % 2) * 4, r, r * 0.7, under);
  }
  for (int i = 0; i < 6; i++) {
    double px = x + i * w / 6.0 + w / 12.0, r = w / 7.0 + 1 + (i % 3 == 1 ? 4 : 0);
    fill_ellipse(c, px - 1, y - (i % 2) * 4 - 2, r, r * 0.62, body);
  }
  fill_rect(c, x + w / 12, y + 1, w - w / 6, 3, under);
}

// A ribbon of light across the night sky: vertical streaks whose height follows a wave.
void aurora(Canvas& c, int y, uint32_t colour, uint32_t seed) {
  for (int x = 0; x < c.w; x += 2) {
    double n = noise1(seed, x, 120);
    int top = y + static_cast<int>(std::sin(x / 70.0) * 24 + n * 30);
    int len = 18 + static_cast<int>(n * 40);
    for (int k = 0; k < len; k++) {
      uint32_t a = static_cast<uint32_t>(150 - k * 140 / len) << 24;
      c.blend(x, top + k, a | colour);
      c.blend(x + 1, top + k, a | colour);
    }
  }
}

// A ridge line across the picture: fill from the ridge down in one colour.
void ridge(Canvas& c, uint32_t seed, int base, int amp, double period, uint32_t colour) {
  for (int x = 0; x < c.w; x++) {
    int y = base - static_cast<int>(fbm(seed, x, period) * amp);
    fill_rect(c, x, y, 1, c.h - y, opaque(colour));
  }
}

// Where the join prompts (92 x 11 at (4, 4) and (224, 4)) fall on the background while a turn's
// camera rests on a tank: the tank stands on the surface of any column from 100 to 1100 and the
// camera centres it (limited to the world), the background scrolling at half speed.
std::vector<uint8_t> prompt_mask(const GroundArt& g) {
  std::vector<uint8_t> mask(BG_W * BG_H, 0);
  const int top = WORLD_HEIGHT - g.h;
  for (int x = 100; x <= 1100; x++) {
    int surface = 0;  // props included: a tank may stand on one
    while (surface < g.h && !g.at(x, surface)) surface++;
    int cx = std::clamp(x - 160, 0, WORLD_WIDTH - VIEW_WIDTH);
    int cy = std::clamp(top + surface - 98, 0, WORLD_HEIGHT - VIEW_HEIGHT);
    for (int px : {4, 224}) {
      for (int y = cy / 2 + 4; y < cy / 2 + 15 && y < BG_H; y++) {
        for (int dx = 0; dx < 92; dx++) mask[y * BG_W + std::min(BG_W - 1, cx / 2 + px + dx)] = 1;
      }
    }
  }
  return mask;
}

// The layer at flight height: cloud banks by day, an aurora or smoke plumes by night, placed
// at distinct spots across the width so a shell's flight shows the background moving.
// 1 when a cloud bank of width w on base row y would reach into the masked places.
bool cloud_hits(const std::vector<uint8_t>& mask, int x, int y, int w) {
  const int r = w / 7 + 8;
  for (int yy = std::max(0, y - r - 4); yy <= std::min(BG_H - 1, y + r); yy++) {
    for (int xx = std::max(0, x - r); xx <= std::min(BG_W - 1, x + w + r); xx++) {
      if (mask[yy * BG_W + xx]) return true;
    }
  }
  return false;
}

void mid_layer(Canvas& c, int map, const Theme& t, const std::vector<uint8_t>& mask) {
  Rng rng(t.seed + 21);
  if (map == 6 || map == 8 || map == 12) {
    aurora(c, 70, t.mid, t.seed + 22);
  }
  int banks = map == 7 ? 6 : 9;
  for (int i = 0; i < banks; i++) {
    int x = i * BG_W / banks + rng.below(40) - 30;
    int y = 90 + rng.below(150);
    int w = 60 + rng.below(70);
    // A bank that would sit behind a join prompt rises above it (or stays away).
    while (y > 40 && cloud_hits(mask, x, y, w)) y -= 4;
    if (cloud_hits(mask, x, y, w)) continue;
    uint32_t col = map == 7 ? t.mid : mix(t.mid, t.sky_bottom, 60);
    if (map == 6 || map == 8 || map == 12) col = mix(t.sky_top, t.sky_bottom, 150);
    cloud(c, x, y, w, col);
  }
}

Canvas make_background(int map, const GroundArt& g) {
  const Theme& t = THEMES[map - 1];
  Canvas c(BG_W, BG_H);
  gradient_rect(c, 0, 0, BG_W, BG_H, t.sky_top, t.sky_bottom);
  Rng rng(t.seed + 5);
  bool night = map == 6 || map == 7 || map == 8 || map == 12;
  const std::vector<uint8_t> mask = prompt_mask(g);
  if (night) {
    for (int i = 0; i < 260; i++) {
      int y = rng.below(BG_H * 2 / 3);  // drawn before x, as the stars always were
      int x = rng.below(BG_W);
      if (!mask[y * BG_W + x]) c.set(x, y, opaque(i % 5 ? pal::MIST : pal::CREAM));
    }
    fill_circle(c, 560, 70, 22, opaque(map == 7 ? pal::CORAL : pal::CREAM));
  } else {
    fill_circle(c, 600, 80, 30, opaque(shade(t.sky_bottom, 60)));
    fill_circle(c, 600, 80, 24, opaque(shade(t.sky_bottom, 140)));
  }
  // Far ridges, the mid-height layer, then near hills where the battlefield's horizon shows at
  // half scroll; the hills are hazed toward the sky so the battlefield stands in front.
  ridge(c, t.seed + 40, 250, 120, 140, t.far);
  mid_layer(c, map, t, mask);
  ridge(c, t.seed + 50, 330, 90, 90, t.near);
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
    GroundArt g = make_ground(map);
    Canvas ground = ground_canvas(g);
    Canvas bg = make_background(map, g);
    put_keyed(pack, MAP_TABLE[map - 1].ground, "grounds", ground);
    put_screen(pack, MAP_TABLE[map - 1].background, "backgrounds", bg);
    put_screen(pack, MAP_PREVIEWS[map - 1], "map_previews", make_preview(ground, g.h, bg));
  }
}
