/*
 * Software rasteriser over Canvas, a row-major vector of 0xAARRGGBB pixels. Shape routines walk
 * the pixels they cover and pass each one either to Canvas::blend, which clips and composites by
 * alpha, or to Canvas::set, which clips and overwrites; thick_line, the erasers, outline and text
 * overwrite. mix is the shared colour arithmetic, with weights in 256ths, behind shade, tint, the
 * gradients and blend. Rng and noise1 derive everything from a seed, so the same calls give the
 * same pixels.
 */
#include "tools/assetpack/draw.h"

#include <algorithm>
#include <cmath>

#include "assets/txt.h"

namespace {

uint32_t channel(uint32_t c, int shift) {
  return (c >> shift) & 0xFFu;
}

// Weighted average of one 8-bit channel with weight t/256 on b; with t in 0..256 the sum stays
// below 2^16.
uint32_t mix_channel(uint32_t a, uint32_t b, int t) {
  return (a * static_cast<uint32_t>(256 - t) + b * static_cast<uint32_t>(t)) >> 8;
}

}  // namespace

// Weights outside 0..256 saturate; mix(0x00, 0xFF, 128) gives 0x7F per channel, as (255 * 128) >>
// 8 = 127.
uint32_t mix(uint32_t a, uint32_t b, int t) {
  t = std::clamp(t, 0, 256);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= mix_channel(channel(a, shift), channel(b, shift), t) << shift;
  }
  return out;
}

// Only the RGB part moves toward white or black by |amount|/256; the alpha byte is kept, and
// amounts past 256 saturate in mix.
uint32_t shade(uint32_t rgb, int amount) {
  uint32_t target = amount >= 0 ? 0xFFFFFFu : 0x000000u;
  uint32_t base = rgb & 0xFFFFFFu;
  return (rgb & 0xFF000000u) | (mix(base, target, std::abs(amount)) & 0xFFFFFFu);
}

uint32_t Rng::next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// n of 1 or less returns 0 without drawing, so the sequence does not advance.
int Rng::below(int n) {
  return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n));
}

// When hi < lo, below gets n <= 1 and the result is lo.
int Rng::range(int lo, int hi) {
  return lo + below(hi - lo + 1);
}

Canvas::Canvas(int width, int height, uint32_t fill)
    : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, uint32_t c) {
  if (!inside(x, y)) return;
  uint32_t a = c >> 24;
  if (a == 0) return;
  uint32_t& d = px[y * w + x];
  // An opaque source, or any source over a fully transparent pixel, replaces colour and alpha
  // outright.
  if (a == 255 || (d >> 24) == 0) {
    d = c;
    return;
  }
  // Alpha 0..255 is rescaled to mix's 0..256 weight; a = 128 gives 128 * 256 / 255 = 128, an even
  // blend.
  uint32_t rgb = mix(d & 0xFFFFFFu, c & 0xFFFFFFu, static_cast<int>(a * 256 / 255)) & 0xFFFFFFu;
  uint32_t da = d >> 24;
  // Usual over-compositing of alpha: 128 over 255 gives 128 + 255 * 127 / 255 = 255, so drawing on
  // opaque pixels keeps them opaque.
  uint32_t oa = std::min<uint32_t>(255, a + da * (255 - a) / 255);
  d = (oa << 24) | rgb;
}

// Zero or negative sizes draw nothing; pixels off the canvas are clipped by blend.
void fill_rect(Canvas& c, int x, int y, int w, int h, uint32_t colour) {
  for (int j = y; j < y + h; j++) {
    for (int i = x; i < x + w; i++) c.blend(i, j, colour);
  }
}

void frame_rect(Canvas& c, int x, int y, int w, int h, uint32_t colour) {
  fill_rect(c, x, y, w, 1, colour);
  fill_rect(c, x, y + h - 1, w, 1, colour);
  // The sides cover only rows y+1..y+h-2, so no corner is blended twice.
  fill_rect(c, x, y + 1, 1, h - 2, colour);
  fill_rect(c, x + w - 1, y + 1, 1, h - 2, colour);
}

void gradient_rect(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
  for (int j = 0; j < h; j++) {
    // t runs from 0 on the first row to 256 on the last: h = 5 gives 0, 64, 128, 192, 256. A
    // single row takes the top colour.
    int t = h > 1 ? j * 256 / (h - 1) : 0;
    fill_rect(c, x, y + j, w, 1, opaque(mix(top, bottom, t)));
  }
}

