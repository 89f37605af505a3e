/*
 * Runs the three closing scenes, each as a setup, a per-frame step that returns 1 when its time
 * runs out, and a loop that draws the credit display, polls input, presents, then checks buttons
 * and coins. All three keep their state in one file-wide value whose part each setup resets, so
 * the getters read what the last run left. The ending scrolls the credits text up over backgrounds
 * chosen by how far it has scrolled. The character width and baseline functions lay out each
 * credits line with the font from the art header.
 */
#include "scenes/endgame.h"

#include <array>

#include "assets/gfx.h"
#include "audio/snd.h"
#include "cabinet/credits.h"
#include "core/poll.h"
#include "core/sys.h"
#include "input/inp.h"
#include "match/join.h"
#include "match/players.h"
#include "scenes/select.h"

namespace {

// Played at continue setup and again each time the count drops or is refilled.
constexpr int SFX_COUNT = 261;
constexpr int MUSIC_CONTINUE = 35;
constexpr int MUSIC_GAME_OVER = 36;
constexpr int MUSIC_ENDING = 38;

constexpr int DIGIT_X = 74;
constexpr int DIGIT_Y = 104;
constexpr int ANIM_X = 239;
constexpr int ANIM_Y = 194;

// The top line starts at y 240, just below a 240-row screen, and scrolls in from there.
constexpr int CREDITS_START_Y = 240;
constexpr int CREDITS_HOLD = 60;
constexpr int CREDITS_TICKS = 2;       // the credits move every third frame
constexpr int LAST_LINE_REST_Y = 160;  // the pause begins when the last line is at y 144
static_assert(LAST_LINE_REST_Y - CREDITS_LINE_HEIGHT == ENDING_REST_LAST_LINE_Y);
constexpr int SCREEN_W = 320;

// The staff credits: 81 lines, letters, digits, spaces, commas and full stops only.
constexpr std::string_view CREDITS_TEXT =
    "TOLLVANE ARCADE\n"
    "\n"
    "\n"
    "STAFF\n"
    "\n"
    "\n"
    "GAME DESIGN\n"
    "Mira Castel\n"
    "Odo Fenwick\n"
    "\n"
    "PROGRAMMING\n"
    "Ansel Bright\n"
    "Tamsin Hollo\n"
    "Rurik Vane\n"
    "\n"
    "BATTLE SYSTEM\n"
    "Ilse Marrow\n"
    "\n"
    "CPU OPPONENT\n"
    "Jonah Pell\n"
    "\n"
    "GRAPHICS\n"
    "Wren Aldous\n"
    "Sabine Kor\n"
    "Piet Lind\n"
    "\n"
    "CHARACTERS\n"
    "Noor Haddad\n"
    "\n"
    "BACKGROUNDS\n"
    "Lucan Thistle\n"
    "Edda Sorrel\n"
    "\n"
    "LEVELS\n"
    "Oskar Lund\n"
    "\n"
    "MUSIC\n"
    "Calder Moss\n"
    "\n"
    "SOUND\n"
    "Yuki Tanabe\n"
    "\n"
    "CABINET\n"
    "Bram Osterly\n"
    "\n"
    "TESTING\n"
    "Fen Rowley\n"
    "Ada Quillon\n"
    "Tobin Grey\n"
    "\n"
    "THANKS TO\n"
    "The Night Shift\n"
    "\n"
    "PRODUCER\n"
    "Greta Vollmer\n"
    "\n"
    "DIRECTOR\n"
    "Hollis Amber\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "PRESENTED BY\n"
    "TOLLVANE GAMES\n"
    "\n"
    "\n"
    "\n"
    "Thank you for playing.\n"
    "\n"
    "\n";

// Counts line breaks; since the text ends with one, this equals the number of lines drawn.
constexpr int count_lines(std::string_view text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}
constexpr int CREDITS_LINES = count_lines(CREDITS_TEXT);
static_assert(CREDITS_LINES == 81 && CREDITS_TEXT.size() == 537);
static_assert(CREDITS_TEXT.back() == '\n');
// 81 lines of 16 pixels make 1296, the distance the top line travels above y 0 before the credits
// end.
constexpr int CREDITS_HEIGHT = CREDITS_LINE_HEIGHT * CREDITS_LINES;

// count is the digit shown, 9 down to 0, and also its index into the digit pictures; frame counts
// frames within the current count; anim_direction is +1 or -1.
struct ContinueState {
  int count = CONTINUE_START_COUNT;
  int frame = 0;
  int anim_frame = 0;
  int anim_frames = 0;
  int anim_duration = 0;
  int anim_tick = 0;
  int anim_direction = 1;
};

// scroll_y is the top line's y; phase 0, 1 or 2 picks the background, and background_x moves only
// in phase 1.
struct EndingState {
  int scroll_y = CREDITS_START_Y;
  int hold = CREDITS_HOLD;
  int tick = 0;
  int phase = 0;
  ResId background = ENDING_BACKGROUNDS[0];
  int background_x = 0;
};

// Each closing scene keeps only what lasts while it runs.
struct EndgameState {
  ContinueState cont;
  int game_over_frames = GAME_OVER_FRAMES;
  EndingState ending;
};

// One value for all closing scenes; each setup resets only its own part.
EndgameState endgame;

// --- Continue ------------------------------------------------------------------------------

// The animation swings back and forth through its frames.
void continue_animate() {
  ContinueState& c = endgame.cont;
  // The animation frame advances once every anim_duration + 1 frames.
  if (++c.anim_tick <= c.anim_duration) return;
  c.anim_tick = 0;
  if (c.anim_frames <= 1) return;  // a single picture has nowhere to swing
  c.anim_frame += c.anim_direction;
  // The direction flips at either end: with 4 frames the sequence runs 0, 1, 2, 3, 2, 1, 0, 1 and
  // so on.
  if (c.anim_frame >= c.anim_frames - 1 || c.anim_frame <= 0) c.anim_direction = -c.anim_direction;
}

// --- Ending --------------------------------------------------------------------------------

void draw_credits_line(std::string_view line, int y) {
  // Each character's width includes a 2-pixel gap after it, so 322 rather than 320 leaves out the
  // last gap and centres the ink: a 100-pixel line starts at x 111.
  int x = (322 - credits_line_width(line)) >> 1;
  for (char c : line) {
    const ResId glyph = credits_glyph(c);
    // Characters without a picture, such as spaces, draw nothing but still move x on by 8.
    if (glyph && gfx_get(glyph)) gfx_draw(x, y + credits_baseline(c), glyph);
    x += credits_char_width(c);
  }
}

void draw_credits() {
  std::string_view text = CREDITS_TEXT;
  int line = 0;
  // A line is drawn when its line break is reached.
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    draw_credits_line(text.substr(0, end), endgame.ending.scroll_y + CREDITS_LINE_HEIGHT * line);
    // The text ends with a line break, so its last line is drawn too; each line sits 16 pixels
    // below the one before.
    text.remove_prefix(end + 1);
    line++;
  }
}

