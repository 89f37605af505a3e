// The pictures under the game's fixed texts: wherever a scene prints a prompt, the credit
// display, a join prompt, a map name or a cursor's player tag at a place of its own, the
// pictures the scene draws beneath are plain there, so no text ever prints over other text.
//
// The rule: compose the pictures a scene draws under a text (where the scene puts them at rest)
// and take the text picture's rectangle; its opaque pixels must all lie within a contrast ratio
// of 1.6 of each other (WCAG relative luminance). Lettering needs a ratio of 3 or more against
// its ground to be read at all, and a plate's bevel or a banner's outline is just as strong, so
// any letter, edge or sprite under the text breaks the rule, while flat fills, soft gradients
// and faint texture pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "battle/control.h"
#include "battle/map.h"
#include "cabinet/credits.h"
#include "match/hud_art.h"
#include "match/players.h"
#include "scenes/endgame.h"
#include "scenes/ending_art.h"
#include "scenes/howto_art.h"
#include "scenes/mapselect.h"
#include "scenes/mapselect_art.h"
#include "scenes/select_art.h"
#include "scenes/shop_art.h"
#include "scenes/start.h"
#include "scenes/title.h"
#include "scenes/title_art.h"
#include "tools/assetpack/decode.h"
#include "tools/assetpack/pack.h"

namespace {

constexpr double PLAIN_RATIO = 1.6;
constexpr int SCREEN_W = 320, SCREEN_H = 240;

const Pack& pictures() {
  static const Pack pack = [] {
    Pack p;
    pack_add_pictures(p);
    return p;
  }();
  return pack;
}

std::vector<Canvas> frames(ResId id) {
  auto it = pictures().entries.find(id);
  std::vector<Canvas> out;
  if (it == pictures().entries.end()) return out;
  for (DecodedFrame& f : decode_picture(it->second)) out.push_back(std::move(f.pixels));
  return out;
}

Canvas picture(ResId id) {
  std::vector<Canvas> f = frames(id);
  return f.empty() ? Canvas{} : f[0];
}

struct Placed {
  ResId id;
  int x, y;
  bool mirrored = false;
  int frame = 0;
};

struct Box {
  int x, y, w, h;
};

double luminance(uint32_t argb) {
  double sum = 0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; i++) {
    double c = ((argb >> (16 - 8 * i)) & 0xFF) / 255.0;
    c = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    sum += weights[i] * c;
  }
  return sum;
}

Canvas compose(const std::vector<Placed>& under) {
  Canvas screen(SCREEN_W, SCREEN_H);
  for (const Placed& p : under) {
    std::vector<Canvas> f = frames(p.id);
    Canvas c = p.frame < static_cast<int>(f.size()) ? f[p.frame] : Canvas{};
    blit(screen, p.mirrored ? mirrored(c) : c, p.x, p.y);
  }
  return screen;
}

