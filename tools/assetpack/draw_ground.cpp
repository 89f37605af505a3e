/*
 * GroundArt holds a solid mask, a colour for each pixel and the plain surface row of each column;
 * the ground_ functions recolour that body and the prop_ functions add solid shapes on top of it.
 * Recolouring goes through paint, which leaves air alone, so strata, stones, cracks, bricks and
 * crust change only pixels that are already solid, while props use put and turn air into ground.
 * Stones, crystals and props are drawn by stamp from a shape function that tells, for each pixel,
 * whether it is inside and how far it lies from the lit side. ground_canvas then turns the result
 * into a keyed canvas.
 */
#include "tools/assetpack/draw_ground.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Colour of air in the output canvas, and the starting colour of every pixel.
constexpr uint32_t KEY = 0xFF0000;

uint32_t rgb(uint32_t c) {
  return c & 0xFFFFFFu;
}

// Fills the pixels of the box that shape() accepts, shaded as a lit solid: a dark outline where
// the shape meets air, light toward the top left, dark toward the bottom right. Only air and
// pixels accepted by over() are drawn on.
template <class Shape>
void stamp(GroundArt& g, int x0, int y0, int x1, int y1, uint32_t base, Shape shape, bool buried) {
  auto in = [&](int x, int y) { return shape(x, y) >= 0.0; };
  for (int y = y0; y <= y1; y++) {
    for (int x = x0; x <= x1; x++) {
      double s = shape(x, y);  // >= 0 inside; how far from the light edge as 0..1
      if (s < 0.0 || !g.inside(x, y)) continue;
      // Buried stamps only recolour existing ground, so a stone never pokes out into air.
      if (buried && !g.at(x, y)) continue;
      // The edge test asks the shape, not the mask, so a stamp keeps its dark rim even against
      // ground that is already there.
      bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
      uint32_t c = base;
      // Edge -150, lit band s < 0.28 +70, shadow band s > 0.72 -60; the middle keeps the base
      // colour.
      if (edge) {
        c = shade(base, -150);
      } else if (s < 0.28) {
        c = shade(base, 70);
      } else if (s > 0.72) {
        c = shade(base, -60);
      }
      if (buried) {
        g.paint(x, y, c);
      } else {
        g.put(x, y, c);
      }
    }
  }
}

// An ellipse as a stamp shape: the light side is the top left.
auto ellipse_shape(double cx, double cy, double rx, double ry) {
  return [=](int x, int y) {
    double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
    if (dx * dx + dy * dy > 1.0) return -1.0;
    // s rises toward the bottom right: dx = dy = -0.5 gives 0.05, which is lit, and dx = dy = 0.5
    // gives 0.95, which is shadowed.
    return std::clamp(0.5 + (dx + dy) * 0.45, 0.0, 1.0);
  };
}

int surface_at(const GroundArt& g, int x) {
  // Clamping lets props near either side read the surface of the edge column.
  return g.top[std::clamp(x, 0, g.w - 1)];
}

}  // namespace

// Every column starts with top = h and every pixel as keyed air.
GroundArt::GroundArt(int width, int height)
    : w(width),
      h(height),
      solid(static_cast<size_t>(width) * height, 0),
      colour(static_cast<size_t>(width) * height, KEY),
      top(width, height) {}

void ground_strata(GroundArt& g, uint32_t seed, int band, const std::vector<uint32_t>& colours,
                   int from) {
  int n = static_cast<int>(colours.size());
  for (int x = 0; x < g.w; x++) {
    // Two noise octaves shift the bands by up to 3.1 band heights, long swells plus short ripples.
    double warp = noise1(seed, x, 150) * band * 2.5 + noise1(seed + 1, x, 31) * band * 0.6;
    for (int y = std::max(0, g.top[x] + from); y < g.h; y++) {
      int idx = static_cast<int>(std::floor((y + warp) / band));
      // The double modulo wraps negative indices: idx = -1 with three colours picks colours[2].
      g.paint(x, y, colours[((idx % n) + n) % n]);
    }
  }
}

