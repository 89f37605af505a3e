#include "tools/assetpack/icon.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The emblem is laid out on a 64-unit grid; Grid turns units into pixels of the drawn size.
struct Grid {
  double s;
  double operator()(double units) const { return units * s; }
  int px(double units) const { return static_cast<int>(std::lround(units * s)); }
};

constexpr double CENTRE = 32.0;
constexpr double RIM = 30.5;     // outer edge of the ink rim
constexpr double BAND = 29.0;    // outer edge of the amber band
constexpr double FIELD = 26.5;   // the sky inside the band
constexpr double GROUND = 45.0;  // the ground line under the tank
constexpr double BARREL_DEG = 34.0;

// Sky from night blue at the top through plum to a coral horizon.
uint32_t sky_at(double t) {
  if (t < 0.6) return opaque(mix(pal::NAVY, pal::PLUM, static_cast<int>(t / 0.6 * 256)));
  return opaque(mix(pal::PLUM, pal::CORAL, static_cast<int>((t - 0.6) / 0.4 * 256)));
}

// A low hill across the badge: its height in units at column x (units).
double hill_at(double x) {
  return GROUND - 2.0 * std::sin((x - 10.0) / 54.0 * M_PI);
}

uint32_t ground_at(double depth, const Grid& g) {
  if (depth < g(1.5)) return opaque(pal::LIME);
  if (depth < g(3.0)) return opaque(pal::GREEN);
  return opaque(static_cast<int>(depth / std::max(1.0, g(3.0))) % 2 ? pal::BROWN
                                                                    : shade(pal::BROWN, -40));
}

// The round badge: ink rim, amber band, dusk sky and the hill, at every pixel centre.
void draw_badge(Canvas& c, const Grid& g) {
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const double ux = (x + 0.5) / g.s, uy = (y + 0.5) / g.s;
      const double d = std::hypot(ux - CENTRE, uy - CENTRE);
      if (d > RIM) continue;
      if (d > BAND) {
        c.set(x, y, opaque(pal::INK));
      } else if (d > FIELD) {
        c.set(x, y, opaque(uy < CENTRE ? pal::AMBER : pal::ORANGE));
      } else if (uy >= hill_at(ux)) {
        c.set(x, y, ground_at(g(uy - hill_at(ux)), g));
      } else {
        c.set(x, y, sky_at((uy - (CENTRE - FIELD)) / (2 * FIELD)));
      }
    }
  }
}

// A few stars in the dusk sky, at least a pixel each.
void draw_stars(Canvas& c, const Grid& g) {
  const double stars[][2] = {{15.0, 17.0}, {23.0, 11.0}, {11.5, 26.0}, {31.0, 19.0}};
  const int side = std::max(1, g.px(1.0));
  for (const auto& st : stars)
    fill_rect(c, g.px(st[0]), g.px(st[1]), side, side, opaque(pal::CREAM));
}

// Points of a shape given in units, moved by (ox, oy) and turned by a (radians, counter-clockwise
// on screen).
std::vector<double> turned(const std::vector<double>& xy, double ox, double oy, double a,
                           const Grid& g) {
  std::vector<double> out;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    const double x = xy[i], y = xy[i + 1];
    out.push_back(g(ox + x * std::cos(a) + y * std::sin(a)));
    out.push_back(g(oy - x * std::sin(a) + y * std::cos(a)));
  }
  return out;
}

void draw_treads(Canvas& c, const Grid& g) {
  const double top = GROUND - 6.5, bottom = GROUND + 0.5;
  const double r = (bottom - top) / 2;
  const uint32_t dark = opaque(pal::SLATE);
  fill_ellipse(c, g(14.0), g(top + r), g(r), g(r), dark);
  fill_ellipse(c, g(36.0), g(top + r), g(r), g(r), dark);
  fill_polygon(c, {g(14.0), g(top), g(36.0), g(top), g(36.0), g(bottom), g(14.0), g(bottom)}, dark);
  for (double x = 14.0; x <= 36.0; x += 5.5) {
    fill_ellipse(c, g(x), g(top + r), g(2.2), g(2.2), opaque(pal::STEEL));
    fill_ellipse(c, g(x - 0.6), g(top + r - 0.6), g(0.9), g(0.9), opaque(pal::SILVER));
  }
}