void choose_background() {
  EndingState& e = endgame.ending;
  // The phase counts the thirds of the credits' height scrolled past y 0: 0 at the start (240
  // gives -720 / 1296, which truncates to 0), 1 from -432, 2 from -864. scroll_y stays above -1296
  // here, so the phase stays within the three backgrounds.
  e.phase = -3 * e.scroll_y / CREDITS_HEIGHT;
  if (e.phase == 0 || e.phase == 2) {
    // Phases 0 and 2 pin their background at x 0 on every step.
    e.background = ENDING_BACKGROUNDS[e.phase];
    e.background_x = 0;
  } else if (e.phase == 1) {
    e.background = ENDING_BACKGROUNDS[1];  // its x keeps sliding
  }
}

// One credits step; 1 when the credits have left the screen.
int credits_step() {
  EndingState& e = endgame.ending;
  // The credits are drawn every frame; only the scroll waits for the tick.
  draw_credits();
  if (++e.tick <= CREDITS_TICKS) return 0;
  e.tick = 0;
  choose_background();
  // The last line rests at y 144 for 59 steps before the credits roll off.
  if (e.scroll_y == LAST_LINE_REST_Y - CREDITS_HEIGHT) {
    // At -1136 the last line, 80 lines below the top one, is at y 144.
    e.hold--;
    if (e.hold > 0) return 0;
  }
  e.scroll_y--;
  // Done when the top line reaches -1296: the last line is then at -16, its bottom at the screen's
  // top.
  return e.scroll_y <= -CREDITS_HEIGHT ? 1 : 0;
}

}  // namespace

std::string_view credits_text() {
  return CREDITS_TEXT;
}
int credits_line_count() {
  return CREDITS_LINES;
}
int credits_total_height() {
  return CREDITS_HEIGHT;
}

int credits_char_width(char c) {
  const ResId glyph = credits_glyph(c);
  // Spaces and any character whose picture is not loaded take 8 pixels.
  return glyph && gfx_get(glyph) ? gfx_width(glyph) + 2 : 8;
}

int credits_baseline(char c) {
  const ResId glyph = credits_glyph(c);
  if (!glyph || !gfx_get(glyph)) return 0;
  // Pictures of 8 rows or fewer end at row 8 of the line (a 5-row one drops 3). Taller g, p, q and
  // y start at the line's top and hang below; 'j' starts 3 rows higher; other tall pictures rise
  // above the line by their extra rows.
  const int h = gfx_height(glyph);
  if (h <= 8) return 8 - h;
  if (c == 'g' || c == 'p' || c == 'q' || c == 'y') return 0;
  if (c == 'j') return -3;
  return 8 - h;
}

int credits_line_width(std::string_view line) {
  int width = 0;
  for (char c : line) width += credits_char_width(c);
  return width;
}

// The join test comes before the coin poll, so a join on the same frame wins; a coin refills the
// count instead of ending the scene.
int scene_continue() {
  continue_setup();
  for (;;) {
    if (continue_frame()) return 0;
    credit_display_draw();
    sys_poll_input();
    sys_present();
    if (continue_input()) return 1;
    if (coin_poll()) continue_credit_added();
  }
}

