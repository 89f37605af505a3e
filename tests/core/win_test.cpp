// Frame pacing and the hot keys, against a clock the test controls.
#include "core/win.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/platform.h"

namespace {

constexpr uint64_t FREQ = 1000000;  // the test clock counts microseconds

struct FakeMachine {
  uint64_t now = 0;
  uint64_t present_cost = 0;  // what showing a frame costs, charged when it is presented
  std::vector<int> finished;  // 1 presented, 0 dropped, per frame
  int sleeps = 0;
  int64_t worst_late_us = 0;  // of presented frames, past their due time
  const WindowContext* window = nullptr;
};

FakeMachine machine;

uint64_t fake_counter() {
  return machine.now;
}
uint64_t fake_freq() {
  return FREQ;
}
void fake_delay(uint32_t ms) {
  machine.now += ms * 1000ull;
  ++machine.sleeps;
}
void fake_observer(int presented) {
  machine.finished.push_back(presented);
  if (const WindowContext* w = machine.window; w && presented) {
    const uint64_t due = w->period_start + (w->period_frames + 1) * FREQ / w->fps;
    machine.worst_late_us = std::max(machine.worst_late_us, static_cast<int64_t>(w->now - due));
  }
  if (presented) machine.now += machine.present_cost;
}

class PacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = FakeMachine{};
    PlatformSeams s;
    s.perf_counter = fake_counter;
    s.perf_freq = fake_freq;
    s.delay = fake_delay;
    s.frame_finished = fake_observer;
    plat_install(s);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ctx_ = win_create("pacing", SDL_Rect{0, 0, 320, 240}, 0, 60, 1, nullptr, nullptr);
    ASSERT_NE(ctx_, nullptr) << SDL_GetError();
    machine.window = ctx_;
  }
  void TearDown() override {
    win_destroy(ctx_);
    SDL_Quit();
    plat_install(PlatformSeams{});
  }
  // Runs frames whose update and drawing take logic_us each.
  void run(int frames, uint64_t logic_us) {
    for (int i = 0; i < frames; ++i) {
      machine.now += logic_us;
      ASSERT_EQ(win_pump_and_present(ctx_), 1);
    }
  }
  int presented(size_t from, size_t to) const {
    int n = 0;
    for (size_t i = from; i < to && i < machine.finished.size(); ++i) n += machine.finished[i];
    return n;
  }
  static void push_key(SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  WindowContext* ctx_ = nullptr;
};

TEST_F(PacingTest, OnTimeEveryFrameIsPresentedAtItsDueTime) {
  run(600, 3000);
  EXPECT_EQ(presented(0, 600), 600);
  // 600 frames at 60 per second take ten seconds, give or take the 1 ms sleep granularity.
  EXPECT_NEAR(static_cast<double>(machine.now), 10.0 * FREQ, 0.02 * FREQ);
}

// Waiting for a frame's due time sleeps the whole milliseconds in one go and then a 1 ms step:
// an on-time frame is presented within a step of its due time, whatever its logic took, and the
// thread wakes twice a frame (each wake-up costs a system call and a reschedule; sleeping a
// step at a time all the way costs a visible share of a core).
class PacingSleepTest : public PacingTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(PacingSleepTest, OnTimeFramesWakeAFewTimesAndArePresentedWithinAStep) {
  run(600, GetParam());
  EXPECT_EQ(presented(0, 600), 600);
  EXPECT_LE(machine.sleeps, 600 * 2);
  EXPECT_GT(machine.worst_late_us, 0);
  EXPECT_LE(machine.worst_late_us, 1000);
}

INSTANTIATE_TEST_SUITE_P(LogicTimes, PacingSleepTest, ::testing::Values(0u, 3000u, 12000u, 15500u));

TEST_F(PacingTest, SlowLogicShowsOneFrameInTenAndNeverWaits) {
  run(60, 3000);  // on time first
  const uint64_t start = machine.now;
  run(600, 30000);  // every frame's logic takes almost two frames
  // After the period that was on time, each period shows the frames 0, 10, 20, ... of it.
  for (size_t period = 61; period + 60 <= machine.finished.size(); period += 60) {
    EXPECT_EQ(presented(period, period + 60), 6) << "period from frame " << period;
  }
  // The logic still runs once per frame: no sleep was added to the slow frames.
  EXPECT_EQ(machine.now - start, 600u * 30000u);
}

