// Touch gamepad: layout, pad sectors and drags, button hits, the knob, and drawing on a
// software renderer in output pixels.
#include "input/touch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/platform.h"
#include "input/inp_state.h"

namespace {

// Fake clock read through the ticks seam. OverlayTest::SetUp puts it back to 1000, and the hide
// test moves it forward to cross the 5000 ms overlay window.
uint32_t now_ms = 1000;
// Installed as the platform ticks seam, so overlay timing depends only on now_ms and not on wall
// time.
uint32_t fake_ticks() {
  return now_ms;
}
// Key-state seam that reports zero keys and a null array, so polling sees no keyboard input at
// all.
const uint8_t* no_keys(int* count) {
  if (count) *count = 0;
  return nullptr;
}

// ---- layout ----

struct GeometryCase {
  int w, h;
  int pad_r, pad_x, pad_y, btn_r, gap;
  int x[TOUCH_BUTTONS], y[TOUCH_BUTTONS];
};

// The 800 x 480 row shows the derivation: the smaller side 480 gives R 96, and the pad sits at (R,
// h - R) = (96, 384). The first button is at x w - c - d = 800 - 43 - 10 = 747 and y 480 - 43 - 10
// = 427. Its neighbours sit 2c + d = 96 pixels away, at 651 and 331.
TEST(TouchGeometry, ScalesWithTheSmallerSide) {
  const GeometryCase cases[] = {
      // 800 x 480: m 480, R 96, c 43 (43.2), d 10.
      {800,
       480,
       96,
       96,
       384,
       43,
       10,
       {651, 747, 651, 747, 352, 448},
       {427, 427, 331, 331, 427, 427}},
      // 320 x 240: m 240, R 48, c 21 (21.6), d 5.
      {320,
       240,
       48,
       48,
       192,
       21,
       5,
       {247, 294, 247, 294, 137, 183},
       {214, 214, 167, 167, 214, 214}},
      // Portrait 480 x 800 uses the width: R 96, c 43, d 10.
      {480,
       800,
       96,
       96,
       704,
       43,
       10,
       {331, 427, 331, 427, 192, 288},
       {747, 747, 651, 651, 747, 747}},
      // 25 x 25: m 25, R 5 (5.0000001), c 2 (2.25), d 0.
      {25, 25, 5, 5, 20, 2, 0, {19, 23, 19, 23, 10, 14}, {23, 23, 19, 19, 23, 23}},
  };
  // SCOPED_TRACE tags every failure with the screen size, because the same field checks repeat for
  // each case.
  for (const GeometryCase& c : cases) {
    const TouchGeometry g = touch_geometry(c.w, c.h);
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    EXPECT_EQ(g.pad_r, c.pad_r);
    EXPECT_EQ(g.pad_x, c.pad_x);
    EXPECT_EQ(g.pad_y, c.pad_y);
    EXPECT_EQ(g.btn_r, c.btn_r);
    EXPECT_EQ(g.gap, c.gap);
    // All TOUCH_BUTTONS positions are compared, so a single misplaced button is reported by its
    // index.
    for (int i = 0; i < TOUCH_BUTTONS; ++i) {
      EXPECT_EQ(g.btn_x[i], c.x[i]) << "button " << i;
      EXPECT_EQ(g.btn_y[i], c.y[i]) << "button " << i;
    }
  }
}

// ---- finger sampling ----

class FingerTest : public ::testing::Test {
 protected:
  // The input state that touch_press_finger writes into. Tests reset it between scenarios, because
  // presses accumulate.
  InputState st;
  // Fixed 800 x 480 layout, with radius 96 and button radius 43, which the distances in the finger
  // tests are measured against.
  TouchGeometry g = touch_geometry(800, 480);  // pad centre (96, 384), R 96

