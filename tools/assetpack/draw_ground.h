// Ground drawing for the battlefields: a solid mask with its colours and the strokes the ground
// recipes are made of (strata, boulders, crystals, cracks, bricks, props on the surface, the
// crust with its dark line, hollows with a shaded rim).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetpack/draw.h"

// A ground picture being drawn: which pixels are solid, their colours (0xRRGGBB), the first
// solid row of each column of the plain surface (before props) and what the props added.
struct GroundArt {
  int w = 0, h = 0;
  std::vector<uint8_t> solid;
  std::vector<uint32_t> colour;
  std::vector<int> top;
  GroundArt(int width, int height);
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  bool at(int x, int y) const { return inside(x, y) && solid[y * w + x]; }
  uint32_t get(int x, int y) const { return inside(x, y) ? colour[y * w + x] : 0; }
  // Recolours a solid pixel; air stays air.
  void paint(int x, int y, uint32_t rgb) {
    if (at(x, y)) colour[y * w + x] = rgb & 0xFFFFFFu;
  }
  // Makes the pixel solid in the colour (props).
  void put(int x, int y, uint32_t rgb) {
    if (!inside(x, y)) return;
    solid[y * w + x] = 1;
    colour[y * w + x] = rgb & 0xFFFFFFu;
  }
  // Depth of (x, y) under the plain surface of its column (negative above it).
  int depth(int x, int y) const { return y - top[x]; }
};

// Wavy horizontal bands: every pixel deeper than from rows gets one of the colours by its band.
void ground_strata(GroundArt& g, uint32_t seed, int band, const std::vector<uint32_t>& colours,
                   int from);
// Round stones buried in the body (deeper than from rows), shaded light at the top left.
void ground_boulders(GroundArt& g, uint32_t seed, int count, int rmin, int rmax, uint32_t rgb,
                     int from);
// Diamond-shaped crystals in the body.
void ground_crystals(GroundArt& g, uint32_t seed, int count, int size, uint32_t rgb, int from);
// Jagged cracks wandering down from near the surface; glow colours the crack's centre.
void ground_cracks(GroundArt& g, uint32_t seed, int count, uint32_t rgb, uint32_t glow, int from);
// Courses of bricks: rows of height course, bricks of width len, mortar in rgb.
void ground_bricks(GroundArt& g, int course, int len, uint32_t mortar, int from);
// Speckle: one pixel in every odds lightened or darkened.
void ground_speckle(GroundArt& g, uint32_t seed, int odds, int amount);
// The crust along the plain surface: a lit top pixel, crust rows of its colour and a dark line
// of two rows under it; then the rim of every hollow (ground beside air under the surface).
void ground_crust(GroundArt& g, uint32_t seed, uint32_t crust, int rows, uint32_t line);
void ground_hollow_rims(GroundArt& g, uint32_t dark);

// Props standing on the surface at column x (they become ground).
void prop_boulder(GroundArt& g, int x, int r, uint32_t rgb);
void prop_spire(GroundArt& g, int x, int w, int h, uint32_t rgb);
void prop_crystal(GroundArt& g, int x, int size, uint32_t rgb);
void prop_column(GroundArt& g, int x, int w, int h, uint32_t rgb);
void prop_mushroom(GroundArt& g, int x, int r, uint32_t cap, uint32_t stem);

// The ground as a keyed canvas: pure red (opaque) for air; no solid pixel is pure red.
Canvas ground_canvas(const GroundArt& g);