TEST_F(PacingTest, DroppingCatchesUpWhenPresentingIsTheSlowPart) {
  machine.present_cost = 25000;
  run(3600, 2000);
  // Sixty seconds of game in about sixty seconds: the logic kept its speed.
  EXPECT_NEAR(static_cast<double>(machine.now), 60.0 * FREQ, 0.02 * 60.0 * FREQ);
  const int shown = presented(0, 3600);
  EXPECT_GT(shown, 360);
  EXPECT_LT(shown, 3600);
}

TEST_F(PacingTest, ResyncAfterALongLoadGivesNoCatchUpBurst) {
  run(30, 3000);
  machine.now += 2 * FREQ;  // a scene loads its pictures for two seconds
  win_request_resync(ctx_);
  const size_t mark = machine.finished.size();
  run(120, 3000);
  EXPECT_EQ(presented(mark, mark + 120), 120);
}

// A scene's first frame is shown as soon as it is drawn, not a frame later; the next one is due a
// frame after it.
TEST_F(PacingTest, AfterAResyncTheFrameInHandIsPresentedAtOnce) {
  run(30, 3000);
  machine.now += FREQ / 2;  // a scene loads its pictures
  win_request_resync(ctx_);
  const uint64_t drawn = machine.now;
  const int sleeps = machine.sleeps;
  run(1, 0);
  EXPECT_EQ(machine.sleeps, sleeps);
  EXPECT_EQ(machine.finished.back(), 1);
  EXPECT_EQ(machine.now, drawn + machine.present_cost);
  run(1, 0);
  EXPECT_GE(machine.now, drawn + FREQ / 60);
}

TEST_F(PacingTest, WithoutResyncALongStallIsCaughtUpByDropping) {
  run(30, 3000);
  machine.now += 2 * FREQ / 10;  // a stall within the pacing period
  const size_t mark = machine.finished.size();
  run(30, 3000);
  EXPECT_LT(presented(mark, mark + 30), 30);
}

TEST_F(PacingTest, FpsFigureIsZeroInTheFirstSecondAndSixtyAfter) {
  run(59, 1000);
  EXPECT_EQ(ctx_->fps_shown, 0);
  run(2, 1000);
  EXPECT_EQ(ctx_->fps_shown, 60);
  run(300, 1000);
  EXPECT_EQ(ctx_->fps_shown, 60);
}

TEST_F(PacingTest, EscapeQuitsWithoutPresenting) {
  run(3, 1000);
  push_key(SDLK_ESCAPE, KMOD_LSHIFT);  // any modifiers
  const size_t before = machine.finished.size();
  EXPECT_EQ(win_pump_and_present(ctx_), 0);
  EXPECT_EQ(machine.finished.size(), before);
}

struct HotKeyCase {
  SDL_Keycode key;
  Uint16 mod;
  int quits;
  int toggles_fps;
};

class HotKeyTest : public PacingTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeyTest, ModifierStateMustMatchExactly) {
  const HotKeyCase& c = GetParam();
  push_key(c.key, c.mod);
  EXPECT_EQ(win_pump_and_present(ctx_), c.quits ? 0 : 1);
  EXPECT_EQ(ctx_->show_fps, c.toggles_fps);
}

INSTANTIATE_TEST_SUITE_P(Keys, HotKeyTest,
                         ::testing::Values(HotKeyCase{SDLK_F4, KMOD_LALT, 1, 0},
                                           HotKeyCase{SDLK_F4, KMOD_LALT | KMOD_NUM, 0, 0},
                                           HotKeyCase{SDLK_F4, KMOD_RALT, 0, 0},
                                           HotKeyCase{SDLK_F4, KMOD_NONE, 0, 0},
                                           HotKeyCase{SDLK_F11, KMOD_NONE, 0, 1},
                                           HotKeyCase{SDLK_F11, KMOD_LCTRL | KMOD_CAPS, 0, 1},
                                           HotKeyCase{SDLK_RETURN, KMOD_LALT | KMOD_CAPS, 0, 0}));