// Bresenham's integer line over all octants; each step moves x, y or both, and both endpoints are
// drawn.
void line(Canvas& c, int x0, int y0, int x1, int y1, uint32_t colour) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    c.blend(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Takes steps + 1 integer-interpolated points along the longer axis and stamps a width x width
// square at each; lo centres it, so width 3 spans offsets -1..1 and width 4 spans -1..2.
void thick_line(Canvas& c, int x0, int y0, int x1, int y1, int width, uint32_t colour) {
  int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  int lo = -(width - 1) / 2;
  for (int s = 0; s <= steps; s++) {
    int x = steps ? x0 + (x1 - x0) * s / steps : x0;
    int y = steps ? y0 + (y1 - y0) * s / steps : y0;
    for (int j = 0; j < width; j++) {
      for (int i = 0; i < width; i++) c.set(x + lo + i, y + lo + j, colour);
    }
  }
}

void fill_circle(Canvas& c, int cx, int cy, int r, uint32_t colour) {
  // The half-pixel shift centres the shape on pixel (cx, cy), and the extra half radius lets r = 0
  // still cover that one pixel.
  fill_ellipse(c, cx + 0.5, cy + 0.5, r + 0.5, r + 0.5, colour);
}

void ring(Canvas& c, int cx, int cy, int r, uint32_t colour) {
  for (int y = -r - 1; y <= r + 1; y++) {
    for (int x = -r - 1; x <= r + 1; x++) {
      // Pixels whose distance from the centre rounds to r form a one-pixel ring; the loop box
      // reaches one past r on each side.
      double d = std::sqrt(static_cast<double>(x * x + y * y));
      if (d >= r - 0.5 && d < r + 0.5) c.blend(cx + x, cy + y, colour);
    }
  }
}

void fill_ellipse(Canvas& c, double cx, double cy, double rx, double ry, uint32_t colour) {
  if (rx <= 0 || ry <= 0) return;
  int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  for (int y = y0; y <= y1; y++) {
    for (int x = x0; x <= x1; x++) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) c.blend(x, y, colour);
    }
  }
}

// Points come as x0, y0, x1, y1, ...; fewer than three draw nothing and a trailing odd value is
// ignored.
void fill_polygon(Canvas& c, const std::vector<double>& xy, uint32_t colour) {
  size_t n = xy.size() / 2;
  if (n < 3) return;
  double ymin = xy[1], ymax = xy[1];
  for (size_t i = 0; i < n; i++) {
    ymin = std::min(ymin, xy[2 * i + 1]);
    ymax = std::max(ymax, xy[2 * i + 1]);
  }
  std::vector<double> xs;
  for (int y = static_cast<int>(std::floor(ymin)); y <= static_cast<int>(std::ceil(ymax)); y++) {
    double sy = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < n; i++) {
      double ax = xy[2 * i], ay = xy[2 * i + 1];
      double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      // The half-open test counts a vertex on the scanline for just one of its edges and skips
      // horizontal edges, so the crossings pair up.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) {
        xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
      }
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // A pixel is filled when its centre lies between a pair of crossings: crossings at 2.3 and
      // 5.7 give from = ceil(1.8) = 2 and to = floor(5.2) = 5.
      int from = static_cast<int>(std::ceil(xs[k] - 0.5));
      int to = static_cast<int>(std::floor(xs[k + 1] - 0.5));
      for (int x = from; x <= to; x++) c.blend(x, y, colour);
    }
  }
}

void erase_rect(Canvas& c, int x, int y, int w, int h) {
  for (int j = y; j < y + h; j++) {
    for (int i = x; i < x + w; i++) c.set(i, j, 0);
  }
}

void erase_ellipse(Canvas& c, double cx, double cy, double rx, double ry) {
  // The ellipse is drawn into a blank mask so that erasing uses exactly fill_ellipse's coverage;
  // any pixel it touched is non-zero.
  Canvas mask(c.w, c.h);
  fill_ellipse(mask, cx, cy, rx, ry, 0xFFFFFFFFu);
  for (size_t i = 0; i < c.px.size(); i++) {
    if (mask.px[i]) c.px[i] = 0;
  }
}

void blit(Canvas& dst, const Canvas& src, int x, int y) {
  for (int j = 0; j < src.h; j++) {
    for (int i = 0; i < src.w; i++) dst.blend(x + i, y + j, src.px[j * src.w + i]);
  }
}

Canvas mirrored(const Canvas& src) {
  Canvas out(src.w, src.h);
  for (int j = 0; j < src.h; j++) {
    for (int i = 0; i < src.w; i++) out.px[j * src.w + i] = src.px[j * src.w + (src.w - 1 - i)];
  }
  return out;
}

// Each output pixel takes the source pixel its centre maps back to; points outside src read as 0,
// so uncovered corners come out transparent.
Canvas rotated(const Canvas& src, double degrees, double cx, double cy) {
  Canvas out(src.w, src.h);
  double a = degrees * M_PI / 180.0;
  double ca = std::cos(a), sa = std::sin(a);
  for (int y = 0; y < src.h; y++) {
    for (int x = 0; x < src.w; x++) {
      // Screen y points down, so a counter-clockwise turn on screen maps back like this.
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double sx = dx * ca - dy * sa + cx, sy = dx * sa + dy * ca + cy;
      int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      out.px[y * src.w + x] = src.get(ix, iy);
    }
  }
  return out;
}

Canvas scaled(const Canvas& src, int factor) {
  Canvas out(src.w * factor, src.h * factor);
  for (int y = 0; y < out.h; y++) {
    for (int x = 0; x < out.w; x++)
      out.px[y * out.w + x] = src.px[(y / factor) * src.w + x / factor];
  }
  return out;
}

