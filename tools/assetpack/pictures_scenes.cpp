// The scenes around the battles: character selection, item shop, versus map selection, the
// how-to-play overlays, continue, game over, and the ending with its credits font.
#include <array>
#include <cmath>

#include "battle/tank.h"
#include "scenes/endgame.h"
#include "scenes/ending_art.h"
#include "scenes/howto_art.h"
#include "scenes/mapselect_art.h"
#include "scenes/select_art.h"
#include "scenes/shop_art.h"
#include "tools/assetpack/art.h"
#include "tools/assetpack/mini_font.h"
#include "tools/assetpack/pictures.h"

namespace {

constexpr std::array<uint32_t, 2> SLOT_COLOURS = {pal::CORAL, pal::SKY};

Canvas backdrop(uint32_t top, uint32_t bottom, uint32_t seed) {
  Canvas c(320, 240);
  gradient_rect(c, 0, 0, 320, 240, top, bottom);
  // Faint slanted bands, lit once where they cross, so that the ground stays plain enough for
  // the texts the scenes print over it.
  Rng rng(seed);
  std::vector<uint8_t> lit(320 * 240, 0);
  for (int i = 0; i < 14; i++) {
    int x = rng.below(360) - 20, w = 20 + rng.below(40);
    for (int y = 0; y < 240; y++) {
      for (int k = std::max(0, x + y / 4); k < std::min(320, x + y / 4 + w); k++)
        lit[y * 320 + k] = 1;
    }
  }
  for (int y = 0; y < 240; y++) {
    for (int x = 0; x < 320; x++) {
      if (lit[y * 320 + x]) c.blend(x, y, 0x14FFFFFF);
    }
  }
  return c;
}

TextStyle plain(uint32_t colour) {
  TextStyle t = label_style(colour);
  t.edge = 0;
  t.shadow = pal::INK;
  return t;
}

Canvas cursor_frame(int w, int h, int slot) {
  Canvas c(w, h);
  uint32_t col = opaque(SLOT_COLOURS[slot]);
  frame_rect(c, 0, 0, w, h, opaque(pal::INK));
  frame_rect(c, 1, 1, w - 2, h - 2, col);
  frame_rect(c, 2, 2, w - 4, h - 4, col);
  frame_rect(c, 3, 3, w - 6, h - 6, opaque(pal::INK));
  // The tag sits in the bottom corner, where every cell keeps a plain ground for it.
  Canvas tag = mini_picture(slot ? "2P" : "1P", SLOT_COLOURS[slot], pal::INK);
  int tx = slot ? w - tag.w : 0, ty = h - tag.h - 1;
  fill_rect(c, tx, ty, tag.w, tag.h, opaque(pal::INK));  // a notch in the frame for the tag
  blit(c, tag, tx, ty);
  return c;
}

void add_select(Pack& pack) {
  Canvas bg = backdrop(pal::NAVY, pal::PLUM, 31);
  draw_text_centred(bg, 160, 19, "CHOOSE YOUR TANK", title_style(2, pal::CREAM, pal::AMBER));
  for (int i = 0; i < 12; i++) {
    const CellPosition& p = SELECT_CELLS[i];
    panel_box(bg, p.x + 1, p.y + 1, SELECT_CELL_W - 2, SELECT_CELL_H - 2,
              shade(tank_colour(i), -120));
    blit(bg, tank_standing(i), p.x + 2, p.y - 4);
  }
  panel_box(bg, SELECT_RANDOM_CELL.x + 1, SELECT_RANDOM_CELL.y + 1, SELECT_RANDOM_W - 2,
            SELECT_RANDOM_H - 2, pal::WINE);
  draw_text_centred(bg, SELECT_RANDOM_CELL.x + 21, 66, "?",
                    title_style(3, pal::YELLOW, pal::ORANGE));
  for (int b = 0; b < 6; b++) {
    int y = 160 + 10 * b;
    fill_rect(bg, 59, y - 1, 82, 7, opaque(pal::INK));
    fill_rect(bg, 179, y - 1, 82, 7, opaque(pal::INK));
    draw_text(bg, 30, y - 1, SELECT_STAT_LABELS[b], plain(pal::MIST));
    draw_text(bg, 266, y - 1, SELECT_STAT_LABELS[b], plain(pal::MIST));
  }
  draw_text_centred(bg, 160, 168, "TIME", plain(pal::AMBER));
  put_screen(pack, SELECT_BACKGROUND, "select", bg);
  for (int s = 0; s < 2; s++) {
    put_sprite(pack, SELECT_CURSORS[s], "select", cursor_frame(SELECT_CELL_W, SELECT_CELL_H, s));
    put_sprite(pack, SELECT_RANDOM_CURSORS[s], "select",
               cursor_frame(SELECT_RANDOM_W, SELECT_RANDOM_H, s));
  }
  for (int k = 0; k < 12; k++) {
    put_sprite(pack, SELECT_NAMES[k], "select",
               text_picture(CHARACTER_NAMES[k], plain(pal::YELLOW)));
  }
  Canvas bar(80, 6);
  for (int x = 0; x < 80; x++) {
    uint32_t col = mix(pal::TEAL, pal::LIME, x * 256 / 79);
    for (int y = 0; y < 6; y++)
      bar.set(x, y, opaque(y == 0 ? shade(col, 100) : (y == 5 ? shade(col, -60) : col)));
  }
  put_sprite(pack, SELECT_STAT_BAR, "select", bar);
}

Canvas item_cell(int item) {
  Canvas c(40, 36);
  blit(c, scaled(item_glyph(item), 2), 8, 0);
  std::string price = std::to_string(ITEM_PRICES[item]);
  mini_text(c, 19 - mini_width(price) / 2, 26, price, pal::CREAM, pal::INK);
  return c;
}

constexpr int PANEL_TOP = 16;

Canvas shop_panel(int n) {
  Canvas c(SHOP_PANEL_W[n], SHOP_PANEL_H[n]);
  // The side panels start under the join prompts' row, the middle one inside the gap between
  // the prompts.
  if (n == 0 || n == 2)
    panel_box(c, 1, PANEL_TOP, c.w - 2, c.h - PANEL_TOP - 1, pal::SLATE);
  else if (n == 1)
    panel_box(c, 3, 1, c.w - 6, c.h - 2, pal::UMBER);
  else
    panel_box(c, 1, 1, c.w - 2, c.h - 2, pal::SLATE);
  if (n == 0 || n == 2) {
    int ox = n == 0 ? 3 : 238 - 234;
    draw_text_centred(c, c.w / 2, 22, n == 0 ? "1P ITEMS" : "2P ITEMS", plain(SLOT_COLOURS[n / 2]));
    for (int k = 0; k < 4; k++) {
      fill_rect(c, ox + (k % 2) * 41, 38 + (k / 2) * 37, 40, 36, opaque(pal::INK));
    }
    draw_text_centred(c, c.w / 2, 110, "POINTS", plain(pal::MIST));
    fill_rect(c, 4, 119, c.w - 8, 14, opaque(pal::INK));
  } else if (n == 1) {
    draw_text_centred(c, c.w / 2, 10, "ITEM SHOP", plain(pal::YELLOW));
    for (int i = 0; i < 12; i++) {
      int x = SHOP_GRID[i].x - 92, y = SHOP_GRID[i].y;
      fill_rect(c, x, y, 40, 36, opaque(pal::NIGHT));
      if (i < 11)
        blit(c, item_cell(i), x, y);
      else
        draw_text_centred(c, x + 20, y + 14, "EXIT", plain(pal::CORAL));
    }
  } else {
    draw_text_centred(c, 158, 10, "TIME", plain(pal::AMBER));
    // The panel runs into the screen's footer band: no bottom edge under the credit display.
    fill_rect(c, 1, c.h - 3, c.w - 2, 3, opaque(pal::SLATE));
  }
  return c;
}

// The card keeps to columns 15-115 of its 124: drawn for either player, it then stays clear of
// the credit display's label (from x 124) and digits (to x 205).
constexpr int CARD_X0 = 15, CARD_X1 = 115;

Canvas description(int item) {
  Canvas c(124, 40);
  panel_box(c, CARD_X0 + 1, 1, CARD_X1 - CARD_X0 - 1, 38, pal::NIGHT);
  int x = CARD_X0 + 4;
  mini_text(c, x, 4, ITEM_NAMES[item], pal::YELLOW, pal::INK);
  std::string lines = ITEM_LINES[item];
  size_t cut = lines.find('\n');
  mini_text(c, x, 13, lines.substr(0, cut), pal::WHITE, pal::INK);
  mini_text(c, x, 21, lines.substr(cut + 1), pal::WHITE, pal::INK);
  mini_text(c, x, 30, std::to_string(ITEM_PRICES[item]) + " PTS", pal::AQUA, pal::INK);
  return c;
}

void add_shop(Pack& pack) {
  Canvas bg = backdrop(pal::UMBER, pal::INK, 41);
  fill_rect(bg, 0, 229, 320, 11, opaque(pal::SLATE));  // the footer the bottom panel runs into
  put_screen(pack, SHOP_BACKGROUND, "shop", bg);
  for (int n = 0; n < 4; n++) put_sprite(pack, SHOP_PANELS[n].picture, "shop", shop_panel(n));
  for (int i = 0; i < 11; i++) {
    put_sprite(pack, SHOP_DESCRIPTIONS[i], "shop", description(i));
    Canvas icon(40, 36);
    panel_box(icon, 2, 2, 36, 32, pal::SLATE);
    blit(icon, scaled(item_glyph(i), 2), 8, 6);
    put_sprite(pack, SHOP_ITEM_ICONS[i], "shop", icon);
  }
  for (int s = 0; s < 2; s++) put_sprite(pack, SHOP_CURSORS[s], "shop", cursor_frame(40, 36, s));
  TextStyle money = label_style(pal::YELLOW);
  for (int d = 0; d < 10; d++)
    put_sprite(pack, MONEY_DIGITS[d], "shop", text_picture(std::to_string(d), money));
  Canvas mark(9, 10);
  fill_circle(mark, 4, 5, 4, opaque(pal::AMBER));
  fill_rect(mark, 3, 3, 1, 5, opaque(pal::UMBER));
  fill_rect(mark, 4, 3, 2, 1, opaque(pal::UMBER));
  fill_rect(mark, 4, 5, 2, 1, opaque(pal::UMBER));
  mark.set(6, 4, opaque(pal::UMBER));
  outline(mark, pal::INK);
  put_sprite(pack, MONEY_MARK, "shop", mark);
}

void add_mapselect(Pack& pack) {
  Canvas bg = backdrop(pal::DEEP_TEAL, pal::NAVY, 51);
  draw_text_centred(bg, 160, 8, "VERSUS", title_style(2, pal::CREAM, pal::AMBER));
  panel_box(bg, 81, 132, 158, 81, pal::SLATE);  // ends above the credit display
  draw_text(bg, 4, 112, "PICK THE BATTLEFIELD", plain(pal::MIST));
  draw_text(bg, 226, 24, "TIME", plain(pal::AMBER));
  put_screen(pack, MAPSELECT_BACKGROUND, "mapselect", bg);
  Canvas plate(MAPSELECT_PLATE_W, 26);
  panel_box(plate, 1, 1, MAPSELECT_PLATE_W - 2, 24, pal::WINE);
  // Left of the map name (which the scene prints at x 30).
  mini_text(plate, 8, 13, "MAP", pal::AMBER, pal::INK);
  put_sprite(pack, MAPSELECT_TITLE_PLATE, "mapselect", plate);
  for (int i = 0; i < 13; i++) {
    put_sprite(pack, MAP_NAMES[i], "mapselect", text_picture(MAP_TITLES[i], plain(pal::YELLOW)));
  }
}

void add_howto(Pack& pack) {
  for (int i = 0; i < 10; i++) {
    std::string text = HOWTO_CAPTION_TEXTS[i];
    size_t cut = text.find('\n');
    Canvas c(146, 28);
    fill_rect(c, 0, 0, 146, 28, 0xFF140F1E);
    frame_rect(c, 0, 0, 146, 28, opaque(pal::AMBER));
    draw_text(c, 5, 4, text.substr(0, cut), plain(pal::WHITE));
    draw_text(c, 5, 15, text.substr(cut + 1), plain(pal::YELLOW));
    put_sprite(pack, HOWTO_CAPTION_ROW[i], "howto", c);
  }
  Anim stick;
  stick.ms = {200};
  const int dx[5] = {0, -5, 5, 0, 0}, dy[5] = {0, 0, 0, -5, 5};
  for (int f = 0; f < HOWTO_STICK_FRAMES; f++) {
    Canvas c(30, 30);
    fill_ellipse(c, 15, 22, 13, 6, opaque(pal::INK));
    fill_ellipse(c, 15, 21, 12, 5, opaque(pal::SLATE));
    thick_line(c, 15, 21, 15 + dx[f], 11 + dy[f], 2, opaque(pal::SILVER));
    fill_circle(c, 15 + dx[f], 9 + dy[f], 5, opaque(pal::INK));
    fill_circle(c, 15 + dx[f], 9 + dy[f], 4, opaque(pal::RED));
    c.set(13 + dx[f], 7 + dy[f], opaque(pal::WHITE));
    stick.frames.push_back(c);
  }
  put_anim(pack, HOWTO_HINTS[0].picture, "howto", stick);
  for (int b = 1; b <= 2; b++) {
    Anim a;
    a.ms = {200};
    for (int f = 0; f < HOWTO_BUTTON_FRAMES; f++) {
      Canvas c(26, 26);
      fill_circle(c, 12, 14, 11, opaque(pal::INK));
      fill_circle(c, 12, 13 + f, 10, opaque(b == 1 ? pal::RED : pal::BLUE));
      fill_circle(c, 12, 12 + f * 2, 8, opaque(shade(b == 1 ? pal::RED : pal::BLUE, f ? -30 : 50)));
      draw_text_centred(c, 13, 8 + f * 2, std::to_string(b), plain(pal::WHITE));
      a.frames.push_back(c);
    }
    put_anim(pack, HOWTO_HINTS[b].picture, "howto", a);
  }
  // The title stands on a plate of its own: the battle view moves under it.
  Canvas title = text_picture("HOW TO PLAY", title_style(2, pal::CREAM, pal::AMBER));
  Canvas plate(title.w + 12, title.h + 8);
  panel_box(plate, 0, 0, plate.w, plate.h, pal::NIGHT);
  blit(plate, title, 6, 4);
  put_sprite(pack, HOWTO_TITLE_PLATE, "howto", plate);
}

void add_continue(Pack& pack) {
  Canvas bg = backdrop(pal::WINE, pal::INK, 61);
  draw_text_centred(bg, 160, 30, "CONTINUE?", title_style(3, pal::CREAM, pal::AMBER));
  panel_box(bg, 62, 94, 74, 76, pal::NIGHT);
  draw_text_centred(bg, 160, 180, "PRESS START", plain(pal::YELLOW));
  fill_rect(bg, 150, 194, 170, 4, opaque(pal::UMBER));
  put_screen(pack, CONTINUE_BACKGROUND, "continue", bg);
  for (int d = 0; d < 10; d++) {
    put_sprite(pack, CONTINUE_DIGITS[d], "continue",
               text_picture(std::to_string(d), title_style(6, pal::YELLOW, pal::RED)));
  }
  // A battered tank waving a white flag, swinging from one side to the other.
  Anim a;
  a.ax = 40;
  a.ay = 76;
  a.ms = {120};
  Canvas tank = scaled(tank_standing(0), 2);
  tint(tank, pal::SLATE, 110);
  for (int f = 0; f < 5; f++) {
    Canvas c(80, 77);
    blit(c, tank, 0, 1);
    double ang = (-30 + f * 15) * M_PI / 180;
    int px = 52, py = 40;
    int tx = px + static_cast<int>(28 * std::sin(ang)),
        ty = py - static_cast<int>(28 * std::cos(ang));
    thick_line(c, px, py, tx, ty, 2, opaque(pal::TAN));
    fill_polygon(c, {tx + 0.0, ty + 0.0, tx + 14.0, ty + 3.0 + f % 2, tx + 1.0, ty + 10.0},
                 opaque(pal::WHITE));
    a.frames.push_back(c);
  }
  put_anim(pack, CONTINUE_ANIMATION, "continue", a);
  Canvas over = backdrop(pal::INK, pal::WINE, 71);
  Canvas wreck = scaled(tank_standing(3), 3);
  tint(wreck, pal::INK, 170);
  blit(over, wreck, 100, 98);
  draw_text_centred(over, 160, 70, "GAME OVER", title_style(4, pal::CORAL, pal::WINE));
  put_screen(pack, GAME_OVER_PICTURE, "continue", over);
}

// The places of the credits lines that stand still over the last background while the credits
// pause (last line at y 144), each a little wider than the widest glyphs could make it.
std::vector<std::array<int, 4>> resting_credit_lines() {
  std::vector<std::array<int, 4>> boxes;
  std::string_view text = credits_text();
  const int lines = credits_line_count();
  for (int i = 0; i < lines; i++) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    int y = ENDING_REST_LAST_LINE_Y - CREDITS_LINE_HEIGHT * (lines - 1 - i);
    if (line.empty() || y < -CREDITS_LINE_HEIGHT) continue;
    int w = 11 * static_cast<int>(line.size());
    boxes.push_back({(322 - w) / 2 - 4, y - 4, w + 8, CREDITS_LINE_HEIGHT + 4});
  }
  return boxes;
}