void draw_hull(Canvas& c, const Grid& g) {
  const double bottom = GROUND - 6.0, top = bottom - 6.5;
  fill_polygon(c, {g(8.0), g(bottom), g(12.0), g(top), g(37.0), g(top), g(42.0), g(bottom)},
               opaque(pal::GREEN));
  fill_polygon(c, {g(11.4), g(top + 1.5), g(12.0), g(top), g(37.0), g(top), g(37.6), g(top + 1.5)},
               opaque(pal::LIME));
  fill_polygon(
      c, {g(8.0), g(bottom), g(8.7), g(bottom - 1.5), g(41.2), g(bottom - 1.5), g(42.0), g(bottom)},
      opaque(pal::PINE));
  // The accent stripe and a rivet row, the way the game's tanks carry them.
  fill_polygon(
      c,
      {g(13.0), g(top + 3.0), g(36.0), g(top + 3.0), g(36.0), g(top + 4.2), g(13.0), g(top + 4.2)},
      opaque(pal::AMBER));
}

void draw_turret(Canvas& c, const Grid& g) {
  const double a = BARREL_DEG * M_PI / 180.0;
  const double tx = 26.0, ty = GROUND - 13.5;
  // Barrel first, so the dome covers its root; a muzzle brake at the end.
  fill_polygon(c, turned({0, -1.7, 16, -1.7, 16, 1.7, 0, 1.7}, tx, ty - 2.0, a, g),
               opaque(pal::SILVER));
  fill_polygon(c, turned({0, -1.7, 16, -1.7, 16, -0.6, 0, -0.6}, tx, ty - 2.0, a, g),
               opaque(pal::WHITE));
  fill_polygon(c, turned({14, -2.6, 18, -2.6, 18, 2.6, 14, 2.6}, tx, ty - 2.0, a, g),
               opaque(pal::STEEL));
  fill_ellipse(c, g(tx - 1.0), g(ty), g(8.0), g(6.0), opaque(shade(pal::GREEN, 30)));
  fill_ellipse(c, g(tx - 3.0), g(ty - 2.5), g(2.5), g(1.6), opaque(pal::MINT));
  fill_polygon(c,
               {g(tx - 10.0), g(ty), g(tx + 8.0), g(ty), g(tx + 8.0), g(ty + 2.0), g(tx - 10.0),
                g(ty + 2.0)},
               opaque(pal::GREEN));
}

// The shell in flight up and to the right, with its flame, and a puff of smoke at the muzzle.
void draw_shell(Canvas& c, const Grid& g) {
  const double a = (BARREL_DEG + 8.0) * M_PI / 180.0;
  const double sx = 51.5, sy = 12.0;
  fill_ellipse(c, g(43.0), g(18.2), g(1.8), g(1.6), opaque(pal::MIST));
  fill_polygon(c, turned({-4.5, -2.2, -9.5, 0, -4.5, 2.2}, sx, sy, a, g), opaque(pal::RED));
  fill_polygon(c, turned({-4.5, -1.3, -7.5, 0, -4.5, 1.3}, sx, sy, a, g), opaque(pal::YELLOW));
  fill_polygon(c, turned({-5, -2.6, 2, -2.6, 5.5, 0, 2, 2.6, -5, 2.6}, sx, sy, a, g),
               opaque(pal::AMBER));
  fill_polygon(c, turned({-5, -2.6, 2, -2.6, 3.5, -1.2, -5, -1.2}, sx, sy, a, g),
               opaque(pal::CREAM));
  fill_polygon(c, turned({-2.5, -2.6, -1, -2.6, -1, 2.6, -2.5, 2.6}, sx, sy, a, g),
               opaque(pal::RUST));
}

// Ink outline, thicker on the larger drawings so it reads at a glance.
void ink(Canvas& c, const Grid& g) {
  const int passes = std::max(1, g.px(0.75));
  for (int i = 0; i < passes; ++i) outline(c, pal::INK);
}

Canvas draw_emblem(int size) {
  const Grid g{size / 64.0};
  Canvas badge(size, size);
  draw_badge(badge, g);
  draw_stars(badge, g);
  Canvas tank(size, size);
  draw_treads(tank, g);
  draw_hull(tank, g);
  draw_turret(tank, g);
  ink(tank, g);
  Canvas shell(size, size);
  draw_shell(shell, g);
  ink(shell, g);
  blit(badge, tank, 0, 0);
  blit(badge, shell, 0, 0);
  return badge;
}

}  // namespace

Canvas icon_picture(int size) {
  size = std::clamp(size, ICON_MIN_SIZE, ICON_MAX_SIZE);
  if (size <= 64) return draw_emblem(size);
  const int factor = size / 64;
  Canvas out(size, size);
  const int margin = (size - 64 * factor) / 2;
  blit(out, scaled(draw_emblem(64), factor), margin, margin);
  return out;
}

int icon_write_png(const std::string& path, int size) {
  if (size < ICON_MIN_SIZE || size > ICON_MAX_SIZE) return 0;
  const Canvas c = icon_picture(size);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return 0;
  for (int y = 0; y < c.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < c.w; ++x) row[x] = c.px[y * c.w + x];
  }
  const int ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}