  // Lists player 1's held buttons in ascending index order. Expected vectors therefore have to be
  // written in that same order for the equality checks to match.
  std::vector<int> pressed() const {
    std::vector<int> out;
    for (int b = 0; b < INP_BUTTONS; ++b) {
      if (st.buttons[0][b].down) out.push_back(b);
    }
    return out;
  }
  // A finger at this angle (degrees, counter-clockwise, up positive) and distance from the pad.
  void touch_pad(int64_t finger, double degrees, double distance) {
    // Screen y grows downward, so the sine is subtracted to make positive angles point up. For
    // example, 45 degrees at 60 rounds both offsets to 42, giving the point (138, 342).
    const double a = degrees * std::numbers::pi / 180.0;
    const int px = g.pad_x + static_cast<int>(std::lround(std::cos(a) * distance));
    const int py = g.pad_y - static_cast<int>(std::lround(std::sin(a) * distance));
    touch_press_finger(st, g, finger, px, py);
  }
};

struct SectorCase {
  double degrees, distance;
  std::vector<int> pressed;
};

// Past 20 degrees the adjacent directions overlap: 30 to 60 degrees press two directions and 70
// presses one. A fresh finger counts from R / 4 = 24 up to, but not including, R = 96.
TEST_F(FingerTest, PadRingMapsAnglesToSectors) {
  const SectorCase cases[] = {
      {0, 60, {RIGHT}},
      {20, 60, {RIGHT}},
      {30, 60, {UP, RIGHT}},
      {45, 60, {UP, RIGHT}},
      {60, 60, {UP, RIGHT}},
      {70, 60, {UP}},
      {90, 60, {UP}},
      {135, 60, {UP, LEFT}},
      {180, 60, {LEFT}},
      {-160, 60, {LEFT}},
      {-135, 60, {DOWN, LEFT}},
      {-90, 60, {DOWN}},
      {-45, 60, {DOWN, RIGHT}},
      {-20, 60, {RIGHT}},
      // The dead centre: under R / 4 = 24 presses nothing; 24 itself is in the ring.
      {45, 10, {}},
      {0, 23, {}},
      {0, 24, {RIGHT}},
      // At or beyond R a fresh finger presses nothing.
      {0, 95, {RIGHT}},
      {0, 96, {}},
      {45, 150, {}},
  };
  // A fresh state per case means nothing is held from before, so every press here is a new finger
  // and never a drag.
  for (const SectorCase& c : cases) {
    st = InputState{};
    touch_pad(5, c.degrees, c.distance);
    EXPECT_EQ(pressed(), c.pressed) << c.degrees << " degrees at " << c.distance;
  }
}

// Only the pressed directions take the finger id; LEFT keeps -1, and player 2's row stays
// untouched.
TEST_F(FingerTest, PressRecordsTheFinger) {
  touch_pad(77, 45, 60);
  EXPECT_EQ(st.buttons[0][UP].finger, 77);
  EXPECT_EQ(st.buttons[0][RIGHT].finger, 77);
  EXPECT_EQ(st.buttons[0][LEFT].finger, -1);
  EXPECT_EQ(st.buttons[1][UP].down, 0) << "the gamepad is player 1's";
}

// Setting previous[0][RIGHT] to finger 7 makes the next sample a drag by that finger. Only that
// id, and only on a direction button, keeps steering once it leaves the pad.
TEST_F(FingerTest, DraggingFingerKeepsSteeringOutsideThePad) {
  st.previous[0][RIGHT] = {7, 1};
  touch_pad(7, 0, 400);
  EXPECT_EQ(pressed(), std::vector<int>{RIGHT}) << "the holding finger slid far right";

  // The whole state is cleared, including previous, so each scenario starts from exactly one held
  // direction.
  st = InputState{};
  st.previous[0][RIGHT] = {7, 1};
  touch_pad(7, 90, 300);
  EXPECT_EQ(pressed(), std::vector<int>{UP}) << "a drag steers by angle";

  st = InputState{};
  st.previous[0][RIGHT] = {7, 1};
  touch_pad(8, 0, 400);
  EXPECT_TRUE(pressed().empty()) << "another finger outside the pad";

  st = InputState{};
  st.previous[0][RIGHT] = {7, 1};
  touch_pad(7, 0, 10);
  EXPECT_TRUE(pressed().empty()) << "a drag back into the dead centre releases";

  st = InputState{};
  st.previous[0][BUTTON1] = {7, 1};
  touch_pad(7, 0, 400);
  EXPECT_TRUE(pressed().empty()) << "only a direction's finger drags";
}

// Touch buttons map in order to BUTTON1 to BUTTON4, START and COIN. With c = 43, an offset of 42
// still hits while 43 misses, so the circle's rim itself is outside.
TEST_F(FingerTest, ButtonsPressInsideTheirCircle) {
  constexpr int targets[TOUCH_BUTTONS] = {BUTTON1, BUTTON2, BUTTON3, BUTTON4, START, COIN};
  for (int i = 0; i < TOUCH_BUTTONS; ++i) {
    st = InputState{};
    touch_press_finger(st, g, 3, g.btn_x[i], g.btn_y[i]);
    EXPECT_EQ(pressed(), std::vector<int>{targets[i]}) << "centre of touch button " << i;
    EXPECT_EQ(st.buttons[0][targets[i]].finger, 3);

    st = InputState{};
    touch_press_finger(st, g, 3, g.btn_x[i] + 42, g.btn_y[i]);  // c = 43
    EXPECT_EQ(pressed(), std::vector<int>{targets[i]}) << "edge of touch button " << i;

    st = InputState{};
    // 43 pixels up from the first button is 53 from the button above it, so this point misses
    // every target.
    touch_press_finger(st, g, 3, g.btn_x[i], g.btn_y[i] - 43);
    EXPECT_TRUE(pressed().empty()) << "just outside touch button " << i;
  }
}

// Touches only set flags and never clear them: the pre-held BUTTON2 survives, and (400, 100) lies
// outside the pad and every button.
TEST_F(FingerTest, FingersOnlyAddPresses) {
  st.buttons[0][BUTTON2].down = 1;
  touch_press_finger(st, g, 1, g.btn_x[0], g.btn_y[0]);
  touch_press_finger(st, g, 2, 400, 100);  // nowhere
  EXPECT_EQ(pressed(), (std::vector<int>{BUTTON1, BUTTON2}));
}

// ---- the knob ----

struct KnobCase {
  std::vector<int> held;
  int x, y;
};

// The knob reaches R - R / 4 = 72 pixels. Diagonals move about 50.9 on each axis, and x is
// truncated: 96 + 50.9 gives 146 and 96 - 50.9 gives 45. When opposite directions are both held,
// one of them wins.
TEST(TouchKnob, FollowsTheHeldDirections) {
  const TouchGeometry g = touch_geometry(800, 480);  // centre (96, 384), reach 96 - 24 = 72
  const KnobCase cases[] = {
      {{}, 96, 384},
      {{UP, RIGHT}, 146, 333},  // 72 cos 45 = 50.9
      {{UP, LEFT}, 45, 333},
      {{DOWN, RIGHT}, 146, 434},
      {{DOWN, LEFT}, 45, 434},
      {{UP, DOWN, LEFT}, 45, 333},  // UP wins over DOWN
      {{LEFT, RIGHT}, 24, 384},     // LEFT wins over RIGHT
  };
  for (const KnobCase& c : cases) {
    // Only the listed buttons get down = 1; the remaining entries stay as default-constructed.
    ButtonState p1[INP_BUTTONS];
    for (int b : c.held) p1[b].down = 1;
    const SDL_Point k = touch_knob_point(g, p1);
    // The pointer difference gives the case index for the failure message.
    EXPECT_EQ(k.x, c.x) << "case " << (&c - cases);
    // y is allowed one pixel of rounding, while x is compared exactly.
    EXPECT_NEAR(k.y, c.y, 1) << "case " << (&c - cases);
  }
  // Along an axis the far coordinate is exact and the other stays within a pixel of the centre.
  const struct {
    int button, x, y;
  } axes[] = {{UP, 96, 312}, {DOWN, 96, 456}, {LEFT, 24, 384}, {RIGHT, 168, 384}};
  // A single held direction moves the full 72 pixels along its axis, e.g. RIGHT gives 96 + 72 =
  // 168.
  for (const auto& a : axes) {
    ButtonState p1[INP_BUTTONS];
    p1[a.button].down = 1;
    const SDL_Point k = touch_knob_point(g, p1);
    EXPECT_NEAR(k.x, a.x, 1) << "button " << a.button;
    EXPECT_NEAR(k.y, a.y, 1) << "button " << a.button;
  }
}

// ---- textures and drawing ----

class OverlayTest : public ::testing::Test {
 protected:
  // Surface the software renderer draws into, so pixel() reads exactly what was rendered.
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;