void ground_boulders(GroundArt& g, uint32_t seed, int count, int rmin, int rmax, uint32_t base,
                     int from) {
  Rng rng(seed);
  for (int i = 0; i < count; i++) {
    int x = rng.below(g.w);
    int r = rng.range(rmin, rmax);
    // The stone's top, y - r, lies at least from rows under the surface; max(1, ...) keeps below
    // positive when top is at or past the bottom.
    int y = g.top[x] + from + r + rng.below(std::max(1, g.h - g.top[x]));
    // Halfway to a ±30 shade nudges each stone's colour by roughly 15/256.
    uint32_t c = mix(base, shade(base, rng.below(2) ? 30 : -30), 128);
    double rx = r * (1.0 + rng.below(50) / 100.0);
    stamp(g, x - static_cast<int>(rx) - 1, y - r - 1, x + static_cast<int>(rx) + 1, y + r + 1, c,
          ellipse_shape(x, y, rx, r), true);
  }
}

void ground_crystals(GroundArt& g, uint32_t seed, int count, int size, uint32_t base, int from) {
  Rng rng(seed);
  for (int i = 0; i < count; i++) {
    int x = rng.below(g.w);
    int s = rng.range(size / 2, size);
    int y = g.top[x] + from + 2 * s + rng.below(std::max(1, g.h - g.top[x]));
    auto shape = [=](int px, int py) {
      // A diamond 1.7 times taller than wide; a lit left face (0.1) and a base right face (0.5)
      // give flat facets instead of round shading.
      double dx = (px + 0.5 - x) / s, dy = (py + 0.5 - y) / (1.7 * s);
      if (std::fabs(dx) + std::fabs(dy) > 1.0) return -1.0;
      return dx < 0 ? 0.1 : 0.5;
    };
    stamp(g, x - s - 1, y - 2 * s - 1, x + s + 1, y + 2 * s + 1, base, shape, true);
  }
}

void ground_cracks(GroundArt& g, uint32_t seed, int count, uint32_t base, uint32_t glow, int from) {
  Rng rng(seed);
  for (int i = 0; i < count; i++) {
    int x = rng.below(g.w);
    int y = g.top[x] + from;
    int len = rng.range(20, 70);
    for (int k = 0; k < len && y < g.h; k++) {
      g.paint(x - 1, y, base);
      g.paint(x + 1, y, base);
      // The last four steps use the base colour, so the glow stops short of the tip.
      g.paint(x, y, k < len - 4 ? glow : base);
      // x stays within 1..w-2, so both flanking pixels stay on the canvas.
      x = std::clamp(x + rng.range(-1, 1), 1, g.w - 2);
      y++;
      // About one step in nine starts a five-pixel branch that drops a row every two pixels.
      if (rng.below(9) == 0) {
        int side = rng.below(2) ? 1 : -1;  // a short branch
        for (int b = 1; b < 6; b++) g.paint(x + side * b, y + b / 2, base);
      }
    }
  }
}

void ground_bricks(GroundArt& g, int course, int len, uint32_t mortar, int from) {
  for (int y = 0; y < g.h; y++) {
    int row = y / course;
    // Odd courses shift by half a brick, so the joints alternate.
    int offset = (row % 2) * len / 2;
    for (int x = 0; x < g.w; x++) {
      if (g.depth(x, y) < from || !g.at(x, y)) continue;
      if (y % course == 0 || (x + offset) % len == 0) {
        g.paint(x, y, mortar);
        continue;
      }
      // Every row of a brick gets the same hash, so the whole brick shares one shade of -20, -10,
      // 0, 10 or 20.
      uint32_t hash = static_cast<uint32_t>(row * 7919 + (x + offset) / len * 104729);
      int amount = static_cast<int>(hash % 5) * 10 - 20;
      if (y % course == 1) amount += 30;  // the lit top of each brick
      g.paint(x, y, shade(g.get(x, y), amount));
    }
  }
}

