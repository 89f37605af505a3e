/*
 * Runs the item shop. scene_shop loops: shop_frame draws and counts down, then shop_input sends
 * each active human's presses to buying, selling or moving the cursor. All state sits in the
 * file-level shop, so shop_setup must run first; it loads each active human's money from the
 * player record and items from the tank. Until the sliding panels arrive, neither input nor the
 * countdown runs. shop_apply_items and shop_apply_money later copy the result back; the CPU and
 * the demo and howto modes take fixed or random items instead.
 */
#include "scenes/shop.h"

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/control.h"
#include "cabinet/credits.h"
#include "core/mode.h"
#include "core/poll.h"
#include "core/sys.h"
#include "input/inp.h"
#include "match/join.h"
#include "match/match.h"
#include "match/players.h"
#include "match/rng.h"
#include "scenes/select.h"
#include "scenes/select_art.h"
#include "scenes/shop_art.h"

namespace {

constexpr int SFX_MOVE = 259;
constexpr int SFX_BUY = 260;
constexpr int MUSIC_SHOP = 37;

constexpr int START_SECONDS = 20;
constexpr int SECOND_FRAMES = 60;  // the frame counter passes this once a second (61 frames)
constexpr int PANEL_STEPS = 23;
constexpr int HUMANS = 2;
constexpr int MONEY_LIMIT = 100000000;  // eight digits at most
constexpr int DIGIT_SPACING = 8;

struct ScreenPoint {
  int x, y;
};
constexpr std::array<ScreenPoint, HUMANS> DESCRIPTION_POS = {
    {{SHOP_DESCRIPTION_X[0], SHOP_DESCRIPTION_Y}, {SHOP_DESCRIPTION_X[1], SHOP_DESCRIPTION_Y}}};
constexpr std::array<ScreenPoint, HUMANS> MONEY_POS = {{{66, 121}, {302, 121}}};
constexpr ScreenPoint SECONDS_POS = {142, 205};
// draw_panels, setup_panels and description_of index these tables by loop counts and item kinds,
// so their sizes must match.
static_assert(SHOP_PANELS.size() == 4 && SHOP_DESCRIPTIONS.size() == SHOP_ITEM_KINDS);

constexpr int EMPTY = -1;
using ItemRow = std::array<int32_t, SHOP_OWNED>;
// What the CPU carries into each stage's match, stages 1-12.
constexpr std::array<ItemRow, 12> CPU_ITEMS = {{
    {4, 3, EMPTY, EMPTY},
    {2, 4, 3, EMPTY},
    {1, 8, 3, EMPTY},
    {1, 2, EMPTY, EMPTY},
    {1, 1, EMPTY, EMPTY},
    {1, 1, EMPTY, EMPTY},
    {2, 4, 3, EMPTY},
    {2, 4, 3, EMPTY},
    {2, 4, 3, EMPTY},
    {1, 1, 1, EMPTY},
    {1, 1, 1, 1},
    {2, 1, 3, 4},
}};
constexpr ItemRow HOWTO_ITEMS = {0, 1, 2, 3};

// (1 - 0.875^n) x 8: the distance a step of 1 covers when it shrinks by 7/8 over n frames.
constexpr double ease_span(int n) {
  // ease_span(22): 0.875^22 ≈ 0.053, so the span is about 7.58.
  double p = 1.0;
  for (int i = 0; i < n; i++) p *= 0.875;
  return (1.0 - p) * 8.0;
}

ShopSlot empty_slot() {
  ShopSlot s{};
  s.owned.fill(EMPTY);
  return s;
}

struct ShopState {
  // Starting from empty_slot means every owned place reads EMPTY before setup_slot runs.
  std::array<ShopSlot, HUMANS> slots = {empty_slot(), empty_slot()};
  std::array<SlidePanel, 4> panels{};
  // Every panel starts with the same step count, so all arrive on the same frame; the first one
  // found done sets the flag.
  int panels_done = 0;
  int seconds = START_SECONDS;
  int frame = 0;
};

ShopState shop;

int human_slot(int slot) {
  return slot >= 0 && slot < HUMANS;
}

// C++ % keeps the sign of t, so n is added back; wrap(-1, 12) is 11 and wrap(-3, 4) is 1.
int wrap(int t, int n) {
  return ((t % n) + n) % n;
}

// Inactive slots count as finished, so this returns 1 when no slot is active.
int all_finished() {
  for (int s = 0; s < HUMANS; s++) {
    if (player_slot_active(s) && !shop.slots[s].finished) return 0;
  }
  return 1;
}

int first_empty_place(const ShopSlot& c) {
  for (int p = 0; p < SHOP_OWNED; p++) {
    if (c.owned[p] == EMPTY) return p;
  }
  return -1;
}

// The exit cell 11 and EMPTY (-1) both give 0, which draw_slot reads as no description.
ResId description_of(int kind) {
  return kind >= 0 && kind < SHOP_ITEM_KINDS ? SHOP_DESCRIPTIONS[kind] : 0;
}

void rebuild_digits(ShopSlot& c) {
  shop_money_digits(c.money, c.money_digits);
}

// --- Set-up and drawing --------------------------------------------------------------------

void setup_panels() {
  constexpr double span = ease_span(22);
  for (int i = 0; i < 4; i++) {
    const ShopPanel& p = SHOP_PANELS[i];
    SlidePanel& s = shop.panels[i];
    s.x = p.start_x;
    s.y = p.start_y;
    s.pos_x = p.start_x;
    s.pos_y = p.start_y;
    s.steps_left = PANEL_STEPS;
    // Panel 0: 86 / 7.58 ≈ 11.35 px on the first frame. Over 23 shrinking steps it moves about
    // 86.6 px, so from -86 it ends near 0.6, truncated to x 0.
    s.step_x = gfx_width(p.picture) * p.dir_x / span;
    s.step_y = gfx_height(p.picture) * p.dir_y / span;
  }
}

void setup_slot(int slot) {
  ShopSlot& c = shop.slots[slot];
  // A player left on the owned list last time starts on the grid like everyone else.
  c.list = SHOP_LIST_GRID;
  // Puts the cursor on grid cell 0 with its description; this also plays the move sound.
  shop_move(slot, 0);
  c.finished = 0;
  c.blink = 0;
  c.cursor_picture = SHOP_CURSORS[slot];
  c.money = player_record(slot)->score;
  const TankRecord* t = player_tank(slot);
  for (int p = 0; p < SHOP_OWNED; p++) c.owned[p] = t->items[p];
  rebuild_digits(c);
}

// Each panel slides in by its own size; 1 once every panel has arrived.
void draw_panels() {
  for (int i = 0; i < 4; i++) {
    SlidePanel& s = shop.panels[i];
    gfx_draw(s.x, s.y, SHOP_PANELS[i].picture);
    // The frame after the last step still draws the panel at its final place.
    if (s.steps_left <= 0) {
      shop.panels_done = 1;
      continue;
    }
    s.steps_left--;
    s.pos_x += s.step_x;
    s.pos_y += s.step_y;
    s.step_x *= 7 * 0.125;
    s.step_y *= 7 * 0.125;
    s.x = static_cast<int32_t>(s.pos_x);
    s.y = static_cast<int32_t>(s.pos_y);
  }
}

void draw_money(int slot) {
  const ShopSlot& c = shop.slots[slot];
  // The digits go right to left from the units; the first 0 entry ends them. For 2500: 0, 0, 5, 2,
  // then the mark at x 66, 58, 50, 42, 34.
  for (int k = 0; k < SHOP_MONEY_DIGITS && c.money_digits[k]; k++) {
    gfx_draw(MONEY_POS[slot].x - DIGIT_SPACING * k, MONEY_POS[slot].y, c.money_digits[k]);
  }
}

void draw_slot(int slot) {
  if (!player_slot_active(slot)) {
    scene_join_prompt_draw(slot);
    return;
  }
  ShopSlot& c = shop.slots[slot];
  for (int p = 0; p < SHOP_OWNED; p++) {
    const int kind = c.owned[p];
    if (kind < 0 || kind >= SHOP_ITEM_KINDS) continue;
    gfx_draw(SHOP_OWNED_PLACES[slot][p].x, SHOP_OWNED_PLACES[slot][p].y, SHOP_ITEM_ICONS[kind]);
  }
  if (!c.finished) {
    c.blink++;
    // The cursor is hidden on one frame in four.
    if (c.blink % 4 != 3) gfx_draw(c.cursor_x, c.cursor_y, c.cursor_picture);
  }
  if (c.description) gfx_draw(DESCRIPTION_POS[slot].x, DESCRIPTION_POS[slot].y, c.description);
  draw_money(slot);
}

// 1 when the time is up; nothing is bought for a player who has not finished.
int tick_countdown() {
  // The frame counter reaches 61 before it resets, so each second lasts 61 frames. The seconds run
  // 20 down to -1.
  if (++shop.frame > SECOND_FRAMES) {
    shop.frame = 0;
    shop.seconds--;
  }
  return shop.seconds < 0 ? 1 : 0;
}

}  // namespace

