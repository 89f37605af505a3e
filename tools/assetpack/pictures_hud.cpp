// The battle's screen furniture: HUD panels of the thirteen kinds, bars, icons and buttons, the
// battle menu, the turn timer and delay digits, turn and player markers, the banners and stars
// over the view, rank badges, the new-challenger screen and the ambient particles.
#include <array>
#include <cmath>
#include <set>

#include "battle/control.h"
#include "match/hud_art.h"
#include "match/overlay_art.h"
#include "match/turn.h"
#include "scenes/select_art.h"
#include "tools/assetpack/art.h"
#include "tools/assetpack/mini_font.h"
#include "tools/assetpack/pictures.h"

namespace {

// Indexed by slot together with SLOT_TAGS, so slot 0 is the coral 1P, 1 the sky 2P and 2 the amber
// CPU; add_markers reads both with the same index for the turn marker and the badge.
constexpr std::array<uint32_t, 3> SLOT_COLOURS = {pal::CORAL, pal::SKY, pal::AMBER};
constexpr std::array<const char*, 3> SLOT_TAGS = {"1P", "2P", "CPU"};

// A sunken well: the whole box goes INK, then a one-pixel STEEL edge is drawn along the bottom and
// right, each starting one pixel in so the top-left stays dark; recess(c, 257, 6, 51, 7) lights
// row 12 at x 258-307 and column 307 at rows 7-12.
void recess(Canvas& c, int x, int y, int w, int h) {
  fill_rect(c, x, y, w, h, opaque(pal::INK));
  fill_rect(c, x + 1, y + h - 1, w - 1, 1, opaque(pal::STEEL));
  fill_rect(c, x + w - 1, y + 1, 1, h - 1, opaque(pal::STEEL));
}

// The well runs from here to x 281 (width 282 - 118 = 164), which leaves the bar labels at x 106
// outside it.
constexpr int BAR_WELL_X = 118;

// The wind gauge: a track either side of x 282 (the HUD fills it from the middle), a label,
// ticks every quarter and arrowheads telling which way is which.
void wind_gauge(Canvas& c) {
  // 51 wide from x 257, so the track's middle column is 257 + 25 = 282.
  recess(c, 257, 6, 51, 7);
  mini_text(c, 232, 6, "WIND", pal::MIST, pal::INK);
  // k * 25 / 2 in integers gives x 257, 269, 282, 294 and 307; the last is pulled to 306 off the
  // steel right edge. Only the middle tick (k 2) is amber and runs the track's full 7 rows; the
  // others are 2 rows of silver.
  for (int k = 0; k < 5; k++) {
    int x = 257 + k * 25 / 2 + (k == 4 ? -1 : 0);
    fill_rect(c, x, 6, 1, k == 2 ? 7 : 2, opaque(k == 2 ? pal::AMBER : pal::SILVER));
  }
  // Each arrowhead is a three-pixel column with a one-pixel tip beside it, the pair mirrored
  // across the track at x 254-255 and 309-310.
  c.set(255, 9, opaque(pal::SILVER));
  fill_rect(c, 254, 8, 1, 3, opaque(pal::SILVER));
  c.set(309, 9, opaque(pal::SILVER));
  fill_rect(c, 310, 8, 1, 3, opaque(pal::SILVER));
}

// The panel is 320 x 56 from screen row 184; local row = screen row - 184.
Canvas hud_panel(int kind) {
  // Rows 0-4 get only the name tab; the body gradient starts at row 5, so the rest of that strip
  // stays transparent.
  Canvas c(320, 56);
  // Weight 150 on the same 0-256 scale that bar() passes to mix.
  uint32_t body = mix(tank_colour(kind), pal::SLATE, 150);
  gradient_rect(c, 0, 5, 320, 51, shade(body, 20), shade(body, -120));
  fill_rect(c, 0, 5, 320, 1, opaque(shade(body, 120)));
  // Name tab over the view's last rows.
  panel_box(c, 1, 0, 72, 10, shade(tank_colour(kind), -40));
  // Angle gauge round (40, 31).
  fill_circle(c, 40, 31, 22, opaque(pal::INK));
  // Radius 22 in INK under radius 21 in NIGHT leaves a one-pixel rim.
  fill_circle(c, 40, 31, 21, opaque(pal::NIGHT));
  // Twelve ticks, one every 30 degrees on radius 19; y subtracts the sine because canvas rows grow
  // downward, so 90 degrees lands at (40, 12).
  for (int a = 0; a < 360; a += 30) {
    double r = a * M_PI / 180;
    c.set(40 + static_cast<int>(std::lround(19 * std::cos(r))),
          31 - static_cast<int>(std::lround(19 * std::sin(r))), opaque(pal::STEEL));
  }
  recess(c, 84, 11, 18, 18);
  recess(c, 76, 31, 24, 18);
  // Four square wells 22 apart, at x 106, 128, 150 and 172.
  for (int k = 0; k < 4; k++) recess(c, 106 + 22 * k, 7, 18, 18);
  // The three bars share one dark well that also takes the credit display (x 124-205, screen
  // rows 216-235) when it shows; their labels stand left of it.
  recess(c, BAR_WELL_X, 26, 282 - BAR_WELL_X, 29);
  // Labels at rows 28, 37 and 46, nine rows apart, at x 106 just left of the well.
  const char* names[3] = {"HP", "PW", "MV"};
  for (int b = 0; b < 3; b++) mini_text(c, 106, 28 + 9 * b, names[b], pal::MIST, pal::INK);
  wind_gauge(c);
  recess(c, 264, 14, 35, 12);
  mini_text(c, 236, 17, "DELAY", pal::AQUA, pal::INK);
  // The bottom-right well spans x 288-316 and rows 27-54.
  recess(c, 288, 27, 29, 28);
  return c;
}

// add_panels blits this at (5, 1), inside the tab box the panel draws at x 1-72.
Canvas name_tab(int kind) {
  TextStyle t = label_style(pal::WHITE);
  t.edge = 0;
  return text_picture(CHARACTER_NAMES[kind], t);
}

// A left-to-right blend from a to b: column x takes weight x * 256 / (w - 1), so the last column
// is pure b and, for w 23, x 11 gets 128. The max(1, ...) keeps w 1 from dividing by zero. The top
// row is lightened and the bottom row darkened for a rounded look.
Canvas bar(int w, int h, uint32_t a, uint32_t b) {
  Canvas c(w, h);
  for (int x = 0; x < w; x++) {
    uint32_t col = mix(a, b, x * 256 / std::max(1, w - 1));
    for (int y = 0; y < h; y++)
      c.set(x, y, opaque(y == 0 ? shade(col, 100) : (y == h - 1 ? shade(col, -60) : col)));
  }
  return c;
}

Canvas framed_glyph(int item) {
  Canvas c(14, 14);
  blit(c, item_glyph(item), 1, 1);
  return c;
}

Canvas arrow(int dir) {
  // Pointing up; the others are turns of it.
  Canvas c = pixel_art({".....kk.....", "....kyyk....", "...kyyyyk...", "..kyyyyyyk..",
                        ".kyyyyyyyyk.", "kkkkyyyykkkk", "...kyyyyk...", "...kyyyyk...",
                        "...kyyyyk...", "...kkkkkk...", "............", "............"},
                       "ky", {pal::INK, pal::YELLOW});
  // Direction 0 returns the drawing unturned; 1 turns it 180 degrees, 2 and 3 by 90 and -90, all
  // about (6, 5).
  double turn[4] = {0, 180, 90, -90};
  return dir == 0 ? c : rotated(c, turn[dir], 6, 5);
}

Canvas highlight(int w, int h) {
  // The top byte is alpha (see how particle() builds colours), so 0x50 gives a faint fill under a
  // two-pixel yellow and amber frame.
  Canvas c(w, h, 0x50FFF4B0);
  frame_rect(c, 0, 0, w, h, opaque(pal::YELLOW));
  frame_rect(c, 1, 1, w - 2, h - 2, opaque(pal::AMBER));
  return c;
}

Anim menu_cursor() {
  Anim a;
  // The anchor (4, 8) sits at the triangle's lower point; frames 1 and 2 drop it by a pixel, a 0,
  // 1, 1, 0 bob at 80 ms a frame.
  a.ax = 4;
  a.ay = 8;
  a.ms = {80};
  for (int f = 0; f < 4; f++) {
    Canvas c(9, 9);
    int dy = f == 1 || f == 2 ? 1 : 0;
    fill_polygon(c, {0.5, 1.0 + dy, 8.5, 1.0 + dy, 4.5, 8.0 + dy}, opaque(pal::YELLOW));
    outline(c, pal::INK);
    a.frames.push_back(c);
  }
  return a;
}

Canvas number(const std::string& text, int scale, uint32_t top, uint32_t bottom) {
  return text_picture(text, title_style(scale, top, bottom));
}

void add_panels(Pack& pack) {
  // One panel for each of kinds 0-12, each with that kind's name tab already baked in.
  for (int k = 0; k < 13; k++) {
    Canvas p = hud_panel(k);
    blit(p, name_tab(k), 5, 1);
    put_sprite(pack, HUD_PANELS[k], "hud", p);
  }
  put_sprite(pack, HUD_HP_BAR, "hud", bar(HUD_BAR_W, HUD_BAR_H, pal::GREEN, pal::LIME));
  put_sprite(pack, HUD_HP_BAR_LOW, "hud", bar(HUD_BAR_W, HUD_BAR_H, pal::WINE, pal::CORAL));
  put_sprite(pack, HUD_POWER_BAR, "hud", bar(HUD_BAR_W, HUD_BAR_H, pal::ORANGE, pal::YELLOW));
  put_sprite(pack, HUD_MOVE_BAR, "hud", bar(HUD_BAR_W, HUD_BAR_H, pal::BLUE, pal::AQUA));
  put_sprite(pack, HUD_WIND_BAR, "hud", bar(23, 5, pal::TEAL, pal::ICE));
  Canvas marker(9, 4);
  // A downward triangle whose point is at (4.5, 4).
  fill_polygon(marker, {0, 0, 9, 0, 4.5, 4}, opaque(pal::WHITE));
  put_sprite(pack, HUD_LAUNCH_MARKER, "hud", marker);
  for (int i = 0; i < 11; i++) put_sprite(pack, HUD_ITEM_ICONS[i], "hud", framed_glyph(i));
  // The menu entry is 26 x 10: the 8 x 8 font does not fit four letters, the small one does.
  Canvas pass(27, 11);
  panel_box(pass, 1, 1, 25, 9, pal::WINE);
  // The 25 x 9 box is at (1, 1); the word is centred on x 13 by subtracting half its small-font
  // width.
  mini_text(pass, 13 - mini_width("PASS") / 2, 2, "PASS", pal::WHITE, pal::INK);
  put_sprite(pack, HUD_PASS_BUTTON, "hud", pass);
  for (int d = 0; d < 4; d++) put_sprite(pack, HUD_LOOK_ARROWS[d], "hud", arrow(d));
  // The battle menu's highlights, each the size of its entry.
  for (const MenuEntry& e : MENU_TABLE) {
    // Entry coordinates are inclusive, so an entry from x1 10 to x2 35 gets a 26-pixel-wide
    // highlight.
    put_sprite(pack, e.highlight, "hud", highlight(e.x2 - e.x1 + 1, e.y2 - e.y1 + 1));
  }
  put_anim(pack, MENU_CURSOR_PICTURE, "hud", menu_cursor());
}

void add_timer(Pack& pack) {
  std::set<ResId> done;
  // Whole seconds 0-20 drawn large at scale 2.
  for (int s = 0; s < 21; s++) {
    put_sprite(pack, SECONDS_DIGITS[s], "timer",
               number(std::to_string(s), 2, pal::CREAM, pal::AMBER));
  }
  TextStyle small = label_style(pal::WHITE);
  for (int m = 0; m < 6; m++) {
    put_sprite(pack, TIMER_MINUTES[m], "timer", text_picture(std::to_string(m), small));
  }
  for (int s = 0; s < 60; s++) {
    char buf[4];
    // Two digits with a leading zero, so 7 gives "07"; four bytes hold the two digits and the
    // terminator.
    std::snprintf(buf, sizeof buf, "%02d", s);
    put_sprite(pack, TIMER_SECONDS[s], "timer", text_picture(buf, small));
  }
  Canvas colon(4, 10);
  fill_rect(colon, 1, 2, 2, 2, opaque(pal::WHITE));
  fill_rect(colon, 1, 6, 2, 2, opaque(pal::WHITE));
  outline(colon, pal::INK);
  put_sprite(pack, TIMER_COLON, "timer", colon);
  TextStyle delay = label_style(pal::AQUA);
  for (int d = 0; d < 10; d++) {
    put_sprite(pack, DELAY_DIGITS[d], "timer", text_picture(std::to_string(d), delay));
  }
}

// Rank badges tell their tier by shape (bronze square, silver shield, gold star, the top rank a
// crown) and their step within the tier by chevrons.
Canvas rank_badge(int level) {
  Canvas c(10, 10);
  // level / 3 picks the tier: 0-2 bronze square, 3-5 silver shield, 6-8 gold star, 9 the crown
  // (tier 3), which is filled YELLOW instead of col.
  int tier = level / 3;
  uint32_t col = tier == 0 ? pal::TAN : (tier == 1 ? pal::SILVER : pal::AMBER);
  if (tier == 0) {
    fill_rect(c, 1, 1, 8, 8, opaque(col));
  } else if (tier == 1) {
    fill_polygon(c, {1, 1, 9, 1, 9, 5, 5, 9.5, 1, 5}, opaque(col));
  } else if (tier == 2) {
    fill_polygon(
        c, {5, 0, 6.4, 3.2, 10, 3.6, 7.2, 6, 8, 9.8, 5, 7.8, 2, 9.8, 2.8, 6, 0, 3.6, 3.6, 3.2},
        opaque(col));
  } else {
    fill_polygon(c, {1, 8.5, 1, 2, 3, 5, 5, 1, 7, 5, 9, 2, 9, 8.5}, opaque(pal::YELLOW));
  }
  if (tier < 3) {
    // level % 3 + 1 chevrons at rows 6, 4 and 2: level 5 gives three, level 3 one; the crown gets
    // none.
    for (int m = 0; m <= level % 3; m++) {
      fill_rect(c, 3, 6 - 2 * m, 4, 1, opaque(shade(col, -120)));
    }
  }
  outline(c, pal::INK);
  return c;
}

void add_markers(Pack& pack) {
  for (int slot = 0; slot < 3; slot++) {
    Anim a;
    // Anchored at the bottom centre under the arrow's point; frames bob by 0, 1, 2 and 1 pixels at
    // 100 ms each.
    a.ax = 12;
    a.ay = 17;
    a.ms = {100};
    for (int f = 0; f < 4; f++) {
      Canvas c(24, 18);
      int dy = f == 1 ? 1 : (f == 2 ? 2 : (f == 3 ? 1 : 0));
      TextStyle t = label_style(SLOT_COLOURS[slot]);
      draw_text_centred(c, 12, dy, SLOT_TAGS[slot], t);
      fill_polygon(c, {8.0, 9.0 + dy, 16.0, 9.0 + dy, 12.0, 14.0 + dy}, opaque(SLOT_COLOURS[slot]));
      outline(c, pal::INK);
      a.frames.push_back(c);
    }
    put_anim(pack, TURN_MARKERS[slot], "markers", a);
    Canvas badge(24, 24);
    // Radius 11 in INK under radius 10 in the slot's darkened colour gives a one-pixel ring.
    fill_circle(badge, 11, 11, 11, opaque(pal::INK));
    fill_circle(badge, 11, 11, 10, opaque(shade(SLOT_COLOURS[slot], -60)));
    TextStyle t = label_style(pal::WHITE);
    draw_text_centred(badge, 12, 8, SLOT_TAGS[slot], t);
    put_sprite(pack, HUD_PLAYER_MARKERS[slot], "markers", badge);
  }
  for (int level = 0; level < 10; level++)
    put_sprite(pack, RANK_BADGES[level], "markers", rank_badge(level));
}

Canvas ribbon(int w, int h, const std::string& text, int scale, uint32_t colour) {
  Canvas c(w, h);
  // A darker backing inset 4 rows top and bottom with notches cut 8 pixels into each end at
  // mid-height, drawn before the full-height band from x 8 to w - 8 so only the notched tails
  // show.
  fill_polygon(c, {0, 4, 8, h / 2.0, 0, h - 4.0, w + 0.0, h - 4.0, w - 8.0, h / 2.0, w + 0.0, 4},
               opaque(shade(colour, -80)));
  fill_rect(c, 8, 0, w - 16, h, opaque(colour));
  fill_rect(c, 8, 1, w - 16, 1, opaque(shade(colour, 100)));
  outline(c, pal::INK);
  // The glyphs are 8 * scale tall, so a 44-row ribbon at scale 3 puts the text at row 10.
  draw_text_centred(c, w / 2, (h - 8 * scale) / 2, text,
                    title_style(scale, pal::CREAM, pal::AMBER));
  return c;
}

Canvas star_picture(bool full) {
  Canvas c(11, 11);
  std::vector<double> pts;
  for (int i = 0; i < 10; i++) {
    // Radii 5.3 and 2.3 around (5.5, 5.8); the centre sits low so the top point (row 0.5) and the
    // lower points (about row 10.1) both fit in 11 rows.
    double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 2.3 : 5.3;
    pts.push_back(5.5 + r * std::cos(a));
    pts.push_back(5.8 + r * std::sin(a));
  }
  fill_polygon(c, pts, opaque(full ? pal::YELLOW : pal::SLATE));
  outline(c, pal::INK);
  return c;
}

void add_banners(Pack& pack) {
  put_sprite(pack, STAGE_BANNER, "banners", number("STAGE", 4, pal::CREAM, pal::ORANGE));
  put_sprite(pack, ROUND_BANNER, "banners", number("ROUND", 3, pal::CREAM, pal::AQUA));
  for (int d = 0; d < 10; d++) {
    put_sprite(pack, STAGE_DIGITS[d], "banners",
               number(std::to_string(d), 4, pal::YELLOW, pal::ORANGE));
  }
  for (int r = 0; r < 5; r++) {
    // The number shown is r + 1, so index 0 holds "1".
    put_sprite(pack, ROUND_NUMBERS[r], "banners",
               number(std::to_string(r + 1), 4, pal::YELLOW, pal::ORANGE));
  }
  put_sprite(pack, WINNER_BANNER_SLOT0, "banners", ribbon(227, 44, "1P WINS!", 3, pal::RED));
  put_sprite(pack, WINNER_BANNER_SLOT1, "banners", ribbon(227, 44, "2P WINS!", 3, pal::BLUE));
  put_sprite(pack, WINNER_BANNER_HUMAN, "banners", ribbon(227, 44, "YOU WIN!", 3, pal::GREEN));
  put_sprite(pack, WINNER_BANNER_CPU, "banners", ribbon(227, 44, "YOU LOSE", 3, pal::PLUM));
  put_sprite(pack, DRAW_BANNER, "banners", ribbon(226, 44, "DRAW", 3, pal::SLATE));
  put_sprite(pack, SUDDEN_DEATH_BANNER, "banners", ribbon(220, 40, "SUDDEN DEATH", 2, pal::WINE));
  put_sprite(pack, STAR_FULL, "banners", star_picture(true));
  put_sprite(pack, STAR_EMPTY, "banners", star_picture(false));
  Canvas emblem(30, 14);
  panel_box(emblem, 1, 1, 28, 12, pal::WINE);
  TextStyle t = label_style(pal::YELLOW);
  t.edge = 0;
  t.shadow = pal::INK;
  draw_text_centred(emblem, 15, 3, "VS", t);
  put_sprite(pack, CENTRE_EMBLEM, "banners", emblem);
}

// The new challenger's screen: a warning over rays, both tanks and the call to battle.
Canvas join_screen() {
  Canvas c(320, 240);
  gradient_rect(c, 0, 0, 320, 240, pal::WINE, pal::INK);
  // 24 rays, one every 15 degrees, 260 long: past the corners, which are 200 from the centre, so
  // each ray leaves the screen. Alpha 0x40 keeps them faint over the gradient.
  for (int i = 0; i < 24; i++) {
    double a = i * M_PI / 12;
    thick_line(c, 160, 120, 160 + static_cast<int>(260 * std::cos(a)),
               120 + static_cast<int>(260 * std::sin(a)), 3, 0x40FFC040);
  }
  draw_text_centred(c, 160, 40, "WARNING!", title_style(3, pal::YELLOW, pal::ORANGE));
  draw_text_centred(c, 160, 150, "A NEW RIVAL", title_style(3, pal::CREAM, pal::AMBER));
  draw_text_centred(c, 160, 182, "JOINS THE BATTLE", title_style(2, pal::CREAM, pal::AMBER));
  blit(c, scaled(tank_standing(0), 2), 76, 70);
  blit(c, mirrored(scaled(tank_standing(1), 2)), 164, 70);
  // The credit display (rows 216-234) prints on a plain band across the rays.
  fill_rect(c, 0, 210, 320, 28, opaque(pal::INK));
  // Amber rules just above and below the band, at rows 209 and 238.
  for (int y : {209, 238}) fill_rect(c, 0, y, 320, 1, opaque(pal::AMBER));
  return c;
}

// Ambient particles, one small picture per frame.
Canvas particle(int set, int f, int frames) {
  // The frame's phase over one full turn; max(1, ...) guards a set of zero frames.
  double t = f * 2 * M_PI / std::max(1, frames);
  switch (set) {
    case 2:
    case 9: {  // sand, dust
      Canvas c(3, 3);
      // The grain walks across the 3 x 3 box: f 4 lands at (1, 1), f 9 back at (0, 0).
      c.set(f % 3, (f / 3) % 3, opaque(set == 2 ? pal::SAND : pal::TAN));
      c.set((f + 1) % 3, 1, 0x80DAB47C);
      return c;
    }
    case 3:
    case 10: {  // spray and bubbles
      Canvas c(6, 6);
      ring(c, 3, 3, 1 + f % 2, 0xC0AAD6FF);
      c.set(2, 2, opaque(pal::WHITE));
      return c;
    }
    case 4: {  // sparkles
      Canvas c(7, 7);
      // Rises with f until halfway, then falls with frames - f, taken mod 3 plus 1 for a radius of
      // 1-3; with 8 frames, f 6 gives 2 and radius 3. Arms are 2r + 1 long.
      int r = 1 + (f < frames / 2 ? f : frames - f) % 3;
      fill_rect(c, 3, 3 - r, 1, 2 * r + 1, opaque(pal::WHITE));
      fill_rect(c, 3 - r, 3, 2 * r + 1, 1, opaque(pal::PINK));
      return c;
    }
    case 6: {  // snowflakes
      Canvas c(5, 5);
      c.set(2, 2, opaque(pal::WHITE));
      // Odd frames show the horizontal arms, even frames the vertical ones.
      if (f % 2)
        c.set(1, 2, opaque(pal::ICE)), c.set(3, 2, opaque(pal::ICE));
      else
        c.set(2, 1, opaque(pal::ICE)), c.set(2, 3, opaque(pal::ICE));
      return c;
    }
    case 7: {  // glowing motes: embers, fireflies, ash sparks, falling stars
      Canvas c(5, 5);
      // 128 + 127 sin(t) stays in 1-255; half of it becomes the halo's alpha in the top byte and
      // the whole drives the centre's blend from orange to cream.
      int glow = static_cast<int>(128 + 127 * std::sin(t));
      fill_circle(c, 2, 2, 2, static_cast<uint32_t>(glow / 2) << 24 | pal::AMBER);
      c.set(2, 2, opaque(mix(pal::ORANGE, pal::CREAM, glow)));
      return c;
    }
    case 13: {  // sudden-death cinders
      Canvas c(4, 4);
      // Frame 1 flashes coral; every other frame is red.
      fill_rect(c, 1, 1, 2, 2, opaque(f == 1 ? pal::CORAL : pal::RED));
      return c;
    }
    case 14: {  // rain streaks
      Canvas c(3, 10);
      // The streak runs from (2, f) down to (0, 9), so it shortens as f rises.
      line(c, 2, f, 0, 9, 0xC0AAD6FF);
      return c;
    }
    default: {  // leaves (1, 5 and the unused set 0) turning as they fall
      Canvas c(7, 7);
      // The width swings from 3.6 down to 0.6 at mid-cycle and back, so the leaf seems to turn
      // edge-on; set 5 alternates orange and rust, the rest lime and green.
      double w = 3 * std::fabs(std::cos(t / 2)) + 0.6;
      uint32_t col =
          set == 5 ? (f % 2 ? pal::ORANGE : pal::RUST) : (f % 2 ? pal::LIME : pal::GREEN);
      fill_ellipse(c, 3.5, 3.5, w, 2, opaque(col));
      c.set(3, 3, opaque(shade(col, -80)));
      return c;
    }
  }
}

void add_particles(Pack& pack) {
  for (int set = 0; set < PARTICLE_SETS; set++) {
    // Only sets that particle_picture_set maps to themselves get frames here; the others are
    // skipped.
    if (particle_picture_set(set) != set) continue;
    for (int f = 0; f < PARTICLE_SET_SIZES[set]; f++) {
      put_sprite(pack, PARTICLE_FRAMES[set][f], "particles",
                 particle(set, f, PARTICLE_SET_SIZES[set]));
    }
  }
}

}  // namespace

void add_hud_pictures(Pack& pack) {
  add_panels(pack);
  add_timer(pack);
  add_markers(pack);
  add_banners(pack);
  // The join screen is filed in the banners group, between the banners and the particles.
  put_screen(pack, JOIN_SCREEN_PICTURE, "banners", join_screen());
  add_particles(pack);
}