void continue_setup() {
  sys_set_scene(SCENE_CONTINUE);
  gfx_enter_scene();
  ContinueState& c = endgame.cont;
  // Reset first so each continue starts at 9 with the animation at its first frame; the frame
  // count and duration come from the animation picture.
  c = ContinueState{};
  c.anim_frames = gfx_frame_count(CONTINUE_ANIMATION);
  c.anim_duration = gfx_frame_duration(CONTINUE_ANIMATION);
  snd_play_sfx(SFX_COUNT);
  snd_play_scene_music(MUSIC_CONTINUE);
}

int continue_frame() {
  ContinueState& c = endgame.cont;
  gfx_draw(0, 0, CONTINUE_BACKGROUND);
  gfx_draw(DIGIT_X, DIGIT_Y, CONTINUE_DIGITS[c.count]);
  gfx_draw_frame(ANIM_X, ANIM_Y, CONTINUE_ANIMATION, c.anim_frame, 0);
  continue_animate();
  // BUTTON1 sets the counter to 60, so the test is "reached", not "equals".
  if (++c.frame < CONTINUE_COUNT_FRAMES) return 0;
  // At count 0 the scene ends after a further 60 frames: from 9 that is 600 frames in all, unless
  // hurried or refilled.
  if (c.count == 0) return 1;
  c.count--;
  c.frame = 0;
  snd_play_sfx(SFX_COUNT);
  return 0;
}

int continue_input() {
  for (int s = 0; s < 2; s++) {
    // Only slots without a player can join or hurry the count; the join test comes first, so a
    // slot that joins does not also hurry.
    if (player_slot_active(s)) continue;
    if (join_edge(s)) return 1;
    if (scene_presses(s) & (1 << BUTTON1)) continue_hurry();
  }
  return 0;
}

void continue_hurry() {
  // The next continue_frame counts 61, which meets the 60-frame test at once.
  endgame.cont.frame = CONTINUE_COUNT_FRAMES;
}

void continue_credit_added() {
  // Frame 0 gives the fresh 9 its full 60 frames.
  endgame.cont.count = CONTINUE_START_COUNT;
  endgame.cont.frame = 0;
  snd_play_sfx(SFX_COUNT);
}

int continue_count() {
  return endgame.cont.count;
}
int continue_frame_counter() {
  return endgame.cont.frame;
}
int continue_anim_frame() {
  return endgame.cont.anim_frame;
}

int scene_game_over() {
  game_over_setup();
  for (;;) {
    if (game_over_frame()) return 0;
    credit_display_draw();
    sys_poll_input();
    sys_present();
    // Any press ends the picture early; coins are still polled on every frame that goes on.
    if (inp_any_press()) return 1;
    coin_poll();  // credits still count
  }
}

void game_over_setup() {
  sys_set_scene(SCENE_GAMEOVER);
  gfx_enter_scene();
  endgame.game_over_frames = GAME_OVER_FRAMES;
  snd_play_scene_music(MUSIC_GAME_OVER);
}

int game_over_frame() {
  gfx_draw(0, 0, GAME_OVER_PICTURE);
  // Counts 240 down; the 241st call takes it below 0, and that frame is not presented.
  return --endgame.game_over_frames < 0 ? 1 : 0;
}

int game_over_counter() {
  return endgame.game_over_frames;
}

int scene_ending() {
  ending_setup();
  for (;;) {
    if (ending_frame()) return 1;
    credit_display_draw();
    sys_poll_input();
    sys_present();
    // Skipping is allowed only once the first background has gone; otherwise the credits end the
    // scene by themselves.
    if (ending_can_skip() && inp_any_press()) return 1;
    coin_poll();
  }
}

void ending_setup() {
  sys_set_scene(SCENE_ENDING);
  gfx_enter_scene();
  // The attract cycle and the next game start from empty slots.
  for (int s = 0; s < PLAYER_SLOTS; s++) player_set_slot_active(s, 0);
  // scroll_y back at 240, hold at 60, phase 0 on the first background at x 0.
  endgame.ending = EndingState{};
  snd_play_scene_music(MUSIC_ENDING);
}

int ending_frame() {
  EndingState& e = endgame.ending;
  gfx_draw(e.background_x, 0, e.background);
  // The 640-wide second background slides 1 pixel a frame until its right half fills the screen at
  // x -320; phase 1 lasts about 1296 frames, far more than the 320 the slide needs.
  if (e.phase == 1 && e.background_x > -SCREEN_W) e.background_x--;
  return credits_step();
}

int ending_can_skip() {
  return endgame.ending.phase >= 1 ? 1 : 0;
}
int ending_scroll_y() {
  return endgame.ending.scroll_y;
}
int ending_phase() {
  return endgame.ending.phase;
}
int ending_hold() {
  return endgame.ending.hold;
}
ResId ending_background() {
  return endgame.ending.background;
}
int ending_background_x() {
  return endgame.ending.background_x;
}