  // The dummy driver lets SDL start without a display; the last argument 0 keeps any driver
  // already set in the environment. Seams and the clock are installed before any state is created.
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    now_ms = 1000;
    PlatformSeams seams;
    seams.ticks = fake_ticks;
    seams.key_state = no_keys;
    plat_install(seams);
    make_target(800, 480);
  }
  // inp_destroy runs while the renderer still exists, since the overlay textures were made on it.
  // The empty PlatformSeams then replaces the fakes.
  void TearDown() override {
    inp_destroy();
    drop_target();
    plat_install(PlatformSeams{});
    SDL_Quit();
  }
  // RGBA32 stores the bytes in r, g, b, a order, which is the layout pixel() reads directly.
  void make_target(int w, int h) {
    target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
  }
  // Checks for null and clears both pointers, so calling it after a failed make_target or a second
  // time does nothing.
  void drop_target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    renderer = nullptr;
    target = nullptr;
  }
  // The 320 x 240 logical size stands in for the game screen the overlay is drawn over; the
  // overlay tests check that it is restored afterwards.
  void clear_black() {
    SDL_RenderSetLogicalSize(renderer, 320, 240);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  // Reads the four bytes at row y * pitch plus x * 4. There is no bounds check, so callers must
  // stay inside the target.
  SDL_Color pixel(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(target->pixels) + y * target->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Any non-zero colour channel counts as lit; alpha is ignored, so a cleared black pixel is not
  // lit.
  int lit(int x, int y) const {
    const SDL_Color c = pixel(x, y);
    return c.r || c.g || c.b;
  }
  // A state that believes a touch screen exists (the dummy video driver has none).
  InputState* touch_state() {
    InputState* st = inp_create(renderer);
    if (st) st->touch_devices = 1;
    return st;
  }
};

// Side 2r + 1 = 25 puts the centre on pixel r. Only the band between r - 1 and r + 1 is left
// unchecked, and the green mirror test checks left-right symmetry there as well.
TEST_F(OverlayTest, DiscFollowsTheCircle) {
  const int r = 12;
  SDL_Texture* t = touch_disc_texture(renderer, r, {10, 200, 30, 255});
  ASSERT_NE(t, nullptr);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 2 * r + 1);
  EXPECT_EQ(h, 2 * r + 1);
  clear_black();
  // A zero logical size turns scaling off, so each texture pixel lands on exactly one target
  // pixel.
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  const SDL_Rect dst = {0, 0, w, h};
  SDL_RenderCopy(renderer, t, nullptr, &dst);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int d2 = (x - r) * (x - r) + (y - r) * (y - r);
      const SDL_Color c = pixel(x, y);
      if (d2 <= (r - 1) * (r - 1)) {
        EXPECT_TRUE(c.r == 10 && c.g == 200 && c.b == 30) << x << "," << y << " inside";
      } else if (d2 >= (r + 1) * (r + 1)) {
        EXPECT_FALSE(lit(x, y)) << x << "," << y << " outside";
      }
      const SDL_Color mirror = pixel(2 * r - x, y);
      EXPECT_EQ(c.g, mirror.g) << "symmetric at " << x << "," << y;
    }
  }
  EXPECT_TRUE(lit(r, 0) && lit(0, r) && lit(2 * r, r) && lit(r, 2 * r)) << "reaches the radius";
  SDL_DestroyTexture(t);
}