void ground_speckle(GroundArt& g, uint32_t seed, int odds, int amount) {
  Rng rng(seed);
  for (int y = 0; y < g.h; y++) {
    for (int x = 0; x < g.w; x++) {
      // A number is drawn for every pixel in raster order; odds of 1 or less hit every solid
      // pixel.
      if (rng.below(odds) != 0 || !g.at(x, y)) continue;
      g.paint(x, y, shade(g.get(x, y), rng.below(2) ? amount : -amount));
    }
  }
}

void ground_crust(GroundArt& g, uint32_t seed, uint32_t crust, int rows, uint32_t line) {
  for (int x = 0; x < g.w; x++) {
    int t = g.top[x];
    // own is rows plus 0 to 2, reaching 3 only when the noise is exactly 1.
    int own = rows + static_cast<int>(noise1(seed, x, 9) * 3);  // the crust's lower edge wavers
    // The walk stops at the first air below the surface, so a thin layer over a hollow carries
    // only part of the crust.
    for (int d = 0; d < own + 2 && g.at(x, t + d); d++) {
      uint32_t c = crust;
      if (d == 0) c = shade(crust, 80);
      if (d > 0 && d < own && noise1(seed + 1, x * 3.0 + d * 11.0, 4) > 0.7) c = shade(crust, 30);
      // Row own takes the line colour; row own + 1 is the line moved 110/256 toward the colour
      // below, which softens it into the body.
      if (d >= own) c = d == own ? line : mix(line, g.get(x, t + d), 110);
      g.paint(x, t + d, c);
    }
  }
}

void ground_hollow_rims(GroundArt& g, uint32_t dark) {
  // A pixel of air under the plain surface belongs to a hollow.
  auto hollow = [&](int x, int y) { return g.inside(x, y) && !g.at(x, y) && y > g.top[x]; };
  // Results go into a copy, so every test and mix reads unshaded neighbours.
  std::vector<uint32_t> out = g.colour;
  for (int y = 0; y < g.h; y++) {
    for (int x = 0; x < g.w; x++) {
      if (!g.at(x, y)) continue;
      int t = 0;  // how much of the shadow this pixel takes
      // Only the first matching case applies, so a pixel right above a hollow takes 210 even if
      // hollows also lie beside it.
      if (hollow(x, y + 1))
        t = 210;  // the roof's underside
      else if (hollow(x, y + 2))
        t = 120;
      else if (hollow(x - 1, y) || hollow(x + 1, y))
        t = 170;  // the walls
      else if (hollow(x, y - 1))
        t = 150;  // the floor's edge
      if (t > 0) out[y * g.w + x] = rgb(mix(g.get(x, y), dark, t));
    }
  }
  g.colour = out;
}

void prop_boulder(GroundArt& g, int x, int r, uint32_t base) {
  // Sunk 0.35 r below the surface and 1.3 r wide, inside a box of ±2 r.
  double cy = surface_at(g, x) + r * 0.35;
  stamp(g, x - r * 2, static_cast<int>(cy) - r - 1, x + r * 2, static_cast<int>(cy) + r + 1, base,
        ellipse_shape(x, cy, r * 1.3, r), false);
}

void prop_spire(GroundArt& g, int x, int w, int h, uint32_t base) {
  // The lower of the two surfaces plus three rows keeps the base buried on a slope.
  int foot = std::max(surface_at(g, x - w), surface_at(g, x + w)) + 3;
  auto shape = [=](int px, int py) {
    double u = (foot - py) / static_cast<double>(h);  // 0 at the foot, 1 at the tip
    if (u < 0.0 || u > 1.0) return -1.0;
    // The half-width narrows to 20 % at the tip, with a small ripple along it.
    double half = w * (1.0 - u * 0.8) * (1.0 + 0.15 * std::sin(u * 9.0));
    double dx = (px + 0.5 - x) / half;
    if (std::fabs(dx) > 1.0) return -1.0;
    return 0.5 + dx * 0.45;
  };
  stamp(g, x - w - 1, foot - h - 1, x + w + 1, foot, base, shape, false);
}