int scene_shop() {
  shop_setup();
  for (;;) {
    if (shop_frame()) return 1;
    credit_display_draw();
    sys_poll_input();
    sys_present();
    coin_poll();
    const int result = shop_input();
    if (result != SHOP_GOES_ON) return result;
  }
}

void shop_setup() {
  sys_set_scene(SCENE_SHOP);
  gfx_enter_scene();
  setup_panels();
  for (int s = 0; s < HUMANS; s++) {
    // An inactive slot keeps its old values; draw_slot shows only the join prompt for it.
    if (player_slot_active(s)) setup_slot(s);
  }
  shop.panels_done = 0;
  shop.frame = 0;
  shop.seconds = START_SECONDS;
  snd_play_scene_music(MUSIC_SHOP);
}

int shop_frame() {
  gfx_draw(0, 0, SHOP_BACKGROUND);
  draw_panels();
  // No controls and no countdown until the panels are in.
  if (!shop.panels_done) return 0;
  for (int s = 0; s < HUMANS; s++) draw_slot(s);
  // The digit is drawn before tick_countdown, so seconds is still 0 or more here. The frame that
  // takes it to -1 returns 1 and ends the scene.
  gfx_draw(SECONDS_POS.x, SECONDS_POS.y, SECONDS_DIGITS[shop.seconds]);
  return tick_countdown();
}

