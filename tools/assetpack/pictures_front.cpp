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
  gradient_rect(c, 0, 60, 320, 120, pal::NIGHT, pal::INK);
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

// The tall picture's sky, hills and ground (320 x 720); its top 240 rows are the title.
Canvas tall_picture() {
  Canvas c(320, TITLE_TALL_HEIGHT);
  gradient_rect(c, 0, 0, 320, 300, pal::INK, pal::NAVY);
  gradient_rect(c, 0, 300, 320, 300, pal::NAVY, pal::MAGENTA);
  gradient_rect(c, 0, 600, 320, 120, pal::MAGENTA, pal::ORANGE);
  starfield(c, 5, 220, 0, 420);
  fill_circle(c, 250, 560, 30, opaque(pal::CREAM));
  ridge(c, 21, 640, 90, 90, shade(pal::PLUM, -30));
  ridge(c, 22, 672, 50, 60, pal::PLUM);
  ridge(c, 23, 704, 16, 50, pal::PINE);
  fill_rect(c, 0, 697, 320, 23, opaque(pal::PINE));
  fill_rect(c, 0, 697, 320, 2, opaque(pal::GREEN));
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

Canvas traveller_frame() {
  Canvas c(16, 16);
  fill_circle(c, 8, 8, 7, 0x70FFC040);
  star(c, 8, 8, 7.5, pal::YELLOW);
  c.set(7, 6, opaque(pal::WHITE));
  return c;
}

Anim title_logo() {
  Anim a;
  a.ax = 0;
  a.ay = 0;
  a.ms = {200};
  Canvas tank = scaled(tank_standing(0), 2);
  for (int f = 0; f < 4; f++) {
    Canvas c(96, 80);
    blit(c, tank, 14, 0);
    // The muzzle sits at (44, 26): the glow gathers, and frame 3 is the shot.
    int r = f == 3 ? 9 : 2 + 2 * f;
    if (f == 3) fill_circle(c, 40, 22, r + 2, opaque(pal::ORANGE));
    fill_circle(c, 40, 22, r, opaque(f == 3 ? pal::CREAM : pal::AMBER));
    a.frames.push_back(c);
  }
  return a;
}

Canvas strip(int f) {
  Canvas c(320, 88, opaque(pal::NIGHT));
  for (int x = -88; x < 320 + 88; x++) {
    int band = ((x + f * 8) / 16) % 3;
    if (band < 0) band += 3;
    uint32_t col = band == 0 ? pal::PLUM : (band == 1 ? pal::NAVY : pal::NIGHT);
    for (int y = 0; y < 88; y++) c.set(x + y / 2, y, opaque(col));
  }
  for (int y : {2, 85}) fill_rect(c, 0, y, 320, 1, opaque(pal::AMBER));
  return c;
}

constexpr std::array<const char*, 10> TAGLINES = {
    "STEADY ALL ROUNDER", "POISON SPECIALIST", "LONG RANGE GUNNER", "ROCKET BRAWLER",
    "GAS AND MORTARS",    "BOUNCE AND SEEK",   "THREE AT ONCE",     "FAST AND LIGHT",
    "DIGS AND MINES",     "STRIKES FROM ABOVE"};

Canvas banner(int kind) {
  Canvas c(224, 88);
  uint32_t col = tank_colour(kind);
  gradient_rect(c, 0, 0, 224, 88, shade(col, -60), shade(col, -170));
  for (int x = 0; x < 224; x += 12) {
    for (int y = 0; y < 88; y++) c.blend(x + y / 3, y, 0x30FFFFFF);
  }
  frame_rect(c, 0, 0, 224, 88, opaque(pal::INK));
  frame_rect(c, 1, 1, 222, 86, opaque(tank_accent(kind)));
  Canvas tank = scaled(tank_standing(kind), 2);
  blit(c, tank, 4, 6);
  draw_text(c, 92, 18, CHARACTER_NAMES[kind], title_style(2, pal::CREAM, pal::AMBER));
  TextStyle t = label_style(pal::WHITE);
  draw_text(c, 92, 46, shot_name(2 * kind), t);
  draw_text(c, 92, 60, shot_name(2 * kind + 1), t);
  return c;
}

Canvas name_plate(int k) {
  TextStyle t = label_style(pal::CREAM);
  Canvas text = text_picture(TAGLINES[k], t);
  Canvas c(text.w + 8, 16);
  panel_box(c, 1, 1, c.w - 2, 14, pal::WINE);
  blit(c, text, 4, 3);
  return c;
}

void add_title(Pack& pack) {
  for (int f = 0; f < 5; f++) put_screen(pack, TITLE_STRIPS[f], "title", strip(f));
  for (int k = 0; k < 10; k++) {
    Canvas b = banner(TITLE_BANNER_KINDS[k]);
    put_sprite(pack, TITLE_BANNERS[k], "title", b);
    put_sprite(pack, TITLE_NAME_PLATES[k], "title", name_plate(k));
  }
  Canvas tall = tall_picture();
  put_screen(pack, TITLE_TALL_PICTURE, "title", tall);
  put_sprite(pack, TITLE_TRAVELLER, "title", traveller_frame());
  put_anim(pack, TITLE_LOGO_SPRITE, "title", title_logo());
  Canvas title(320, 240);
  for (int y = 0; y < 240; y++) {
    for (int x = 0; x < 320; x++) title.px[y * 320 + x] = tall.px[y * 320 + x];
  }
  blit(title, traveller_frame(), 122, 82);
  put_screen(pack, TITLE_PICTURE, "title", title);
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
