// Closing scenes: the continue count with its hurry button, coins and rejoining; the game-over
// picture's time and buttons; the ending's credits roll, its backgrounds, its pause, when
// buttons may end it, and the credits font's widths and baselines. The whole scenes run here
// through their own loops on a scripted keyboard (no window: presenting returns at once).
#include "scenes/endgame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/ics_write.h"
#include "assets/res.h"
#include "audio/snd.h"
#include "cabinet/credits.h"
#include "core/platform.h"
#include "input/inp.h"
#include "input/inp_state.h"
#include "match/match.h"
#include "match/players.h"
#include "tests/support/archive.h"
#include "tests/support/keys.h"

namespace {

// The effect id that the continue scene plays; the first test expects it once at the start and
// once at each of the nine drops, ten times in all.
constexpr int SFX_COUNT = 261;

// A picture of n frames of w x h white pixels, each shown for ms milliseconds.
std::vector<uint8_t> frames_picture(int n, int w, int h, int ms) {
  IcsImage image;
  for (int i = 0; i < n; i++) {
    IcsFrame f;
    f.width = static_cast<uint32_t>(w);
    f.height = static_cast<uint32_t>(h);
    f.duration_ms = static_cast<uint32_t>(ms);
    // The pixel count is computed as w * h in int before the cast. Every bit is set, so lit()
    // reads these pixels as white through its low 24 bits.
    f.pixels.assign(static_cast<size_t>(w * h), 0xFFFFFFFF);
    image.frames.push_back(f);
  }
  return ics_write(image, ICS_ROWS_RAW);
}

class EndgameTest : public ::testing::Test {
 protected:
  // Installs the scripted keyboard before creating the input. TearDown destroys the input before
  // removing the keyboard, the reverse order.
  void SetUp() override {
    scripted_keyboard_install();
    ASSERT_NE(inp_create(nullptr), nullptr);
    player_reset_slots();
    match_set_stage(4);
    credits_reset();
    // Free play is off and one coin buys one credit. So START alone does nothing, and a single
    // coin shows as credits() == 1 until START spends it.
    credit_set_free_play(0);
    credit_set_coins_per_credit(1);
    snd_set_game_sound(1);
    // The log is emptied here so that count_sfx sees only the effects played inside the test.
    snd_sfx_log_clear();
  }
  // target and renderer exist only when use_software_renderer ran, so the null checks leave the
  // other tests alone.
  void TearDown() override {
    inp_destroy();
    scripted_keyboard_remove();
    credit_set_free_play(0);
    for (int s = 0; s < PLAYER_SLOTS; s++) player_set_slot_active(s, 0);
    res_close();
    gfx_release_all();
    gfx_set_renderer(nullptr);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
  }

