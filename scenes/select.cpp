#include "scenes/select.h"

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/tank.h"
#include "cabinet/cheat.h"
#include "cabinet/credits.h"
#include "core/mode.h"
#include "core/poll.h"
#include "core/sys.h"
#include "input/inp.h"
#include "match/join.h"
#include "match/match.h"
#include "match/players.h"
#include "match/rng.h"
#include "scenes/select_art.h"

namespace {

constexpr int SFX_MOVE = 259;
constexpr int SFX_CONFIRM = 260;
constexpr int MUSIC_SELECT = 33;

constexpr int START_SECONDS = 20;
constexpr int SECOND_FRAMES = 60;  // the frame counter passes this once a second (61 frames)
constexpr int BAR_STEPS = 30;
constexpr int BAR_LENGTH = 80;
constexpr int FIRST_MIDDLE_CELL = 5;              // the random cell sits between cells 5 and 6 ...
constexpr int LAST_CELL = SELECT_CELL_COUNT - 1;  // ... and between cells 11 and 0

constexpr std::array<int, SELECT_BARS> BAR_MAXIMA = {100, 400, 400, 400, 100, 100};

// Layout: slot 0's name and bars start at the left edge given, slot 1's end at the right one.
constexpr int NAME_LEFT_X = 48;
constexpr int NAME_RIGHT_X = 272;
constexpr int NAME_Y = 143;
constexpr int NAME_TALL_Y = 138;  // for a name picture taller than 9 pixels
constexpr int BAR_LEFT_X = 60;
constexpr int BAR_RIGHT_X = 260;
constexpr std::array<int, SELECT_BARS> BAR_ROWS = {160, 170, 180, 190, 200, 210};
constexpr CellPosition SECONDS_POS = {144, 183};

// (1 - 0.875^n) x 8: the distance a step of 1 covers when it shrinks by 7/8 over n frames.
constexpr double ease_span(int n) {
  double p = 1.0;
  for (int i = 0; i < n; i++) p *= 0.875;
  return (1.0 - p) * 8.0;
}
constexpr double BAR_SPAN = ease_span(29);

struct SelectState {
  std::array<SelectSlot, SELECT_HUMANS> slots{};
  std::array<int, SELECT_HUMANS> chosen_kind = {-1, -1};  // survives a skipped selection
  int seconds = START_SECONDS;
  int frame = 0;
};

SelectState sel;

int human_slot(int slot) {
  return slot >= 0 && slot < SELECT_HUMANS;
}

int all_chosen() {
  for (int s = 0; s < SELECT_HUMANS; s++) {
    if (player_slot_active(s) && !sel.slots[s].chosen) return 0;
  }
  return 1;
}

// A lone player who has won a match keeps the character for the next stage.
int lone_winner_keeps_kind() {
  if (player_both_humans_playing()) return 0;
  for (int s = 0; s < SELECT_HUMANS; s++) {
    if (player_slot_active(s) && player_record(s)->matches_won >= 1) return 1;
  }
  return 0;
}

void enter_random_cell(int slot, int mode) {
  SelectSlot& c = sel.slots[slot];
  c.cursor_x = SELECT_RANDOM_CELL.x;
  c.cursor_y = SELECT_RANDOM_CELL.y;
  c.cursor_picture = SELECT_RANDOM_CURSORS[slot];
  c.random_mode = mode;
}

// Puts the cursor on character cell t (wrapped) and eases the bars toward its values.
void place_cursor(int slot, int t) {
  if (t < 0) t += SELECT_CELL_COUNT;
  if (t >= SELECT_CELL_COUNT) t -= SELECT_CELL_COUNT;
  SelectSlot& c = sel.slots[slot];
  c.cell = t;
  c.cursor_x = SELECT_CELLS[t].x;
  c.cursor_y = SELECT_CELLS[t].y;
  c.name_picture = SELECT_NAMES[t];
  c.cursor_picture = SELECT_CURSORS[slot];
  for (int i = 0; i < SELECT_BARS; i++) {
    StatBar& b = c.bars[i];
    b.steps_left = BAR_STEPS;
    b.step = (select_stat(t, i) - b.shown) / BAR_SPAN;
  }
}

// The random draw of the random cell: a 12 is kept only on a second coin toss, otherwise the
// kind is drawn once more (and may be 12 again).
int draw_random_kind() {
  int kind = random_below(SELECT_RANDOM_KINDS);
  if (kind == SELECT_RANDOM_KINDS - 1 && random_below(2) == 0) {
    kind = random_below(SELECT_RANDOM_KINDS);
  }
  return kind;
}

// --- Drawing -------------------------------------------------------------------------------

void draw_bar(int slot, int bar, int value) {
  const int n = select_bar_length(bar, value);
  if (n < 1) return;
  const int h = gfx_height(SELECT_STAT_BAR);
  const int x = slot == 0 ? BAR_LEFT_X : BAR_RIGHT_X - n;
  gfx_blit({x, BAR_ROWS[bar], n, h}, {0, 0, n, h}, SELECT_STAT_BAR);
}

void draw_name(int slot, ResId name) {
  const int w = gfx_width(name);
  const int y = gfx_height(name) > 9 ? NAME_TALL_Y : NAME_Y;
  gfx_draw(slot == 0 ? NAME_LEFT_X : NAME_RIGHT_X - w, y, name);
}

void step_bars(SelectSlot& c) {
  for (StatBar& b : c.bars) {
    if (b.steps_left <= 0) continue;
    b.steps_left--;
    b.position += b.step;
    b.step *= 7 * 0.125;
    b.shown = static_cast<int32_t>(b.position);
  }
}

// On a character cell: its name and the bars easing toward its values.
void draw_character(int slot) {
  SelectSlot& c = sel.slots[slot];
  draw_name(slot, c.name_picture);
  for (int i = 0; i < SELECT_BARS; i++) draw_bar(slot, i, c.bars[i].shown);
  step_bars(c);
}

// On the random cell: every character flips by, one a frame, with its raw values.
void draw_preview(int slot) {
  SelectSlot& c = sel.slots[slot];
  draw_name(slot, SELECT_NAMES[c.preview]);
  for (int i = 0; i < SELECT_BARS; i++) draw_bar(slot, i, select_stat(c.preview, i));
  c.preview = (c.preview + 1) % SELECT_CELL_COUNT;
}

void draw_slot(int slot) {
  if (!player_slot_active(slot)) {
    scene_join_prompt_draw(slot);
    return;
  }
  SelectSlot& c = sel.slots[slot];
  // The cursor flickers while the player chooses and stands still once chosen.
  if (!c.chosen) c.blink++;
  if (c.blink % 4 != 3) gfx_draw(c.cursor_x, c.cursor_y, c.cursor_picture);
  if (c.random_mode != RANDOM_OFF) {
    draw_preview(slot);
  } else {
    draw_character(slot);
  }
}

// 1 when the last second ran out: everyone takes what is under the cursor.
int tick_countdown() {
  if (++sel.frame > SECOND_FRAMES) {
    sel.frame = 0;
    sel.seconds--;
  }
  if (sel.seconds >= 0) return 0;
  for (int s = 0; s < SELECT_HUMANS; s++) {
    if (player_slot_active(s)) select_confirm(s);
  }
  return 1;
}

}  // namespace

