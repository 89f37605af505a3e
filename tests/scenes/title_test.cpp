// Title scene: the banner parade (sides, speeds, resting places, name plates, the strips), the
// logo animation and the travelling sprite over the tall picture, the glide down to the title,
// the hold with its two white flashes, and the scene's exits (a credit present, a coin, free
// play with BUTTON1 held) and music. The phases are stepped one frame at a time on a software
// renderer; the whole scene runs through its own loop on a scripted keyboard.
#include "scenes/title.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/ics_write.h"
#include "assets/res.h"
#include "audio/snd.h"
#include "cabinet/credits.h"
#include "core/mode.h"
#include "core/platform.h"
#include "core/sys.h"
#include "input/inp.h"
#include "input/inp_state.h"
#include "scenes/title_art.h"
#include "tests/support/archive.h"
#include "tests/support/keys.h"

namespace {

constexpr uint32_t OPAQUE = 0xFF000000;

std::vector<uint8_t> picture(const std::vector<IcsFrame>& frames) {
  IcsImage image;
  image.frames = frames;
  return ics_write(image, ICS_ROWS_RAW);
}

IcsFrame solid_frame(int w, int h, uint32_t rgb, int ms = 0) {
  IcsFrame f;
  f.width = static_cast<uint32_t>(w);
  f.height = static_cast<uint32_t>(h);
  f.duration_ms = static_cast<uint32_t>(ms);
  f.pixels.assign(static_cast<size_t>(w * h), OPAQUE | rgb);
  return f;
}

// Test pictures. Banner k is 200 + 6k wide, plate k 40 + 2k wide, each in a colour of its own.
int banner_width(int k) {
  return 200 + 6 * k;
}
int plate_width(int k) {
  return 40 + 2 * k;
}
uint32_t banner_colour(int k) {
  return 0x200000 * (k + 1);
}
uint32_t plate_colour(int k) {
  return 0x000040 + 0x001000 * k;
}
constexpr uint32_t STRIP_LEFT = 0x00C000, STRIP_RIGHT = 0x0000C0;
constexpr uint32_t TRAVELLER_COLOUR = 0xFF00FF;
constexpr uint32_t TITLE_COLOUR = 0x336699;
constexpr int LOGO_FRAMES = 4;
constexpr int LOGO_MS = 100;  // 6 frames

// A strip, its left half one colour and its right half another, so mirroring shows.
IcsFrame strip_frame() {
  IcsFrame f = solid_frame(320, 88, STRIP_LEFT);
  for (int y = 0; y < 88; y++) {
    for (int x = 160; x < 320; x++)
      f.pixels[static_cast<size_t>(y * 320 + x)] = OPAQUE | STRIP_RIGHT;
  }
  return f;
}

// The tall picture: each row's colour is its row number, so the screen's top row tells the
// scroll.
IcsFrame tall_frame() {
  IcsFrame f = solid_frame(320, TITLE_TALL_HEIGHT, 0);
  for (int y = 0; y < TITLE_TALL_HEIGHT; y++) {
    for (int x = 0; x < 320; x++) f.pixels[static_cast<size_t>(y * 320 + x)] = OPAQUE | (y + 1);
  }
  return f;
}

std::map<uint32_t, std::vector<uint8_t>> title_pictures() {
  std::map<uint32_t, std::vector<uint8_t>> entries;
  for (int k = 0; k < 10; k++) {
    entries[TITLE_BANNERS[k]] = picture({solid_frame(banner_width(k), 88, banner_colour(k))});
    entries[TITLE_NAME_PLATES[k]] = picture({solid_frame(plate_width(k), 12, plate_colour(k))});
  }
  for (ResId id : TITLE_STRIPS) entries[id] = picture({strip_frame()});
  entries[TITLE_TALL_PICTURE] = picture({tall_frame()});
  entries[TITLE_TRAVELLER] = picture({solid_frame(8, 8, TRAVELLER_COLOUR)});
  std::vector<IcsFrame> logo;
  for (int i = 0; i < LOGO_FRAMES; i++) logo.push_back(solid_frame(20, 10, 0xA00000 + i, LOGO_MS));
  entries[TITLE_LOGO_SPRITE] = picture(logo);
  entries[TITLE_PICTURE] = picture({solid_frame(320, 240, TITLE_COLOUR)});
  entries[SND_TITLE_MUSIC] = {'m', 'u', 's', 'i', 'c'};  // found, even if it does not decode
  return entries;
}

// Frames of each phase with the test pictures.
constexpr int PARADE_FRAMES = 500;
constexpr int LOGO_PHASE_FRAMES = 29;  // 3 steps of 7 frames forward, 4 of 2 frames back
constexpr int GLIDE_FRAMES = 49;

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted_keyboard_install();
    ASSERT_NE(inp_create(nullptr), nullptr);
    target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    gfx_set_renderer(renderer);
    ASSERT_TRUE(open_test_archive(title_pictures()));
    credits_reset();
    credit_set_free_play(0);
    credit_set_coins_per_credit(1);
    snd_set_game_sound(1);
    snd_set_demo_sound(1);
    mode_set_demo_active(0);
    mode_set_howto_active(0);
  }
  void TearDown() override {
    inp_destroy();
    scripted_keyboard_remove();
    credits_reset();
    credit_set_free_play(0);
    snd_stop_music();
    res_close();
    gfx_release_all();
    gfx_set_renderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  uint32_t pixel(int x, int y) const {
    SDL_RenderFlush(renderer);
    const auto* row = static_cast<const uint32_t*>(target->pixels) + y * target->pitch / 4;
    return row[x] & 0xFFFFFF;
  }
  // Runs n frames of the scene's own update and drawing.
  static void frames(int n) {
    for (int i = 0; i < n; i++) ASSERT_EQ(title_frame(), 0);
  }
  static void to_phase(int phase) {
    int guard = 0;
    while (title_state().phase != phase && guard++ < 2000) ASSERT_EQ(title_frame(), 0);
    ASSERT_EQ(title_state().phase, phase);
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// --- Phase 0: the parade -------------------------------------------------------------------

TEST_F(TitleTest, BannerSpeedCarriesABanner320PixelsOver49ShrinkingSteps) {
  double distance = 0, v = title_banner_speed();
  for (int i = 0; i < 49; i++) {
    distance += v;
    v *= 0.875;
  }
  EXPECT_NEAR(distance, 320.0, 1e-9);
  EXPECT_NEAR(title_banner_speed(), 40.0577, 1e-4);
}

// Pairs 0, 2 and 4 bring the upper banner from the right, pairs 1 and 3 from the left; the
// lower banner comes from the other side. A banner from the right rests at x 0, one from the
// left at 320 minus its width; each slides for 49 frames and the pair is replaced after 100.
TEST_F(TitleTest, PairsAlternateSidesAndRestAtTheScreenEdges) {
  ASSERT_EQ(title_setup(), 1);
  for (int pair = 0; pair < 5; pair++) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    const bool upper_from_right = pair % 2 == 0;
    for (int i = 0; i < 2; i++) {
      const int k = pair * 2 + i;
      const TitleBanner& b = title_state().banners[i];
      EXPECT_EQ(b.banner, TITLE_BANNERS[k]);
      EXPECT_EQ(b.plate, TITLE_NAME_PLATES[k]);
      EXPECT_EQ(b.y, i == 0 ? 27 : 125);
      EXPECT_EQ(b.timer, 50);
      const bool from_right = (i == 0) == upper_from_right;
      EXPECT_EQ(b.x, from_right ? 320 : -banner_width(k));
      EXPECT_EQ(b.velocity > 0, !from_right);
    }
    frames(48);
    for (int i = 0; i < 2; i++) {
      const int k = pair * 2 + i;
      const bool from_right = (i == 0) == upper_from_right;
      const double rest = from_right ? 0 : 320 - banner_width(k);
      EXPECT_GT(std::abs(title_state().banners[i].position - rest), 0.01) << "still sliding";
    }
    frames(1);
    for (int i = 0; i < 2; i++) {
      const int k = pair * 2 + i;
      const bool from_right = (i == 0) == upper_from_right;
      EXPECT_EQ(title_state().banners[i].x, from_right ? 0 : 320 - banner_width(k));
    }
    frames(50);  // resting with the plates
    EXPECT_EQ(title_state().banners[1].timer, -49);
    EXPECT_EQ(title_state().pair_index, pair * 2 + 2);
    EXPECT_EQ(title_state().phase, TITLE_PARADE);
    frames(1);  // the 100th frame replaces the pair
  }
  EXPECT_EQ(title_state().pair_index, TITLE_PAIRS_DONE);
  EXPECT_EQ(title_state().phase, TITLE_LOGO) << "the parade lasts 500 frames";
}

// Plates appear when a banner has come to rest: centred on it, 7 high above the upper banner
// and at 222 below the lower one.
TEST_F(TitleTest, NamePlatesShowUnderRestingBannersCentred) {
  ASSERT_EQ(title_setup(), 1);
  frames(49);
  EXPECT_NE(pixel(100, 7), plate_colour(0)) << "no plate while sliding";
  frames(1);
  // Upper banner 0 rests at x 0: plate at (200 - 40) / 2 = 80. Lower banner 1 rests at
  // 320 - 206 = 114: plate at 114 + (206 - 42) / 2 = 196.
  EXPECT_EQ(pixel(80, 7), plate_colour(0));
  EXPECT_EQ(pixel(119, 18), plate_colour(0));
  EXPECT_NE(pixel(79, 7), plate_colour(0));
  EXPECT_NE(pixel(120, 7), plate_colour(0));
  EXPECT_EQ(pixel(196, 222), plate_colour(1));
  EXPECT_EQ(pixel(237, 233), plate_colour(1));
  EXPECT_NE(pixel(195, 222), plate_colour(1));
  EXPECT_NE(pixel(238, 222), plate_colour(1));
  // The banners themselves, at rest.
  EXPECT_EQ(pixel(0, 27), banner_colour(0));
  EXPECT_EQ(pixel(199, 114), banner_colour(0));
  EXPECT_EQ(pixel(319, 125), banner_colour(1));
  EXPECT_EQ(pixel(114, 212), banner_colour(1));
}

TEST_F(TitleTest, StripsChangeEveryThreeFramesAndTheLowerOneIsMirrored) {
  ASSERT_EQ(title_setup(), 1);
  frames(1);
  // Before the banners cover them: the upper strip shows its left half on the left, the lower
  // one, mirrored, its right half.
  EXPECT_EQ(pixel(100, 60), STRIP_LEFT);
  EXPECT_EQ(pixel(100, 150), STRIP_RIGHT);
  EXPECT_EQ(pixel(100, 0), 0u) << "black above the strips";
  // The timer passes 2 on the third frame, so the first picture shows for two frames.
  const int expected[] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 0, 0, 0, 1};
  EXPECT_EQ(title_state().strip_index, expected[0]);
  for (int f = 1; f < static_cast<int>(std::size(expected)); f++) {
    frames(1);
    EXPECT_EQ(title_state().strip_index, expected[f]) << "frame " << f + 1;
  }
}