TEST_F(PacingTest, AltReturnTogglesDesktopFullscreenAndTheCursor) {
  push_key(SDLK_RETURN, KMOD_LALT);
  ASSERT_EQ(win_pump_and_present(ctx_), 1);
  if (ctx_->fullscreen == 0) GTEST_SKIP() << "this video driver refuses full screen";
  EXPECT_TRUE(SDL_GetWindowFlags(ctx_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(SDL_ShowCursor(-1), 0);
  push_key(SDLK_RETURN, KMOD_LALT);
  ASSERT_EQ(win_pump_and_present(ctx_), 1);
  EXPECT_EQ(ctx_->fullscreen, 0);
  EXPECT_EQ(SDL_ShowCursor(-1), 1);
}

TEST_F(PacingTest, FpsOverlayIsDrawnInTheTopLeftWhenShown) {
  SDL_SetRenderDrawColor(ctx_->renderer, 0, 0, 0, 255);
  ctx_->show_fps = 1;
  // A dropped-or-presented frame clears the target; read the overlay back just before present.
  static uint32_t corner_ink;
  static SDL_Renderer* renderer;
  renderer = ctx_->renderer;
  PlatformSeams s;
  s.perf_counter = fake_counter;
  s.perf_freq = fake_freq;
  s.delay = fake_delay;
  s.frame_finished = [](int) {
    uint32_t px[8 * 8] = {};
    SDL_Rect cell{10, 10, 8, 8};  // the 'F' of "FPS: 0"
    SDL_RenderReadPixels(renderer, &cell, SDL_PIXELFORMAT_ARGB8888, px, 8 * 4);
    corner_ink = 0;
    for (uint32_t p : px) corner_ink += (p & 0xFFFFFF) == 0xFFFFFF;
  };
  plat_install(s);
  run(1, 1000);
  EXPECT_EQ(corner_ink, 21u);  // the ink pixels of the glyph F
}

// A window larger than the logical screen shows one 320 x 240 frame scaled to it: the picture is
// the one drawing every sprite at the window's scale gave (the same letterbox, nearest pixel),
// and what is drawn after win_show_frame (the touch gamepad, the FPS figure) goes over it.
struct WindowPixels {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x] | 0xFF000000u; }
};

WindowPixels read_window(SDL_Renderer* renderer) {
  WindowPixels out;
  SDL_GetRendererOutputSize(renderer, &out.w, &out.h);
  out.px.assign(static_cast<size_t>(out.w) * out.h, 0);
  // The whole window: a null rectangle would read only the viewport. Bars stay zero.
  const SDL_Rect all{0, 0, out.w, out.h};
  SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, out.px.data(), out.w * 4);
  return out;
}

// Whether pixel (x, y) of the picture, or one within `reach` pixels of it, has this colour.
bool near_in(const WindowPixels& p, int x, int y, uint32_t colour, int reach) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < p.w && ny < p.h && p.at(nx, ny) == colour) return true;
    }
  }
  return false;
}

WindowPixels shown;  // the window as the last frame was about to be presented

struct ScaleCase {
  int w, h;
  SDL_Point corner;  // where the logical screen's top left lands in the window
  bool whole_scale;
};

class FrameScalingTest : public PacingTest, public ::testing::WithParamInterface<ScaleCase> {
 protected:
  void SetUp() override {
    PacingTest::SetUp();
    shown = WindowPixels{};
    PlatformSeams s;
    s.perf_counter = fake_counter;
    s.perf_freq = fake_freq;
    s.delay = fake_delay;
    s.frame_finished = [](int presented) {
      if (presented) shown = read_window(machine.window->renderer);
    };
    plat_install(s);
    sprite_ = make_sprite();
    ASSERT_NE(sprite_, nullptr);
  }
  void TearDown() override {
    SDL_DestroyTexture(sprite_);
    PacingTest::TearDown();
  }
  // A 3 x 2 picture of six colours, so a wrong source pixel or a shifted edge shows.
  SDL_Texture* make_sprite() {
    const uint32_t px[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    SDL_Texture* t =
        SDL_CreateTexture(ctx_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 3, 2);
    if (t) SDL_UpdateTexture(t, nullptr, px, 3 * 4);
    return t;
  }
  // A frame's worth of drawing at logical coordinates: a grey panel, the picture at odd places
  // and stretched, and a translucent shade. (Mirrored copies are left out: SDL's software
  // renderer shifts them by the letterbox offset a second time when it draws into the window.)
  void draw_scene() {
    SDL_Renderer* r = ctx_->renderer;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 90, 90, 90, 255);
    const SDL_Rect panel{7, 11, 50, 30};
    SDL_RenderFillRect(r, &panel);
    const SDL_Rect at[] = {{0, 0, 3, 2}, {13, 17, 3, 2}, {317, 238, 3, 2}, {100, 50, 9, 4}};
    for (const SDL_Rect& d : at) SDL_RenderCopy(r, sprite_, nullptr, &d);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 128);
    const SDL_Rect shade{30, 30, 40, 40};
    SDL_RenderFillRect(r, &shade);
  }
  // The window resized as a player resizes it; the next frame is the first drawn at its size.
  void resize(int w, int h) {
    SDL_SetWindowSize(ctx_->window, w, h);
    run(1, 1000);
  }
  SDL_Texture* sprite_ = nullptr;
};

