// Tank pictures: thirteen kinds told apart by colour and silhouette, every animation state in
// five body tilts, the weapon icons, the hit-point bar, the damage digits and the shield break.
#include <algorithm>
#include <array>
#include <cmath>

#include "battle/tank_art.h"
#include "tools/assetpack/art.h"
#include "tools/assetpack/pictures.h"

namespace {

// W and H are the canvas size of every tank frame. AX is the reference column and AY the bottom
// row of the treads, which span rows AY-4 to AY; the hull, turret and extras are all placed
// relative to these two.
constexpr int W = 40, H = 38, AX = 20, AY = 30;

// Turret shape, chosen per kind in draw_turret; each case there has its own offsets from the
// turret centre.
enum Turret { DOME, BOX, WEDGE, CAB, ORB };
// Decoration per kind. draw_extra draws most of these; TRIPLE and LONG_GUN change the barrel in
// draw_barrel instead, and NONE falls to the default case.
enum Extra {
  NONE,
  ANTENNA,
  CANISTER,
  LONG_GUN,
  ROCKET_POD,
  GAS_TANKS,
  SPRING,
  TRIPLE,
  FINS,
  DRILL,
  HALO_RING,
  CRYSTALS,
  STINGER,
  CROWN
};

// One kind's silhouette. Colours are 0xRRGGBB and go through opaque() when painted. The front is
// the left side: front_slope sets back the left top corner, and barrel_deg is measured up from the
// horizontal toward the left.
struct TankLook {
  uint32_t body, accent;
  int half_len;     // hull half-length
  int hull_h;       // hull height over the treads
  int front_slope;  // how far the front top is set back
  bool wheels;
  Turret turret;
  int turret_r;
  int turret_dx;  // turret centre from the reference column (+ is toward the rear)
  int barrel_len, barrel_w, barrel_deg;
  Extra extra;
};

// Indexed by tank kind, 0 to 12. tank_standing, tank_colour and tank_accent read this table
// directly.
constexpr std::array<TankLook, 13> LOOKS = {{
    {pal::GREEN, pal::LIME, 11, 5, 2, false, DOME, 4, 2, 12, 2, 35, ANTENNA},
    {pal::PURPLE, pal::LIME, 11, 5, 4, false, WEDGE, 4, 3, 11, 2, 38, CANISTER},
    {0x3C6AB0, pal::ICE, 12, 4, 2, false, BOX, 4, 3, 17, 2, 40, LONG_GUN},
    {pal::RED, pal::AMBER, 11, 5, 2, false, BOX, 4, 3, 11, 2, 35, ROCKET_POD},
    {0x7C8230, pal::YELLOW, 12, 6, 1, false, DOME, 5, 3, 9, 3, 62, GAS_TANKS},
    {pal::YELLOW, pal::ORANGE, 10, 5, 3, true, ORB, 5, 2, 11, 2, 35, SPRING},
    {pal::ORANGE, pal::CREAM, 11, 5, 2, false, BOX, 5, 3, 11, 1, 35, TRIPLE},
    {pal::TEAL, pal::AQUA, 13, 3, 6, true, WEDGE, 3, 4, 13, 1, 30, FINS},
    {pal::TAN, pal::BROWN, 11, 6, 1, false, CAB, 4, 4, 10, 2, 38, DRILL},
    {pal::MIST, pal::AMBER, 11, 5, 3, false, DOME, 5, 2, 12, 2, 45, HALO_RING},
    {pal::ICE, pal::BLUE, 11, 5, 2, false, WEDGE, 4, 3, 12, 2, 40, CRYSTALS},
    {pal::MAGENTA, pal::YELLOW, 10, 5, 4, true, ORB, 4, 3, 12, 1, 32, STINGER},
    {0x3A3450, pal::AMBER, 13, 6, 2, false, BOX, 5, 3, 13, 3, 36, CROWN},
}};

// Changes applied to one frame of a state. A default Pose draws the plain standing tank. poses_for
// keeps one Pose across a state's frames, so a field set for one frame stays set until it is
// reassigned.
struct Pose {
  int phase = 0;   // tread and wheel position 0..3
  int bob = 0;     // body raised by this many pixels
  int jitter = 0;  // sideways shake
  int barrel_delta = 0;
  int recoil = 0;
  int muzzle = 0;  // 0 none, 1 small glow, 2 big glow, 3 flash
  int light = 0;   // 1: the beacon is lit
  bool wreck = false;
  uint32_t tint = 0;  // 0xRRGGBB, with tint_amount/256
  int tint_amount = 0;
};

// Wheeled kinds get a thin bar and three wheels. With half_len 10 they sit at x 13, 20 and 27.
// Each wheel's spoke dot is stepped by (phase + i) % 4, so the wheels turn out of step. Tracked
// kinds get dark links wherever (x + phase) % 3 == 0, so each phase shifts the pattern one pixel
// and phase 3 repeats phase 0.
void draw_treads(Canvas& c, const TankLook& k, const Pose& p) {
  int x0 = AX - k.half_len, x1 = AX + k.half_len;
  uint32_t dark = opaque(p.wreck ? pal::INK : pal::SLATE);
  if (k.wheels) {
    fill_rect(c, x0 + 1, AY - 4, x1 - x0 - 1, 2, dark);
    for (int i = 0; i < 3; i++) {
      int wx = x0 + 3 + i * (x1 - x0 - 6) / 2;
      fill_circle(c, wx, AY - 2, 2, dark);
      c.set(wx, AY - 2, opaque(pal::SILVER));
      int s = (p.phase + i) % 4;
      const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
      c.set(wx + dx[s], AY - 2 + dy[s], opaque(pal::STEEL));
    }
    return;
  }
  fill_rect(c, x0 + 1, AY - 4, x1 - x0 - 1, 5, dark);
  fill_rect(c, x0, AY - 3, 1, 3, dark);
  fill_rect(c, x1, AY - 3, 1, 3, dark);
  for (int x = x0 + 2; x <= x1 - 2; x += 3) fill_circle(c, x, AY - 2, 1, opaque(pal::STEEL));
  for (int x = x0 + 1; x < x1; x++) {
    if ((x + p.phase) % 3 == 0) {
      c.set(x, AY - 4, opaque(pal::INK));
      c.set(x, AY, opaque(pal::INK));
    }
  }
}

// The hull is a trapezoid that stands on the treads and lifts with bob. For hull_h 5 and bob 0:
// bottom 26, top 21, stripe row 24. The stripe and bottom shading repaint only pixels the polygon
// already covered (alpha checked), so they follow the sloped front.
void draw_hull(Canvas& c, const TankLook& k, const Pose& p, uint32_t body) {
  int bottom = AY - 4 - p.bob, top = bottom - k.hull_h;
  double x0 = AX - k.half_len - 1, x1 = AX + k.half_len + 1;
  fill_polygon(
      c, {x0, bottom + 1.0, x0 + k.front_slope, top + 0.0, x1 - 1, top + 0.0, x1, bottom + 1.0},
      opaque(body));
  for (int x = static_cast<int>(x0 + k.front_slope); x < x1 - 1; x++) {
    c.set(x, top, opaque(shade(body, 110)));
  }
  int stripe = top + k.hull_h / 2 + 1;
  for (int x = static_cast<int>(x0) + 2; x < x1 - 1; x++) {
    if ((c.get(x, stripe) >> 24) != 0) c.set(x, stripe, opaque(p.wreck ? pal::INK : k.accent));
  }
  for (int x = static_cast<int>(x0); x <= x1; x++) {
    if ((c.get(x, bottom) >> 24) != 0) c.set(x, bottom, opaque(shade(body, -90)));
  }
}

// Places the turret so its lower edge meets the hull top. For kind 0 with a default pose: tx =
// 20+2 = 22, ty = 30-4-5-0-4+1 = 18. Jitter shifts only the turret, barrel and turret-based
// extras; the hull and treads stay put.
void turret_centre(const TankLook& k, const Pose& p, int& tx, int& ty) {
  tx = AX + k.turret_dx + p.jitter;
  ty = AY - 4 - k.hull_h - p.bob - k.turret_r + 1;
}

// The barrel runs from the turret centre toward the upper left. A wreck droops it 30 degrees, and
// recoil shortens it. For kind 0 at 35 degrees and length 12, the end is at (22-10, 18-7) = (12,
// 11).
void draw_barrel(Canvas& c, const TankLook& k, const Pose& p, int tx, int ty) {
  double a = (k.barrel_deg + p.barrel_delta + (p.wreck ? -30 : 0)) * M_PI / 180.0;
  int len = k.barrel_len - p.recoil;
  int ex = tx - static_cast<int>(std::lround(std::cos(a) * len));
  int ey = ty - static_cast<int>(std::lround(std::sin(a) * len));
  uint32_t steel = opaque(p.wreck ? pal::SLATE : pal::SILVER);
  // Triple barrels are three single-pixel lines spread 0.22 rad apart. The early return means they
  // never get the highlight, muzzle cap or glow.
  if (k.extra == TRIPLE) {
    for (int i = -1; i <= 1; i++) {
      double b = a + i * 0.22;
      line(c, tx, ty, tx - static_cast<int>(std::lround(std::cos(b) * len)),
           ty - static_cast<int>(std::lround(std::sin(b) * len)), steel);
    }
    return;
  }
  thick_line(c, tx, ty, ex, ey, k.barrel_w, steel);
  line(c, tx, ty - 1, ex, ey - 1, opaque(shade(p.wreck ? pal::SLATE : pal::SILVER, 120)));
  if (k.extra == LONG_GUN) fill_rect(c, ex - 1, ey - 1, 3, 3, opaque(pal::STEEL));
  // The glow is centred r pixels past the barrel end along the barrel's line. Levels 1 and 2 use
  // their own value as the radius; the flash (3) uses radius 4 over an orange rim of radius 5.
  if (p.muzzle > 0) {
    uint32_t glow = p.muzzle == 3 ? pal::CREAM : (p.muzzle == 2 ? pal::AMBER : pal::ORANGE);
    int r = p.muzzle == 3 ? 4 : p.muzzle;
    int fx = ex - static_cast<int>(std::lround(std::cos(a) * r));
    int fy = ey - static_cast<int>(std::lround(std::sin(a) * r));
    if (p.muzzle == 3) fill_circle(c, fx, fy, r + 1, opaque(pal::ORANGE));
    fill_circle(c, fx, fy, r, opaque(glow));
  }
}

void draw_turret(Canvas& c, const TankLook& k, const Pose& p, uint32_t body) {
  int tx, ty;
  turret_centre(k, p, tx, ty);
  // The barrel is drawn before the turret body, so the turret covers the barrel's base.
  draw_barrel(c, k, p, tx, ty);
  int r = k.turret_r;
  uint32_t col = opaque(shade(body, 30));
  switch (k.turret) {
    case DOME:
      fill_ellipse(c, tx + 0.5, ty + 1.5, r + 1, r + 0.5, col);
      break;
    case BOX:
      fill_rect(c, tx - r - 1, ty - r + 2, 2 * r + 3, r + 1, col);
      break;
    case WEDGE:
      fill_polygon(c,
                   {tx - r - 3.0, ty + 2.0, tx - 1.0, ty - r + 1.0, tx + r + 1.0, ty - r + 1.0,
                    tx + r + 2.0, ty + 2.0},
                   col);
      break;
    case CAB:
      fill_rect(c, tx - r, ty - r - 2, 2 * r + 2, r + 4, col);
      fill_rect(c, tx - r + 1, ty - r - 1, 3, 2, opaque(pal::SKY));
      break;
    case ORB:
      fill_circle(c, tx, ty, r, col);
      c.set(tx - 2, ty - 2, opaque(pal::WHITE));
      break;
  }
  // Hatch and the beacon that blinks while idle.
  c.set(tx + 1, ty - r + (k.turret == CAB ? -2 : 1), opaque(shade(body, 120)));
  // Only the idle state sets light, on its frames 1 and 2.
  if (p.light) c.set(tx + r, ty - r + 2, opaque(pal::CREAM));
}

// Extras are placed from the turret centre or from the hull top and rear end (the right side, x =
// AX + half_len). They follow bob and, where turret-based, jitter. The frame parity makes the
// antenna tip, halo and stinger glow alternate.
void draw_extra(Canvas& c, const TankLook& k, const Pose& p, int frame) {
  int tx, ty;
  turret_centre(k, p, tx, ty);
  int top = AY - 4 - k.hull_h - p.bob;
  int rear = AX + k.half_len;
  uint32_t acc = opaque(p.wreck ? pal::SLATE : k.accent);
  switch (k.extra) {
    case ANTENNA:
      line(c, tx + 3, ty - 2, tx + 5 + (frame % 2), ty - 9, opaque(pal::SILVER));
      c.set(tx + 5 + (frame % 2), ty - 10, acc);
      break;
    case CANISTER:
      fill_rect(c, rear - 5, top - 5, 4, 5, acc);
      fill_rect(c, rear - 5, top - 6, 4, 1, opaque(pal::SILVER));
      c.set(rear - 4, top - 4, opaque(pal::MINT));
      break;
    case ROCKET_POD:
      fill_rect(c, rear - 6, top - 4, 6, 4, opaque(pal::SLATE));
      for (int i = 0; i < 3; i++) c.set(rear - 7, top - 4 + i + (i > 0), acc);
      break;
    case GAS_TANKS:
      for (int i = 0; i < 2; i++) fill_circle(c, rear - 3 - 4 * i, top - 2, 2, acc);
      break;
    case SPRING:
      for (int i = 0; i < 3; i++) c.set(tx + 4 + (i % 2), ty - 4 - i, opaque(pal::SILVER));
      fill_circle(c, tx + 4, ty - 8, 1, acc);
      break;
    case FINS:
      fill_polygon(c, {rear - 4.0, top + 0.0, rear + 2.0, top - 6.0, rear + 2.0, top + 0.0}, acc);
      break;
    case DRILL: {
      // The drill sits at the front (left) end of the hull. Its tip mark steps with frame % 3.
      int fx = AX - k.half_len - 1, fy = AY - 6 - p.bob;
      fill_polygon(c, {fx + 1.0, fy - 2.0, fx - 5.0, fy + 0.5, fx + 1.0, fy + 3.0},
                   opaque(pal::SILVER));
      c.set(fx - 2 + frame % 3, fy, opaque(pal::SLATE));
      for (int i = 0; i < 3; i++) fill_circle(c, rear - 2 - 4 * i, top - 1, 1, opaque(pal::INK));
      break;
    }
    case HALO_RING:
      fill_ellipse(c, tx + 0.5, ty - k.turret_r - 3.5 + (frame % 2), 5, 1.5, acc);
      // Erasing a smaller ellipse inside the filled one leaves only a ring.
      erase_ellipse(c, tx + 0.5, ty - k.turret_r - 3.5 + (frame % 2), 3, 0.6);
      break;
    case CRYSTALS:
      for (int i = 0; i < 3; i++) {
        double x = AX - 6 + i * 6.0;
        fill_polygon(c, {x - 1.5, top + 0.0, x, top - 4.0 - (i % 2) * 2, x + 1.5, top + 0.0},
                     opaque(pal::WHITE));
      }
      break;
    case STINGER:
      fill_polygon(c, {rear - 1.0, top + 1.0, rear + 5.0, top - 3.0, rear + 3.0, top + 3.0},
                   opaque(pal::INK));
      for (int x = AX - k.half_len + 2; x < rear; x += 4) c.set(x, top + 2, opaque(pal::INK));
      // Translucent glow whose alpha alternates between 0x90 and 0x60 with the frame parity.
      fill_ellipse(c, tx + 3.5, ty - 5.5, 3, 1.5, frame % 2 ? 0x90F6F2EA : 0x60F6F2EA);
      break;
    case CROWN:
      fill_polygon(c,
                   {tx - 3.0, ty - 4.0, tx - 3.0, ty - 8.0, tx - 1.5, ty - 6.0, tx + 0.5, ty - 9.0,
                    tx + 2.5, ty - 6.0, tx + 4.0, ty - 8.0, tx + 4.0, ty - 4.0},
                   acc);
      break;
    default:
      break;
  }
}

// Alpha at or below zero draws nothing, and values over 255 are clamped. A lighter circle, one
// pixel up and left and one smaller (never below radius 0), sits on a steel one.
void add_smoke(Canvas& c, int x, int y, int r, int alpha) {
  if (alpha <= 0) return;
  uint32_t a = static_cast<uint32_t>(std::min(alpha, 255)) << 24;
  fill_circle(c, x, y, r, a | pal::STEEL);
  fill_circle(c, x - 1, y - 1, std::max(0, r - 1), a | pal::SILVER);
}

// Draw order matters. Treads, hull, turret and extras each paint over the earlier parts. The
// outline comes after all of them so extras get an ink edge too, and the tint comes last so it
// also colours the outline. Effects added later in poses_for get no outline.
Canvas draw_tank(int kind, const Pose& p, int frame) {
  const TankLook& k = LOOKS[kind];
  // A wreck's body is mixed 170/256 of the way toward ink.
  uint32_t body = p.wreck ? mix(k.body, pal::INK, 170) : k.body;
  Canvas c(W, H);
  draw_treads(c, k, p);
  draw_hull(c, k, p, body);
  draw_turret(c, k, p, body);
  draw_extra(c, k, p, frame);
  outline(c, pal::INK);
  if (p.tint_amount > 0) tint(c, p.tint, p.tint_amount);
  return c;
}

// The look of one state's frames; effects that do not follow the body are added here.
struct StateAnim {
  std::vector<Canvas> frames;
  int ms;
};

// Draws each frame of one state for one kind and adds effects that sit outside the tank's outline.
// The frame argument passed to add only drives the extras' animation. For example, the first
// fidget passes d / 5, giving 0, 1, 2, 2, 1, 0.
StateAnim poses_for(int kind, int state) {
  StateAnim a;
  auto add = [&](const Pose& p, int f) { a.frames.push_back(draw_tank(kind, p, f)); };
  Pose p;
  switch (state) {
    case TS_IDLE:
      a.ms = 160;
      for (int f = 0; f < 4; f++) {
        p.light = f == 1 || f == 2;
        add(p, f);
      }
      break;
    case TS_FIDGET_A:
      a.ms = 110;
      for (int d : {0, 5, 10, 12, 8, 3}) {
        p.barrel_delta = d;
        add(p, d / 5);
      }
      break;
    case TS_FIDGET_B:
      a.ms = 90;
      for (int b : {0, 1, 2, 2, 1, 0}) {
        p.bob = b;
        add(p, b);
      }
      break;
    case TS_MOVING:
      a.ms = 70;
      for (int f = 0; f < 4; f++) {
        p.phase = f;
        p.bob = f == 1 ? 1 : 0;
        add(p, f);
        // Exhaust behind the rear. It drifts right and up a little each frame while its alpha
        // falls: 180, 140, 100, 60.
        add_smoke(a.frames.back(), AX + LOOKS[kind].half_len + 2 + f, AY - 2 - f / 2, 1 + f / 2,
                  180 - 40 * f);
      }
      break;
    case TS_FIRING:
      // The shot leaves as frame 5 begins: five frames of gathering glow, then the flash.
      a.ms = 50;
      for (int f = 0; f < 8; f++) {
        // Traced by frame: 0-1 no glow; 2-3 small glow; 4 big glow; 5 flash with recoil 3; 6 and 7
        // recoil 2 and 1 with smoke. The barrel rises one degree per frame up to 4 and holds
        // there.
        p.barrel_delta = f < 5 ? f : 4;
        p.muzzle = f < 2 ? 0 : (f < 4 ? 1 : (f == 4 ? 2 : (f == 5 ? 3 : 0)));
        p.recoil = f == 5 ? 3 : (f == 6 ? 2 : (f == 7 ? 1 : 0));
        add(p, f);
        // The smoke uses fixed canvas positions, not the kind's barrel end. It moves 2 pixels
        // up-left and grows by 1 per frame.
        if (f >= 6) add_smoke(a.frames.back(), 12 - (f - 6) * 2, 13 - (f - 6) * 2, 2 + f - 6, 200);
      }
      break;
    case TS_RECOIL:
      a.ms = 80;
      for (int f = 0; f < 4; f++) {
        p.jitter = f < 2 ? 1 : 0;
        p.barrel_delta = 4 - f;
        add(p, f);
        // Smoke fades by 45 per frame, from alpha 200 down to 65.
        add_smoke(a.frames.back(), 11 - f * 2, 11 - f * 2, 2 + f, 200 - f * 45);
      }
      break;
    case TS_DESTROYED:
      a.ms = 120;
      p.wreck = true;
      for (int f = 0; f < 4; f++) {
        add(p, f);
        Canvas& c = a.frames.back();
        fill_circle(c, AX - 2 + (f % 2), AY - 11, 2 + (f % 2), opaque(pal::ORANGE));
        fill_circle(c, AX - 2 + (f % 2), AY - 11, 1, opaque(pal::YELLOW));
        add_smoke(c, AX + 1 + f, AY - 15 - 2 * f, 2 + f / 2, 230 - 30 * f);
        add_smoke(c, AX + 4 - f, AY - 22 - f, 2, 120);
      }
      break;
    case TS_HIT:
      a.ms = 60;
      for (int f = 0; f < 4; f++) {
        p.jitter = f % 2 ? -1 : 1;
        p.tint = pal::WHITE;
        // Even frames are washed 200/256 toward white and odd ones are untinted, giving a flicker
        // while the turret shakes.
        p.tint_amount = f % 2 ? 0 : 200;
        add(p, f);
      }
      break;
    case TS_USING_ITEM:
      a.ms = 80;
      for (int f = 0; f < 6; f++) {
        p.tint = pal::CREAM;
        p.tint_amount = f % 2 ? 40 : 110;
        add(p, f);
        Canvas& c = a.frames.back();
        for (int s = 0; s < 4; s++) {
          int sx = AX - 12 + s * 8 + (f % 2) * 2, sy = AY - 6 - ((f * 4 + s * 5) % 20);
          c.set(sx, sy, opaque(pal::CREAM));
          c.set(sx - 1, sy, 0xC0FFC040);
          c.set(sx + 1, sy, 0xC0FFC040);
          c.set(sx, sy - 1, 0xC0FFC040);
          c.set(sx, sy + 1, 0xC0FFC040);
        }
      }
      break;
    case TS_POISONED:
      a.ms = 150;
      for (int f = 0; f < 4; f++) {
        p.tint = pal::LIME;
        p.tint_amount = 90;
        add(p, f);
        Canvas& c = a.frames.back();
        ring(c, AX - 4, AY - 14 - 2 * f, 1 + f / 2, opaque(pal::MINT));
        ring(c, AX + 5, AY - 18 - (2 * f + 4) % 8, 1, opaque(pal::LIME));
      }
      break;
    case TS_DANGER:
      a.ms = 120;
      for (int f = 0; f < 4; f++) {
        p.tint = pal::RED;
        p.tint_amount = f < 2 ? 110 : 30;
        add(p, f);
        add_smoke(a.frames.back(), AX + 3 + f, AY - 14 - 2 * f, 1 + f / 2, 200 - 40 * f);
      }
      break;
    case TS_STUCK:
      // Treads spin in the dirt; the last frame is the one that stays.
      a.ms = 90;
      for (int f = 0; f < 4; f++) {
        p.phase = f;
        // The last frame has no jitter, so the frame left on screen is steady.
        p.jitter = f == 3 ? 0 : (f % 2);
        add(p, f);
        Canvas& c = a.frames.back();
        add_smoke(c, AX - 12 - f, AY - 1 - f / 2, 2, 150);
        add_smoke(c, AX + 12 + f, AY - 1 - f / 2, 2, 150);
        if (f == 3) {
          fill_rect(c, AX + 9, AY - 28, 2, 5, opaque(pal::YELLOW));
          fill_rect(c, AX + 9, AY - 22, 2, 2, opaque(pal::YELLOW));
          frame_rect(c, AX + 8, AY - 29, 4, 10, opaque(pal::INK));
        }
      }
      break;
    default:  // TS_HURT: scorched flicker in fire or gas
      a.ms = 60;
      for (int f = 0; f < 4; f++) {
        p.jitter = f % 2;
        p.tint = pal::ORANGE;
        p.tint_amount = f % 2 ? 60 : 150;
        add(p, f);
      }
      break;
  }
  return a;
}

// Tilt per pitch index. Index 2 is level and is used without rotation.
constexpr std::array<double, 5> PITCH_DEGREES = {35, 18, 0, -18, -35};

// Each kind and state is drawn once, then every frame is rotated for each pitch about (AX+0.5,
// AY+1.5), the pixel centre of the anchor row, so the anchor stays fixed through tilts. All frames
// of one animation share the single frame time of their state.
void add_tank_states(Pack& pack) {
  for (int kind = 0; kind < TANK_KINDS; kind++) {
    for (int state = 0; state < TANK_STATES; state++) {
      StateAnim a = poses_for(kind, state);
      for (int pitch = 0; pitch < TANK_PITCHES; pitch++) {
        Anim anim;
        anim.ax = AX;
        anim.ay = AY + 1;  // the outline under the treads is the reference row
        anim.ms = {a.ms};
        for (const Canvas& f : a.frames) {
          anim.frames.push_back(pitch == 2 ? f
                                           : rotated(f, PITCH_DEGREES[pitch], AX + 0.5, AY + 1.5));
        }
        put_anim(pack, tank_picture(kind, state, pitch), "tanks", anim);
      }
    }
  }
}

// Four icons per kind. shot = 2*kind + i%2, so icons 0 and 2 show the first shot and 1 and 3 the
// second. The two big ones are 20 wide, on the full body colour, and carry the digits 1 and 2; the
// small ones are 14 wide on a darker shade.
void add_weapon_icons(Pack& pack) {
  for (int kind = 0; kind < TANK_KINDS; kind++) {
    for (int i = 0; i < 4; i++) {
      int shot = 2 * kind + (i % 2);
      bool big = i >= 2;
      Canvas c(big ? 20 : 14, 14);
      panel_box(c, 1, 1, c.w - 2, 12, big ? LOOKS[kind].body : shade(LOOKS[kind].body, -80));
      Canvas s = shell_art(shot, 10);
      blit(c, s, (c.w - 10) / 2, 2);
      if (big) {
        TextStyle t = label_style(pal::WHITE);
        t.edge = 0;
        draw_text(c, 13, 3, i == 2 ? "1" : "2", t);
      }
      put_sprite(pack, WEAPON_ICONS[kind][i], "tank_icons", c);
    }
  }
}

void add_hp_bars(Pack& pack) {
  for (int n = 0; n <= 20; n++) {
    Canvas c(12, 3, opaque(pal::INK));
    // Rounds half of n up: n = 7 gives 3 + 1 = 4 pixels, and n = 20 fills 10 pixels, columns 1 to
    // 10 of the 12.
    int len = n / 2 + (n > 0 && n % 2 ? 1 : 0);
    // Above 12 the bar is lime, from 7 to 12 yellow, and at 6 or below coral.
    uint32_t col = n > 12 ? pal::LIME : (n > 6 ? pal::YELLOW : pal::CORAL);
    fill_rect(c, 1, 1, len, 1, opaque(col));
    put_sprite(pack, HP_BAR_PICTURES[n], "tank_icons", c);
  }
}

// Digits 0 to 9 and a minus sign share one style, with a cream-to-orange fill and a wine edge.
void add_damage_digits(Pack& pack) {
  TextStyle s = label_style(pal::YELLOW);
  s.top = pal::CREAM;
  s.bottom = pal::ORANGE;
  s.edge = pal::WINE;
  for (int d = 0; d < 10; d++) {
    put_sprite(pack, DAMAGE_DIGITS[d], "tank_icons", text_picture(std::string(1, '0' + d), s));
  }
  put_sprite(pack, DAMAGE_SIGN, "tank_icons", text_picture("-", s));
}

// Frames 0 and 1 show the whole bubble, its rim flashing from ice to white. Frames 2 to 5 scatter
// 14 shards.
void add_shield_break(Pack& pack) {
  Anim a;
  a.ax = 24;
  a.ay = 34;
  a.ms = {70};
  for (int f = 0; f < 6; f++) {
    Canvas c(48, 44);
    if (f < 2) {
      fill_circle(c, 24, 20, 18, 0x5084D8FF);
      ring(c, 24, 20, 18, f == 0 ? opaque(pal::ICE) : opaque(pal::WHITE));
      ring(c, 24, 20, 17, 0xA0AAD6FF);
    } else {
      // Reseeded on every frame, so each shard keeps its angle and only moves outward: the spread
      // is 4 at frame 2 and 16 at frame 5, while alpha drops from 255 to 105.
      Rng rng(77);
      int spread = (f - 1) * 4;
      for (int s = 0; s < 14; s++) {
        double ang = s * 2 * M_PI / 14 + rng.below(20) / 40.0;
        int x = 24 + static_cast<int>((16 + spread) * std::cos(ang));
        int y = 20 + static_cast<int>((16 + spread) * std::sin(ang));
        uint32_t alpha = static_cast<uint32_t>(255 - (f - 2) * 50) << 24;
        line(c, x, y, x + 2, y - 1, alpha | pal::ICE);
        c.set(x + 1, y, alpha | pal::WHITE);
      }
    }
    a.frames.push_back(c);
  }
  put_anim(pack, SHIELD_BREAK_PICTURE, "tank_icons", a);
}

}  // namespace

// The default pose at frame 0. The scene pictures use it for the select cells and the ending and
// continue art.
Canvas tank_standing(int kind) {
  return draw_tank(kind, Pose{}, 0);
}
// Returns the raw 0xRRGGBB body colour, without alpha.
uint32_t tank_colour(int kind) {
  return LOOKS[kind].body;
}
uint32_t tank_accent(int kind) {
  return LOOKS[kind].accent;
}

void add_tank_pictures(Pack& pack) {
  add_tank_states(pack);
  add_weapon_icons(pack);
  add_hp_bars(pack);
  add_damage_digits(pack);
  add_shield_break(pack);
}