// The probes use 800 x 480 geometry even though the logical size is 320 x 240, which shows the
// overlay draws in output pixels. At 80 pixels only the grey base shows (r equals g); 97 is beyond
// R.
TEST_F(OverlayTest, DrawsThePadAndButtonsInOutputPixels) {
  InputState* st = touch_state();
  ASSERT_NE(st, nullptr);
  clear_black();
  // The blend mode is set to something other than what the overlay uses, so the later check proves
  // the draw puts the caller's mode back.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  inp_draw_overlay(renderer);

  const TouchGeometry g = touch_geometry(800, 480);
  const SDL_Color centre = pixel(g.pad_x, g.pad_y);  // base grey under the red knob
  EXPECT_GT(centre.r, centre.g);
  EXPECT_GT(centre.g, 0);
  const SDL_Color ring_only = pixel(g.pad_x + 80, g.pad_y);  // base alone
  EXPECT_EQ(ring_only.r, ring_only.g);
  EXPECT_GT(ring_only.r, 0);
  EXPECT_FALSE(lit(g.pad_x + 97, g.pad_y)) << "beyond the pad";
  const SDL_Color b1 = pixel(g.btn_x[0], g.btn_y[0]);  // white ring under a red top
  EXPECT_GT(b1.r, b1.b);
  const SDL_Color b2 = pixel(g.btn_x[1], g.btn_y[1]);  // blue top
  EXPECT_GT(b2.b, b2.r);
  EXPECT_FALSE(lit(400, 100)) << "the middle of the screen stays clear";

  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  EXPECT_EQ(lw, 320);
  EXPECT_EQ(lh, 240);
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(renderer, &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
}

TEST_F(OverlayTest, HeldButtonTopSinksAndKnobMoves) {
  InputState* st = touch_state();
  ASSERT_NE(st, nullptr);
  const TouchGeometry g = touch_geometry(800, 480);
  const int top_r = 2 * g.btn_r / 3;  // 28
  // A point inside the ring that only the sunk top covers.
  const int px = g.btn_x[0] + top_r + 2, py = g.btn_y[0] + top_r / 2;
  clear_black();
  inp_draw_overlay(renderer);
  const SDL_Color up = pixel(px, py);
  EXPECT_EQ(up.r, up.b) << "ring only while released";

  st->buttons[0][BUTTON1].down = 1;
  st->buttons[0][RIGHT].down = 1;
  clear_black();
  inp_draw_overlay(renderer);
  const SDL_Color down = pixel(px, py);
  EXPECT_GT(down.r, down.b) << "the red top moved by (4, 4)";
  // With RIGHT held, the knob centre sits 72 pixels right. The point 40 left of centre is then 112
  // away, outside the 48-pixel knob, leaving only grey base.
  const SDL_Color knob = pixel(g.pad_x + 72, g.pad_y);
  const SDL_Color was_centre = pixel(g.pad_x - 40, g.pad_y);
  EXPECT_GT(knob.r, knob.g) << "knob pushed right";
  EXPECT_EQ(was_centre.r, was_centre.g) << "no knob at the centre's left side";
}

// Creation at tick 1000 stores the time. At 5999, 4999 ms have passed and the overlay shows; at
// 6000 exactly 5000 ms have passed, so it hides and overlay_left_ms drops to 0.
TEST_F(OverlayTest, HidesFiveSecondsAfterTheLastTouch) {
  InputState* st = touch_state();
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->overlay_ms, 5000u);
  EXPECT_EQ(st->overlay_left_ms, 5000u);
  EXPECT_EQ(st->last_touch_ticks, 1000u);
  const TouchGeometry g = touch_geometry(800, 480);
  now_ms = 5999;
  clear_black();
  inp_draw_overlay(renderer);
  EXPECT_TRUE(lit(g.pad_x, g.pad_y));
  EXPECT_EQ(st->overlay_left_ms, 5000u);

  now_ms = 6000;
  clear_black();
  inp_draw_overlay(renderer);
  EXPECT_FALSE(lit(g.pad_x, g.pad_y));
  EXPECT_EQ(st->overlay_left_ms, 0u);

  now_ms = 6001;
  // Renewing only the touch time does not bring it back, because overlay_left_ms stays 0.
  st->last_touch_ticks = 6001;  // a later frame with a finger would set both
  clear_black();
  inp_draw_overlay(renderer);
  EXPECT_FALSE(lit(g.pad_x, g.pad_y)) << "stays hidden until a touch renews the time";
}

