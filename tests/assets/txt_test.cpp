// The built-in font, read back pixel by pixel from a software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "assets/txt.h"

namespace {

// Draws into a 320x240 ARGB8888 surface through a software renderer. font_create must succeed, and
// the whole picture starts filled with 0x336699, so any pixel left untouched is recognisable.
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    ASSERT_EQ(font_create(renderer_), 1);
    fill(0x336699);
  }
  void TearDown() override {
    font_destroy();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void fill(uint32_t rgb) {
    // Splits 0xRRGGBB into its three channels, with full alpha.
    SDL_SetRenderDrawColor(renderer_, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
    SDL_RenderClear(renderer_);
  }
  uint32_t pixel(int x, int y) const {
    // Reads the surface memory directly, stepping rows by pitch. The alpha byte is masked off so
    // comparisons use only RGB.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
  // The 8 x 8 cell at (x, y) matches the glyph of c in fg, with bg (or keep) elsewhere.
  void expect_cell(int x, int y, int c, uint32_t fg, uint32_t bg) const {
    // The glyph has one byte per row, with the high bit as the leftmost column: row byte 0x80 inks
    // column 0 only. A null glyph, as for c = -1, expects background in every pixel.
    const uint8_t* glyph = txt_glyph(c);
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col) {
        const bool ink = glyph && ((glyph[r] >> (7 - col)) & 1);
        ASSERT_EQ(pixel(x + col, y + r), ink ? fg : bg)
            << "char " << c << " at cell pixel (" << col << "," << r << ")";
      }
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(FontTest, GlyphTableCoversPrintableAsciiOnly) {
  // There are glyphs only from 32 to 127.
  EXPECT_EQ(txt_glyph(31), nullptr);
  EXPECT_EQ(txt_glyph(128), nullptr);
  ASSERT_NE(txt_glyph('A'), nullptr);
  const uint8_t a[8] = {0x18, 0x3c, 0x66, 0x66, 0x7e, 0x66, 0x66, 0x00};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(txt_glyph('A')[r], a[r]);
  EXPECT_EQ(txt_glyph(127)[0], 0x7e);  // DEL is a solid block
}

TEST_F(FontTest, LeftAlignedTextDrawsEachGlyphOnABackgroundCell) {
  // Cells are 8 pixels wide: 'H' at 16, 'i' at 24, '!' at 32. Pixels 15 and 40 lie outside the
  // cells and keep the fill.
  txt_draw(16, 20, "Hi!", 0xFFFFFF, 0x000000, ALIGN_LEFT);
  expect_cell(16, 20, 'H', 0xFFFFFF, 0x000000);
  expect_cell(24, 20, 'i', 0xFFFFFF, 0x000000);
  expect_cell(32, 20, '!', 0xFFFFFF, 0x000000);
  EXPECT_EQ(pixel(15, 20), 0x336699u);
  EXPECT_EQ(pixel(40, 20), 0x336699u);
}

TEST_F(FontTest, OutOfMemoryCentredOn160StartsAt108) {
  // Thirteen characters make 104 pixels, so x = 160 - 52 = 108. 'Y' starts at 108 + 96 = 204 and
  // its cell ends at 211, so pixel 212 is untouched.
  txt_draw(160, 120, "OUT OF MEMORY", 0xFF0000, 0x000000, ALIGN_CENTER);
  expect_cell(108, 120, 'O', 0xFF0000, 0x000000);
  expect_cell(108 + 12 * 8, 120, 'Y', 0xFF0000, 0x000000);
  EXPECT_EQ(pixel(107, 120), 0x336699u);
  EXPECT_EQ(pixel(212, 120), 0x336699u);
}

TEST_F(FontTest, RightAlignedTextEndsJustBeforeX) {
  // Four characters make 32 pixels, so x = 200 - 32 = 168 and '4' starts at 192. The text ends at
  // 199, leaving pixel 200 untouched.
  txt_draw(200, 50, "1234", 0x00FF00, 0x000000, ALIGN_RIGHT);
  expect_cell(168, 50, '1', 0x00FF00, 0x000000);
  expect_cell(192, 50, '4', 0x00FF00, 0x000000);
  EXPECT_EQ(pixel(167, 50), 0x336699u);
  EXPECT_EQ(pixel(200, 50), 0x336699u);
}

TEST_F(FontTest, NoBackgroundFlagLeavesThePictureBetweenStrokes) {
  txt_draw(40, 40, "A", 0xFFFF00, 0x000000, TEXT_NO_BG);
  expect_cell(40, 40, 'A', 0xFFFF00, 0x336699);
}

// align 2 means centred, so RAISE only comes in combination with another flag.
TEST_F(FontTest, RaiseFlagLiftsTheTextFourPixels) {
  // The text is lifted 4 pixels: 40 becomes 36. Right-aligned, one character starts at 200 - 8 =
  // 192 and 60 becomes 56.
  txt_draw(40, 40, "A", 0xFFFFFF, 0x000000, TEXT_RAISE | TEXT_NO_BG);
  expect_cell(40, 36, 'A', 0xFFFFFF, 0x336699);
  txt_draw(200, 60, "A", 0xFFFFFF, 0x000000, TEXT_RAISE | TEXT_RIGHT);
  expect_cell(192, 56, 'A', 0xFFFFFF, 0x000000);
}

TEST_F(FontTest, CharactersWithoutGlyphLeaveABlankBackgroundCell) {
  // A tab and 200 have no glyph, yet a full background cell is still drawn. The refill before each
  // draw makes sure that cell is the new one.
  for (int c : {9, 200}) {
    fill(0x336699);
    const char text[2] = {static_cast<char>(c), 0};
    txt_draw(8, 8, text, 0xFFFFFF, 0x101010, 0);
    expect_cell(8, 8, -1, 0xFFFFFF, 0x101010);
  }
  fill(0x336699);
  txt_draw_char(8, 8, 300, 0xFFFFFF, 0x101010);
  expect_cell(8, 8, -1, 0xFFFFFF, 0x101010);
}

TEST_F(FontTest, EveryGlyphRendersExactly) {
  // Each printable code is drawn on a fresh fill, so no earlier glyph shows through.
  for (int c = 32; c < 128; ++c) {
    fill(0x336699);
    txt_draw_char(100, 100, c, 0xFFFFFF, 0x000000);
    expect_cell(100, 100, c, 0xFFFFFF, 0x000000);
  }
}

TEST(FontWithoutTexture, DrawsNothingNotEvenBackgrounds) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  // With the font texture destroyed and no font_create, txt_draw leaves the cleared pixels as they
  // are, even where a background was asked for.
  font_destroy();
  SDL_SetRenderDrawColor(renderer, 9, 9, 9, 255);
  SDL_RenderClear(renderer);
  txt_draw(0, 0, "AB", 0xFFFFFF, 0xFF0000, 1);
  const auto* px = static_cast<const uint32_t*>(surface->pixels);
  EXPECT_EQ(px[0] & 0xFFFFFF, 0x090909u);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
