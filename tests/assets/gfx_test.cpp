// The sprite cache and every drawing operation, pixel-exact on a software renderer, with the
// pictures served from a zip archive built here.
#include "assets/gfx.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/ics_write.h"
#include "assets/res.h"
#include "core/platform.h"

namespace {

constexpr ResId WIDE = 0xFD000001;      // 64 x 8, every pixel distinct
constexpr ResId ANCHORED = 0xFD000002;  // 20 x 10, anchor (4, 3); frame 1 is 6 x 4
constexpr ResId MAP = 0xFD000003;       // 400 x 300
constexpr ResId TEXT = 0xFD000004;      // not a picture
constexpr ResId KEPT24 = 0xFD000005;    // 8 x 4 at depth 24
constexpr ResId KEPT32 = 0xFD000006;    // 8 x 4 at depth 32, half-transparent
constexpr ResId KEPT8 = 0xFD000007;     // 8 x 4 at depth 8
constexpr ResId FAR = 0xFD000008;       // anchor far outside any screen
constexpr ResId GROUND = 0xFD000009;    // 8 x 4 at depth 24, pure red transparent
constexpr ResId SOUND = 0x101;          // a sound effect
constexpr ResId ABSENT = 0xFD0000FF;

// The target is larger than the 320 x 240 screen, so that anything the operations should cut
// to the screen would show beyond it.
constexpr int TARGET_W = 400;
constexpr int TARGET_H = 260;

std::string archive_path_value;
std::string test_archive_path(const char*) {
  return archive_path_value;
}

// Colour of pixel (x, y) of a test picture: red from x, green from y, blue from the seed.
uint32_t colour_at(uint32_t x, uint32_t y, uint32_t seed) {
  return 0xFF000000u | ((x + 1) << 16) | ((y + 1) << 8) | seed;
}

IcsFrame frame(uint32_t w, uint32_t h, uint32_t seed, int32_t ax = 0, int32_t ay = 0) {
  IcsFrame f;
  f.width = w;
  f.height = h;
  f.anchor_x = ax;
  f.anchor_y = ay;
  f.duration_ms = 250;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) f.pixels.push_back(colour_at(x, y, seed));
  }
  return f;
}

std::vector<uint8_t> picture(std::vector<IcsFrame> frames, int depth = 32) {
  IcsImage image;
  image.depth = depth;
  if (depth == 8) {
    for (uint32_t i = 0; i < 256; ++i) image.palette.push_back(i << 8);
    for (IcsFrame& f : frames) {
      for (uint32_t& p : f.pixels) p &= 0xFF;
    }
  }
  image.frames = std::move(frames);
  return ics_write(image, ICS_ROWS_RLE);
}

// A small ground picture: red-keyed at depth 24, its top row already empty.
std::vector<uint8_t> keyed_ground() {
  IcsFrame f = frame(8, 4, 8);
  for (int x = 0; x < 8; ++x) f.pixels[static_cast<size_t>(x)] = 0xFFFF0000u;
  IcsImage image;
  image.depth = 24;
  image.has_key = 1;
  image.key = 0xFF0000;
  image.frames = {f};
  return ics_write(image, ICS_ROWS_RLE);
}

struct Entry {
  std::string name;
  std::vector<uint8_t> data;
};

void write_zip(const std::string& path, const std::vector<Entry>& entries) {
  std::remove(path.c_str());
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(za, nullptr);
  for (const Entry& e : entries) {
    zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    zip_int64_t index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0);
    // Stored: compressing the large test pictures afresh for every test is slow.
    zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(za), 0);
}

std::string name_of(ResId id) {
  char name[16];
  std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(id));
  return name;
}