  // Rendering goes into a 320x240 ARGB8888 surface, and lit() reads its pixels back directly.
  void use_software_renderer() {
    target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    gfx_set_renderer(renderer);
  }
  // pitch is in bytes, so pitch / 4 is the row stride in uint32_t. Alpha is masked off, and a
  // pixel counts as lit only when all three colour bytes are 0xFF.
  int lit(int x, int y) const {
    const auto* row = static_cast<const uint32_t*>(target->pixels) + y * target->pitch / 4;
    return (row[x] & 0xFFFFFF) == 0xFFFFFF;
  }
  // The span starts at poll `poll` and ends `length` polls later. For example, tap(A, 0, 200)
  // keeps A down through the first 200 polls.
  static void tap(SDL_Scancode key, int poll, int length = 1) {
    spans.push_back({key, poll, poll + length});
  }
  static int count_sfx(int id) {
    int n = 0;
    const int* ids = snd_sfx_log(&n);
    int found = 0;
    for (int i = 0; i < n; i++) found += ids[i] == id;
    return found;
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// --- Continue ------------------------------------------------------------------------------

TEST_F(EndgameTest, ContinueCountsDownTenCountsOfSixtyFrames) {
  // With no keys, ten counts of 60 frames each (600 frames) run out and the scene returns 0.
  EXPECT_EQ(scene_continue(), 0);
  // The 600th frame ends the scene before its input is sampled.
  EXPECT_EQ(polls, 599);
  EXPECT_EQ(count_sfx(SFX_COUNT), 10) << "once at the start and at each of the nine drops";
}

TEST_F(EndgameTest, ContinueCountStepsByTheFrame) {
  continue_setup();
  EXPECT_EQ(continue_count(), 9);
  // continue_frame returns 0 while the count goes on. The first 59 frames leave the count at 9,
  // and the 60th drops it and zeroes the frame counter.
  for (int i = 0; i < 59; i++) ASSERT_EQ(continue_frame(), 0);
  EXPECT_EQ(continue_count(), 9);
  continue_frame();
  EXPECT_EQ(continue_count(), 8);
  EXPECT_EQ(continue_frame_counter(), 0);
}

TEST_F(EndgameTest, StartWithACreditRejoins) {
  // Free play gives a credit without a coin, so player 2's START at poll 100 ends the scene after
  // that frame, 101 polls in all.
  credit_set_free_play(1);
  tap(SDL_SCANCODE_KP_ENTER, 0);  // player 2's BUTTON4 does nothing here
  tap(SDL_SCANCODE_2, 100);       // player 2's START
  EXPECT_EQ(scene_continue(), 1);
  EXPECT_EQ(polls, 101);
  EXPECT_EQ(player_slot_active(1), 1);
}

TEST_F(EndgameTest, StartWithoutACreditDoesNothing) {
  // START is held for 50 polls with no credit. The count runs out as usual, and slot 0 stays
  // empty.
  tap(SDL_SCANCODE_1, 100, 50);
  EXPECT_EQ(scene_continue(), 0);
  EXPECT_EQ(player_slot_active(0), 0);
}

TEST_F(EndgameTest, ACoinStartsTheCountAgain) {
  tap(SDL_SCANCODE_5, 300);
  EXPECT_EQ(scene_continue(), 0);
  // The coin counted in frame 300; the ten counts ran again from the next frame.
  EXPECT_EQ(polls, 300 + 600);
  EXPECT_EQ(credits(), 1);
}

TEST_F(EndgameTest, ACoinAndStartContinue) {
  tap(SDL_SCANCODE_5, 300);
  tap(SDL_SCANCODE_1, 310);
  EXPECT_EQ(scene_continue(), 1);
  EXPECT_EQ(player_slot_active(0), 1);
  // START at poll 310 spends the credit bought at poll 300, so the credits fall back to 0.
  EXPECT_EQ(credits(), 0);
}

TEST_F(EndgameTest, TenButtonPressesRunTheCountOut) {
  // The taps fall on every second poll, so each one is a fresh press after a release. The last one
  // lands on poll 18.
  for (int i = 0; i < 10; i++) tap(SDL_SCANCODE_A, 2 * i);
  EXPECT_EQ(scene_continue(), 0);
  // Each press drops the count on the next frame; the tenth ends the scene.
  EXPECT_EQ(polls, 19);
}

TEST_F(EndgameTest, HeldButtonHurriesOnlyOnce) {
  tap(SDL_SCANCODE_A, 0, 200);
  EXPECT_EQ(scene_continue(), 0);
  // A button held for 200 polls counts as one press, taking 58 frames off the first count: 599 -
  // 58 = 541 polls.
  EXPECT_EQ(polls, 599 - 58) << "the first count drops at frame 1 instead of frame 59";
}

TEST_F(EndgameTest, ContinueAnimationSwingsBackAndForth) {
  use_software_renderer();
  // Three frames of 50 ms: 3 display frames each, so the frame moves every fourth update.
  ASSERT_TRUE(open_test_archive({{CONTINUE_ANIMATION, frames_picture(3, 4, 4, 50)}}));
  continue_setup();
  std::vector<int> seen;
  for (int i = 0; i < 24; i++) {
    continue_frame();
    // Samples are taken after updates 4, 8, 12 and so on. The frame index runs 1, 2, then back
    // down 1, 0, then up again, never wrapping from 2 to 0.
    if (i % 4 == 3) seen.push_back(continue_anim_frame());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0, 1, 2}));
}

TEST_F(EndgameTest, SingleFramePictureStandsStill) {
  use_software_renderer();
  // One frame with a zero duration still leaves frame 0 after 50 updates.
  ASSERT_TRUE(open_test_archive({{CONTINUE_ANIMATION, frames_picture(1, 4, 4, 0)}}));
  continue_setup();
  for (int i = 0; i < 50; i++) continue_frame();
  EXPECT_EQ(continue_anim_frame(), 0);
}

// --- Game over -----------------------------------------------------------------------------

TEST_F(EndgameTest, GameOverShowsForTwoHundredFortyFrames) {
  // With no button the picture stays for 240 polls and the scene returns 0.
  EXPECT_EQ(scene_game_over(), 0);
  EXPECT_EQ(polls, 240);
}

// A key together with a name that is printed when the test fails.
struct GameOverButton {
  SDL_Scancode key;
  const char* name;
};

class GameOverButtonTest : public EndgameTest,
                           public ::testing::WithParamInterface<GameOverButton> {};

TEST_P(GameOverButtonTest, EndsAtOnce) {
  tap(GetParam().key, 30);
  EXPECT_EQ(scene_game_over(), 1) << GetParam().name;
  // A tap at poll 30 ends the scene on that frame, so 31 polls are counted and the result is 1.
  EXPECT_EQ(polls, 31);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverButtonTest,
                         ::testing::Values(GameOverButton{SDL_SCANCODE_A, "player 1 BUTTON1"},
                                           GameOverButton{SDL_SCANCODE_S, "player 1 BUTTON2"},
                                           GameOverButton{SDL_SCANCODE_KP_1, "player 2 BUTTON1"},
                                           GameOverButton{SDL_SCANCODE_KP_2, "player 2 BUTTON2"}));

TEST_F(EndgameTest, GameOverIgnoresOtherButtons) {
  // Neither BUTTON3 nor UP ends the picture, so it runs its full time and returns 0.
  tap(SDL_SCANCODE_D, 30);  // BUTTON3
  tap(SDL_SCANCODE_UP, 40);
  EXPECT_EQ(scene_game_over(), 0);
}

// --- Ending --------------------------------------------------------------------------------

TEST_F(EndgameTest, CreditsTextIsEightyOneLinesOfTheFontsCharacters) {
  EXPECT_EQ(credits_line_count(), 81);
  // 1296 is 81 × 16.
  EXPECT_EQ(credits_total_height(), 1296);
  EXPECT_EQ(credits_text().size(), 537u);
  for (char c : credits_text()) {
    // A character passes when it is a newline or a space, or when credits_glyph gives it a nonzero
    // picture id.
    const bool ok = c == '\n' || c == ' ' || credits_glyph(c) != 0;
    EXPECT_TRUE(ok) << "character '" << c << "' has no picture";
    EXPECT_NE(c, '(') << "the credits use letters, digits, spaces, commas and full stops";
    EXPECT_NE(c, ')');
  }
}

TEST_F(EndgameTest, EndingEmptiesEverySlot) {
  match_join(0);
  match_join(CPU_SLOT);
  ending_setup();
  for (int s = 0; s < PLAYER_SLOTS; s++) EXPECT_EQ(player_slot_active(s), 0);
  // ending_setup empties the slots joined just before. The roll starts at scroll y 240.
  EXPECT_EQ(ending_scroll_y(), 240);
  EXPECT_EQ(ending_background(), ENDING_BACKGROUNDS[0]);
}

TEST_F(EndgameTest, CreditsRollOnePixelEveryThirdFrameWithThePause) {
  ending_setup();
  // The credits move on every third frame, so the first two frames leave the scroll at 240.
  for (int i = 0; i < 2; i++) ending_frame();
  EXPECT_EQ(ending_scroll_y(), 240);
  ending_frame();
  EXPECT_EQ(ending_scroll_y(), 239);
  // To the pause: the last line at y 144, scroll y = 160 - 1296.
  int frames = 3;
  while (ending_scroll_y() > 160 - 1296) {
    ASSERT_EQ(ending_frame(), 0);
    frames++;
  }
  // From 240 down to 160 - 1296 = -1136 is 1376 one-pixel steps, and at three frames each that
  // gives 4128 frames.
  EXPECT_EQ(frames, 3 * (240 - (160 - 1296)));
  for (int i = 0; i < 3 * 59; i++) ASSERT_EQ(ending_frame(), 0);
  EXPECT_EQ(ending_scroll_y(), 160 - 1296) << "59 steps stand still";
  for (int i = 0; i < 3; i++) ending_frame();
  EXPECT_EQ(ending_scroll_y(), 160 - 1296 - 1);
  // This counts the 59 still steps and the step that moved to -1137, three frames each.
  frames += 3 * 60;
  int end = 0;
  // The loop stops when ending_frame returns nonzero. The 10000 limit stops the test if the roll
  // never ends.
  while (!end) {
    end = ending_frame();
    frames++;
    ASSERT_LT(frames, 10000);
  }
  EXPECT_EQ(ending_scroll_y(), -1296);
  // 1536 moving steps plus 59 still steps make 1595 steps, and 3 × 1595 = 4785 frames.
  EXPECT_EQ(frames, 3 * (240 + 1296 + 59));
}

TEST_F(EndgameTest, BackgroundsFollowThePhases) {
  ending_setup();
  while (ending_scroll_y() > -432) ending_frame();
  EXPECT_EQ(ending_phase(), 0) << "the phase is taken before the step moves the credits";
  EXPECT_EQ(ending_can_skip(), 0);
  for (int i = 0; i < 3; i++) ending_frame();
  EXPECT_EQ(ending_phase(), 1);
  EXPECT_EQ(ending_can_skip(), 1);
  EXPECT_EQ(ending_background(), ENDING_BACKGROUNDS[1]);
  // The second background starts at x 0 and moves left one pixel per frame. It has reached -320
  // and stopped by scroll y -864.
  EXPECT_EQ(ending_background_x(), 0);
  ending_frame();
  EXPECT_EQ(ending_background_x(), -1) << "the wide picture slides a pixel a frame";
  while (ending_scroll_y() > -864) ending_frame();
  EXPECT_EQ(ending_background_x(), -320) << "and stops at -320";
  for (int i = 0; i < 3; i++) ending_frame();
  EXPECT_EQ(ending_phase(), 2);
  EXPECT_EQ(ending_background(), ENDING_BACKGROUNDS[2]);
  EXPECT_EQ(ending_background_x(), 0);
}

TEST_F(EndgameTest, ButtonsEndTheEndingOnlyFromPhaseOne) {
  // Phase 1 is reached by the step of frame 2018 (scroll y -432 before its move).
  tap(SDL_SCANCODE_A, 1000);
  // Reaching -432 from 240 takes 672 steps, which is 2016 frames. So the S tap at poll 2017 is
  // still before phase 1 and is ignored, like the A tap at poll 1000.
  tap(SDL_SCANCODE_S, 2017);
  tap(SDL_SCANCODE_KP_1, 2018);
  EXPECT_EQ(scene_ending(), 1);
  EXPECT_EQ(polls, 2019);
}

TEST_F(EndgameTest, EndingRunsToItsEndWithoutButtons) {
  EXPECT_EQ(scene_ending(), 1);
  // As in the continue scene, the last frame ends the scene before its input is sampled, so the
  // polls are 4785 - 1.
  EXPECT_EQ(polls, 3 * (240 + 1296 + 59) - 1);
}

// --- Credits font --------------------------------------------------------------------------

TEST_F(EndgameTest, CharactersWithoutPicturesAreEightWide) {
  EXPECT_EQ(credits_char_width(' '), 8);
  // Each character without a picture is 8 wide, so four spaces give 32.
  EXPECT_EQ(credits_char_width('A'), 8) << "no archive: the letter has no picture";
  EXPECT_EQ(credits_baseline('A'), 0);
  EXPECT_EQ(credits_line_width("    "), 32);
  EXPECT_EQ(credits_line_width(""), 0);
}

// In the table, every expected width is the picture width plus 2. Every expected baseline is 8
// minus the height, except 'g' and 'y', which stay at 0. For example, '.' at 2 high gives 6 and
// 'T' at 12 high gives -4.
struct GlyphCase {
  char c;
  int w, h;
  int width;
  int baseline;
};

class CreditsGlyphTest : public EndgameTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(CreditsGlyphTest, WidthAndBaseline) {
  const GlyphCase& g = GetParam();
  use_software_renderer();
  // The archive holds only this one glyph's picture.
  ASSERT_TRUE(open_test_archive({{credits_glyph(g.c), solid_picture(g.w, g.h, 0xFFFFFF)}}));
  EXPECT_EQ(credits_char_width(g.c), g.width) << g.c;
  EXPECT_EQ(credits_baseline(g.c), g.baseline) << g.c;
}

INSTANTIATE_TEST_SUITE_P(Font, CreditsGlyphTest,
                         ::testing::Values(GlyphCase{'A', 7, 8, 9, 0}, GlyphCase{'.', 2, 2, 4, 6},
                                           GlyphCase{'a', 6, 6, 8, 2}, GlyphCase{'j', 4, 11, 6, -3},
                                           GlyphCase{'g', 6, 11, 8, 0}, GlyphCase{'y', 6, 10, 8, 0},
                                           GlyphCase{'T', 7, 12, 9, -4},
                                           GlyphCase{'9', 6, 9, 8, -1}));

// The first line is centred ((322 - width) >> 1) and a tall letter rises above the line.
TEST_F(EndgameTest, CreditsLinesAreCentredOnTheirBaseline) {
  use_software_renderer();
  ASSERT_TRUE(open_test_archive({{credits_glyph('T'), solid_picture(6, 12, 0xFFFFFF)}}));
  ending_setup();
  while (ending_scroll_y() > 100) ending_frame();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  ending_frame();
  SDL_RenderPresent(renderer);
  // "TOLLVANE ARCADE": T is 8 wide, the fourteen others have no picture here (8 each).
  EXPECT_EQ(credits_line_width("TOLLVANE ARCADE"), 120);
  // (322 - 120) >> 1 = 101.
  const int x = (322 - 120) >> 1;
  // The baseline of 'T' is -4, so its 12-pixel picture starts 4 pixels above the line.
  const int y = 100 - 4;
  EXPECT_TRUE(lit(x, y));
  // (x + 5, y + 11) is the bottom-right pixel of the 6x12 'T'. The four checks below show that
  // nothing is drawn just outside it.
  EXPECT_TRUE(lit(x + 5, y + 11));
  EXPECT_FALSE(lit(x - 1, y));
  EXPECT_FALSE(lit(x + 6, y));
  EXPECT_FALSE(lit(x, y - 1));
  EXPECT_FALSE(lit(x, y + 12));
}

}  // namespace