// Without a touch device the draw must leave the logical size at 0 x 0 and every sampled pixel
// black. The 7-pixel stride keeps the scan short.
TEST_F(OverlayTest, NothingWithoutATouchDevice) {
  InputState* st = inp_create(renderer);
  ASSERT_NE(st, nullptr);
  ASSERT_EQ(st->touch_devices, 0);
  clear_black();
  SDL_RenderSetLogicalSize(renderer, 0, 0);  // would be switched to 800 x 480 if touched
  inp_draw_overlay(renderer);
  int lw = -1, lh = -1;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  EXPECT_EQ(lw, 0);
  EXPECT_EQ(lh, 0);
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 800; x += 7) ASSERT_FALSE(lit(x, y)) << x << "," << y;
  }
  inp_poll(renderer);  // sampling touch with no device is harmless
  EXPECT_EQ(st->overlay_left_ms, 5000u);
}

// A replay says whether the gamepad is shown: without a touch device, or against a fresh touch.
TEST_F(OverlayTest, AReplayDecidesWhetherItIsShown) {
  // overlay_replayed set to 1 shows the pad even though there is no touch device.
  InputState* st = inp_create(renderer);
  ASSERT_NE(st, nullptr);
  ASSERT_EQ(st->touch_devices, 0);
  const TouchGeometry g = touch_geometry(800, 480);
  st->overlay_replayed = 1;
  clear_black();
  inp_draw_overlay(renderer);
  EXPECT_TRUE(lit(g.pad_x, g.pad_y));
  st->touch_devices = 1;  // visible by its touches, hidden by the replay
  EXPECT_EQ(touch_overlay_visible(*st), 1);
  // With a device present and touch_overlay_visible returning 1, a replayed 0 still hides the
  // drawing, so the replay flag takes precedence.
  st->overlay_replayed = 0;
  clear_black();
  inp_draw_overlay(renderer);
  EXPECT_FALSE(lit(g.pad_x, g.pad_y));
}