int shop_input() {
  if (!shop.panels_done) return SHOP_GOES_ON;
  for (int s = 0; s < HUMANS; s++) {
    // Joining is checked for every slot, even finished or inactive ones, and wins over any presses
    // that frame.
    if (join_edge(s)) {
      show_join_screen();
      return SHOP_NEWCOMER;
    }
    if (!player_slot_active(s) || shop.slots[s].finished) continue;
    // Slot 0 is handled before slot 1; a SHOP_DONE returns at once.
    if (shop_slot_input(s, scene_presses(s)) == SHOP_DONE) return SHOP_DONE;
  }
  return SHOP_GOES_ON;
}

int shop_slot_input(int slot, int presses) {
  if (!human_slot(slot)) return SHOP_GOES_ON;
  ShopSlot& c = shop.slots[slot];
  if (presses & (1 << BUTTON1)) {
    if (c.list == SHOP_LIST_GRID) {
      // The buy sound plays even when the purchase fails or the exit is taken.
      snd_play_sfx(SFX_BUY);
      if (shop_buy(slot, c.index)) return SHOP_DONE;
      // A player who just took the exit has nothing more to do this frame.
      if (c.finished) return SHOP_GOES_ON;
    } else {
      shop_sell(slot, c.index);
    }
  }
  if (presses & (1 << BUTTON2)) {
    // Switching lists always resets the cursor to index 0 of the new list.
    c.list = c.list == SHOP_LIST_GRID ? SHOP_LIST_OWNED : SHOP_LIST_GRID;
    shop_move(slot, 0);
  }
  // The grid has four rows of 3 and the owned list is 2 x 2. UP from grid index 1 gives -2, which
  // wraps to 10.
  const int row = c.list == SHOP_LIST_GRID ? 3 : 2;
  // Several directions pressed together are applied one after another.
  if (presses & (1 << LEFT)) shop_move(slot, c.index - 1);
  if (presses & (1 << RIGHT)) shop_move(slot, c.index + 1);
  if (presses & (1 << UP)) shop_move(slot, c.index - row);
  if (presses & (1 << DOWN)) shop_move(slot, c.index + row);
  return SHOP_GOES_ON;
}

void shop_move(int slot, int t) {
  if (!human_slot(slot)) return;
  snd_play_sfx(SFX_MOVE);
  ShopSlot& c = shop.slots[slot];
  if (c.list == SHOP_LIST_GRID) {
    c.index = wrap(t, SHOP_GRID_CELLS);
    c.cursor_x = SHOP_GRID[c.index].x;
    c.cursor_y = SHOP_GRID[c.index].y;
    c.description = description_of(c.index);  // none on the exit cell
  } else {
    c.index = wrap(t, SHOP_OWNED);
    c.cursor_x = SHOP_OWNED_PLACES[slot][c.index].x;
    c.cursor_y = SHOP_OWNED_PLACES[slot][c.index].y;
    c.description = description_of(c.owned[c.index]);
  }
}