bool inside_any(const std::vector<std::array<int, 4>>& boxes, int x, int y) {
  for (const auto& b : boxes) {
    if (x >= b[0] && x < b[0] + b[2] && y >= b[1] && y < b[1] + b[3]) return true;
  }
  return false;
}

// Three skies over one range of hills; the credit display (rows 216-234) always lies on the
// plain hillside, and no star shines where the last credits lines rest.
void add_ending(Pack& pack) {
  const std::vector<std::array<int, 4>> resting = resting_credit_lines();
  for (int p = 0; p < 3; p++) {
    int w = ENDING_BACKGROUND_WIDTHS[p];
    Canvas c(w, 240);
    uint32_t top = p == 0 ? pal::ORANGE : (p == 1 ? pal::SKY : pal::INK);
    uint32_t bottom = p == 0 ? pal::PLUM : (p == 1 ? pal::ICE : pal::NAVY);
    gradient_rect(c, 0, 0, w, 240, shade(top, -100), shade(bottom, -80));
    Rng rng(81 + p);
    for (int i = 0; i < 80; i++) {
      int y = rng.below(160);  // drawn before x, as the stars always were
      int x = rng.below(w);
      if (p != 2 || !inside_any(resting, x, y)) c.set(x, y, opaque(pal::MIST));
    }
    for (int x = 0; x < w; x++) {
      int hill = 200 - static_cast<int>(noise1(90 + p, x, 70) * 40);
      fill_rect(c, x, hill, 1, 240 - hill, opaque(shade(pal::PINE, -40)));
    }
    if (p == 1) {
      for (int k = 0; k < 13; k++)
        blit(c, tank_standing(k), 20 + k * 46,
             196 - 30 - static_cast<int>(noise1(91, 40 + k * 46, 70) * 40) + 8);
    }
    put_screen(pack, ENDING_BACKGROUNDS[p], "ending", c);
  }
  // The credits font: the built-in glyphs cut to their ink, lit gold, with a shadow.
  TextStyle t = label_style(pal::CREAM);
  t.top = pal::CREAM;
  t.bottom = pal::AMBER;
  t.edge = 0;
  t.shadow = pal::INK;
  std::string chars;
  for (char ch = 'A'; ch <= 'Z'; ch++) chars += ch;
  for (char ch = 'a'; ch <= 'z'; ch++) chars += ch;
  for (char ch = '0'; ch <= '9'; ch++) chars += ch;
  chars += "(),.";
  for (char ch : chars) {
    Canvas g = text_picture(std::string(1, ch), t);  // 9 x 9: glyph rows 0-7, shadow below
    int left = g.w, right = -1, topi = g.h, bottomi = -1;
    for (int y = 0; y < g.h; y++) {
      for (int x = 0; x < g.w; x++) {
        if (g.get(x, y) >> 24)
          left = std::min(left, x), right = std::max(right, x), topi = std::min(topi, y),
          bottomi = std::max(bottomi, y);
      }
    }
    bool descender = ch == 'g' || ch == 'p' || ch == 'q' || ch == 'y' || ch == 'j';
    // Descenders keep the glyph's own rows below a padded top so they hang under the line;
    // everything else is cut to its ink and sits on the line.
    int pad = ch == 'j' ? 3 : 0;
    int y0 = descender ? 0 : topi;
    Canvas out(right - left + 1, bottomi - y0 + 1 + pad);
    int shift = pad;
    for (int y = y0; y <= bottomi; y++) {
      for (int x = left; x <= right; x++) out.set(x - left, y - y0 + shift, g.get(x, y));
    }
    put_sprite(pack, credits_glyph(ch), "credits_font", out);
  }
}

}  // namespace

void add_scene_pictures(Pack& pack) {
  add_select(pack);
  add_shop(pack);
  add_mapselect(pack);
  add_howto(pack);
  add_continue(pack);
  add_ending(pack);
}