class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = ::testing::TempDir() + "gfx_test_" + std::to_string(getpid()) + ".zip";
    archive_path_value = path;
    PlatformSeams seams;
    seams.archive_path = test_archive_path;
    plat_install(seams);
    target = SDL_CreateRGBSurfaceWithFormat(0, TARGET_W, TARGET_H, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    gfx_set_renderer(renderer);
    open_archive(0);
    clear(0);
  }
  void TearDown() override {
    gfx_release_all();
    res_close();
    gfx_set_renderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    std::remove(path.c_str());
    plat_install(PlatformSeams{});
  }

  // The test archive; seed changes the colours of WIDE.
  void open_archive(uint32_t seed) {
    std::vector<uint8_t> wav(64, 0);
    std::memcpy(wav.data(), "RIFF\x38\0\0\0WAVE", 12);
    write_zip(path, {{name_of(WIDE), picture({frame(64, 8, seed)})},
                     {name_of(ANCHORED), picture({frame(20, 10, 1, 4, 3), frame(6, 4, 2, 1, 1)})},
                     {name_of(MAP), picture({frame(400, 300, 3)})},
                     {name_of(TEXT), std::vector<uint8_t>(100, 'T')},
                     {name_of(KEPT24), picture({frame(8, 4, 4)}, 24)},
                     {name_of(KEPT32), picture({frame(8, 4, 5)}, 32)},
                     {name_of(KEPT8), picture({frame(8, 4, 6)}, 8)},
                     {name_of(FAR), picture({frame(4, 4, 7, 0x7FFFFFFF, -0x7FFFFFFF)})},
                     {name_of(GROUND), keyed_ground()},
                     {name_of(SOUND), wav}});
    ASSERT_EQ(res_open(), 1);
  }

  void clear(uint32_t rgb) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    SDL_RenderClear(renderer);
  }

  // Reads the whole target back; pixel(x, y) is 0xRRGGBB.
  void grab() {
    screen.assign(TARGET_W * TARGET_H, 0);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, screen.data(),
                                   TARGET_W * 4),
              0);
  }
  uint32_t pixel(int x, int y) const { return screen[y * TARGET_W + x] & 0x00FFFFFF; }
  int lit_pixels() const {
    int n = 0;
    for (uint32_t p : screen) n += (p & 0x00FFFFFF) != 0;
    return n;
  }

  std::string path;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<uint32_t> screen;
};

uint32_t rgb(uint32_t x, uint32_t y, uint32_t seed) {
  return colour_at(x, y, seed) & 0xFFFFFF;
}

// --- Cache ---------------------------------------------------------------------------------

TEST_F(GfxTest, SameIdTwiceLoadsOnce) {
  gfx_draw(0, 0, WIDE);
  Sprite* first = gfx_get(WIDE);
  gfx_draw(100, 0, WIDE);
  EXPECT_EQ(gfx_cache_count(), 1);
  EXPECT_EQ(gfx_get(WIDE), first);
  grab();
  EXPECT_EQ(pixel(100, 0), rgb(0, 0, 0));
}

TEST_F(GfxTest, SceneResetEmptiesTheCacheAndTheNextDrawReloads) {
  gfx_draw(0, 0, WIDE);
  gfx_draw(0, 20, ANCHORED);
  ASSERT_EQ(gfx_cache_count(), 2);
  gfx_enter_scene();
  EXPECT_EQ(gfx_cache_count(), 0);
  open_archive(0x40);  // same ids, new colours: only a reload can show them
  gfx_draw(0, 0, WIDE);
  EXPECT_EQ(gfx_cache_count(), 1);
  grab();
  EXPECT_EQ(pixel(5, 5), rgb(5, 5, 0x40));
  EXPECT_EQ(gfx_release_all(), 1);
}