// --- Phases 1 and 2: the logo and the glide ------------------------------------------------

// A 4-frame logo with a 6-frame delay steps every 7 frames to its last frame, then back every
// 2 frames (a quarter of the delay) to before its first; the sprite rises 8 pixels with each
// forward step but the turning one and sinks 8 with each step back.
TEST_F(TitleTest, LogoPlaysForwardThenBackWhileTheSpriteBobs) {
  ASSERT_EQ(title_setup(), 1);
  to_phase(TITLE_LOGO);
  EXPECT_EQ(title_state().scroll, 480);
  EXPECT_EQ(title_state().logo.frame_count, LOGO_FRAMES);
  EXPECT_EQ(title_state().logo.frame_delay, 6);
  struct Step {
    int frames;  // since the phase started
    int logo_frame;
    int traveller_y;
    int delay;
  } const steps[] = {
      {6, 0, 574, 6},  {7, 1, 582, 6},  {14, 2, 590, 6}, {21, 3, 590, 1},
      {23, 2, 582, 1}, {25, 1, 574, 1}, {27, 0, 566, 1},
  };
  int done = 0;
  for (const Step& s : steps) {
    frames(s.frames - done);
    done = s.frames;
    EXPECT_EQ(title_state().phase, TITLE_LOGO) << s.frames;
    EXPECT_EQ(title_state().logo.frame, s.logo_frame) << s.frames;
    EXPECT_EQ(title_state().traveller_y, s.traveller_y) << s.frames;
    EXPECT_EQ(title_state().logo.frame_delay, s.delay) << s.frames;
  }
  EXPECT_EQ(title_state().traveller_x, 80);
  frames(1);
  done++;
  // The tall picture from row 480, the sprite at (80, 566 - 480).
  EXPECT_EQ(pixel(0, 0), 481u);
  EXPECT_EQ(pixel(80, 86), TRAVELLER_COLOUR);
  EXPECT_NE(pixel(80, 85), TRAVELLER_COLOUR);
  frames(LOGO_PHASE_FRAMES - done);
  EXPECT_EQ(title_state().phase, TITLE_GLIDE);
  EXPECT_EQ(title_state().logo.frame, 3) << "the finished logo stays during the glide";
  EXPECT_EQ(pixel(94, 140), 0xA00003u) << "logo frame 3 at (94, 620 - 480)";
}