int shop_buy(int slot, int cell) {
  if (!human_slot(slot) || cell < 0 || cell >= SHOP_GRID_CELLS) return 0;
  ShopSlot& c = shop.slots[slot];
  if (cell == SHOP_EXIT) {
    c.finished = 1;
    return all_finished();
  }
  const int place = first_empty_place(c);
  // A full owned list and too little money are treated the same way.
  if (place < 0 || c.money < ITEM_PRICES[cell]) {
    // A purchase that cannot be made costs nothing and points the way out.
    shop_move(slot, SHOP_EXIT);
    return 0;
  }
  // An item's kind is its grid cell index, and ITEM_PRICES uses the same index.
  c.owned[place] = cell;
  c.money -= ITEM_PRICES[cell];
  rebuild_digits(c);
  // Filling the last place moves the cursor onto the exit.
  if (first_empty_place(c) < 0) shop_move(slot, SHOP_EXIT);
  return 0;
}

void shop_sell(int slot, int place) {
  if (!human_slot(slot) || place < 0 || place >= SHOP_OWNED) return;
  ShopSlot& c = shop.slots[slot];
  const int kind = c.owned[place];
  if (kind < 0 || kind >= SHOP_ITEM_KINDS) return;
  c.owned[place] = EMPTY;
  c.money += ITEM_PRICES[kind];
  rebuild_digits(c);
}

void shop_money_digits(int32_t money, std::array<ResId, SHOP_MONEY_DIGITS>& digits) {
  if (money >= MONEY_LIMIT) return;
  // Money never goes below zero in play; a negative value shows no digits rather than
  // reading outside the digit table.
  auto digit = [](int32_t d) { return d >= 0 && d <= 9 ? MONEY_DIGITS[d] : ResId{0}; };
  // Clearing first stops longer, older numbers from leaving stale digits after the new ones.
  digits.fill(0);
  int k = 0;
  digits[k++] = digit(money % 10);
  // For 2500: units 0; b 10 gives 0; b 100 gives 5; b 1000 gives 2; b 10000 exceeds 2500, so the
  // mark goes in digits[4]. At most 8 digits plus the mark fill all 9 entries. The b limit stops b
  // * 10 from going past 1e9.
  for (int32_t b = 10; money >= b && b < MONEY_LIMIT; b *= 10) {
    digits[k++] = digit(money % (b * 10) / b);
  }
  digits[k] = MONEY_MARK;
}

void shop_apply_items(int slot) {
  TankRecord* t = player_tank(slot);
  if (!t) return;
  ItemRow items;
  items.fill(EMPTY);
  if (slot == CPU_SLOT) {
    items = shop_cpu_items(match_stage());
  } else if (mode_demo_active()) {
    // Demo tanks get four random kinds; repeats are possible and no place is left empty.
    for (int32_t& item : items) item = random_below(SHOP_ITEM_KINDS);
  } else if (mode_howto_active()) {
    items = HOWTO_ITEMS;
  } else {
    items = shop.slots[slot].owned;
  }
  for (int p = 0; p < SHOP_OWNED; p++) t->items[p] = items[p];
}

void shop_apply_money() {
  for (int s = 0; s < HUMANS; s++) {
    if (player_slot_active(s)) player_record(s)->score = shop.slots[s].money;
  }
}

const ShopSlot& shop_slot(int slot) {
  // Out-of-range slots fall back to slot 0, so a reference is always returned.
  return shop.slots[human_slot(slot) ? slot : 0];
}

const SlidePanel& shop_panel(int panel) {
  return shop.panels[panel >= 0 && panel < 4 ? panel : 0];
}

int shop_panels_done() {
  return shop.panels_done;
}

int shop_seconds() {
  return shop.seconds;
}

std::array<int32_t, SHOP_OWNED> shop_cpu_items(int stage) {
  if (stage < 1 || stage > static_cast<int>(CPU_ITEMS.size())) return {EMPTY, EMPTY, EMPTY, EMPTY};
  return CPU_ITEMS[stage - 1];
}