TEST_F(GfxTest, IdsWithoutPicturesDrawNothingAndMeasureZero) {
  for (ResId id : {SOUND, TEXT, ABSENT}) {
    SCOPED_TRACE(name_of(id));
    gfx_draw(0, 0, id);
    gfx_draw_frame(100, 100, id, 0, 1);
    gfx_draw_mirrored(10, 10, id);
    gfx_blit(GfxRect{0, 0, 50, 50}, GfxRect{0, 0, 5, 5}, id);
    gfx_draw_clipped(0, 0, id, 0);
    gfx_draw_view(id, 0, 0);
    EXPECT_EQ(gfx_get(id), nullptr);
    EXPECT_EQ(gfx_frame_count(id), 0);
    EXPECT_EQ(gfx_frame_duration(id), 0);
    EXPECT_EQ(gfx_width(id), 0);
    EXPECT_EQ(gfx_height(id), 0);
  }
  EXPECT_EQ(gfx_cache_count(), 0);
  grab();
  EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(GfxTest, Measures) {
  EXPECT_EQ(gfx_frame_count(ANCHORED), 2);
  EXPECT_EQ(gfx_frame_duration(ANCHORED), 15);  // 250 ms
  EXPECT_EQ(gfx_width(ANCHORED), 20);
  EXPECT_EQ(gfx_height(ANCHORED), 10);
  EXPECT_EQ(gfx_width(MAP), 400);
}

// --- Placement -----------------------------------------------------------------------------

TEST_F(GfxTest, DrawPutsFrameZeroAtTheCornerIgnoringTheAnchor) {
  gfx_draw(50, 60, ANCHORED);
  grab();
  EXPECT_EQ(pixel(50, 60), rgb(0, 0, 1));
  EXPECT_EQ(pixel(69, 69), rgb(19, 9, 1));
  EXPECT_EQ(pixel(49, 60), 0u);
  EXPECT_EQ(pixel(70, 60), 0u);
  EXPECT_EQ(pixel(50, 70), 0u);
  EXPECT_EQ(lit_pixels(), 200);
}

TEST_F(GfxTest, DrawFramePlacesTheAnchorAtThePosition) {
  gfx_draw_frame(100, 50, ANCHORED, 0, 0);
  grab();
  EXPECT_EQ(pixel(96, 47), rgb(0, 0, 1));   // left edge x - 4, top y - 3
  EXPECT_EQ(pixel(100, 50), rgb(4, 3, 1));  // the anchor pixel
  EXPECT_EQ(pixel(95, 47), 0u);
  EXPECT_EQ(lit_pixels(), 200);
}

TEST_F(GfxTest, MirroredFrameKeepsTheAnchorPixelAtThePosition) {
  gfx_draw_frame(100, 50, ANCHORED, 0, 1);
  grab();
  // 20 wide, anchor 4: the left edge moves to x - 15 and the columns run backwards.
  EXPECT_EQ(pixel(85, 47), rgb(19, 0, 1));
  EXPECT_EQ(pixel(104, 47), rgb(0, 0, 1));
  EXPECT_EQ(pixel(100, 50), rgb(4, 3, 1));
  EXPECT_EQ(pixel(84, 47), 0u);
  EXPECT_EQ(pixel(105, 47), 0u);
}

TEST_F(GfxTest, VerticalMirrorMovesTheAnchorToo) {
  DrawParams p;
  p.sprite = gfx_get(ANCHORED);
  gfx_draw_ex(100, 50, p, DRAW_VFLIP);
  grab();
  // 10 tall, anchor 3: the top edge at y + 3 - 10 + 1 = y - 6, rows upside down.
  EXPECT_EQ(pixel(96, 44), rgb(0, 9, 1));
  EXPECT_EQ(pixel(96, 53), rgb(0, 0, 1));
  EXPECT_EQ(pixel(100, 50), rgb(4, 3, 1));
  EXPECT_EQ(pixel(96, 43), 0u);
}

TEST_F(GfxTest, OtherFramesAndFramesOutsideTheList) {
  gfx_draw_frame(100, 50, ANCHORED, 1, 0);
  grab();
  EXPECT_EQ(pixel(99, 49), rgb(0, 0, 2));
  EXPECT_EQ(lit_pixels(), 24);
  clear(0);
  gfx_draw_frame(100, 50, ANCHORED, 2, 0);
  gfx_draw_frame(100, 50, ANCHORED, -1, 0);
  DrawParams none;
  gfx_draw_ex(0, 0, none, 0);
  grab();
  EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(GfxTest, HeightScalesTheWholeFrameVertically) {
  gfx_draw_frame_h(100, 50, ANCHORED, 0, 0, 20);
  grab();
  EXPECT_EQ(pixel(96, 47), rgb(0, 0, 1));
  EXPECT_EQ(pixel(96, 66), rgb(0, 9, 1));
  EXPECT_EQ(pixel(96, 67), 0u);
  EXPECT_EQ(lit_pixels(), 400);
}

TEST_F(GfxTest, MirroredDrawIgnoresTheAnchor) {
  gfx_draw_mirrored(10, 20, ANCHORED);
  grab();
  EXPECT_EQ(pixel(10, 20), rgb(19, 0, 1));
  EXPECT_EQ(pixel(29, 29), rgb(0, 9, 1));
  EXPECT_EQ(lit_pixels(), 200);
}

TEST_F(GfxTest, DamagedAnchorOnlyPutsTheFrameOffScreen) {
  gfx_draw_frame(100, 100, FAR, 0, 0);
  gfx_draw_frame(100, 100, FAR, 0, 1);
  DrawParams p;
  p.sprite = gfx_get(FAR);
  gfx_draw_ex(-100, 100, p, DRAW_VFLIP | DRAW_HFLIP);
  grab();
  EXPECT_EQ(lit_pixels(), 0);
}

// --- Modulation ----------------------------------------------------------------------------

TEST_F(GfxTest, AlphaAndTintApplyOnlyToTheirCall) {
  DrawParams p;
  p.sprite = gfx_get(WIDE);
  p.alpha = 0;
  p.colour = 0x000000;
  gfx_draw_ex(0, 0, p, DRAW_ALPHA | DRAW_NO_ANCHOR);
  grab();
  EXPECT_EQ(pixel(0, 0), 0u);

  p.colour = 0xFF0000;  // keeps red only
  gfx_draw_ex(0, 0, p, DRAW_TINT | DRAW_NO_ANCHOR);
  grab();
  EXPECT_EQ(pixel(3, 3), rgb(3, 3, 0) & 0xFF0000);

  gfx_draw_frame(0, 20, WIDE, 0, 0);  // neither flag: full colour again
  grab();
  EXPECT_EQ(pixel(3, 23), rgb(3, 3, 0));
}

TEST_F(GfxTest, PlainDrawLeavesTheModulationAsItWas) {
  DrawParams p;
  p.sprite = gfx_get(WIDE);
  p.alpha = 0;
  gfx_draw_ex(0, 0, p, DRAW_ALPHA);
  gfx_draw(0, 0, WIDE);
  grab();
  EXPECT_EQ(lit_pixels(), 0);
}

// --- Source rectangles ---------------------------------------------------------------------

TEST_F(GfxTest, ClippedDrawAtTheRightEdgeTakesOnlyTheColumnsThatFit) {
  gfx_draw_clipped(300, 10, WIDE, 0);
  grab();
  EXPECT_EQ(pixel(300, 10), rgb(0, 0, 0));
  EXPECT_EQ(pixel(319, 10), rgb(19, 0, 0));  // column 19, unscaled
  EXPECT_EQ(pixel(319, 17), rgb(19, 7, 0));
  EXPECT_EQ(pixel(299, 10), 0u);
  EXPECT_EQ(pixel(320, 10), 0u);
  EXPECT_EQ(lit_pixels(), 20 * 8);
}

TEST_F(GfxTest, ClippedDrawStartsAtTheSourceRowAndStopsAtTheBottom) {
  gfx_draw_clipped(0, 0, MAP, 100);
  grab();
  EXPECT_EQ(pixel(0, 0), rgb(0, 100, 3));
  EXPECT_EQ(pixel(319, 199), rgb(319, 299, 3));
  EXPECT_EQ(pixel(0, 200), 0u);  // 300 - 100 rows
  clear(0);
  gfx_draw_clipped(0, 230, MAP, 0);
  grab();
  EXPECT_EQ(pixel(5, 239), rgb(5, 9, 3));
  EXPECT_EQ(pixel(5, 240), 0u);
  EXPECT_EQ(lit_pixels(), 320 * 10);
}

TEST_F(GfxTest, BlitScalesTheSourceRectangle) {
  gfx_blit(GfxRect{100, 100, 16, 8}, GfxRect{10, 2, 8, 4}, WIDE);
  grab();
  EXPECT_EQ(pixel(100, 100), rgb(10, 2, 0));
  EXPECT_EQ(pixel(101, 101), rgb(10, 2, 0));
  EXPECT_EQ(pixel(115, 107), rgb(17, 5, 0));
  EXPECT_EQ(lit_pixels(), 16 * 8);
}

TEST_F(GfxTest, ViewShowsTheMapWindowAboveTheHud) {
  gfx_draw_view(MAP, 30, 40);
  grab();
  EXPECT_EQ(pixel(0, 0), rgb(30, 40, 3));
  EXPECT_EQ(pixel(319, 195), rgb(349, 235, 3));
  EXPECT_EQ(pixel(0, 196), 0u);
  EXPECT_EQ(pixel(320, 0), 0u);
  EXPECT_EQ(lit_pixels(), 320 * 196);
}

// --- Lines, rectangles, fades --------------------------------------------------------------

TEST_F(GfxTest, LinesIncludeBothEnds) {
  gfx_hline(10, 5, 4, 0x123456);
  gfx_vline(50, 7, 3, 0x654321);
  gfx_line(100, 100, 103, 103, 0xFFFFFF);
  grab();
  for (int x = 10; x < 14; ++x) EXPECT_EQ(pixel(x, 5), 0x123456u);
  EXPECT_EQ(pixel(14, 5), 0u);
  for (int y = 7; y < 10; ++y) EXPECT_EQ(pixel(50, y), 0x654321u);
  EXPECT_EQ(pixel(50, 10), 0u);
  EXPECT_EQ(pixel(103, 103), 0xFFFFFFu);
  EXPECT_EQ(lit_pixels(), 4 + 3 + 4);
}

TEST_F(GfxTest, FillRectAndFillScreen) {
  gfx_fill_rect(5, 6, 3, 2, 0xABCDEF);
  grab();
  EXPECT_EQ(pixel(5, 6), 0xABCDEFu);
  EXPECT_EQ(pixel(7, 7), 0xABCDEFu);
  EXPECT_EQ(lit_pixels(), 6);
  gfx_fill_screen(0x102030);
  grab();
  EXPECT_EQ(pixel(0, 0), 0x102030u);
  EXPECT_EQ(pixel(TARGET_W - 1, TARGET_H - 1), 0x102030u);
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(renderer, &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
}

TEST_F(GfxTest, FadeLevels) {
  clear(0xFFFFFF);
  EXPECT_EQ(gfx_fade(0), 0);
  grab();
  EXPECT_EQ(pixel(160, 120), 0xFFFFFFu);
  EXPECT_EQ(gfx_fade(16), 0);  // alpha 131
  grab();
  EXPECT_NEAR(static_cast<int>(pixel(0, 0) & 0xFF), 255 - 131, 2);
  EXPECT_EQ(gfx_fade(31), 0);
  grab();
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_EQ(lit_pixels(), 0);
  gfx_set_renderer(nullptr);
  EXPECT_EQ(gfx_fade(31), -1);
}

// An opaque whole-screen fill (gfx_fill_screen, the darkest fade) covers exactly the screen on
// every kind of target: a target of the screen's size, the screen's size as a render-target
// texture drawn on a larger output, and a larger output with the screen letterboxed in it, whose
// bars must stay black. Each starts from a picture with a half-transparent fade over it, so a
// fill that blended or missed a pixel would show.
struct WholeScreenCase {
  const char* name;
  int output_w, output_h;
  bool logical;  // the screen letterboxed in the output
  bool texture;  // drawn into a screen-sized render-target texture
};

class WholeScreenFill : public ::testing::TestWithParam<WholeScreenCase> {};

TEST_P(WholeScreenFill, CoversTheScreenAndNothingElse) {
  const WholeScreenCase& c = GetParam();
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, c.output_w, c.output_h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(out, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(out);
  ASSERT_NE(renderer, nullptr);
  if (c.logical) {
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 320, 240), 0);
  }
  SDL_Texture* screen = nullptr;
  if (c.texture) {
    screen =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 320, 240);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(SDL_SetRenderTarget(renderer, screen), 0);
  }
  gfx_set_renderer(renderer);
  // The letterboxed screen is 346.7 pixels wide: its edge columns are left to SDL's rounding.
  const SDL_Rect inside = c.logical ? SDL_Rect{28, 0, 344, 260} : SDL_Rect{0, 0, 320, 240};
  const SDL_Rect bars_between = c.logical ? SDL_Rect{25, 0, 350, 260} : inside;
  auto read = [&](std::vector<uint32_t>& px, int w, int h) {
    px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4),
              0);
  };
  for (uint32_t colour : {0x336699u, 0x000000u}) {
    SCOPED_TRACE(colour);
    gfx_fill_rect(0, 0, 320, 240, 0xC08040);
    ASSERT_EQ(gfx_fade(10), 0);
    if (colour) {
      gfx_fill_screen(colour);
    } else {
      ASSERT_EQ(gfx_fade(31), 0);
    }
    std::vector<uint32_t> px;
    const int w = c.texture ? 320 : c.output_w;
    const int h = c.texture ? 240 : c.output_h;
    if (c.logical) SDL_RenderSetLogicalSize(renderer, 0, 0);  // read back the whole output
    read(px, w, h);
    if (c.logical) SDL_RenderSetLogicalSize(renderer, 320, 240);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const SDL_Point p{x, y};
        const uint32_t seen = px[static_cast<size_t>(y * w + x)] & 0xFFFFFF;
        if (SDL_PointInRect(&p, &inside)) wrong += seen != colour;
        if (!SDL_PointInRect(&p, &bars_between)) wrong += seen != 0;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  gfx_set_renderer(nullptr);
  if (screen) SDL_DestroyTexture(screen);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(out);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WholeScreenFill,
    ::testing::Values(WholeScreenCase{"Screen", 320, 240, false, false},
                      WholeScreenCase{"TextureOnLargerOutput", 640, 480, false, true},
                      WholeScreenCase{"Letterboxed", 400, 260, true, false}),
    [](const ::testing::TestParamInfo<WholeScreenCase>& info) { return info.param.name; });