// The contrast ratio between the lightest and the darkest opaque pixel of the box.
double spread(const Canvas& screen, const Box& b) {
  double lo = 2, hi = -1;
  for (int y = b.y; y < b.y + b.h; y++) {
    for (int x = b.x; x < b.x + b.w; x++) {
      if (!screen.inside(x, y) || (screen.get(x, y) >> 24) == 0) continue;
      double l = luminance(screen.get(x, y));
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  }
  return hi < 0 ? 1.0 : (hi + 0.05) / (lo + 0.05);
}

Box box_of(const Placed& text) {
  Canvas c = picture(text.id);
  return {text.x, text.y, c.w, c.h};
}

// The credit display at its widest: label, two digits and the fraction line.
std::vector<Placed> credit_display() {
  std::vector<Placed> t = {{CREDIT_LABEL_ID, CREDIT_LABEL_X, CREDIT_LABEL_Y}};
  for (int x : CREDIT_DIGIT_X) t.push_back({CREDIT_DIGIT_IDS[8], x, CREDIT_DIGIT_Y});
  const ResId fraction[5] = {FRACTION_LEFT_ID, FRACTION_DIGIT_IDS[4], FRACTION_SEPARATOR_ID,
                             FRACTION_DIGIT_IDS[5], FRACTION_RIGHT_ID};
  for (int i = 0; i < 5; i++) t.push_back({fraction[i], CREDIT_FRACTION_X[i], CREDIT_FRACTION_Y});
  return t;
}

std::vector<Placed> attract_prompts() {
  return {{PROMPT_NO_CREDIT_ID, ATTRACT_PROMPT_X, ATTRACT_PROMPT_Y},
          {PROMPT_FREE_PLAY_ID, ATTRACT_FREE_PLAY_X, ATTRACT_PROMPT_Y}};
}

std::vector<Placed> join_prompts() {
  std::vector<Placed> t;
  for (int slot = 0; slot < 2; slot++) {
    for (ResId id : {PROMPT_NO_CREDIT_ID, PROMPT_START_ID, PROMPT_FREE_PLAY_ID})
      t.push_back({id, JOIN_PROMPT_POS[slot].x, JOIN_PROMPT_POS[slot].y});
  }
  return t;
}

std::vector<Placed> joined(std::vector<Placed> a, const std::vector<Placed>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void expect_plain(const std::string& scene, const std::vector<Placed>& under,
                  const std::vector<Placed>& texts) {
  Canvas screen = compose(under);
  for (const Placed& t : texts) {
    Box b = box_of(t);
    ASSERT_GT(b.w, 0) << scene << ": text picture " << std::hex << t.id << " is missing";
    EXPECT_LE(spread(screen, b), PLAIN_RATIO)
        << scene << ": the text " << std::hex << t.id << std::dec << " at (" << b.x << ", " << b.y
        << ") " << b.w << " x " << b.h << " prints over other marks (ratio " << spread(screen, b)
        << ")";
  }
}

// Where a banner of the parade comes to rest: it slides with the title's speed, slowing by an
// eighth every frame for 49 frames.
int banner_rest_x(bool from_right, int width) {
  double position = from_right ? SCREEN_W : -width;
  double velocity = (from_right ? -1 : 1) * title_banner_speed();
  for (int i = 0; i < 49; i++) {
    position += velocity;
    velocity *= 0.875;
  }
  return static_cast<int>(position);
}

TEST(Overprint, TitleParadeLeavesThePromptAndCreditDisplayPlain) {
  std::vector<Placed> texts = joined(attract_prompts(), credit_display());
  for (int f = 0; f < 5; f++) {
    expect_plain("title strip " + std::to_string(f),
                 {{TITLE_STRIPS[f], 0, TITLE_STRIP_LOWER_Y, true}}, texts);
  }
  // The lower banner of pair k is banner k + 1; pairs 0, 2 and 4 bring it from the left.
  for (int k = 0; k < TITLE_PAIRS_DONE; k += 2) {
    ResId banner = TITLE_BANNERS[k + 1], plate = TITLE_NAME_PLATES[k + 1];
    int width = picture(banner).w;
    int x = banner_rest_x(k % 4 != 0, width);
    int plate_x = x + (width - picture(plate).w) / 2;
    expect_plain("title banner " + std::to_string(k + 1),
                 {{TITLE_STRIPS[0], 0, TITLE_STRIP_LOWER_Y, true},
                  {banner, x, TITLE_BANNER_Y[1]},
                  {plate, plate_x, TITLE_PLATE_Y[1]}},
                 texts);
  }
}

// The logo phase holds the tall picture at row 480 while the logo sprite plays its frames at
// (94, 620) of the picture and the travelling star bobs 8 rows with each frame.
TEST(Overprint, TitleLogoPhaseLeavesThePromptAndCreditDisplayPlain) {
  constexpr int SCROLL = 480;
  std::vector<Placed> texts = joined(attract_prompts(), credit_display());
  const int logo_frames = static_cast<int>(frames(TITLE_LOGO_SPRITE).size());
  ASSERT_GE(logo_frames, 4);
  for (int f = 0; f < logo_frames; f++) {
    for (int bob = -8; bob <= 16; bob += 8) {
      expect_plain("title logo frame " + std::to_string(f),
                   {{TITLE_TALL_PICTURE, 0, -SCROLL},
                    {TITLE_TRAVELLER, 80, 574 + bob - SCROLL},
                    {TITLE_LOGO_SPRITE, 94, 620 - SCROLL, false, f}},
                   texts);
    }
  }
}

TEST(Overprint, TitleAndStartPictureLeaveThePromptsPlain) {
  std::vector<Placed> texts = joined(attract_prompts(), credit_display());
  for (ResId id : {PROMPT_NO_CREDIT_ID, PROMPT_START_ID, PROMPT_FREE_PLAY_ID})
    texts.push_back({id, (SCREEN_W - picture(id).w) / 2, START_PROMPT_Y});
  expect_plain("title picture", {{TITLE_PICTURE, 0, 0}}, texts);
}

TEST(Overprint, SelectionShopAndMapSelectionLeaveTheirTextsPlain) {
  std::vector<Placed> texts = joined(join_prompts(), credit_display());
  expect_plain("selection", {{SELECT_BACKGROUND, 0, 0}}, texts);
  std::vector<Placed> shop = {{SHOP_BACKGROUND, 0, 0},
                              {SHOP_PANELS[0].picture, 0, 0},
                              {SHOP_PANELS[1].picture, 92, 0},
                              {SHOP_PANELS[2].picture, 234, 0},
                              {SHOP_PANELS[3].picture, 2, 182}};
  expect_plain("shop", shop, texts);
  for (ResId d : SHOP_DESCRIPTIONS) {
    expect_plain("shop description",
                 joined(shop, {{d, SHOP_DESCRIPTION_X[0], SHOP_DESCRIPTION_Y},
                               {d, SHOP_DESCRIPTION_X[1], SHOP_DESCRIPTION_Y}}),
                 credit_display());
  }
  std::vector<Placed> names = credit_display();
  for (ResId n : MAP_NAMES) names.push_back({n, MAPSELECT_NAME_X, MAPSELECT_NAME_Y});
  expect_plain("map selection",
               {{MAPSELECT_BACKGROUND, 0, 0}, {MAPSELECT_TITLE_PLATE, 0, MAPSELECT_PLATE_Y}},
               names);
}

TEST(Overprint, BattleHudAndClosingScenesLeaveTheCreditDisplayPlain) {
  for (ResId panel : HUD_PANELS) expect_plain("hud panel", {{panel, 0, 184}}, credit_display());
  expect_plain("continue", {{CONTINUE_BACKGROUND, 0, 0}}, credit_display());
  expect_plain("game over", {{GAME_OVER_PICTURE, 0, 0}}, credit_display());
  expect_plain("new challenger", {{JOIN_SCREEN_PICTURE, 0, 0}}, credit_display());
}

// The ending's first and last backgrounds stand at x 0; the middle one slides from 0 to -320,
// a pixel a frame, so every one of its places passes under the credit display.
TEST(Overprint, EndingBackgroundsLeaveTheCreditDisplayPlain) {
  expect_plain("ending 0", {{ENDING_BACKGROUNDS[0], 0, 0}}, credit_display());
  expect_plain("ending 2", {{ENDING_BACKGROUNDS[2], 0, 0}}, credit_display());
  const int slide = ENDING_BACKGROUND_WIDTHS[1] - SCREEN_W;
  ASSERT_EQ(picture(ENDING_BACKGROUNDS[1]).w, ENDING_BACKGROUND_WIDTHS[1]);
  for (int x = 0; x >= -slide; x -= 4) {
    expect_plain("ending 1 at x " + std::to_string(x), {{ENDING_BACKGROUNDS[1], x, 0}},
                 credit_display());
  }
}

// A credits line as the scene lays it out: centred on 322 / 2, each glyph two pixels apart on
// its baseline (a character without a picture takes 8).
std::vector<Placed> credits_line(std::string_view line, int y) {
  auto width = [](char c) {
    ResId g = credits_glyph(c);
    return g ? picture(g).w + 2 : 8;
  };
  int w = 0;
  for (char c : line) w += width(c);
  std::vector<Placed> out;
  int x = (322 - w) >> 1;
  for (char c : line) {
    ResId g = credits_glyph(c);
    if (g) {
      int h = picture(g).h;
      bool hangs = h > 8 && (c == 'g' || c == 'p' || c == 'q' || c == 'y' || c == 'j');
      out.push_back({g, x, y + (hangs ? (c == 'j' ? -3 : 0) : 8 - h)});
    }
    x += width(c);
  }
  return out;
}

// While the credits pause (last line at y 144) the lines on screen stand still over the last
// background for three seconds.
TEST(Overprint, EndingLeavesTheRestingCreditsLinesPlain) {
  std::string_view text = credits_text();
  const int lines = credits_line_count();
  std::vector<Placed> resting;
  for (int i = 0; i < lines; i++) {
    size_t end = text.find('\n');
    int y = ENDING_REST_LAST_LINE_Y - CREDITS_LINE_HEIGHT * (lines - 1 - i);
    if (y > -CREDITS_LINE_HEIGHT) resting = joined(resting, credits_line(text.substr(0, end), y));
    text.remove_prefix(end + 1);
  }
  ASSERT_GE(resting.size(), 20u);
  expect_plain("ending 2, credits at rest", {{ENDING_BACKGROUNDS[2], 0, 0}}, resting);
}

// The how-to captions and the title plate stand over a moving battle view: each is a plate of
// its own, opaque in every pixel of its rectangle.
TEST(Overprint, HowToCaptionsAndTitleCarryTheirOwnPlates) {
  std::vector<ResId> plates(HOWTO_CAPTION_ROW.begin(), HOWTO_CAPTION_ROW.end());
  plates.push_back(HOWTO_TITLE_PLATE);
  for (ResId id : plates) {
    Canvas c = picture(id);
    ASSERT_GT(c.w, 0) << std::hex << id;
    int see_through = 0;
    for (uint32_t p : c.px) see_through += (p >> 24) != 0xFF;
    EXPECT_EQ(see_through, 0) << "how-to picture " << std::hex << id << " lets the battle through";
  }
}

// A free human slot's join prompt blinks at the top of the battle view. While a turn's camera
// rests on a tank (the tank stands on the surface of any column from 100 to 1100, the camera
// centres it within the world) the background window under the prompt is plain: no star, cloud
// bank or ridge line behind the letters. The ground itself can rise into those rows beside a
// deep valley; that is the battlefield, not a picture the prompt could be kept off.
TEST(Overprint, BattleBackgroundsLeaveTheJoinPromptsPlainAtATurnsCamera) {
  const std::vector<Placed> prompts = join_prompts();
  for (int map = 1; map <= MAP_COUNT; map++) {
    Canvas ground = picture(MAP_TABLE[map - 1].ground);
    Canvas background = picture(MAP_TABLE[map - 1].background);
    ASSERT_GT(ground.w, 0) << "map " << map;
    const int top = WORLD_HEIGHT - ground.h;
    int failures = 0;
    for (int x = 100; x <= 1100; x += 5) {
      int surface = 0;
      while (surface < ground.h && (ground.get(x, surface) >> 24) == 0) surface++;
      int cx = std::clamp(x - VIEW_WIDTH / 2, 0, WORLD_WIDTH - VIEW_WIDTH);
      int cy = std::clamp(top + surface - 98, 0, WORLD_HEIGHT - VIEW_HEIGHT);
      Canvas view(SCREEN_W, SCREEN_H);
      blit(view, background, -cx / 2, -cy / 2);
      for (const Placed& t : prompts) {
        Box b = box_of(t);
        if (spread(view, b) > PLAIN_RATIO && failures++ < 3) {
          ADD_FAILURE() << "map " << map << ", camera (" << cx << ", " << cy
                        << "): the join prompt at (" << b.x << ", " << b.y
                        << ") prints over the background (ratio " << spread(view, b) << ")";
        }
      }
    }
    EXPECT_EQ(failures, 0) << "map " << map;
  }
}

// A cursor's player tag is the mark inside its four-pixel frame; what the cell shows under it
// stays plain.
Box tag_box(ResId cursor, int x, int y) {
  Canvas c = picture(cursor);
  int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
  for (int cy = 4; cy < c.h - 4; cy++) {
    for (int cx = 4; cx < c.w - 4; cx++) {
      if ((c.get(cx, cy) >> 24) == 0) continue;
      x0 = std::min(x0, cx), y0 = std::min(y0, cy), x1 = std::max(x1, cx), y1 = std::max(y1, cy);
    }
  }
  return x1 < 0 ? Box{x, y, 0, 0} : Box{x + x0, y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

void expect_tags_plain(const std::string& scene, const Canvas& screen, ResId cursor, int x, int y) {
  Box b = tag_box(cursor, x, y);
  ASSERT_GT(b.w, 0) << scene << ": the cursor has no tag";
  EXPECT_LE(spread(screen, b), PLAIN_RATIO)
      << scene << ": the cursor tag at (" << b.x << ", " << b.y << ") covers other marks";
}

TEST(Overprint, CursorTagsLeaveTheCellsPlainUnderThem) {
  Canvas select = compose({{SELECT_BACKGROUND, 0, 0}});
  for (int s = 0; s < 2; s++) {
    for (const CellPosition& p : SELECT_CELLS)
      expect_tags_plain("selection cell", select, SELECT_CURSORS[s], p.x, p.y);
    expect_tags_plain("random cell", select, SELECT_RANDOM_CURSORS[s], SELECT_RANDOM_CELL.x,
                      SELECT_RANDOM_CELL.y);
  }
  Canvas shop = compose({{SHOP_BACKGROUND, 0, 0}, {SHOP_PANELS[1].picture, 92, 0}});
  for (int s = 0; s < 2; s++) {
    for (const ShopCell& cell : SHOP_GRID)
      expect_tags_plain("shop cell", shop, SHOP_CURSORS[s], cell.x, cell.y);
  }
}

// The rule itself: a picture with a letter under the text fails, a flat one passes.
TEST(Overprint, TheRuleTellsLetteringFromAPlainGround) {
  Canvas flat(40, 12, opaque(pal::NAVY));
  EXPECT_LE(spread(flat, {0, 0, 40, 12}), PLAIN_RATIO);
  gradient_rect(flat, 0, 0, 40, 12, pal::INK, pal::NIGHT);
  EXPECT_LE(spread(flat, {0, 0, 40, 12}), PLAIN_RATIO);
  draw_text(flat, 2, 2, "ROC", TextStyle{});
  EXPECT_GT(spread(flat, {0, 0, 40, 12}), PLAIN_RATIO);
  EXPECT_LE(spread(flat, {30, 0, 10, 12}), PLAIN_RATIO);
}

}  // namespace
