// The frame's drawing held until the present, on SDL's software renderer (which the game itself
// never holds for, so the tests turn holding on): a held frame draws what the same calls draw at
// once, in order with direct drawing; a frame that repeats the one on screen is neither drawn
// nor presented; and whatever could make equal commands show other pixels ends the repeat.
#include "core/draw_list.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int W = 64;
constexpr int H = 48;

class DrawListTest : public ::testing::Test {
 public:
  void SetUp() override {
    target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    picture = make_picture(0x40);
    ASSERT_NE(picture, nullptr);
  }
  void TearDown() override {
    dl_hold(nullptr, 0);
    dl_destroy_texture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  // 16 x 8, every pixel its own colour, half of it half-transparent.
  SDL_Texture* make_picture(uint32_t seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        px[y * s->pitch / 4 + x] = (x < 8 ? 0xFF000000u : 0x80000000u) |
                                   static_cast<uint32_t>(x * 16) << 16 |
                                   static_cast<uint32_t>(y * 32) << 8 | seed;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  }

  // One frame of every kind of call, with state changes between them, as the game draws.
  void draw_frame(int shift = 0) {
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
    dl_clear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 200, 0, 0, 255);
    const SDL_Rect box{4 + shift, 4, 20, 12};
    dl_fill(renderer, &box);
    SDL_SetTextureColorMod(picture, 255, 128, 255);
    SDL_SetTextureAlphaMod(picture, 200);
    const SDL_Rect at{10, 10, 16, 8};
    dl_copy(renderer, picture, nullptr, &at);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    const SDL_Rect part{4, 2, 8, 4};
    const SDL_Rect flipped{30, 20, 16, 8};
    dl_copy_ex(renderer, picture, &part, &flipped, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 255, 100);
    dl_line(renderer, 0, 40, 63, 30);
    dl_fill(renderer, nullptr);
  }