TEST_F(TitleTest, GlideScrollsTenRowsAFrameAndBringsTheSpriteToItsPlace) {
  ASSERT_EQ(title_setup(), 1);
  to_phase(TITLE_GLIDE);
  EXPECT_DOUBLE_EQ(title_state().traveller_vx, (122.0 - 80) / 48);
  EXPECT_DOUBLE_EQ(title_state().traveller_vy, (82.0 - 566) / 48);
  frames(1);
  EXPECT_EQ(title_state().scroll, 470);
  EXPECT_EQ(pixel(0, 0), 481u) << "drawn at the row before the step";
  frames(47);
  EXPECT_EQ(title_state().scroll, 0);
  EXPECT_NEAR(title_state().traveller_fx, 122.0, 1e-9);
  EXPECT_NEAR(title_state().traveller_fy, 82.0, 1e-9);
  EXPECT_EQ(title_state().phase, TITLE_GLIDE);
  frames(1);
  EXPECT_EQ(pixel(0, 0), 1u) << "the last glide frame shows the picture's top";
  EXPECT_EQ(title_state().phase, TITLE_HOLD);
  EXPECT_EQ(title_state().hold, TITLE_HOLD_FRAMES);
}

// --- Phase 3: the hold ---------------------------------------------------------------------

TEST_F(TitleTest, HoldFlashesWhiteOnItsThirdAndEighthFramesAndEndsOnThe480th) {
  ASSERT_EQ(title_setup(), 1);
  to_phase(TITLE_HOLD);
  for (int f = 1; f < TITLE_HOLD_FRAMES; f++) {
    ASSERT_EQ(title_frame(), 0) << f;
    const uint32_t expected = (f == 3 || f == 8) ? 0xFFFFFF : TITLE_COLOUR;
    ASSERT_EQ(pixel(5, 100), expected) << "hold frame " << f;
    ASSERT_EQ(pixel(300, 5), expected) << "hold frame " << f;
  }
  EXPECT_EQ(title_frame(), 1);
}