int scene_select() {
  if (!select_setup()) return 1;
  for (;;) {
    if (select_frame()) return 1;
    credit_display_draw();
    sys_poll_input();
    sys_present();
    if (select_input()) return 1;
    coin_poll();
  }
}

int select_setup() {
  sys_set_scene(SCENE_SELECT);
  gfx_enter_scene();
  if (lone_winner_keeps_kind()) return 0;
  for (int s = 0; s < SELECT_HUMANS; s++) {
    SelectSlot& c = sel.slots[s];
    c.bars = {};
    // A cursor left on the random cell last time would otherwise start on cell 5 or 11.
    c.random_mode = RANDOM_OFF;
    select_move(s, 0);
    c.blink = 0;
    c.chosen = 0;
    sel.chosen_kind[s] = -1;
  }
  sel.seconds = START_SECONDS;
  sel.frame = 0;
  cheat_reset();
  snd_play_scene_music(MUSIC_SELECT);
  return 1;
}

int select_frame() {
  gfx_draw(0, 0, SELECT_BACKGROUND);
  for (int s = 0; s < SELECT_HUMANS; s++) draw_slot(s);
  gfx_draw(SECONDS_POS.x, SECONDS_POS.y, SECONDS_DIGITS[sel.seconds]);
  return tick_countdown();
}

int select_input() {
  for (int s = 0; s < SELECT_HUMANS; s++) {
    // A newcomer gets the full 20 seconds, and so does everyone else.
    if (join_edge(s)) {
      sel.seconds = START_SECONDS;
      sel.frame = 0;
    }
    if (!player_slot_active(s) || sel.slots[s].chosen) continue;
    if (select_slot_input(s, scene_presses(s))) return 1;
  }
  return all_chosen();
}

int select_slot_input(int slot, int presses) {
  if (!human_slot(slot)) return 0;
  struct DirectionMove {
    int button;
    int delta;
  };
  constexpr std::array<DirectionMove, 4> MOVES = {{{LEFT, -1}, {RIGHT, 1}, {UP, -6}, {DOWN, 6}}};
  for (const DirectionMove& m : MOVES) {
    if (!(presses & (1 << m.button))) continue;
    select_move(slot, sel.slots[slot].cell + m.delta);
    cheat_feed(slot, m.button);
  }
  if (presses & (1 << BUTTON1)) {
    select_confirm(slot);
    snd_play_sfx(SFX_CONFIRM);
    if (all_chosen()) return 1;
  }
  return 0;
}

