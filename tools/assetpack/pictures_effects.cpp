// Battle effects: the shells of all 26 shot kinds in eight directions, the smoke trails, the
// explosions and their debris, the battlefield objects (fire, gas, mines, the drop plane and its
// crates), the beam strike and the homing marker.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "battle/explosion.h"
#include "battle/objects.h"
#include "battle/shell_art.h"
#include "match/beam.h"
#include "tools/assetpack/art.h"
#include "tools/assetpack/pictures.h"

namespace {

// Display names indexed by shot kind, returned by shot_name.
constexpr std::array<const char*, 26> SHOT_NAMES = {
    "CANNON",  "NAPALM",  "SPLITTER",   "TOXIN",   "HOWITZER", "PELLET",   "ROCKET",
    "TRIPLE",  "MORTAR",  "GAS BOMB",   "BOUNCER", "SEEKER",   "TRISHOT",  "SWARM",
    "COMET",   "WEAVER",  "DRILL",      "MINE",    "LANCE",    "SKY BEAM", "ICE BALL",
    "FREEZER", "STINGER", "TWIN WEAVE", "BARRAGE", "HIVE"};

// Outline families for shells. BULLET and SPEAR share one drawing path in draw_shell.
enum ShellShape { BALL, BULLET, ROCKET, BOMB, CAPSULE, ORB, SPEAR, DISC };

// One row of the shell look table: an outline family, a body colour, and a glow colour used for
// highlights, tips or flicker.
struct ShellLook {
  ShellShape shape;
  uint32_t body, glow;
  double length;  // half-length along the flight
};

// Row 26 is the glowing look of an item shot.
constexpr std::array<ShellLook, 27> SHELLS = {{
    {BALL, pal::SLATE, pal::STEEL, 3},      {ORB, pal::ORANGE, pal::YELLOW, 3},
    {BULLET, pal::STEEL, pal::SILVER, 4},   {CAPSULE, pal::GREEN, pal::LIME, 4},
    {BULLET, 0x3C6AB0, pal::ICE, 6},        {BALL, pal::SILVER, pal::WHITE, 2},
    {ROCKET, pal::RED, pal::AMBER, 5},      {ROCKET, pal::RED, pal::CREAM, 4},
    {BOMB, pal::PINE, pal::YELLOW, 4},      {BOMB, 0x7C8230, pal::LIME, 4},
    {BALL, pal::YELLOW, pal::ORANGE, 3},    {BULLET, pal::ORANGE, pal::CORAL, 4},
    {BALL, pal::ORANGE, pal::CREAM, 2},     {BALL, pal::AMBER, pal::CREAM, 2},
    {ROCKET, pal::TEAL, pal::AQUA, 4},      {CAPSULE, pal::TEAL, pal::MINT, 4},
    {SPEAR, pal::TAN, pal::SILVER, 5},      {DISC, pal::BROWN, pal::RED, 4},
    {SPEAR, pal::MIST, pal::AMBER, 6},      {ORB, pal::WHITE, pal::AMBER, 4},
    {ORB, pal::ICE, pal::WHITE, 3},         {CAPSULE, pal::BLUE, pal::ICE, 4},
    {ROCKET, pal::MAGENTA, pal::YELLOW, 4}, {CAPSULE, pal::PINK, pal::YELLOW, 3},
    {ROCKET, 0x3A3450, pal::AMBER, 4},      {BULLET, pal::AMBER, pal::RED, 3},
    {ORB, pal::LILAC, pal::CREAM, 4},
}};

// Draws a shell centred on (cx, cy) flying along the angle (radians, 0 right, counter-clockwise
// on screen); frame flickers the exhaust and glow.
void draw_shell(Canvas& c, const ShellLook& s, double cx, double cy, double a, int frame) {
  // (dx, dy) is the flight direction on screen, with the sine negated because canvas y grows
  // downward, and (nx, ny) is its sideways normal. poly takes points as (along, across) offsets,
  // so each outline below is written once for flight to the right. For a = π/2, dx = 0 and dy =
  // -1, so the point (L, 0) lands at (cx, cy - L), straight up.
  double dx = std::cos(a), dy = -std::sin(a);
  double nx = -dy, ny = dx;
  auto poly = [&](std::initializer_list<std::pair<double, double>> pts, uint32_t col) {
    std::vector<double> xy;
    for (auto [u, v] : pts) {
      xy.push_back(cx + u * dx + v * nx);
      xy.push_back(cy + u * dy + v * ny);
    }
    fill_polygon(c, xy, opaque(col));
  };
  double L = s.length;
  switch (s.shape) {
    case BALL:
      // An ink disc wider than the body leaves a dark rim. The glow pixel blended up and left of
      // centre reads as a highlight.
      fill_ellipse(c, cx, cy, L + 0.5, L + 0.5, opaque(pal::INK));
      fill_ellipse(c, cx, cy, L - 0.3, L - 0.3, opaque(s.body));
      c.blend(static_cast<int>(cx - L / 2), static_cast<int>(cy - L / 2), opaque(s.glow));
      break;
    case ORB:
      // The halo is translucent and stronger on frame 1 (alpha 0x90) than on frame 0 (0x60), so
      // the orb pulses across the two frames.
      fill_ellipse(c, cx, cy, L + 1.2, L + 1.2, (frame ? 0x90000000u : 0x60000000u) | s.glow);
      fill_ellipse(c, cx, cy, L - 0.2, L - 0.2, opaque(s.body));
      fill_ellipse(c, cx - 0.8, cy - 0.8, L / 2.5, L / 2.5, opaque(pal::WHITE));
      break;
    case BULLET:
    case SPEAR:
      // Drawn as an ink outline polygon, then a smaller body polygon inside it, then a glow tip at
      // the nose; each later fill covers the earlier ones.
      poly({{-L, -1.6}, {L - 1.5, -1.6}, {L + 1.2, 0}, {L - 1.5, 1.6}, {-L, 1.6}}, pal::INK);
      poly({{-L + 0.7, -0.9}, {L - 1.5, -0.9}, {L + 0.2, 0}, {L - 1.5, 0.9}, {-L + 0.7, 0.9}},
           s.body);
      poly({{L - 2.0, -0.9}, {L + 0.2, 0}, {L - 2.0, 0.9}}, s.glow);
      break;
    case ROCKET:
      // The exhaust flame behind the tail is one pixel longer on frame 1 and yellow there instead
      // of orange.
      poly({{-L - 2.0 - frame, 0}, {-L, -1.4}, {-L, 1.4}}, frame ? pal::YELLOW : pal::ORANGE);
      poly({{-L, -2.5},
            {-L + 2, -1.5},
            {L - 1, -1.5},
            {L + 1.5, 0},
            {L - 1, 1.5},
            {-L + 2, 1.5},
            {-L, 2.5}},
           pal::INK);
      poly({{-L + 1.5, -0.8}, {L - 1, -0.8}, {L + 0.4, 0}, {L - 1, 0.8}, {-L + 1.5, 0.8}}, s.body);
      poly({{L - 1.5, -0.8}, {L + 0.4, 0}, {L - 1.5, 0.8}}, s.glow);
      break;
    case BOMB:
      fill_ellipse(c, cx, cy, L + 0.5, L + 0.5, opaque(pal::INK));
      fill_ellipse(c, cx, cy, L - 0.4, L - 0.4, opaque(s.body));
      // The tail fins are one ink triangle behind the body. The pixel one step short of the front
      // alternates white and glow like a fuse.
      poly({{-L - 2.5, -2.5}, {-L + 0.5, 0}, {-L - 2.5, 2.5}}, pal::INK);
      c.set(static_cast<int>(cx + dx * (L - 1)), static_cast<int>(cy + dy * (L - 1)),
            opaque(frame ? s.glow : pal::WHITE));
      break;
    case CAPSULE:
      // An ink rectangle plus ink end caps of radius 2 give rounded ends. The front cap is
      // refilled with glow only on frame 1.
      poly({{-L, -2}, {L, -2}, {L, 2}, {-L, 2}}, pal::INK);
      fill_ellipse(c, cx + dx * L, cy + dy * L, 2, 2, opaque(pal::INK));
      fill_ellipse(c, cx - dx * L, cy - dy * L, 2, 2, opaque(pal::INK));
      poly({{-L, -1}, {L, -1}, {L, 1}, {-L, 1}}, s.body);
      fill_ellipse(c, cx + dx * L, cy + dy * L, 1.1, 1.1, opaque(frame ? s.glow : s.body));
      break;
    case DISC:
      // Made only of axis-aligned ellipses and one pixel, so the disc looks the same for every
      // angle. Only the pixel above the centre changes: ink on frame 0, glow on frame 1.
      fill_ellipse(c, cx, cy, L + 1, L / 2 + 1, opaque(pal::INK));
      fill_ellipse(c, cx, cy, L, L / 2, opaque(s.body));
      c.set(static_cast<int>(cx), static_cast<int>(cy - 1), opaque(frame ? s.glow : pal::INK));
      break;
  }
}

int shell_size(int row) {
  // A half-length of 5 or more gets a 16 x 16 canvas, otherwise 12 x 12. HOWITZER (length 6) is
  // drawn at 16, CANNON (length 3) at 12.
  return SHELLS[row].length >= 5 ? 16 : 12;
}

void add_shells(Pack& pack) {
  // One id can appear in several rows or directions of SHELL_PICTURES. The set lets the first
  // occurrence draw it and skips the rest, so the row that reaches an id first decides its look.
  std::set<ResId> done;
  for (int row = 0; row < SHELL_PICTURE_ROWS; row++) {
    for (int d = 0; d < SHELL_DIRECTIONS; d++) {
      ResId id = SHELL_PICTURES[row][d];
      if (!done.insert(id).second) continue;
      int size = shell_size(row);
      Anim a;
      a.ax = size / 2;
      a.ay = size / 2;
      a.ms = {80};
      for (int f = 0; f < 2; f++) {
        Canvas c(size, size);
        // Direction d is d eighths of a turn: d = 0 flies right, 2 flies up, 4 flies left. The two
        // frames at 80 ms carry the flicker.
        draw_shell(c, SHELLS[row], size / 2.0, size / 2.0, d * M_PI / 4, f);
        a.frames.push_back(c);
      }
      put_anim(pack, id, "shells", a);
    }
  }
}

Canvas puff(int w, int h, uint32_t colour, int alpha) {
  Canvas c(w, h);
  uint32_t a = static_cast<uint32_t>(alpha) << 24;
  // Both ellipses share the alpha in the top byte. The outer one is 40 darker, and the inner one
  // sits one pixel up and left, leaving a shaded lower-right rim.
  fill_ellipse(c, w / 2.0, h / 2.0, w / 2.0 - 0.5, h / 2.0 - 0.5, a | shade(colour, -40));
  fill_ellipse(c, w / 2.0 - 1, h / 2.0 - 1, w / 2.0 - 2, h / 2.0 - 2, a | colour);
  return c;
}

void add_trails(Pack& pack) {
  for (size_t i = 0; i < TRAIL1_PICTURES.size(); i++) {
    // The sizes are twice the offset table's dx and dy. Opacity drops by 22 per step, from 200 for
    // the first puff to 112 for the fifth.
    Canvas c = puff(TRAIL1_OFFSETS[i].dx * 2, TRAIL1_OFFSETS[i].dy * 2, pal::SILVER,
                    200 - static_cast<int>(i) * 22);
    put_sprite(pack, TRAIL1_PICTURES[i], "trails", c);
  }
  for (size_t i = 0; i < TRAIL2_PICTURES.size(); i++) {
    // The radius shrinks by one every two pictures: i = 0 and 1 are 14 x 14, i = 2 and 3 are 12 x
    // 12. Colour alternates silver and mist, and alpha falls by 12 per step.
    int r = 7 - static_cast<int>(i) / 2;
    put_sprite(pack, TRAIL2_PICTURES[i], "trails",
               puff(2 * r, 2 * r, i % 2 ? pal::MIST : pal::SILVER, 190 - static_cast<int>(i) * 12));
  }
  for (size_t i = 0; i < TRAIL3_PICTURES.size(); i++) {
    int w = TRAIL3_OFFSETS[i].dx * 2, h = TRAIL3_OFFSETS[i].dy * 2;
    Canvas c(w, h);
    // Colour cycles cream, aqua, amber by index. The ellipse is a third of each size at alpha
    // 0xC0, with one opaque white pixel at its centre.
    uint32_t col = i % 3 == 0 ? pal::CREAM : (i % 3 == 1 ? pal::AQUA : pal::AMBER);
    fill_ellipse(c, w / 2.0, h / 2.0, w / 3.0, h / 3.0, 0xC0000000u | col);
    c.set(w / 2, h / 2, opaque(pal::WHITE));
    put_sprite(pack, TRAIL3_PICTURES[i], "trails", c);
  }
  // Lock-on brackets round the target, 54 x 30.
  Canvas m(54, 30);
  uint32_t red = opaque(pal::RED);
  for (int corner = 0; corner < 4; corner++) {
    // Corners run top-left, top-right, bottom-left, bottom-right. Each draws an 8 x 2 bar and a 2
    // x 8 bar meeting at the outer corner. For corner 3 the bars cover x 46..53 on rows 28..29 and
    // x 52..53 on rows 22..29.
    int x = corner % 2 ? 46 : 0, y = corner / 2 ? 22 : 0;
    int hx = corner % 2 ? 46 : 0, vy = corner / 2 ? 22 : 0;
    fill_rect(m, hx, y + (corner / 2 ? 6 : 0), 8, 2, red);
    fill_rect(m, x + (corner % 2 ? 6 : 0), vy, 2, 8, red);
  }
  // A plus sign near the middle: a 2 x 10 upright at x 26 and a 10 x 2 crossbar at y 14.
  fill_rect(m, 26, 10, 2, 10, red);
  fill_rect(m, 22, 14, 10, 2, red);
  // The outline comes after every red bar so it surrounds the brackets and the cross alike.
  outline(m, pal::INK);
  put_sprite(pack, HOMING_MARKER_PICTURE, "trails", m);
}

// One explosion look. size is the square canvas side, and seed fixes the random blobs, shards and
// smoke so a look comes out the same on every run.
struct Blast {
  int size;
  uint32_t core, mid, outer;
  int style;  // 0 fireball, 1 ring, 2 shards, 3 pillar, 4 dirt
  uint32_t seed;
};

// The look of each shot kind's explosion; kinds that share an animation share the first look.
constexpr std::array<Blast, 26> BLAST_LOOKS = {{
    {60, pal::CREAM, pal::AMBER, pal::RED, 0, 1},
    {44, pal::CREAM, pal::ORANGE, pal::RUST, 0, 2},
    {0, 0, 0, 0, 0, 3},
    {0, 0, 0, 0, 0, 4},
    {84, pal::WHITE, pal::AMBER, pal::RED, 0, 5},
    {44, pal::CREAM, pal::ORANGE, pal::RUST, 0, 6},
    {66, pal::CREAM, pal::ORANGE, pal::WINE, 1, 7},
    {50, pal::CREAM, pal::CORAL, pal::RED, 1, 8},
    {58, pal::AMBER, pal::TAN, pal::BROWN, 4, 9},
    {0, 0, 0, 0, 5, 10},
    {46, pal::CREAM, pal::YELLOW, pal::ORANGE, 1, 11},
    {46, pal::CREAM, pal::YELLOW, pal::ORANGE, 1, 12},
    {58, pal::CREAM, pal::ORANGE, pal::RUST, 0, 13},
    {58, pal::CREAM, pal::ORANGE, pal::RUST, 0, 14},
    {62, pal::WHITE, pal::AQUA, pal::TEAL, 1, 15},
    {40, pal::MINT, pal::TEAL, pal::DEEP_TEAL, 1, 16},
    {56, pal::SAND, pal::TAN, pal::UMBER, 4, 17},
    {84, pal::WHITE, pal::AMBER, pal::RED, 0, 18},
    {56, pal::WHITE, pal::CREAM, pal::AMBER, 2, 19},
    {70, pal::WHITE, pal::CREAM, pal::LILAC, 3, 20},
    {56, pal::WHITE, pal::ICE, pal::BLUE, 2, 21},
    {42, pal::WHITE, pal::ICE, pal::SKY, 2, 22},
    {64, pal::CREAM, pal::PINK, pal::MAGENTA, 1, 23},
    {70, pal::WHITE, pal::CREAM, pal::LILAC, 3, 24},
    {84, pal::WHITE, pal::AMBER, pal::RED, 0, 25},
    {44, pal::CREAM, pal::ORANGE, pal::RUST, 0, 26},
}};

// The first frames of every blast: a white-hot disc, then a white core inside the first colour.
void hot_flash(Canvas& c, const Blast& b, int f, double R) {
  // Only frames 0 and 1 get a flash, drawn over the style's shape. The eight rays are offset by
  // π/8 so they fall between the axes, reaching 0.8 R at alpha 0xD0.
  double cx = c.w / 2.0, cy = c.h / 2.0;
  if (f == 0) {
    fill_ellipse(c, cx, cy, R * 0.62, R * 0.62, opaque(b.core));
    fill_ellipse(c, cx, cy, R * 0.5, R * 0.5, opaque(pal::WHITE));
    for (int k = 0; k < 8; k++) {  // short rays
      double a = k * M_PI / 4 + M_PI / 8;
      thick_line(c, static_cast<int>(cx), static_cast<int>(cy),
                 static_cast<int>(cx + R * 0.8 * std::cos(a)),
                 static_cast<int>(cy + R * 0.8 * std::sin(a)), 1, 0xD0000000u | pal::WHITE);
    }
  } else if (f == 1) {
    fill_ellipse(c, cx, cy, R * 0.3, R * 0.3, opaque(pal::WHITE));
  }
}

// The smoke a blast leaves: dark billows that rise, swell and thin out over the last frames.
void smoke(Canvas& c, const Blast& b, double u, double R, Rng& rng) {
  // u runs from just above 0 up to 1 across the smoke frames. The centre rises by 0.35 R, and
  // alpha falls from 220 toward 55 at u = 1. The colour is the outer colour mixed toward slate,
  // with its alpha byte cleared so each billow sets its own.
  double cx = c.w / 2.0, cy = c.h / 2.0 - R * 0.35 * u;
  uint32_t alpha = static_cast<uint32_t>(220 * (1.0 - u * 0.75)) << 24;
  uint32_t dark = mix(b.outer, pal::SLATE, 190) & 0xFFFFFFu;
  for (int k = 0; k < 8; k++) {
    // Angles are hundredths of a radian up to about 2π. Billows spread and swell as u grows, with
    // vertical offsets squashed to 0.7. Each billow is a dark base under a lighter patch up and
    // left.
    double a = rng.below(628) / 100.0, d = R * (0.2 + 0.35 * u) * rng.below(100) / 100.0;
    double r = R * (0.28 + 0.22 * u) * (0.7 + rng.below(30) / 100.0);
    double px = cx + d * std::cos(a), py = cy + d * std::sin(a) * 0.7;
    fill_ellipse(c, px, py, r, r * 0.9, alpha | shade(dark, -40));
    fill_ellipse(c, px - r * 0.25, py - r * 0.25, r * 0.7, r * 0.6, alpha | shade(dark, 30));
  }
  // With 8 frames, u is 0.25, 0.5, 0.75 and 1.0 on frames 4 to 7, so only frames 4 and 5 get
  // embers.
  if (u < 0.6) {  // embers in the smoke
    for (int k = 0; k < 5; k++) {
      c.set(static_cast<int>(cx + rng.below(static_cast<int>(R)) - R / 2),
            static_cast<int>(cy + rng.below(static_cast<int>(R)) - R / 2), opaque(b.mid));
    }
  }
}

Canvas blast_frame(const Blast& b, int f, int frames) {
  int s = b.size;
  Canvas c(s, s);
  // t ends at 1; with 8 frames it runs 0.125, 0.25 and so on up to 1.0. R leaves a one-pixel
  // margin inside the canvas.
  double t = (f + 1.0) / frames;
  double cx = s / 2.0, cy = s / 2.0, R = s / 2.0 - 1;
  // The generator is rebuilt from the same seed on every frame, so each frame draws the same
  // angles and distances. Blobs and shards then grow in place instead of jumping between frames.
  Rng rng(b.seed * 0x5151u + 1);
  // Alpha stays at 255 while t is at most 0.5, then falls linearly to 0.4 x 255 = 102 at t = 1.
  uint32_t fade = static_cast<uint32_t>(255 * std::min(1.0, 1.6 - 1.2 * t)) << 24;
  // Fireballs and dirt turn to smoke for the second half; the first frames are white hot.
  bool smoky = b.style == 0 || b.style == 1 || b.style == 4;
  // With 8 frames, smoky styles draw only smoke on frames 4 to 7. Styles 2 and 3 keep their own
  // shape to the end.
  if (smoky && f >= frames / 2) {
    smoke(c, b, (f - frames / 2 + 1.0) / (frames - frames / 2), R, rng);
    return c;
  }
  switch (b.style) {
    case 1:
      // Ring: a translucent mid disc at 0.7 of the radius R t, a three-pixel band of rings at R t,
      // and a solid core only while t < 0.6.
      fill_ellipse(c, cx, cy, R * t * 0.7, R * t * 0.7, fade | b.mid);
      for (double r = R * t - 2; r <= R * t; r += 1)
        ring(c, cx, cy, static_cast<int>(r), fade | b.outer);
      if (t < 0.6) fill_ellipse(c, cx, cy, R * 0.4, R * 0.4, opaque(b.core));
      break;
    case 2:
      // Shards: the centre disc shrinks from 0.6 R toward 0.2 R while ten spokes, each jittered by
      // up to about half a radian, reach outward in alternating core and outer colours.
      fill_ellipse(c, cx, cy, R * (0.6 - t * 0.4), R * (0.6 - t * 0.4), fade | b.mid);
      for (int k = 0; k < 10; k++) {
        double a = k * 2 * M_PI / 10 + rng.below(30) / 60.0;
        double r0 = R * t * 0.4, r1 = R * std::min(1.0, t * 1.1);
        thick_line(c, static_cast<int>(cx + r0 * std::cos(a)),
                   static_cast<int>(cy + r0 * std::sin(a)), static_cast<int>(cx + r1 * std::cos(a)),
                   static_cast<int>(cy + r1 * std::sin(a)), 2, fade | (k % 2 ? b.core : b.outer));
      }
      break;
    case 3:
      // Pillar: a core-coloured column from the top edge down to the centre, narrowing to 4 pixels
      // wide as t reaches 1, over flattened outer and mid ellipses that widen with t.
      fill_rect(c, static_cast<int>(cx - R * 0.3 * (1 - t) - 2), 0,
                static_cast<int>(R * 0.6 * (1 - t) + 4), static_cast<int>(cy), fade | b.core);
      fill_ellipse(c, cx, cy, R * t, R * t * 0.6, fade | b.outer);
      fill_ellipse(c, cx, cy, R * t * 0.6, R * t * 0.4, fade | b.mid);
      break;
    default: {
      // Fireball (0) or a fountain of dirt (4): blobs swell around a hot centre.
      double grow = 0.55 + t;
      // grow starts at 0.675 on frame 0. Smoky styles stop drawing here once t passes 0.5, so it
      // peaks at 1.05.
      for (int k = 0; k < 9; k++) {
        double a = rng.below(628) / 100.0, d = rng.below(100) / 100.0 * R * 0.5 * grow;
        double r = R * (0.3 + 0.2 * grow) * (0.6 + rng.below(40) / 100.0);
        // Dirt squashes the vertical offsets to 0.6 so the cloud spreads sideways. The mid and
        // core discs painted afterwards keep the centre hot.
        fill_ellipse(c, cx + d * std::cos(a), cy + d * std::sin(a) * (b.style == 4 ? 0.6 : 1), r, r,
                     opaque(b.outer));
      }
      fill_ellipse(c, cx, cy, R * 0.5 * grow, R * 0.5 * grow * 0.9, opaque(b.mid));
      fill_ellipse(c, cx, cy, R * 0.3 * grow, R * 0.3 * grow, opaque(b.core));
      if (b.style == 4) {
        for (int k = 0; k < 12; k++) {
          // Clod angles lie within one radian either side of straight up (negative because canvas
          // y grows downward), thrown farther as t grows.
          double a = -M_PI / 2 + (rng.below(200) - 100) / 100.0;
          double d = R * t * (0.5 + rng.below(50) / 100.0);
          fill_rect(c, static_cast<int>(cx + d * std::cos(a)),
                    static_cast<int>(cy + d * std::sin(a)), 2, 2,
                    opaque(k % 2 ? pal::SLATE : pal::STEEL));
        }
      }
      break;
    }
  }
  // Applied last so the flash covers the style's shape on frames 0 and 1.
  hot_flash(c, b, f, R);
  return c;
}

// The gas cloud: about 80 x 40 of drifting green billows, looping.
Anim gas_cloud() {
  // Anchored at the centre of the canvas, with six frames of 120 ms each. The phase (f + k) π/3
  // advances a sixth of a turn per frame, so frame 5 flows back into frame 0 and the loop has no
  // seam.
  Anim a;
  a.ax = 40;
  a.ay = 20;
  a.ms = {120};
  for (int f = 0; f < 6; f++) {
    Canvas c(80, 40);
    for (int k = 0; k < 7; k++) {
      double ph = (f + k) * M_PI / 3;
      // Seven billows from x = 12, spaced 9.3 px apart, each bobbing and swelling by a couple of
      // pixels.
      double x = 12 + k * 9.3 + 2 * std::sin(ph), y = 20 + 4 * std::cos(ph + k);
      double r = 9 + 2 * std::sin(ph + k * 1.7);
      fill_ellipse(c, x, y, r + 1, r * 0.8 + 1, 0x70000000u | 0x5A7A2A);
      // A dark translucent rim sits under a more opaque body that alternates lime and a lighter
      // green.
      fill_ellipse(c, x - 1, y - 1, r, r * 0.8, 0x90000000u | (k % 2 ? pal::LIME : 0x9ACD4A));
    }
    a.frames.push_back(c);
  }
  return a;
}

void add_explosions(Pack& pack) {
  std::set<ResId> done;
  for (int kind = 0; kind < SHOT_KINDS; kind++) {
    // Kinds without an animation (id 0) are skipped. When several kinds share an id, only the
    // first kind's look in BLAST_LOOKS is drawn.
    ResId id = EXPLOSION_KINDS[kind].animation;
    if (id == 0 || !done.insert(id).second) continue;
    // Style 5 or the cloud id itself selects the looping gas cloud instead of an eight-frame
    // blast.
    const Blast& b = BLAST_LOOKS[kind];
    // The gas shell's burst is the gas cloud itself, which also lingers as a hazard.
    if (b.style == 5 || id == CLOUD_PICTURE) {
      put_anim(pack, id, "explosions", gas_cloud());
      continue;
    }
    Anim a;
    a.ax = b.size / 2;
    a.ay = b.size / 2;
    a.ms = {50};
    // Eight frames at 50 ms each, anchored at the blast centre.
    for (int f = 0; f < 8; f++) a.frames.push_back(blast_frame(b, f, 8));
    put_anim(pack, id, "explosions", a);
  }
  // The cloud and the crate burst go under objects only when no shot kind has drawn them already.
  if (done.insert(CLOUD_PICTURE).second) put_anim(pack, CLOUD_PICTURE, "objects", gas_cloud());
  if (done.insert(CRATE_BURST_PICTURE).second) {
    Anim a;
    // The crate burst reuses the look of kind 1: 44 px, cream, orange and rust.
    a.ax = a.ay = BLAST_LOOKS[1].size / 2;
    a.ms = {50};
    for (int f = 0; f < 8; f++) a.frames.push_back(blast_frame(BLAST_LOOKS[1], f, 8));
    put_anim(pack, CRATE_BURST_PICTURE, "objects", a);
  }
  // Stones and clods in neutral greys with a dark edge and a lit corner, so that they read on
  // snow as on ash: the game throws the same debris on every map.
  for (size_t i = 0; i < DEBRIS_SET0.size(); i++) {
    // Seeding by index keeps each stone's size fixed from run to run. The ink-filled canvas shows
    // through on the last column and row as a dark edge, and the top-left pixel is lightened by
    // 110.
    Rng rng(static_cast<uint32_t>(i) * 31 + 7);
    int w = 3 + rng.below(3), h = 3 + rng.below(2);
    // The body cycles steel, a grey-brown and silver by index.
    uint32_t body = i % 3 == 0 ? pal::STEEL : (i % 3 == 1 ? 0x5A5048 : pal::SILVER);
    Canvas c(w, h, opaque(pal::INK));
    fill_rect(c, 0, 0, w - 1, h - 1, opaque(body));
    c.set(0, 0, opaque(shade(body, 110)));
    put_sprite(pack, DEBRIS_SET0[i], "explosions", c);
  }
  for (size_t i = 0; i < DEBRIS_SET1.size(); i++) {
    // The radius cycles 1, 2, 3, giving 3 x 3, 5 x 5 and 7 x 7 embers. They alternate amber and
    // orange, with a cream centre pixel.
    int r = 1 + static_cast<int>(i % 3);
    Canvas c(2 * r + 1, 2 * r + 1);
    fill_circle(c, r, r, r, opaque(i % 2 ? pal::ORANGE : pal::AMBER));
    c.set(r, r, opaque(pal::CREAM));
    put_sprite(pack, DEBRIS_SET1[i], "explosions", c);
  }
}

Anim fire_anim() {
  Anim a;
  a.ax = 7;
  // Anchored at the bottom centre so the flame stands on its point. The sway is one full sine
  // cycle over six frames, so it loops, and the yellow tongue sways half as far.
  a.ay = 17;
  a.ms = {80};
  for (int f = 0; f < 6; f++) {
    Canvas c(14, 18);
    double sway = std::sin(f * M_PI / 3) * 1.5;
    fill_polygon(
        c, {1, 17.5, 3 + sway, 8, 5 + sway, 3, 7 + sway, 0, 8.5 + sway, 5, 11 + sway, 7, 13, 17.5},
        opaque(pal::RED));
    fill_polygon(c, {3, 17.5, 5 + sway, 9, 7 + sway, 4, 9 + sway, 10, 11, 17.5},
                 opaque(pal::ORANGE));
    fill_polygon(c, {5, 17.5, 7 + sway * 0.5, 11, 9, 17.5}, opaque(pal::YELLOW));
    a.frames.push_back(c);
  }
  return a;
}

Anim mine_anim() {
  Anim a;
  a.ax = 6;
  a.ay = 6;
  // The light at (6, 1) blinks red and wine every 250 ms; the anchor sits near the bottom centre.
  a.ms = {250};
  for (int f = 0; f < 2; f++) {
    Canvas c(13, 7);
    fill_ellipse(c, 6.5, 5, 6, 2.5, opaque(pal::INK));
    fill_ellipse(c, 6.5, 4.5, 5, 1.8, opaque(pal::BROWN));
    fill_rect(c, 5, 1, 3, 2, opaque(pal::INK));
    c.set(6, 1, opaque(f ? pal::RED : pal::WINE));
    a.frames.push_back(c);
  }
  return a;
}

Anim plane_anim() {
  Anim a;
  a.ax = 26;
  a.ay = 10;
  a.ms = {60};
  for (int f = 0; f < 3; f++) {
    Canvas c(52, 20);
    fill_polygon(c, {6, 8, 12, 5, 40, 5, 47, 8, 47, 12, 40, 14, 10, 14}, opaque(pal::SAND));
    fill_polygon(c, {4, 2, 9, 2, 14, 8, 6, 8}, opaque(pal::TAN));
    fill_rect(c, 18, 9, 18, 2, opaque(pal::TAN));
    fill_rect(c, 38, 7, 4, 2, opaque(pal::SKY));
    for (int k = 0; k < 4; k++) c.set(16 + k * 5, 7, opaque(pal::BROWN));
    // The outline is drawn before the propeller, so the blade and hub stay unoutlined. The blade
    // steps down four pixels per frame (y 3, 7, 11) over three frames.
    outline(c, pal::INK);
    int ph = f % 3;
    fill_rect(c, 49, 3 + ph * 4, 2, 5, opaque(pal::SILVER));
    fill_rect(c, 48, 9, 3, 2, opaque(pal::INK));
    a.frames.push_back(c);
  }
  return a;
}

// The landed crate, which is also blitted into the bottom of the falling one.
Canvas crate_box() {
  Canvas c(20, 17);
  fill_rect(c, 1, 1, 18, 15, opaque(pal::TAN));
  frame_rect(c, 1, 1, 18, 15, opaque(pal::BROWN));
  line(c, 2, 2, 17, 14, opaque(pal::BROWN));
  line(c, 17, 2, 2, 14, opaque(pal::BROWN));
  fill_rect(c, 7, 5, 6, 7, opaque(pal::CREAM));
  fill_rect(c, 9, 6, 2, 5, opaque(pal::RED));
  fill_rect(c, 8, 7, 4, 3, opaque(pal::RED));
  outline(c, pal::INK);
  return c;
}

Anim falling_crate() {
  Anim a;
  a.ax = 10;
  a.ay = 35;
  a.ms = {200};
  for (int f = 0; f < 2; f++) {
    Canvas c(24, 36);
    int sway = f ? 1 : -1;
    // The erase cuts off the lower part of the red ellipse, leaving a dome canopy. The crate is
    // blitted at y 19, filling rows 19..35, so the anchor (10, 35) is its bottom edge; the canopy
    // shifts by one pixel between frames.
    fill_ellipse(c, 12 + sway, 7, 11, 6, opaque(pal::RED));
    erase_rect(c, 0, 7, 24, 6);
    for (int k = 0; k < 3; k++) fill_rect(c, 5 + 5 * k + sway, 2, 2, 5, opaque(pal::WHITE));
    line(c, 2 + sway, 7, 4, 19, opaque(pal::MIST));
    line(c, 22 + sway, 7, 19, 19, opaque(pal::MIST));
    blit(c, crate_box(), 0, 19);
    a.frames.push_back(c);
  }
  return a;
}

Anim beam_emitter() {
  Anim a;
  a.ax = 20;
  a.ay = 12;
  a.ms = {70};
  for (int f = 0; f < 12; f++) {
    Canvas c(40, 26);
    // The side points spread one pixel per frame until frame 6, then hold. The core goes orange on
    // frames 0..3, amber on 4..7 and white on 8..11, with radius 1 + f / 3, from 1 up to 4.
    int open = std::min(f, 6);
    fill_polygon(c, {8.0 - open, 10, 14, 4, 26, 4, 32.0 + open, 10, 26, 16, 14, 16},
                 opaque(pal::STEEL));
    fill_rect(c, 14, 6, 12, 8, opaque(pal::SILVER));
    outline(c, pal::INK);
    uint32_t glow = f >= 8 ? pal::WHITE : (f >= 4 ? pal::AMBER : pal::ORANGE);
    fill_circle(c, 20, 13, 1 + f / 3, opaque(glow));
    // From frame 8, a translucent cream stub runs from row 17 to the bottom edge.
    if (f >= 8) fill_rect(c, 17, 17, 6, 9, 0xC0000000u | pal::CREAM);
    a.frames.push_back(c);
  }
  return a;
}

Anim beam_column() {
  Anim a;
  // A segment anchored at its top centre. Bright bands fall where (y + 3f) % 6 == 0: rows 0 and 6
  // on even frames, rows 3 and 9 on odd ones.
  a.ax = 8;
  a.ay = 0;
  a.ms = {50};
  for (int f = 0; f < 4; f++) {
    Canvas c(16, 12);
    fill_rect(c, 2, 0, 12, 12, 0x70000000u | pal::LILAC);
    fill_rect(c, 5, 0, 6, 12, 0xD0000000u | pal::CREAM);
    fill_rect(c, 7, 0, 2, 12, opaque(pal::WHITE));
    for (int y = 0; y < 12; y++) {
      if ((y + f * 3) % 6 == 0) fill_rect(c, 3, y, 10, 1, opaque(pal::WHITE));
    }
    a.frames.push_back(c);
  }
  return a;
}

void add_objects(Pack& pack) {
  // All go under objects; the landed crate is a still sprite.
  put_anim(pack, FIRE_PICTURE, "objects", fire_anim());
  put_anim(pack, MINE_PICTURE, "objects", mine_anim());
  put_anim(pack, PLANE_PICTURE, "objects", plane_anim());
  put_anim(pack, CRATE_FALLING_PICTURE, "objects", falling_crate());
  put_sprite(pack, CRATE_LANDED_PICTURE, "objects", crate_box());
  put_anim(pack, BEAM_EMITTER_PICTURE, "objects", beam_emitter());
  put_anim(pack, BEAM_COLUMN_PICTURE, "objects", beam_column());
}

}  // namespace

const char* shot_name(int kind) {
  // Indexes the name table directly, so kind must be 0..25.
  return SHOT_NAMES[kind];
}

Canvas shell_art(int kind, int size) {
  Canvas c(size, size);
  // Drawn at a fixed angle of 0.5 radian, a little above rightward, on frame 0. kind indexes the
  // look table, where row 26 is the item shot.
  draw_shell(c, SHELLS[kind], size / 2.0, size / 2.0, 0.5, 0);
  return c;
}

void add_effect_pictures(Pack& pack) {
  // Shells, trails, explosions with their debris, then the remaining objects.
  add_shells(pack);
  add_trails(pack);
  add_explosions(pack);
  add_objects(pack);
}