// --- Kept pictures -------------------------------------------------------------------------

TEST_F(GfxTest, PaintRunEditsKeptPixelsAndRefreshShowsThem) {
  gfx_enter_scene();
  ResLoaded kept = res_load_kept(KEPT24);
  ASSERT_EQ(kept.kind, RES_IMAGE);
  gfx_paint_run(-2, 1, 5, kept.sprite, 0x0A0B0C);  // columns 0-2 of row 1
  gfx_paint_run(6, 1, 10, kept.sprite, 0x0A0B0C);  // columns 6-7
  gfx_paint_run(0, 4, 8, kept.sprite, 0x0A0B0C);   // below the picture: nothing
  gfx_paint_run(0, -1, 8, kept.sprite, 0x0A0B0C);
  gfx_draw(0, 0, KEPT24);
  grab();
  EXPECT_EQ(pixel(0, 1), rgb(0, 1, 4));  // not visible before the refresh
  gfx_refresh_textures(kept.sprite);
  clear(0);
  gfx_draw(0, 0, KEPT24);
  grab();
  for (int x = 0; x < 8; ++x) {
    uint32_t want = (x <= 2 || x >= 6) ? 0x0A0B0Cu : rgb(x, 1, 4);
    EXPECT_EQ(pixel(x, 1), want) << x;
    EXPECT_EQ(pixel(x, 0), rgb(x, 0, 4));
    EXPECT_EQ(pixel(x, 2), rgb(x, 2, 4));
  }
}