void outline(Canvas& c, uint32_t colour) {
  // Reading from an untouched copy stops pixels coloured in this pass from spreading further, so
  // one call grows the shape by exactly one pixel.
  Canvas copy = c;
  for (int y = 0; y < c.h; y++) {
    for (int x = 0; x < c.w; x++) {
      if ((copy.get(x, y) >> 24) != 0) continue;
      // Only fully transparent pixels change, and only beside a four-way neighbour with alpha of
      // at least 128; neighbours off the canvas read as transparent.
      bool near = (copy.get(x - 1, y) >> 24) >= 128 || (copy.get(x + 1, y) >> 24) >= 128 ||
                  (copy.get(x, y - 1) >> 24) >= 128 || (copy.get(x, y + 1) >> 24) >= 128;
      if (near) c.set(x, y, opaque(colour));
    }
  }
}

void tint(Canvas& c, uint32_t colour, int t) {
  for (uint32_t& p : c.px) {
    if ((p >> 24) == 0) continue;
    p = (p & 0xFF000000u) | (mix(p & 0xFFFFFFu, colour & 0xFFFFFFu, t) & 0xFFFFFFu);
  }
}

int text_width(const std::string& text, const TextStyle& style) {
  if (text.empty()) return 0;
  int n = static_cast<int>(text.size());
  // Three characters at scale 2 with spacing 1 take 3 * 16 + 2 = 50 pixels.
  return n * 8 * style.scale + (n - 1) * style.spacing;
}

namespace {

// Paints one glyph's ink in the style's gradient (or a flat colour when flat != 0).
void paint_glyph(Canvas& c, int x, int y, int ch, const TextStyle& s, uint32_t flat) {
  // A character without a glyph draws nothing but still advances the pen in paint_text.
  const uint8_t* g = txt_glyph(ch);
  if (g == nullptr) return;
  for (int r = 0; r < 8; r++) {
    for (int b = 0; b < 8; b++) {
      // Bit 7 of each row byte is the leftmost column.
      if ((g[r] & (0x80 >> b)) == 0) continue;
      for (int j = 0; j < s.scale; j++) {
        int row = r * s.scale + j;
        // The gradient reaches 256 exactly on the last scaled row, so at scale 1 row 7 gives 7 *
        // 256 / 7 = 256; a flat value of 0 selects the gradient.
        uint32_t col = flat ? flat : mix(s.top, s.bottom, row * 256 / (8 * s.scale - 1));
        for (int i = 0; i < s.scale; i++) c.set(x + b * s.scale + i, y + row, opaque(col));
      }
    }
  }
}

void paint_text(Canvas& c, int x, int y, const std::string& text, const TextStyle& s,
                uint32_t flat) {
  for (char ch : text) {
    paint_glyph(c, x, y, static_cast<unsigned char>(ch), s, flat);
    x += 8 * s.scale + s.spacing;
  }
}

}  // namespace

void draw_text(Canvas& c, int x, int y, const std::string& text, const TextStyle& style) {
  // The shadow goes first, then the eight one-pixel offsets of the edge, then the fill; since
  // glyphs overwrite, each later pass covers the earlier ones.
  if (style.shadow) paint_text(c, x + style.scale, y + style.scale, text, style, style.shadow);
  if (style.edge) {
    for (int dy = -1; dy <= 1; dy++) {
      for (int dx = -1; dx <= 1; dx++) {
        if (dx || dy) paint_text(c, x + dx, y + dy, text, style, style.edge);
      }
    }
  }
  paint_text(c, x, y, text, style, 0);
}

void draw_text_centred(Canvas& c, int cx, int y, const std::string& text, const TextStyle& style) {
  draw_text(c, cx - text_width(text, style) / 2, y, text, style);
}

Canvas text_picture(const std::string& text, const TextStyle& style) {
  // The edge reaches one pixel past the text on every side and the shadow scale pixels right and
  // down, so the canvas grows by those amounts; empty text still gets width 1.
  int pad = style.edge ? 1 : 0;
  int extra = style.shadow ? style.scale : 0;
  int w = text_width(text, style) + 2 * pad + extra;
  int h = 8 * style.scale + 2 * pad + extra;
  Canvas c(std::max(w, 1), h);
  draw_text(c, pad, pad, text, style);
  return c;
}

double noise1(uint32_t seed, double x, double period) {
  // Hashes each integer lattice index with the seed to a fixed value in 0..1.
  auto lattice = [seed](int64_t i) {
    uint32_t v = static_cast<uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA6Bu;
    v ^= v >> 15;
    v *= 0x2C1B3C6Du;
    v ^= v >> 12;
    return (v & 0xFFFF) / 65535.0;
  };
  double t = x / period;
  int64_t i = static_cast<int64_t>(std::floor(t));
  double f = t - i;
  // Smoothstep weight, flat at every lattice point so the curve has no kinks; x = 75 with period
  // 150 gives f = 0.5 and s = 0.5, the even average of the two neighbours.
  double s = f * f * (3 - 2 * f);
  return lattice(i) * (1 - s) + lattice(i + 1) * s;
}
