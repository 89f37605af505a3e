// Raster drawing for the asset pack: a plain ARGB canvas with the few primitives the pictures
// need (rectangles, circles, polygons, lines, the built-in font scaled), the pack's palette and
// its own seeded random generator, so every picture comes out the same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Colours are 0xAARRGGBB; alpha 0 is transparent.
constexpr uint32_t opaque(uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFFFFFFu);
}

// The palette every picture draws from (0xRRGGBB).
namespace pal {
constexpr uint32_t INK = 0x140F1E;
constexpr uint32_t NIGHT = 0x1C1A34;
constexpr uint32_t SLATE = 0x3A3A52;
constexpr uint32_t STEEL = 0x6A6C84;
constexpr uint32_t SILVER = 0xA4A8BC;
constexpr uint32_t MIST = 0xD2D6E2;
constexpr uint32_t WHITE = 0xF6F2EA;
constexpr uint32_t WINE = 0x7E1A2E;
constexpr uint32_t RED = 0xD8323C;
constexpr uint32_t CORAL = 0xFF7058;
constexpr uint32_t RUST = 0xA8481C;
constexpr uint32_t ORANGE = 0xF08C28;
constexpr uint32_t AMBER = 0xFFC040;
constexpr uint32_t YELLOW = 0xF6E050;
constexpr uint32_t CREAM = 0xFFF4B0;
constexpr uint32_t PINE = 0x1C5232;
constexpr uint32_t GREEN = 0x2E9A48;
constexpr uint32_t LIME = 0x86D85A;
constexpr uint32_t MINT = 0xC8F496;
constexpr uint32_t DEEP_TEAL = 0x145A66;
constexpr uint32_t TEAL = 0x26AAA8;
constexpr uint32_t AQUA = 0x8AE8DC;
constexpr uint32_t NAVY = 0x1A2868;
constexpr uint32_t BLUE = 0x2C5AD6;
constexpr uint32_t SKY = 0x5C9CF6;
constexpr uint32_t ICE = 0xAAD6FF;
constexpr uint32_t PLUM = 0x481C68;
constexpr uint32_t PURPLE = 0x8A3AC8;
constexpr uint32_t LILAC = 0xC87CF0;
constexpr uint32_t MAGENTA = 0xD8428C;
constexpr uint32_t PINK = 0xFF9CC8;
constexpr uint32_t UMBER = 0x462818;
constexpr uint32_t BROWN = 0x7A4828;
constexpr uint32_t TAN = 0xAC7C4A;
constexpr uint32_t SAND = 0xDAB47C;
}  // namespace pal

// Mixes two colours (t 0..256: 0 gives a, 256 gives b); alpha is mixed too.
uint32_t mix(uint32_t a, uint32_t b, int t);
// The colour lightened (amount > 0) or darkened (amount < 0) by amount/256 toward white/black.
uint32_t shade(uint32_t rgb, int amount);

// The pack's own generator (xorshift32): fixed seeds give fixed pictures.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  uint32_t next();
  int below(int n);           // 0..n-1
  int range(int lo, int hi);  // lo..hi
};

struct Canvas {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  Canvas() = default;
  Canvas(int width, int height, uint32_t fill = 0);
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  uint32_t get(int x, int y) const { return inside(x, y) ? px[y * w + x] : 0; }
  void set(int x, int y, uint32_t c) {
    if (inside(x, y)) px[y * w + x] = c;
  }
  // Draws c over the pixel, blending by c's alpha.
  void blend(int x, int y, uint32_t c);
};

void fill_rect(Canvas& c, int x, int y, int w, int h, uint32_t colour);
void frame_rect(Canvas& c, int x, int y, int w, int h, uint32_t colour);
// Vertical gradient from top to bottom colour (0xRRGGBB, opaque) over the rectangle.
void gradient_rect(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom);
void line(Canvas& c, int x0, int y0, int x1, int y1, uint32_t colour);
// A line of the given thickness (a square brush).
void thick_line(Canvas& c, int x0, int y0, int x1, int y1, int width, uint32_t colour);
void fill_circle(Canvas& c, int cx, int cy, int r, uint32_t colour);
void ring(Canvas& c, int cx, int cy, int r, uint32_t colour);
// Ellipse centred on (cx, cy) with half-axes rx, ry (floating, for sub-pixel shapes).
void fill_ellipse(Canvas& c, double cx, double cy, double rx, double ry, uint32_t colour);
// Polygon filled by scanlines at pixel centres (even-odd rule).
void fill_polygon(Canvas& c, const std::vector<double>& xy, uint32_t colour);
// Makes the pixels of a rectangle or an ellipse transparent.
void erase_rect(Canvas& c, int x, int y, int w, int h);
void erase_ellipse(Canvas& c, double cx, double cy, double rx, double ry);
// Draws src over dst with src's top-left at (x, y), blending by alpha.
void blit(Canvas& dst, const Canvas& src, int x, int y);
// The canvas mirrored left to right.
Canvas mirrored(const Canvas& src);
// The canvas rotated by degrees (counter-clockwise on screen) about (cx, cy), nearest pixel.
Canvas rotated(const Canvas& src, double degrees, double cx, double cy);
// The canvas scaled by an integer factor, nearest pixel.
Canvas scaled(const Canvas& src, int factor);
// Puts a 1-pixel outline of colour around every opaque pixel (into transparent neighbours).
void outline(Canvas& c, uint32_t colour);
// Every opaque pixel multiplied toward colour by t/256 (flashes, tints).
void tint(Canvas& c, uint32_t colour, int t);

// Text with the built-in 8 x 8 font scaled by an integer factor.
struct TextStyle {
  int scale = 1;
  uint32_t top = pal::WHITE;     // fill colour at the top of a glyph
  uint32_t bottom = pal::WHITE;  // fill colour at its bottom (a vertical gradient)
  uint32_t edge = 0;             // outline colour (0: none)
  uint32_t shadow = 0;           // drop shadow one scaled pixel down-right (0: none)
  int spacing = 0;               // extra pixels between characters
};
// Width in pixels the text takes (without outline and shadow).
int text_width(const std::string& text, const TextStyle& style);
void draw_text(Canvas& c, int x, int y, const std::string& text, const TextStyle& style);
// Draws the text centred on cx.
void draw_text_centred(Canvas& c, int cx, int y, const std::string& text, const TextStyle& style);
// A canvas just big enough for the text with its outline and shadow.
Canvas text_picture(const std::string& text, const TextStyle& style);

// Smooth value noise in 0..1 over x (integer lattice of the given period in pixels).
double noise1(uint32_t seed, double x, double period);