TEST_F(FrameScalingTest, AtTheLogicalSizeTheFrameIsDrawnIntoTheWindow) {
  run(1, 1000);
  EXPECT_EQ(ctx_->offscreen, 0);
  EXPECT_EQ(SDL_GetRenderTarget(ctx_->renderer), nullptr);
  EXPECT_EQ(ctx_->frame, nullptr);  // nor is the frame texture made
}

TEST_P(FrameScalingTest, TheScaledFrameIsWhatDrawingAtTheWindowsScaleShowed) {
  const ScaleCase& c = GetParam();
  resize(c.w, c.h);
  ASSERT_NE(ctx_->frame, nullptr) << "this renderer cannot draw into textures";
  ASSERT_EQ(ctx_->offscreen, 1);
  EXPECT_EQ(SDL_GetRenderTarget(ctx_->renderer), ctx_->frame);
  draw_scene();
  run(1, 1000);
  const WindowPixels scaled = shown;
  ASSERT_EQ(scaled.w, c.w);
  ASSERT_EQ(scaled.h, c.h);
  // The same drawing done straight into the window under the logical size.
  SDL_SetRenderTarget(ctx_->renderer, nullptr);
  win_clear(ctx_);
  draw_scene();
  const WindowPixels direct = read_window(ctx_->renderer);
  // At a whole scale the pictures are the same; at any other, an edge that fell between two
  // window pixels may land on the other one: every pixel is found within one pixel of its place.
  const int reach = c.whole_scale ? 0 : 1;
  long misplaced = 0;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) misplaced += !near_in(direct, x, y, scaled.at(x, y), reach);
  }
  EXPECT_EQ(misplaced, 0);
  // Bars black, the picture's first pixel red at the viewport's corner.
  if (c.corner.x > 0) {
    EXPECT_EQ(scaled.at(c.corner.x - 1, c.h / 2), 0xFF000000u);
  }
  if (c.corner.y > 0) {
    EXPECT_EQ(scaled.at(c.w / 2, c.corner.y - 1), 0xFF000000u);
  }
  EXPECT_EQ(scaled.at(c.corner.x, c.corner.y), 0xFFFF0000u);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FrameScalingTest,
    ::testing::Values(ScaleCase{640, 480, {0, 0}, true}, ScaleCase{960, 720, {0, 0}, true},
                      ScaleCase{800, 480, {80, 0}, true},     // wider: bars left and right
                      ScaleCase{480, 500, {0, 70}, false},    // taller, 1.5 times: above, below
                      ScaleCase{1024, 768, {0, 0}, false}));  // full screen on 1024 x 768

TEST_F(FrameScalingTest, DrawingAfterTheFrameIsShownGoesOverItAtTheWindowsResolution) {
  resize(640, 480);
  draw_scene();
  win_show_frame(ctx_);
  EXPECT_EQ(ctx_->offscreen, 0);
  EXPECT_EQ(SDL_GetRenderTarget(ctx_->renderer), nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(ctx_->renderer, &w, &h);
  EXPECT_EQ(w, 640);  // touches and the gamepad measure the window, not the frame
  // One window pixel, drawn at window resolution as the touch gamepad is.
  SDL_RenderSetLogicalSize(ctx_->renderer, w, h);
  SDL_SetRenderDrawBlendMode(ctx_->renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(ctx_->renderer, 0, 255, 0, 255);
  const SDL_Rect dot{1, 0, 1, 1};
  SDL_RenderFillRect(ctx_->renderer, &dot);
  SDL_RenderSetLogicalSize(ctx_->renderer, 320, 240);
  win_show_frame(ctx_);  // a second call must not copy the frame over the dot
  run(1, 1000);
  EXPECT_EQ(shown.at(0, 0), 0xFFFF0000u);  // the sprite's red pixel, 2 x 2 in the window
  EXPECT_EQ(shown.at(1, 0), 0xFF00FF00u);  // the dot over it
  EXPECT_EQ(shown.at(1, 1), 0xFFFF0000u);
}

TEST_F(FrameScalingTest, TheFrameTextureFollowsResetsAndTheWindowBackToTheLogicalSize) {
  resize(640, 480);
  for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
    run(1, 1000);
    ASSERT_NE(ctx_->frame, nullptr);
    EXPECT_EQ(SDL_GetRenderTarget(ctx_->renderer), ctx_->frame);
    draw_scene();
    run(1, 1000);
    EXPECT_EQ(shown.at(27, 35), 0xFFFF0000u) << "the sprite at (13, 17), scaled twice";
  }
  resize(320, 240);
  EXPECT_EQ(ctx_->offscreen, 0);
  EXPECT_EQ(SDL_GetRenderTarget(ctx_->renderer), nullptr);
}

}  // namespace