// Sides are 2r + 1: base 193 for R 96, knob 97 for radius 48, shine 25, ring 87 for c 43, and top
// 57 for 28. At 320 x 240 this becomes base 97 for R 48 and top 29 for 2 * 21 / 3 = 14.
TEST_F(OverlayTest, RebuildFollowsTheOutputSize) {
  InputState* st = touch_state();
  ASSERT_NE(st, nullptr);
  const struct {
    SDL_Texture* t;
    int side;
  } before[] = {{st->overlay.base, 193},
                {st->overlay.knob, 97},
                {st->overlay.shine, 25},
                {st->overlay.ring[5], 87},
                {st->overlay.top[0], 57}};
  for (const auto& b : before) {
    ASSERT_NE(b.t, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(b.t, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, b.side);
    EXPECT_EQ(h, b.side);
  }
  // make_target overwrites the fields, so the old pair is kept and freed only after inp_destroy
  // has released the textures. TearDown then cleans up the new pair.
  SDL_Renderer* old = renderer;
  SDL_Surface* old_target = target;
  make_target(320, 240);  // R 48, c 21
  inp_rebuild_overlay(renderer);
  int w = 0, h = 0;
  SDL_QueryTexture(st->overlay.base, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 97);
  SDL_QueryTexture(st->overlay.top[3], nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 29);
  inp_destroy();
  SDL_DestroyRenderer(old);
  SDL_FreeSurface(old_target);
}

}  // namespace