  std::vector<uint32_t> pixels() const {
    std::vector<uint32_t> out(W * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        out[static_cast<size_t>(y * W + x)] =
            static_cast<const uint32_t*>(target->pixels)[y * target->pitch / 4 + x];
    return out;
  }

  // Paints the target behind the renderer's back: pixels a frame that is not drawn leave alone.
  void mark_target() { SDL_FillRect(target, nullptr, 0xFF123456u); }

  // A frame presented as the window's pump and present do it; 1 when it was a repeat.
  int finish_frame(const std::function<void()>& draw) {
    draw();
    const int held = dl_settle();
    const int repeat = dl_finish(1);
    EXPECT_EQ(held, repeat);
    return repeat;
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
};

TEST_F(DrawListTest, HeldFrameDrawsWhatTheCallsDrawAtOnceAndOnlyWhenHandedOver) {
  draw_frame();
  const std::vector<uint32_t> at_once = pixels();
  mark_target();
  dl_hold(renderer, 1);
  draw_frame();
  EXPECT_EQ(pixels()[0], 0xFF123456u) << "held drawing reached the target before the present";
  EXPECT_EQ(finish_frame([] {}), 0);
  EXPECT_EQ(pixels(), at_once);
  // The drawing code's state is as it left it, not as the last replayed command set it.
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  EXPECT_EQ(a, 100);
  SDL_GetTextureAlphaMod(picture, &a);
  EXPECT_EQ(a, 255);
}

TEST_F(DrawListTest, UnchangedFrameIsNeitherDrawnNorPresented) {
  dl_hold(renderer, 1);
  EXPECT_EQ(finish_frame([&] { draw_frame(); }), 0);
  const long before = dl_repeats();
  mark_target();
  EXPECT_EQ(finish_frame([&] { draw_frame(); }), 1);
  EXPECT_EQ(finish_frame([&] { draw_frame(); }), 1);
  EXPECT_EQ(dl_repeats(), before + 2);
  EXPECT_EQ(pixels()[0], 0xFF123456u);
}

// Each happens between two frames of the same calls (or during the second), and the second must
// then be drawn and presented.
struct EndsRepeat {
  const char* name;
  std::function<void(DrawListTest&)> between;
  int shift;  // the second frame's box moves by this much
};

class DrawListRepeatEnds : public DrawListTest, public ::testing::WithParamInterface<EndsRepeat> {};

TEST_P(DrawListRepeatEnds, NextFrameIsDrawn) {
  dl_hold(renderer, 1);
  ASSERT_EQ(finish_frame([&] { draw_frame(); }), 0);
  mark_target();
  GetParam().between(*this);
  EXPECT_EQ(finish_frame([&] { draw_frame(GetParam().shift); }), 0);
  EXPECT_NE(pixels()[0], 0xFF123456u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListRepeatEnds,
    ::testing::Values(EndsRepeat{"ACallMoves", [](DrawListTest&) {}, 1},
                      EndsRepeat{"ATexturesPixelsChange",
                                 [](DrawListTest& t) {
                                   dl_changed();
                                   uint32_t red = 0xFFFF0000u;
                                   SDL_Rect one{0, 0, 1, 1};
                                   SDL_UpdateTexture(t.picture, &one, &red, 4);
                                 },
                                 0},
                      EndsRepeat{"ATextureIsRemadeInItsPlace",
                                 [](DrawListTest& t) {
                                   dl_destroy_texture(t.picture);
                                   t.picture = t.make_picture(0x41);
                                 },
                                 0},
                      EndsRepeat{"TheWindowIsExposed", [](DrawListTest&) { dl_invalidate(); }, 0},
                      EndsRepeat{"SomethingIsDrawnDirectly",
                                 [](DrawListTest& t) {
                                   dl_direct();
                                   SDL_RenderDrawPoint(t.renderer, 1, 1);
                                 },
                                 0}),
    [](const ::testing::TestParamInfo<EndsRepeat>& info) { return info.param.name; });

TEST_F(DrawListTest, ModulationIsPartOfTheFrame) {
  dl_hold(renderer, 1);
  ASSERT_EQ(finish_frame([&] { draw_frame(); }), 0);
  auto dimmer = [&] {
    SDL_SetTextureAlphaMod(picture, 90);
    const SDL_Rect at{40, 2, 16, 8};
    dl_copy(renderer, picture, nullptr, &at);
  };
  EXPECT_EQ(finish_frame([&] {
              draw_frame();
              dimmer();
            }),
            0);
  EXPECT_EQ(finish_frame([&] {
              draw_frame();
              dimmer();
            }),
            1);
}

TEST_F(DrawListTest, DroppedFrameLeavesTheShownFrameToRepeat) {
  dl_hold(renderer, 1);
  ASSERT_EQ(finish_frame([&] { draw_frame(); }), 0);
  draw_frame(3);
  dl_settle();
  EXPECT_EQ(dl_finish(0), 0);  // dropped: never shown
  EXPECT_EQ(finish_frame([&] { draw_frame(); }), 1);
}

// Frames of clears alone are not the first drawing; the first frame that hands over anything else
// is, once, whether it is handed over at the pump or earlier (before a texture changes).
TEST_F(DrawListTest, FirstDrawingIsReportedOnceAfterTheFramesOfClears) {
  dl_hold(renderer, 1);
  for (int frame = 0; frame < 2; ++frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    dl_clear(renderer);
    dl_clear(renderer);
    dl_settle();
    EXPECT_EQ(dl_first_drawing(), 0);
    dl_finish(1);
  }
  const SDL_Rect at{0, 0, 16, 8};
  dl_copy(renderer, picture, nullptr, &at);
  dl_changed();
  dl_settle();
  EXPECT_EQ(dl_first_drawing(), 1);
  dl_finish(1);
  EXPECT_EQ(finish_frame([&] { draw_frame(1); }), 0);
  EXPECT_EQ(dl_first_drawing(), 0);
}

TEST_F(DrawListTest, DirectDrawingKeepsItsPlaceBetweenHeldDrawing) {
  dl_hold(renderer, 1);
  const SDL_Rect left{0, 0, 32, 48};
  const SDL_Rect middle{16, 0, 32, 48};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
  dl_fill(renderer, nullptr);  // red, held
  dl_direct();
  SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
  SDL_RenderFillRect(renderer, &left);  // blue, directly, over the red
  SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
  dl_fill(renderer, &middle);  // green, held, over both
  EXPECT_EQ(finish_frame([] {}), 0);
  const std::vector<uint32_t> px = pixels();
  EXPECT_EQ(px[8], 0xFF0000FFu);
  EXPECT_EQ(px[20], 0xFF00FF00u);
  EXPECT_EQ(px[60], 0xFFFF0000u);
}

}  // namespace
