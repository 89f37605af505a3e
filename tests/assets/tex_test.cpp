// Textures made from decoded pictures hold exactly what SDL's own texture from the surface
// holds: format, access, size, blend mode, modulation and every pixel with its alpha, compared
// on the software renderer for each kind of surface the image reader makes.
#include "assets/tex.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/texture_seen.h"

namespace {

constexpr uint32_t KEY_RGB = 0xFF0000;     // the ground's transparent red
constexpr uint32_t BACKDROP = 0xFF336699;  // what blended pixels are drawn over

struct Case {
  const char* name;
  int depth;
  int keyed;
  int w;
  int h;
  int modulated;  // colour and alpha modulation set on the surface
};

// Shaped like the image reader's surfaces: 24 bits with no masks (blue, green, red bytes), 32
// with alpha on top, 8 with a palette, 16 with SDL's default masks.
constexpr Case CASES[] = {
    {"keyed_24_like_the_ground", 24, 1, 37, 9, 0},
    {"plain_24_like_a_background", 24, 0, 37, 9, 0},
    {"keyed_32_with_partial_alpha", 32, 1, 37, 9, 0},
    {"plain_32", 32, 0, 37, 9, 0},
    {"keyed_8_with_a_palette", 8, 1, 37, 9, 0},
    {"plain_16", 16, 0, 37, 9, 0},
    {"keyed_24_modulated", 24, 1, 6, 3, 1},
    {"plain_24_modulated", 24, 0, 6, 3, 1},
    {"keyed_24_rows_wider_than_a_few_thousand", 24, 1, 5003, 7, 0},
    {"keyed_32_rows_wider_than_a_few_thousand", 32, 1, 5003, 7, 0},
    {"narrower_than_a_vector", 24, 1, 3, 2, 0},
    {"empty", 24, 1, 0, 4, 0},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

uint32_t next_random(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

SDL_Surface* make_surface(const Case& c) {
  uint32_t r = 0, g = 0, b = 0, a = 0;
  if (c.depth == 32) {
    r = 0x00FF0000;
    g = 0x0000FF00;
    b = 0x000000FF;
    a = 0xFF000000;
  }
  SDL_Surface* s = SDL_CreateRGBSurface(0, c.w, c.h, c.depth, r, g, b, a);
  if (!s) return nullptr;
  if (s->format->palette) {
    std::vector<SDL_Color> colours(256);
    for (int i = 0; i < 256; ++i) {
      colours[static_cast<size_t>(i)] = {static_cast<Uint8>(255 - i), static_cast<Uint8>(i * 3),
                                         static_cast<Uint8>(i * 7), 255};
    }
    SDL_SetPaletteColors(s->format->palette, colours.data(), 0, 256);
  }
  // Random bytes, with every third pixel the key colour (any alpha, for 32 bits).
  uint32_t state = static_cast<uint32_t>(c.w * 31 + c.depth);
  const int bpp = s->format->BytesPerPixel;
  auto* rows = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      uint8_t* p = rows + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * bpp;
      for (int i = 0; i < bpp; ++i) p[i] = static_cast<uint8_t>(next_random(state));
      if ((x + y) % 3 == 0 && bpp >= 3) {
        p[0] = KEY_RGB & 0xFF;
        p[1] = (KEY_RGB >> 8) & 0xFF;
        p[2] = (KEY_RGB >> 16) & 0xFF;
      }
    }
  }
  if (c.keyed) {
    const Uint32 key = bpp >= 3 ? SDL_MapRGB(s->format, 0xFF, 0, 0) : 7;
    SDL_SetColorKey(s, SDL_TRUE, key);
  }
  if (c.modulated) {
    SDL_SetSurfaceColorMod(s, 200, 100, 50);
    SDL_SetSurfaceAlphaMod(s, 90);
  }
  return s;
}

class TexTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    target =
        SDL_CreateRGBSurfaceWithFormat(0, c.w > 0 ? c.w : 1, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    surface = make_surface(c);
    ASSERT_NE(surface, nullptr);
  }
  void TearDown() override {
    SDL_FreeSurface(surface);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;
};

TEST_P(TexTest, TextureEqualsTheOneSdlMakesFromTheSurface) {
  SDL_Texture* theirs = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Texture* ours = tex_from_surface(renderer, surface);
  ASSERT_EQ(ours == nullptr, theirs == nullptr);
  if (!ours) return;  // an empty picture makes no texture either way
  const TextureSeen want = texture_seen(renderer, theirs, BACKDROP);
  const TextureSeen got = texture_seen(renderer, ours, BACKDROP);
  EXPECT_EQ(SDL_GetPixelFormatName(got.format), std::string(SDL_GetPixelFormatName(want.format)));
  EXPECT_EQ(got.access, want.access);
  EXPECT_EQ(got.w, want.w);
  EXPECT_EQ(got.h, want.h);
  EXPECT_EQ(got.blend, want.blend);
  EXPECT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
            (std::vector<int>{want.r, want.g, want.b, want.a}));
  ASSERT_EQ(got.raw.size(), want.raw.size());
  for (size_t i = 0; i < want.raw.size(); ++i) {
    ASSERT_EQ(got.raw[i], want.raw[i]) << "raw pixel " << i;
    ASSERT_EQ(got.drawn[i], want.drawn[i]) << "drawn pixel " << i;
  }
  SDL_DestroyTexture(ours);
  SDL_DestroyTexture(theirs);
}

// An edited picture's streaming texture is refilled from the kept surface by this conversion:
// a rectangle of it must hold what an ARGB8888 texture made from the whole surface holds there.
TEST_P(TexTest, ConvertedRectangleEqualsTheTexturePixels) {
  const Case& c = GetParam();
  const int bpp = surface->format->BytesPerPixel;
  const int x = c.w / 3, y = c.h / 3, w = c.w - x - c.w / 4, h = c.h - y;
  std::vector<uint32_t> got(static_cast<size_t>(w > 0 ? w : 1) * h, 0xDEADBEEF);
  const int converted =
      tex_convert_argb(surface, x, y, w, h, reinterpret_cast<uint8_t*>(got.data()), w * 4);
  if (bpp < 3) {
    EXPECT_EQ(converted, 0);
    EXPECT_EQ(got[0], 0xDEADBEEF);
    return;
  }
  ASSERT_EQ(converted, 1);
  if (w <= 0) return;
  // SDL's conversion, with a key turned into alpha as its textures turn it.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(argb, nullptr);
  for (int row = 0; row < h; ++row) {
    const auto* want = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y + row) * argb->pitch);
    for (int col = 0; col < w; ++col) {
      ASSERT_EQ(got[static_cast<size_t>(row) * w + col], want[x + col]) << col << "," << row;
    }
  }
  SDL_FreeSurface(argb);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, TexTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