void prop_crystal(GroundArt& g, int x, int size, uint32_t base) {
  int foot = surface_at(g, x) + 3;
  for (int k = -1; k <= 1; k++) {
    // Three shards: the middle one is 3 * size tall, the side ones 2 * size tall and set 2/3 size
    // to either side.
    int cx = x + k * size * 2 / 3, ht = size * (k == 0 ? 3 : 2);
    auto shape = [=](int px, int py) {
      double u = (foot - py) / static_cast<double>(ht);
      if (u < 0.0 || u > 1.0) return -1.0;
      // Full width up to three quarters of the height, then tapering; the 0.5 keeps the tip at
      // least a pixel wide, and side shards lean outward by up to 0.6 size.
      double half = size * 0.45 * (u < 0.75 ? 1.0 : (1.0 - u) * 4.0) + 0.5;
      double dx = (px + 0.5 - cx - k * u * size * 0.6) / half;
      if (std::fabs(dx) > 1.0) return -1.0;
      return dx < 0 ? 0.1 : 0.6;
    };
    stamp(g, cx - size * 2, foot - ht - 1, cx + size * 2, foot, base, shape, false);
  }
}

void prop_column(GroundArt& g, int x, int w, int h, uint32_t base) {
  int foot = std::max(surface_at(g, x - w), surface_at(g, x + w)) + 2;
  int broken = h / 4;  // the top is broken off at a slant
  auto shape = [=](int px, int py) {
    int dx = px - x;
    // The capital is two pixels wider over the four rows below the break.
    int capital = (foot - py) > h - broken - 4 && (foot - py) <= h - broken ? 2 : 0;
    if (std::abs(dx) > w / 2 + capital || py > foot) return -1.0;
    // The break slants from h - broken at the left edge to h at the right.
    double cut = h - broken + broken * (dx + w / 2.0) / w;
    if (foot - py > cut) return -1.0;
    // Every fourth column is a darker flute; the C++ remainder makes dx = -4 match as well as 4.
    if (dx % 4 == 0 && !capital) return 0.75;  // flutes
    return dx < 0 ? 0.2 : 0.5;
  };
  stamp(g, x - w, foot - h - 1, x + w, foot, base, shape, false);
}

void prop_mushroom(GroundArt& g, int x, int r, uint32_t cap, uint32_t stem) {
  int foot = surface_at(g, x) + 2;
  int sh = r + 3;
  // The stem is 2 * (r / 3 + 1) + 1 pixels wide and r + 3 tall.
  auto stem_shape = [=](int px, int py) {
    if (py > foot || py < foot - sh || std::abs(px - x) > r / 3 + 1) return -1.0;
    return 0.5;
  };
  stamp(g, x - r, foot - sh, x + r, foot, stem, stem_shape, false);
  double cy = foot - sh;
  // The cap is stamped after the stem so it covers the stem's top; its underside is cut flat one
  // row below cy.
  auto cap_shape = [=](int px, int py) {
    if (py > cy + 1) return -1.0;
    double dx = (px + 0.5 - x) / (r * 1.4), dy = (py + 0.5 - cy) / r;
    if (dx * dx + dy * dy > 1.0) return -1.0;
    return std::clamp(0.5 + (dx + dy) * 0.45, 0.0, 1.0);
  };
  stamp(g, x - 2 * r, static_cast<int>(cy) - r - 1, x + 2 * r, static_cast<int>(cy) + 2, cap,
        cap_shape, false);
}

Canvas ground_canvas(const GroundArt& g) {
  Canvas c(g.w, g.h, opaque(KEY));
  for (int y = 0; y < g.h; y++) {
    for (int x = 0; x < g.w; x++) {
      if (!g.at(x, y)) continue;
      uint32_t col = g.get(x, y);
      // A solid pixel that is exactly the key colour is nudged to 0xFE0000, so only air reads as
      // keyed.
      if (col == KEY) col = 0xFE0000;
      c.set(x, y, opaque(col));
    }
  }
  return c;
}