// Craters are cut with the key colour, crater after crater, each followed by one refresh: cut
// pixels show what lies behind, and every earlier cut and paint stays in the picture.
TEST_F(GfxTest, RefreshAfterEachEditKeepsEarlierEditsAndTheKey) {
  gfx_enter_scene();
  ResLoaded kept = res_load_kept(GROUND);
  ASSERT_EQ(kept.kind, RES_IMAGE);
  constexpr uint32_t SKY = 0x203040;
  auto draw_over_sky = [&] {
    clear(SKY);
    gfx_draw(0, 0, GROUND);
    grab();
  };
  draw_over_sky();
  EXPECT_EQ(pixel(3, 0), SKY);
  EXPECT_EQ(pixel(3, 2), rgb(3, 2, 8));

  gfx_paint_run(1, 2, 3, kept.sprite, 0xFF0000);  // a crater in row 2, columns 1-3
  gfx_refresh_textures(kept.sprite);
  gfx_paint_run(5, 3, 2, kept.sprite, 0x0A0B0C);  // a painted run in row 3, columns 5-6
  gfx_refresh_textures(kept.sprite);
  gfx_refresh_textures(kept.sprite);  // nothing edited since: nothing changes
  draw_over_sky();
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(pixel(x, 0), SKY) << x;
    EXPECT_EQ(pixel(x, 1), rgb(x, 1, 8)) << x;
    EXPECT_EQ(pixel(x, 2), (x >= 1 && x <= 3) ? SKY : rgb(x, 2, 8)) << x;
    EXPECT_EQ(pixel(x, 3), (x == 5 || x == 6) ? 0x0A0B0Cu : rgb(x, 3, 8)) << x;
  }
  // A cut column back to solid ground.
  gfx_paint_run(2, 2, 1, kept.sprite, 0x00FF00);
  gfx_refresh_textures(kept.sprite);
  draw_over_sky();
  EXPECT_EQ(pixel(2, 2), 0x00FF00u);
  EXPECT_EQ(pixel(1, 2), SKY);
}

