// Frame pacing and the hot keys, against a clock the test controls.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/platform.h"
#include "core/win.h"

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

uint64_t fake_counter() { return machine.now; }
uint64_t fake_freq() { return FREQ; }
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

// Waiting for a frame's due time sleeps in one go and then in 1 ms steps: an on-time frame is
// presented within a step of its due time, whatever its logic took, and the thread wakes only a
// few times a frame (sleeping a step at a time all the way costs a visible share of a core).
class PacingSleepTest : public PacingTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(PacingSleepTest, OnTimeFramesWakeAFewTimesAndArePresentedWithinAStep) {
  run(600, GetParam());
  EXPECT_EQ(presented(0, 600), 600);
  EXPECT_LE(machine.sleeps, 600 * 4);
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

INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyTest,
    ::testing::Values(HotKeyCase{SDLK_F4, KMOD_LALT, 1, 0},
                      HotKeyCase{SDLK_F4, KMOD_LALT | KMOD_NUM, 0, 0},
                      HotKeyCase{SDLK_F4, KMOD_RALT, 0, 0}, HotKeyCase{SDLK_F4, KMOD_NONE, 0, 0},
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

}  // namespace