// --- The whole scene -----------------------------------------------------------------------

TEST_F(TitleTest, RunsItsPhasesToTheEndWithTheTitleMusic) {
  EXPECT_EQ(scene_title(), 1);
  // The last hold frame ends the scene before it is shown.
  EXPECT_EQ(polls, PARADE_FRAMES + LOGO_PHASE_FRAMES + GLIDE_FRAMES + TITLE_HOLD_FRAMES - 1);
  EXPECT_EQ(sys_scene(), SCENE_TITLE);
  EXPECT_EQ(snd_current_music(), SND_TITLE_MUSIC);
  // Forced on every frame, then counted down once by its drawing.
  EXPECT_EQ(credit_display_state().timer, CREDIT_DISPLAY_FRAMES - 1);
}

TEST_F(TitleTest, TitleMusicOnlyWithDemoSound) {
  snd_set_demo_sound(0);
  ASSERT_EQ(title_setup(), 1);
  EXPECT_EQ(snd_current_music(), 0);
  snd_set_demo_sound(1);
  snd_set_game_sound(0);
  ASSERT_EQ(title_setup(), 1);
  EXPECT_EQ(snd_current_music(), SND_TITLE_MUSIC) << "GAME SOUND does not gate the title";
}

TEST_F(TitleTest, ACreditAlreadyPresentSkipsTheScene) {
  sys_set_scene(SCENE_LOGO);
  spans.push_back({SDL_SCANCODE_5, 0, 1});
  inp_poll(nullptr);
  ASSERT_EQ(coin_poll(), 1);
  ASSERT_EQ(credits(), 1);
  polls = 0;
  EXPECT_EQ(scene_title(), 0);
  EXPECT_EQ(polls, 0) << "not a single frame";
  EXPECT_EQ(sys_scene(), SCENE_LOGO);
}

struct ExitCase {
  const char* name;
  int free_play;
  SDL_Scancode key;
  int result;
  int polls;  // frames shown
};

class TitleExitTest : public TitleTest, public ::testing::WithParamInterface<ExitCase> {};

// In every phase: a coin that buys a credit leaves at once for the start scene; so does
// BUTTON1 held in free play, by either player; BUTTON1 without free play does nothing.
TEST_P(TitleExitTest, LeavesFromEveryPhase) {
  const ExitCase& c = GetParam();
  for (int at : {100, PARADE_FRAMES + 10, PARADE_FRAMES + LOGO_PHASE_FRAMES + 5, 900}) {
    SCOPED_TRACE(at);
    spans.clear();
    polls = 0;
    credits_reset();
    credit_set_free_play(c.free_play);
    spans.push_back({c.key, at, at + 1000});
    EXPECT_EQ(scene_title(), c.result);
    EXPECT_EQ(polls, c.polls < 0 ? at + 1 : c.polls);
  }
}

constexpr int WHOLE = PARADE_FRAMES + LOGO_PHASE_FRAMES + GLIDE_FRAMES + TITLE_HOLD_FRAMES - 1;

INSTANTIATE_TEST_SUITE_P(
    Exits, TitleExitTest,
    ::testing::Values(ExitCase{"coin", 0, SDL_SCANCODE_5, 0, -1},
                      ExitCase{"p1_button1_free_play", 1, SDL_SCANCODE_A, 0, -1},
                      ExitCase{"p2_button1_free_play", 1, SDL_SCANCODE_KP_1, 0, -1},
                      ExitCase{"button1_without_free_play", 0, SDL_SCANCODE_A, 1, WHOLE}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