// A kept picture is made editable at load: the first crater uploads its rows into the texture
// the picture already has instead of making a new one of the whole picture mid-battle. Before any
// edit it shows what the same picture loaded unkept shows.
TEST_F(GfxTest, AKeptPictureIsEditableFromItsLoad) {
  constexpr uint32_t SKY = 0x203040;
  gfx_enter_scene();
  clear(SKY);
  gfx_draw(0, 0, GROUND);  // unkept, from the cache
  grab();
  const std::vector<uint32_t> unkept = screen;
  gfx_enter_scene();
  ResLoaded kept = res_load_kept(GROUND);
  ASSERT_EQ(kept.kind, RES_IMAGE);
  SDL_Texture* texture = kept.sprite->frames[0].texture;
  ASSERT_NE(texture, nullptr);
  Uint32 format = 0;
  int access = -1;
  ASSERT_EQ(SDL_QueryTexture(texture, &format, &access, nullptr, nullptr), 0);
  EXPECT_EQ(access, SDL_TEXTUREACCESS_STREAMING);
  EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  clear(SKY);
  gfx_draw(0, 0, GROUND);
  grab();
  EXPECT_EQ(screen, unkept);
  gfx_paint_run(1, 2, 3, kept.sprite, 0xFF0000);  // a crater
  gfx_refresh_textures(kept.sprite);
  EXPECT_EQ(kept.sprite->frames[0].texture, texture);
}

