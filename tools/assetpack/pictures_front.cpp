// The front of the attract cycle: the two logos, the title scene (strips, character banners,
// name plates, the tall picture with its travelling shell and firing-tank logo, the title
// picture) and the coin-op furniture (credit display, attract and join prompts).
#include <array>
#include <cmath>

#include "cabinet/credits.h"
#include "core/logo_art.h"
#include "scenes/select_art.h"
#include "scenes/title_art.h"
#include "tools/assetpack/art.h"
#include "tools/assetpack/mini_font.h"
#include "tools/assetpack/pictures.h"

namespace {

void starfield(Canvas& c, uint32_t seed, int count, int y0, int y1) {
  Rng rng(seed);
  for (int i = 0; i < count; i++) {
    int x = rng.below(c.w), y = y0 + rng.below(std::max(1, y1 - y0));
    int b = rng.below(4);
    c.set(x, y, opaque(b == 0 ? pal::WHITE : (b == 1 ? pal::ICE : pal::SILVER)));
    if (b == 0 && rng.below(3) == 0) {
      c.blend(x - 1, y, 0x80F6F2EA);
      c.blend(x + 1, y, 0x80F6F2EA);
      c.blend(x, y - 1, 0x80F6F2EA);
      c.blend(x, y + 1, 0x80F6F2EA);
    }
  }
}

// A ridge of hills filled below a noise line (base row, amplitude, period).
void ridge(Canvas& c, uint32_t seed, int base, int amp, double period, uint32_t colour) {
  for (int x = 0; x < c.w; x++) {
    double n = noise1(seed, x, period) * 0.7 + noise1(seed + 1, x, period / 3) * 0.3;
    int top = base - static_cast<int>(n * amp);
    fill_rect(c, x, top, 1, c.h - top, opaque(colour));
  }
}

// A five-pointed star centred on (cx, cy).
void star(Canvas& c, double cx, double cy, double r, uint32_t fill) {
  std::vector<double> pts;
  for (int i = 0; i < 10; i++) {
    double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    pts.push_back(cx + rr * std::cos(a));
    pts.push_back(cy + rr * std::sin(a));
  }
  fill_polygon(c, pts, opaque(pal::INK));
  for (size_t i = 0; i < pts.size(); i += 2) {
    pts[i] = cx + (pts[i] - cx) * 0.75;
    pts[i + 1] = cy + (pts[i + 1] - cy) * 0.75;
  }
  fill_polygon(c, pts, opaque(fill));
}

Canvas logo_maker() {
  Canvas c(320, 240, opaque(pal::INK));
  // One glow rising and fading round the emblem, with no hard edge.
  gradient_rect(c, 0, 0, 320, 92, pal::INK, pal::NIGHT);
  gradient_rect(c, 0, 92, 320, 148, pal::NIGHT, pal::INK);
  for (int r = 44; r >= 8; r -= 9) {
    fill_circle(c, 160, 92, r, opaque(r % 2 ? pal::NAVY : pal::TEAL));
  }
  fill_circle(c, 160, 92, 8, opaque(pal::AMBER));
  thick_line(c, 168, 100, 192, 128, 6, opaque(pal::AMBER));
  draw_text_centred(c, 160, 146, "QELTA", title_style(4, pal::CREAM, pal::AMBER));
  TextStyle small = label_style(pal::AQUA);
  draw_text_centred(c, 160, 188, "ARCADE  WORKS", small);
  return c;
}

Canvas logo_game() {
  Canvas c(320, 240, opaque(pal::NIGHT));
  gradient_rect(c, 0, 0, 320, 240, pal::NIGHT, pal::PLUM);
  starfield(c, 11, 90, 0, 240);
  fill_circle(c, 160, 96, 58, opaque(pal::INK));
  fill_circle(c, 160, 96, 55, opaque(pal::AMBER));
  fill_circle(c, 160, 96, 50, opaque(pal::WINE));
  Canvas tank = scaled(tank_standing(0), 2);
  blit(c, tank, 120, 38);
  draw_text_centred(c, 160, 160, "TOLLVANE ARCADE", title_style(2, pal::CREAM, pal::ORANGE));
  TextStyle small = label_style(pal::SILVER);
  draw_text_centred(c, 160, 190, "FOR ONE OR TWO PLAYERS", small);
  draw_text_centred(c, 160, 206, "(C) QELTA", small);
  return c;
}

// The tall picture's sky, hills and ground (320 x 720); its top 240 rows are the title. While
// the logo plays the picture stands at row 480, with the attract prompt at its rows 650-661 and
// the credit display at 696-714: the far hill covers the first and the flat ground the second.
constexpr int TALL_GROUND_Y = 690;

Canvas tall_picture() {
  Canvas c(320, TITLE_TALL_HEIGHT);
  gradient_rect(c, 0, 0, 320, 300, pal::INK, pal::NAVY);
  gradient_rect(c, 0, 300, 320, 300, pal::NAVY, pal::MAGENTA);
  gradient_rect(c, 0, 600, 320, 120, pal::MAGENTA, pal::ORANGE);
  starfield(c, 5, 220, 0, 420);
  fill_circle(c, 250, 560, 30, opaque(pal::CREAM));
  ridge(c, 21, 640, 90, 90, shade(pal::PLUM, -30));
  ridge(c, 22, 684, 14, 60, pal::PLUM);
  ridge(c, 23, TALL_GROUND_Y + 2, 10, 50, pal::PINE);
  fill_rect(c, 0, TALL_GROUND_Y, 320, TITLE_TALL_HEIGHT - TALL_GROUND_Y, opaque(pal::PINE));
  fill_rect(c, 0, TALL_GROUND_Y, 320, 2, opaque(pal::GREEN));
  // The title lettering.
  gradient_rect(c, 0, 20, 320, 48, pal::INK, pal::NAVY);
  draw_text_centred(c, 160, 28, "TOLLVANE", title_style(4, pal::CREAM, pal::ORANGE));
  TextStyle arcade = title_style(2, pal::AQUA, pal::BLUE);
  arcade.spacing = 2;
  draw_text(c, 144, 84, "ARCADE", arcade);
  star(c, 264, 91, 8, pal::YELLOW);
  fill_rect(c, 40, 112, 240, 2, opaque(pal::AMBER));
  return c;
}

// The travelling star glints with opaque rays: a see-through amber glow turns brown on the
// night sky.
Canvas traveller_frame() {
  Canvas c(16, 16);
  fill_rect(c, 8, 0, 1, 16, opaque(pal::CREAM));
  fill_rect(c, 0, 8, 16, 1, opaque(pal::CREAM));
  for (int d : {2, 13}) c.set(d, d, opaque(pal::ICE)), c.set(d, 15 - d + 1, opaque(pal::ICE));
  star(c, 8, 8, 7.5, pal::YELLOW);
  c.set(7, 6, opaque(pal::WHITE));
  return c;
}

// The firing tank stands on the tall picture's ground right of the prompt and the credit
// display (the sprite's left edge is at screen x 94, the prompt ends at 206), facing the star
// it sends up; frame 3 is the shot.
constexpr int LOGO_W = 200, LOGO_H = 80;
constexpr int LOGO_TANK_X = 120;  // screen x 214

Anim title_logo() {
  Anim a;
  a.ax = 0;
  a.ay = 0;
  a.ms = {200};
  Canvas tank = scaled(tank_standing(0), 2);
  // The tank's reference row (30 of the 2x picture's 60) on the ground row 690 - 620.
  const int tank_y = TALL_GROUND_Y - 620 - 60;
  for (int f = 0; f < 4; f++) {
    Canvas c(LOGO_W, LOGO_H);
    blit(c, tank, LOGO_TANK_X, tank_y);
    // The muzzle: the glow gathers, and frame 3 is the shot.
    const int mx = LOGO_TANK_X + 26, my = tank_y + 22;
    int r = f == 3 ? 9 : 2 + 2 * f;
    if (f == 3) fill_circle(c, mx, my, r + 2, opaque(pal::ORANGE));
    fill_circle(c, mx, my, r, opaque(f == 3 ? pal::CREAM : pal::AMBER));
    a.frames.push_back(c);
  }
  return a;
}

// The attract prompt prints at screen row 170 over the lower strip and banner (row 125): rows
// 43-57 of both stay a plain band.
constexpr int PROMPT_BAND_Y = 43, PROMPT_BAND_H = 15;

Canvas strip(int f) {
  Canvas c(320, 88, opaque(pal::NIGHT));
  for (int x = -88; x < 320 + 88; x++) {
    int band = ((x + f * 8) / 16) % 3;
    if (band < 0) band += 3;
    uint32_t col = band == 0 ? pal::PLUM : (band == 1 ? pal::NAVY : pal::NIGHT);
    for (int y = 0; y < 88; y++) c.set(x + y / 2, y, opaque(col));
  }
  for (int y : {2, 85}) fill_rect(c, 0, y, 320, 1, opaque(pal::AMBER));
  fill_rect(c, 0, PROMPT_BAND_Y, 320, PROMPT_BAND_H, opaque(pal::INK));
  for (int y : {PROMPT_BAND_Y - 1, PROMPT_BAND_Y + PROMPT_BAND_H})
    fill_rect(c, 0, y, 320, 1, opaque(pal::AMBER));
  return c;
}

constexpr std::array<const char*, 10> TAGLINES = {
    "STEADY ALL ROUNDER", "POISON SPECIALIST", "LONG RANGE GUNNER", "ROCKET BRAWLER",
    "GAS AND MORTARS",    "BOUNCE AND SEEK",   "THREE AT ONCE",     "FAST AND LIGHT",
    "DIGS AND MINES",     "STRIKES FROM ABOVE"};

// A lower banner that slides in from the left rests at x 96 with the prompt over its left half,
// so its tank stands on the right; every other banner has its tank on the left.
Canvas banner(int index, int kind) {
  Canvas c(224, 88);
  uint32_t col = tank_colour(kind);
  gradient_rect(c, 0, 0, 224, 88, shade(col, -60), shade(col, -170));
  for (int x = 0; x < 224; x += 12) {
    for (int y = 0; y < 88; y++) c.blend(x + y / 3, y, 0x30FFFFFF);
  }
  fill_rect(c, 0, PROMPT_BAND_Y, 224, PROMPT_BAND_H, opaque(shade(col, -185)));
  frame_rect(c, 0, 0, 224, 88, opaque(pal::INK));
  frame_rect(c, 1, 1, 222, 86, opaque(tank_accent(kind)));
  bool tank_right = index % 4 == 1;
  Canvas tank = scaled(tank_standing(kind), 2);
  if (tank_right) tank = mirrored(tank);
  blit(c, tank, tank_right ? 140 : 4, 6);
  int tx = tank_right ? 10 : 92;
  draw_text(c, tx, 16, CHARACTER_NAMES[kind], title_style(2, pal::CREAM, pal::AMBER));
  TextStyle t = label_style(pal::WHITE);
  draw_text(c, tx, 62, shot_name(2 * kind), t);
  draw_text(c, tx, 74, shot_name(2 * kind + 1), t);
  return c;
}

// Upper banners' plates (row 7) are free to be centred. Lower ones (row 222) share their rows
// with the credit display (x 124-205): they are as wide as the banner, so the scene puts them at
// the banner's own x, and carry their plate on the side the display leaves free: the left for a
// banner resting at x 0, the right for one resting at x 96.
Canvas name_plate(int k) {
  if (k % 2 == 0) {
    Canvas text = text_picture(TAGLINES[k], label_style(pal::CREAM));
    Canvas c(text.w + 8, 16);
    panel_box(c, 1, 1, c.w - 2, 14, pal::WINE);
    blit(c, text, 4, 3);
    return c;
  }
  int w = mini_width(TAGLINES[k]) + 8;
  Canvas c(224, 16);
  int x = k % 4 == 1 ? 222 - w : 2;
  panel_box(c, x, 2, w, 12, pal::WINE);
  mini_text(c, x + 4, 4, TAGLINES[k], pal::CREAM, pal::INK);
  return c;
}

// The title picture: the lettering of the tall picture's top, and below it a night battlefield
// with two tanks trading a shot. The prompt's rows (166-183) stay open sky and the credit
// display's (214-237) plain ground.
Canvas title_picture(const Canvas& tall) {
  Canvas c(320, 240);
  for (int i = 0; i < 320 * 240; i++) c.px[i] = tall.px[i];
  uint32_t sky = mix(opaque(pal::INK), opaque(pal::NAVY), 150 * 256 / 300);
  gradient_rect(c, 0, 150, 320, 90, sky & 0xFFFFFF, pal::NAVY);
  starfield(c, 6, 30, 120, 160);
  ridge(c, 31, 200, 14, 70, shade(pal::PLUM, -30));
  ridge(c, 32, 206, 8, 40, pal::PLUM);
  fill_rect(c, 0, 207, 320, 33, opaque(pal::PINE));
  fill_rect(c, 0, 207, 320, 2, opaque(pal::GREEN));
  blit(c, tank_standing(0), 28, 179);
  blit(c, mirrored(tank_standing(1)), 252, 179);
  // The shell's dotted arc, high over the prompt.
  for (int x = 56; x <= 264; x += 6) {
    double t = (x - 160) / 104.0;
    int y = 128 + static_cast<int>(52 * t * t);
    if (y < 164) fill_rect(c, x, y, 2, 2, opaque(x < 160 ? pal::AMBER : pal::SILVER));
  }
  blit(c, traveller_frame(), 122, 82);
  return c;
}

void add_title(Pack& pack) {
  for (int f = 0; f < 5; f++) put_screen(pack, TITLE_STRIPS[f], "title", strip(f));
  for (int k = 0; k < 10; k++) {
    Canvas b = banner(k, TITLE_BANNER_KINDS[k]);
    put_sprite(pack, TITLE_BANNERS[k], "title", b);
    put_sprite(pack, TITLE_NAME_PLATES[k], "title", name_plate(k));
  }
  Canvas tall = tall_picture();
  put_screen(pack, TITLE_TALL_PICTURE, "title", tall);
  put_sprite(pack, TITLE_TRAVELLER, "title", traveller_frame());
  put_anim(pack, TITLE_LOGO_SPRITE, "title", title_logo());
  put_screen(pack, TITLE_PICTURE, "title", title_picture(tall));
}

Canvas small_text(const std::string& s, uint32_t colour) {
  return text_picture(s, label_style(colour));
}

void add_credit_display(Pack& pack) {
  put_sprite(pack, CREDIT_LABEL_ID, "credits", small_text("CREDIT", pal::WHITE));
  for (int d = 0; d < 10; d++) {
    put_sprite(pack, CREDIT_DIGIT_IDS[d], "credits",
               small_text(std::string(1, '0' + d), pal::WHITE));
  }
  for (int d = 0; d < 6; d++) {
    put_sprite(pack, FRACTION_DIGIT_IDS[d], "credits",
               small_text(std::string(1, '0' + d), pal::AQUA));
  }
  put_sprite(pack, FRACTION_LEFT_ID, "credits", small_text("(", pal::AQUA));
  put_sprite(pack, FRACTION_SEPARATOR_ID, "credits", small_text("/", pal::AQUA));
  put_sprite(pack, FRACTION_RIGHT_ID, "credits", small_text(")", pal::AQUA));
  put_sprite(pack, PROMPT_NO_CREDIT_ID, "credits", small_text("INSERT COIN", pal::YELLOW));
  put_sprite(pack, PROMPT_FREE_PLAY_ID, "credits", small_text("FREE PLAY", pal::LIME));
  put_sprite(pack, PROMPT_START_ID, "credits", small_text("PRESS START", pal::CREAM));
}

}  // namespace

void add_front_pictures(Pack& pack) {
  put_screen(pack, LOGO_PICTURES[0], "logos", logo_maker());
  put_screen(pack, LOGO_PICTURES[1], "logos", logo_game());
  add_title(pack);
  add_credit_display(pack);
}