void select_move(int slot, int t) {
  if (!human_slot(slot)) return;
  snd_play_sfx(SFX_MOVE);
  SelectSlot& c = sel.slots[slot];
  if (c.random_mode == RANDOM_MIDDLE) {
    c.random_mode = RANDOM_OFF;
    place_cursor(slot, t > FIRST_MIDDLE_CELL ? FIRST_MIDDLE_CELL + 1 : FIRST_MIDDLE_CELL);
    return;
  }
  if (c.random_mode == RANDOM_ENDS) {
    c.random_mode = RANDOM_OFF;
    place_cursor(slot, t > LAST_CELL ? 0 : LAST_CELL);
    return;
  }
  if (t == -1 || t == SELECT_CELL_COUNT) {
    enter_random_cell(slot, RANDOM_ENDS);
  } else if ((t == FIRST_MIDDLE_CELL && c.cell == FIRST_MIDDLE_CELL + 1) ||
             (t == FIRST_MIDDLE_CELL + 1 && c.cell == FIRST_MIDDLE_CELL)) {
    enter_random_cell(slot, RANDOM_MIDDLE);
  } else {
    place_cursor(slot, t);
  }
}

void select_confirm(int slot) {
  if (!human_slot(slot)) return;
  SelectSlot& c = sel.slots[slot];
  c.chosen = 1;
  c.blink = 0;
  sel.chosen_kind[slot] = c.random_mode != RANDOM_OFF ? draw_random_kind() : c.cell;
}

int selected_kind(int slot) {
  if (human_slot(slot)) {
    if (mode_demo_active()) return random_below(TANK_KINDS);
    if (mode_howto_active()) return 0;
    if (cheat_unlocked(slot)) return TANK_KINDS - 1;
    return sel.chosen_kind[slot];
  }
  if (slot != CPU_SLOT) return -1;
  // The twelve stages bring every kind but the player's, in kind order.
  const int h = player_slot_active(0) ? 0 : (player_slot_active(1) ? 1 : -1);
  if (h < 0) return -1;
  const int k = player_tank(h)->kind;
  return match_stage() - 1 < k ? match_stage() - 1 : match_stage();
}

const SelectSlot& select_slot(int slot) {
  return sel.slots[human_slot(slot) ? slot : 0];
}

int select_chosen_kind(int slot) {
  return human_slot(slot) ? sel.chosen_kind[slot] : -1;
}

int select_seconds() {
  return sel.seconds;
}

int select_frame_counter() {
  return sel.frame;
}

int select_stat(int kind, int bar) {
  if (kind < 0 || kind >= TANK_KINDS) return 0;
  const TankKind& k = TANK_KIND_TABLE[kind];
  const std::array<int, SELECT_BARS> values = {k.defence,   k.move_points, k.damage[0],
                                               k.damage[1], k.angle_high,  k.display_stat};
  return bar >= 0 && bar < SELECT_BARS ? values[bar] : 0;
}

int select_bar_length(int bar, int value) {
  if (bar < 0 || bar >= SELECT_BARS) return 0;
  return value * BAR_LENGTH / BAR_MAXIMA[bar];
}

// --- Shared helpers ------------------------------------------------------------------------

int scene_presses(int player) {
  struct Press {
    int button;
    int latch;
  };
  constexpr std::array<Press, 6> PRESSES = {{{UP, LATCH_UP},
                                             {DOWN, LATCH_DOWN},
                                             {LEFT, LATCH_LEFT},
                                             {RIGHT, LATCH_RIGHT},
                                             {BUTTON1, LATCH_BUTTON1},
                                             {BUTTON2, LATCH_BUTTON2}}};
  int presses = 0;
  for (const Press& p : PRESSES) {
    if (!inp_held(player, p.button)) {
      inp_latch_set(p.latch, player, 0);
    } else if (!inp_latch_get(p.latch, player)) {
      inp_latch_set(p.latch, player, 1);
      presses |= 1 << p.button;
    }
  }
  return presses;
}

void scene_join_prompt_draw(int slot) {
  PlayerRecord* p = player_record(slot);
  if (!p || slot == CPU_SLOT) return;
  // Shown for 40 of every 80 frames.
  p->prompt_blink--;
  if (p->prompt_blink > 40 && p->prompt_image) gfx_draw(p->prompt_x, p->prompt_y, p->prompt_image);
  if (p->prompt_blink <= 0) p->prompt_blink = 80;
}