TEST_F(GfxTest, PaintRunKeepsTheAlphaByteOfDeepPixels) {
  ResLoaded kept = res_load_kept(KEPT32);
  ASSERT_EQ(kept.kind, RES_IMAGE);
  SDL_Surface* s = kept.sprite->frames[0].surface;
  ASSERT_NE(s, nullptr);
  gfx_paint_run(0, 0, 2, kept.sprite, 0x112233);
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels);
  EXPECT_EQ(p[0], 0x33);
  EXPECT_EQ(p[1], 0x22);
  EXPECT_EQ(p[2], 0x11);
  EXPECT_EQ(p[3], 0xFF);
  EXPECT_EQ(p[8], static_cast<uint8_t>(rgb(2, 0, 5)));
}

TEST_F(GfxTest, PaintRunLeavesNarrowPixelsAndUnkeptPicturesAlone) {
  ResLoaded kept = res_load_kept(KEPT8);
  ASSERT_EQ(kept.kind, RES_IMAGE);
  SDL_Surface* s = kept.sprite->frames[0].surface;
  ASSERT_NE(s, nullptr);
  std::vector<uint8_t> before(static_cast<const uint8_t*>(s->pixels),
                              static_cast<const uint8_t*>(s->pixels) + s->pitch * s->h);
  gfx_paint_run(0, 3, 8, kept.sprite, 0xFFFFFF);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(s->pixels),
                                 static_cast<const uint8_t*>(s->pixels) + s->pitch * s->h),
            before);
  Sprite* plain = gfx_get(WIDE);
  gfx_paint_run(0, 0, 8, plain, 0xFFFFFF);
  gfx_paint_run(0, 0, 8, nullptr, 0xFFFFFF);
  gfx_refresh_textures(nullptr);
  gfx_draw(0, 0, WIDE);
  grab();
  EXPECT_EQ(pixel(0, 0), rgb(0, 0, 0));
}

}  // namespace
