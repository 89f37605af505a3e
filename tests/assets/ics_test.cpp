// The image reader against files made by our writer and by hand: every depth and row
// encoding, palettes, colour keys, durations, anchors, row padding, truncation and the error
// texts.
#include "assets/ics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/ics_write.h"
#include "assets/tex.h"
#include "tests/support/software_renderer.h"
#include "tests/support/texture_seen.h"

namespace {

// The id a picture is cached under unless a test passes another; tests that read more than one
// picture in the same test give each its own id, such as TEST_ID + depth or TEST_ID + 1.
constexpr ResId TEST_ID = 0xFD000001;

// Little-endian byte assembly for hand-made files.
struct Bytes {
  // The file built so far, from byte 0 of the file, so its size is always the absolute file offset
  // of the next byte.
  std::vector<uint8_t> b;
  // Keeps only the low 8 bits of v, so u16 and u32 can pass shifted values without masking.
  Bytes& u8(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // Low byte first: 0x1234 appends 34 12.
  Bytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
  // Low half first, each half low byte first: 0x11223344 appends 44 33 22 11.
  Bytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
  // Exactly four characters and no terminator, so a four-letter tag such as "ICS " must include
  // its trailing space.
  Bytes& tag(const char* t) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(t[i]));
    return *this;
  }
  // Pads the whole buffer, not the current chunk or row, to a multiple of 4; width5_file depends
  // on this to place row padding by absolute file offset.
  Bytes& pad4() {
    while (b.size() % 4) u8(0);
    return *this;
  }
  // Writes the 28-byte frame header the tests skip with "+ 8 + 28": width, height, a 16-bit depth
  // (chunk offset 16), compression byte (chunk offset 18), key flag byte, key, milliseconds and
  // the two anchors.
  Bytes& frame_header(uint32_t w, uint32_t h, int depth, int compression, int key_flag,
                      uint32_t key, uint32_t ms, int32_t ax, int32_t ay) {
    u32(w).u32(h).u16(depth).u8(compression).u8(key_flag).u32(key).u32(ms);
    return u32(static_cast<uint32_t>(ax)).u32(static_cast<uint32_t>(ay));
  }
};

// Offset of the n-th chunk with the tag (0-based), or 0.
size_t chunk_at(const std::vector<uint8_t>& file, const char* tag, int n = 0) {
  // Skips the 12-byte RIFF header: "RIFF", its size and the form tag.
  size_t pos = 12;
  while (pos + 8 <= file.size()) {
    // The chunk body size, little-endian, from bytes 4 to 7 of the chunk header.
    uint32_t size = file[pos + 4] | (file[pos + 5] << 8) | (file[pos + 6] << 16) |
                    (static_cast<uint32_t>(file[pos + 7]) << 24);
    // n counts down on each matching tag only, so n = 1 returns the second chunk with that tag.
    if (std::memcmp(&file[pos], tag, 4) == 0 && n-- == 0) return pos;
    // No padding is added after an odd-sized body, which matches how width5_file lays out its
    // 3-byte JUNK chunk.
    pos += 8 + size;
  }
  // Scanning starts at 12, so 0 can never be a real chunk offset and works as "not found".
  return 0;
}

// Overwrites a 16-bit little-endian field in place, used to damage depth and palette-count fields.
void poke16(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  f[at] = static_cast<uint8_t>(v);
  f[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Only size and pixels are set; duration, anchors and the rest keep IcsFrame's defaults.
IcsFrame solid(uint32_t w, uint32_t h, uint32_t colour) {
  IcsFrame f;
  f.width = w;
  f.height = h;
  f.pixels.assign(static_cast<size_t>(w) * h, colour);
  return f;
}

// A frame mixing long runs, short runs and literals, wider than one packet.
IcsFrame patterned(uint32_t w, uint32_t h, int depth) {
  IcsFrame f;
  f.width = w;
  f.height = h;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t v = (x < w / 2) ? 0xFF102030u + y : 0x80000000u + x * 0x010203u + y * 0x0F0000u;
      if (x % 7 == 3) v = 0xFFFFFFFF;
      // At depth 8 the value is a palette index: a per-row run on the left, (x * 3 + y) & 0xFF on
      // the right.
      if (depth == 8) v = (x < w / 2) ? 5 + y : (x * 3 + y) & 0xFF;
      f.pixels.push_back(v);
    }
  }
  return f;
}

// The value the surface should hold for a pixel given to the writer.
uint32_t stored(int depth, uint32_t argb) {
  uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  switch (depth) {
    case 8:
      return argb & 0xFF;
    case 16:
      return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case 24:
      // Depth 24 drops the alpha byte; depth 32 keeps the full ARGB word.
      return argb & 0x00FFFFFF;
    default:
      return argb;
  }
}

// Reads a pixel's bytes little-endian, so at depth 32 it only equals an ARGB value when memory
// holds B, G, R, A.
uint32_t surface_pixel(SDL_Surface* s, int x, int y) {
  const uint8_t* p =
      static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  switch (s->format->BytesPerPixel) {
    case 1:
      return p[0];
    case 2:
      return p[0] | (p[1] << 8);
    case 3:
      return p[0] | (p[1] << 8) | (p[2] << 16);
    default:
      return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
}

class IcsTest : public SoftwareRendererTest {
 protected:
  Sprite* read(const std::vector<uint8_t>& file, int keep = 1, ResId id = TEST_ID) {
    // Reads straight from the vector through an SDL memory stream; the stream is closed here,
    // while the sprite is left to the picture cache.
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    EXPECT_NE(rw, nullptr);
    // keep = 1 keeps each frame's surface next to its texture; keep = 0 leaves surfaces null, as
    // KeepZeroDropsSurfacesAndKeepsTextures shows.
    Sprite* s = gfx_read_picture(renderer, rw, id, keep);
    SDL_RWclose(rw);
    return s;
  }

  // Draws a frame's texture at (0, 0) over a background colour and reads one pixel back.
  uint32_t drawn(const SpriteFrame& f, int x, int y, uint32_t background) {
    // The clear uses blend mode none, so the background is exactly this colour whatever earlier
    // draws set.
    SDL_SetRenderDrawColor(renderer, background >> 16, (background >> 8) & 0xFF, background & 0xFF,
                           255);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderClear(renderer);
    SDL_Rect dst{0, 0, static_cast<int>(f.width), static_cast<int>(f.height)};
    // The copy uses the texture's own blend mode, so a keyed pixel shows the background and a kept
    // one shows its colour.
    SDL_RenderCopy(renderer, f.texture, nullptr, &dst);
    uint32_t px = 0;
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    // Alpha is dropped, so results compare as 0xRRGGBB.
    return px & 0x00FFFFFF;
  }
};

// --- Round trips over every depth and row encoding ---------------------------------------

struct RoundTrip {
  int depth;
  IcsRows rows;
};

class IcsRoundTrip : public IcsTest, public ::testing::WithParamInterface<RoundTrip> {};

// Writes a three-frame picture at one depth and row encoding and checks that every pixel, size,
// anchor and duration comes back unchanged.
TEST_P(IcsRoundTrip, EveryPixelFrameTimeAndAnchorSurvives) {
  const RoundTrip c = GetParam();
  IcsImage image;
  image.depth = c.depth;
  if (c.depth == 8) {
    // Grey entries with one red bit flipped, so an entry differs from its index: index 7 holds
    // 0x470707.
    for (uint32_t i = 0; i < 256; ++i) image.palette.push_back(i * 0x010101u ^ 0x00400000u);
  }
  // Widths 5 and 7 leave odd row ends to pad; 300 needs several packets per row.
  image.frames = {patterned(5, 3, c.depth), patterned(300, 4, c.depth), patterned(7, 2, c.depth)};
  image.frames[0].duration_ms = 100;
  image.frames[0].anchor_x = -3;
  image.frames[0].anchor_y = 2;
  image.frames[1].duration_ms = 1000;
  image.frames[1].anchor_x = 150;
  image.frames[1].anchor_y = -40;
  image.frames[2].duration_ms = 10;

  Sprite* s = read(ics_write(image, c.rows));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->frame_count, 3u);
  ASSERT_EQ(s->frames.size(), 3u);
  EXPECT_EQ(s->renderer, renderer);
  // Durations become sixtieths of a second, rounded down: 100 ms gives 6, 1000 gives 60, 10 gives
  // 0 (and 250 gives 15 in the gfx tests).
  const uint32_t durations[] = {6, 60, 0};
  for (size_t i = 0; i < 3; ++i) {
    const IcsFrame& in = image.frames[i];
    const SpriteFrame& out = s->frames[i];
    SCOPED_TRACE("frame " + std::to_string(i));
    ASSERT_NE(out.texture, nullptr);
    ASSERT_NE(out.surface, nullptr);
    EXPECT_EQ(out.width, in.width);
    EXPECT_EQ(out.height, in.height);
    EXPECT_EQ(out.anchor_x, in.anchor_x);
    EXPECT_EQ(out.anchor_y, in.anchor_y);
    EXPECT_EQ(out.duration, durations[i]);
    // The surface keeps the file's depth rather than being converted, which is why stored()
    // exists.
    EXPECT_EQ(out.surface->format->BitsPerPixel, c.depth);
    for (uint32_t y = 0; y < in.height; ++y) {
      for (uint32_t x = 0; x < in.width; ++x) {
        ASSERT_EQ(surface_pixel(out.surface, x, y), stored(c.depth, in.pixels[y * in.width + x]))
            << "at " << x << "," << y;
      }
    }
  }
  if (c.depth == 8) {
    const SDL_Color& c7 = s->frames[0].surface->format->palette->colors[7];
    // Palette entries are checked through index 7, which the first frame's pixels use.
    EXPECT_EQ((c7.r << 16) | (c7.g << 8) | c7.b, 7 * 0x010101u ^ 0x00400000u);
  }
}

INSTANTIATE_TEST_SUITE_P(DepthsAndEncodings, IcsRoundTrip,
                         ::testing::Values(RoundTrip{8, ICS_ROWS_RAW}, RoundTrip{8, ICS_ROWS_RLE},
                                           RoundTrip{16, ICS_ROWS_RAW}, RoundTrip{16, ICS_ROWS_RLE},
                                           RoundTrip{24, ICS_ROWS_RAW}, RoundTrip{24, ICS_ROWS_RLE},
                                           RoundTrip{32, ICS_ROWS_RAW},
                                           RoundTrip{32, ICS_ROWS_RLE}),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                           // Names such as "depth24_rle", because gtest names allow only letters,
                           // digits and underscores.
                           return "depth" + std::to_string(info.param.depth) +
                                  (info.param.rows == ICS_ROWS_RLE ? "_rle" : "_raw");
                         });

// Packets are decoded from the read buffer while a whole one is there and piece by piece near
// its end; a picture many buffers long has packets on every side of that edge.
TEST_F(IcsTest, RunLengthPacketsAcrossReadBuffersSurvive) {
  // Only depths 24 and 32, where a pixel in a packet is several bytes, so a packet straddling the
  // buffer edge can be split inside a pixel.
  for (int depth : {24, 32}) {
    IcsImage image;
    image.depth = depth;
    // 301 x 60 pixels make about 72 KB of 32-bit rows, many read buffers long.
    image.frames = {patterned(301, 60, depth)};
    // A separate id per depth keeps the two pictures apart in the cache.
    Sprite* s = read(ics_write(image, ICS_ROWS_RLE), 1, TEST_ID + depth);
    ASSERT_NE(s, nullptr);
    const IcsFrame& in = image.frames[0];
    for (uint32_t y = 0; y < in.height; ++y) {
      for (uint32_t x = 0; x < in.width; ++x) {
        ASSERT_EQ(surface_pixel(s->frames[0].surface, x, y),
                  stored(depth, in.pixels[y * in.width + x]))
            << depth << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(IcsTest, RunLengthRowsAreSmallerForRuns) {
  IcsImage image;
  image.frames = {solid(200, 10, 0xFF00FF00)};
  // Each 200-pixel row of one colour is two run packets (128 + 72) instead of 800 raw bytes, so
  // the run-length file must be more than ten times smaller.
  EXPECT_LT(ics_write(image, ICS_ROWS_RLE).size() * 10, ics_write(image, ICS_ROWS_RAW).size());
}

TEST_F(IcsTest, WriterRefusesWhatTheFormatCannotHold) {
  IcsImage image;
  image.frames = {solid(2, 2, 0)};
  // A depth the format cannot hold, a palette of 257 entries, fewer pixels than width x height,
  // and no frames at all each make the writer return an empty vector.
  image.depth = 15;
  EXPECT_TRUE(ics_write(image, ICS_ROWS_RAW).empty());
  image.depth = 8;
  image.palette.assign(257, 0);
  EXPECT_TRUE(ics_write(image, ICS_ROWS_RAW).empty());
  image.palette.clear();
  image.frames[0].pixels.pop_back();
  EXPECT_TRUE(ics_write(image, ICS_ROWS_RAW).empty());
  image.frames.clear();
  EXPECT_TRUE(ics_write(image, ICS_ROWS_RAW).empty());
}

// --- Hand-made files: padding, odd chunks, packets cut at the row end ---------------------

// Rows of width 5 at depth 24; an odd-sized unknown chunk first shifts everything off the
// 4-byte grid, so padding counted from the row start would land elsewhere.
std::vector<uint8_t> width5_file(int compression) {
  Bytes f;
  // A RIFF size of 0 is not checked by the reader, as every hand-made file here shows.
  f.tag("RIFF").u32(0).tag("ICS ");
  // After this 3-byte body the next chunk starts at offset 23, off the 4-byte grid.
  f.tag("JUNK").u32(3).u8(1).u8(2).u8(3);  // no padding after an odd body
  // The ANIH body is two words; the frame count (here 1) is the second, at chunk offset 12, where
  // later tests poke it.
  f.tag("ANIH").u32(8).u32(0).u32(1);
  // Remembered so the FRAM size can be patched once its body is written.
  size_t fram = f.b.size();
  f.tag("FRAM").u32(0);
  f.frame_header(5, 2, 24, compression, 0, 0, 0, 0, 0);
  const uint32_t rows[2] = {0x112233, 0x445566};
  for (uint32_t colour : rows) {
    if (compression == 1) {
      // Control byte 0x84 has the high bit set for a run, and its low 7 bits plus 1 give the
      // count: 5.
      f.u8(0x84).u8(colour).u8(colour >> 8).u8(colour >> 16);  // one pixel, five times
    } else {
      for (int x = 0; x < 5; ++x) f.u8(colour).u8(colour >> 8).u8(colour >> 16);
    }
    // Rows start at offset 75. A raw row ends at 90 and pads to 92, where row-relative padding
    // would end at 91; a run-length row ends at 79 and pads to 80, where row-relative padding
    // would add nothing.
    f.pad4();
  }
  // The FRAM size covers its body only: the 28-byte header plus the padded rows.
  uint32_t body = static_cast<uint32_t>(f.b.size() - fram - 8);
  for (int i = 0; i < 4; ++i) f.b[fram + 4 + i] = static_cast<uint8_t>(body >> (8 * i));
  return f.b;
}

TEST_F(IcsTest, RowsArePaddedFromTheStartOfTheFile) {
  for (int compression : {0, 1}) {
    SCOPED_TRACE(compression ? "run-length" : "raw");
    Sprite* s = read(width5_file(compression));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->frames[0].texture, nullptr);
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(surface_pixel(s->frames[0].surface, x, 0), 0x112233u);
      EXPECT_EQ(surface_pixel(s->frames[0].surface, x, 1), 0x445566u);
    }
  }
}

// A FRAM claiming 1000 bytes in a much shorter file: the reader decodes what is present.
TEST_F(IcsTest, PacketsRunningPastTheRowEndAreCut) {
  Bytes f;
  f.tag("RIFF").u32(0).tag("ICS ").tag("ANIH").u32(8).u32(0).u32(1);
  f.tag("FRAM").u32(1000).frame_header(3, 2, 8, 1, 0, 0, 0, 0, 0);
  // 0x7F is 128 literals, but the row is 3 wide: the reader takes 3 and goes to the next 4-byte
  // boundary, here offset 68.
  f.u8(0x7F).u8(1).u8(2).u8(3).pad4();  // 128 literals: only 3 are read, then padding
  // 0xFF is a run of 128 cut to the row's 3 pixels, all index 9.
  f.u8(0xFF).u8(9).pad4();              // a run of 128 cut to 3
  Sprite* s = read(f.b);
  ASSERT_NE(s, nullptr);
  SDL_Surface* surf = s->frames[0].surface;
  ASSERT_NE(surf, nullptr);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(surface_pixel(surf, x, 0), static_cast<uint32_t>(x + 1));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(surface_pixel(surf, x, 1), 9u);
}

// --- Palettes and colour keys ---------------------------------------------------------------

TEST_F(IcsTest, PartialPaletteColoursOnlyItsIndices) {
  IcsImage image;
  image.depth = 8;
  // The palette covers indices 240 to 255 only; every index below keeps black.
  image.palette_first = 240;
  for (uint32_t i = 0; i < 16; ++i) image.palette.push_back(0x00FF0000u | (i << 4));
  IcsFrame f;
  f.width = 256;
  f.height = 1;
  for (uint32_t i = 0; i < 256; ++i) f.pixels.push_back(i);
  image.frames = {f};
  Sprite* s = read(ics_write(image, ICS_ROWS_RAW));
  ASSERT_NE(s, nullptr);
  const SDL_Color* colours = s->frames[0].surface->format->palette->colors;
  for (int i = 0; i < 256; ++i) {
    uint32_t rgb = (colours[i].r << 16) | (colours[i].g << 8) | colours[i].b;
    EXPECT_EQ(rgb, i >= 240 ? 0x00FF0000u | ((i - 240u) << 4) : 0u) << "index " << i;
  }
  EXPECT_EQ(drawn(s->frames[0], 245, 0, 0x000000), 0xFF0050u);
  EXPECT_EQ(drawn(s->frames[0], 100, 0, 0x000000), 0x000000u);
}

TEST_F(IcsTest, PaletteEntriesBeyondIndex255AreDropped) {
  Bytes f;
  f.tag("RIFF").u32(0).tag("ICS ").tag("ANIH").u32(8).u32(0).u32(1);
  // PLTE body: first index (u16), count (u16), then 32-bit colours; 254 with 2 entries fills 254
  // and 255.
  f.tag("PLTE").u32(12).u16(254).u16(2).u32(0x00123456).u32(0x00ABCDEF);
  // Starts at 300, beyond index 255, so all of it is dropped and index 255 stays 0xABCDEF.
  f.tag("PLTE").u32(8).u16(300).u16(1).u32(0x00FFFFFF);  // wholly outside: ignored
  // Body 32 = 28-byte header plus one index byte padded to 4.
  f.tag("FRAM").u32(32).frame_header(1, 1, 8, 0, 0, 0, 0, 0, 0).u8(254).pad4();
  Sprite* s = read(f.b);
  ASSERT_NE(s, nullptr);
  const SDL_Color* colours = s->frames[0].surface->format->palette->colors;
  EXPECT_EQ(colours[254].r, 0x12);
  EXPECT_EQ(colours[255].r, 0xAB);
  EXPECT_EQ(colours[44].r, 0);
}

struct KeyCase {
  const char* name;
  int depth;
  uint32_t key;         // as the writer takes it
  uint32_t keyed;       // a pixel that must vanish
  uint32_t kept;        // a pixel that must stay
  uint32_t kept_drawn;  // how the kept pixel looks
};

class IcsKey : public IcsTest, public ::testing::WithParamInterface<KeyCase> {};

// Each case draws over blue: the keyed pixel must show blue and the kept one its own colour, for
// raw and run-length rows.
TEST_P(IcsKey, KeyedColourDrawsTransparent) {
  const KeyCase c = GetParam();
  IcsImage image;
  image.depth = c.depth;
  image.has_key = 1;
  image.key = c.key;
  if (c.depth == 8) {
    // Every entry distinct, so the key colour names exactly one index.
    for (uint32_t i = 0; i < 256; ++i) image.palette.push_back(i);
    // Indices 1, 2, 3 and 255 are given colours that appear nowhere else in the palette.
    image.palette[1] = 0xFF00FF;
    image.palette[2] = 0x00FF00;
    image.palette[3] = 0x336699;
    image.palette[255] = 0xFEFEFE;
  }
  IcsFrame f = solid(2, 1, 0);
  f.pixels = {c.keyed, c.kept};
  image.frames = {f};
  for (IcsRows rows : {ICS_ROWS_RAW, ICS_ROWS_RLE}) {
    // keep = 0, so the key must take effect on textures made without a surface.
    Sprite* s = read(ics_write(image, rows), 0);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->frames[0].texture, nullptr);
    EXPECT_EQ(drawn(s->frames[0], 0, 0, 0x0000FF), 0x0000FFu) << c.name;
    EXPECT_EQ(drawn(s->frames[0], 1, 0, 0x0000FF), c.kept_drawn) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    PerDepth, IcsKey,
    ::testing::Values(KeyCase{"magenta at 24", 24, 0xFF00FF, 0xFFFF00FF, 0xFF336699, 0x336699},
                      KeyCase{"magenta at 32", 32, 0xFF00FF, 0xFFFF00FF, 0xFF336699, 0x336699},
                      KeyCase{"black at 16", 16, 0x123456, 0xFF000000, 0xFFFF0000, 0xFF0000},
                      KeyCase{"index 1 at 8", 8, 1, 1, 3, 0x336699},
                      KeyCase{"index 999 means 255 at 8", 8, 999, 255, 2, 0x00FF00}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n) {
        // gtest names allow only letters, digits and underscores, so "magenta at 24" becomes
        // "magenta_at_24".
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST_F(IcsTest, WithoutKeyFlagNothingIsTransparent) {
  IcsImage image;
  image.depth = 24;
  // A key colour without has_key set: the magenta pixel must draw as magenta.
  image.key = 0xFF00FF;
  image.frames = {solid(1, 1, 0xFFFF00FF)};
  Sprite* s = read(ics_write(image, ICS_ROWS_RAW));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(drawn(s->frames[0], 0, 0, 0x0000FF), 0xFF00FFu);
}

// --- Frames, slots and the cache node ------------------------------------------------------

TEST_F(IcsTest, KeepZeroDropsSurfacesAndKeepsTextures) {
  IcsImage image;
  image.frames = {solid(4, 4, 0xFF00FF00), solid(2, 2, 0xFFFF0000)};
  Sprite* s = read(ics_write(image, ICS_ROWS_RAW), 0);
  ASSERT_NE(s, nullptr);
  for (const SpriteFrame& f : s->frames) {
    EXPECT_NE(f.texture, nullptr);
    EXPECT_EQ(f.surface, nullptr);
  }
  // With no surface, the texture alone must hold the second frame's pixels.
  EXPECT_EQ(drawn(s->frames[1], 1, 1, 0), 0xFF0000u);
}

TEST_F(IcsTest, SuccessfulReadIsCachedUnderItsId) {
  IcsImage image;
  image.frames = {solid(3, 3, 0xFFFFFFFF)};
  int before = gfx_cache_count();
  Sprite* s = read(ics_write(image, ICS_ROWS_RAW), 0, 0xFD123456);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(gfx_cache_count(), before + 1);
  // The returned pointer is the cached node itself, found again by id.
  EXPECT_EQ(gfx_get(0xFD123456), s);
}

TEST_F(IcsTest, UndecodableFrameLeavesItsSlotToTheNextFrame) {
  IcsImage image;
  image.frames = {solid(2, 2, 0xFF111111), solid(3, 3, 0xFF222222), solid(4, 4, 0xFF333333)};
  std::vector<uint8_t> file = ics_write(image, ICS_ROWS_RAW);
  // ANIH says two frames; the first FRAM has a depth no surface can have.
  file[chunk_at(file, "ANIH") + 12] = 2;
  // Depth 15 goes at FRAM body offset 8; no surface has that depth, so the frame is skipped and
  // the next frame takes its slot: slots hold the 3- and 4-wide frames.
  poke16(file, chunk_at(file, "FRAM", 0) + 8 + 8, 15);
  Sprite* s = read(file);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->frames.size(), 2u);
  EXPECT_EQ(s->frames[0].width, 3u);
  EXPECT_EQ(s->frames[1].width, 4u);
  EXPECT_EQ(surface_pixel(s->frames[0].surface, 0, 0), 0xFF222222u);
}

TEST_F(IcsTest, FramesBeyondTheDeclaredCountAreIgnored) {
  IcsImage image;
  image.frames = {solid(2, 2, 0xFF111111), solid(3, 3, 0xFF222222)};
  std::vector<uint8_t> file = ics_write(image, ICS_ROWS_RAW);
  // Frame count 1: the second FRAM is skipped and only one slot exists.
  file[chunk_at(file, "ANIH") + 12] = 1;
  Sprite* s = read(file);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frame_count, 1u);
  ASSERT_EQ(s->frames.size(), 1u);
  EXPECT_EQ(s->frames[0].width, 2u);
}

TEST_F(IcsTest, FramesBeforeAnihAreIgnored) {
  Bytes f;
  f.tag("RIFF").u32(0).tag("ICS ");
  // A FRAM before any ANIH is skipped: the blue pixel must not appear.
  f.tag("FRAM").u32(32).frame_header(1, 1, 32, 0, 0, 0, 0, 0, 0).u32(0xFF0000FF);
  f.tag("ANIH").u32(8).u32(0).u32(1);
  f.tag("FRAM").u32(32).frame_header(1, 1, 32, 0, 0, 0, 0, 0, 0).u32(0xFF00FF00);
  Sprite* s = read(f.b);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(surface_pixel(s->frames[0].surface, 0, 0), 0xFF00FF00u);
}

TEST_F(IcsTest, UnknownCompressionGivesAnEmptyPicture) {
  IcsImage image;
  image.frames = {solid(4, 2, 0xFFABCDEF)};
  std::vector<uint8_t> file = ics_write(image, ICS_ROWS_RAW);
  // Compression byte (FRAM body offset 10) set to 7: the frame still gets a texture, but its
  // pixels stay 0.
  file[chunk_at(file, "FRAM") + 8 + 10] = 7;
  Sprite* s = read(file);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->frames[0].texture, nullptr);
  EXPECT_EQ(surface_pixel(s->frames[0].surface, 3, 1), 0u);
}

TEST_F(IcsTest, NoPictureWithoutFramesAndTheNodeIsGivenBack) {
  IcsImage image;
  image.frames = {solid(2, 2, 0xFF00FF00)};
  std::vector<uint8_t> no_count = ics_write(image, ICS_ROWS_RAW);
  // Frame count 0, the ANIH tag renamed, and five bytes that are not RIFF each give null, and none
  // leaves a node in the cache.
  no_count[chunk_at(no_count, "ANIH") + 12] = 0;
  std::vector<uint8_t> no_anih = no_count;
  std::memcpy(&no_anih[chunk_at(no_anih, "ANIH")], "XXXX", 4);
  int before = gfx_cache_count();
  EXPECT_EQ(read(no_count), nullptr);
  EXPECT_EQ(read(no_anih), nullptr);
  EXPECT_EQ(read(std::vector<uint8_t>(5, 'R')), nullptr);
  EXPECT_EQ(gfx_cache_count(), before);
}

TEST_F(IcsTest, FullCacheRefusesAndReleaseAllFreesEveryNode) {
  IcsImage image;
  image.frames = {solid(1, 1, 0xFFFFFFFF)};
  std::vector<uint8_t> file = ics_write(image, ICS_ROWS_RAW);
  // Fills the cache with distinct ids; the next new id is refused with null until gfx_release_all
  // frees every node and returns their count.
  for (int i = 0; i < GFX_CACHE_NODES; ++i) ASSERT_NE(read(file, 0, 0xFE000000 + i), nullptr);
  EXPECT_EQ(gfx_cache_count(), GFX_CACHE_NODES);
  EXPECT_EQ(read(file, 0, 0xFE100000), nullptr);
  EXPECT_EQ(gfx_release_all(), GFX_CACHE_NODES);
  EXPECT_EQ(gfx_cache_count(), 0);
  EXPECT_NE(read(file), nullptr);
}

// --- Truncation ----------------------------------------------------------------------------

TEST_F(IcsTest, TruncatedFileKeepsTheFramesReadSoFar) {
  IcsImage image;
  image.frames = {solid(8, 4, 0xFF101010), solid(8, 6, 0xFF202020), solid(8, 4, 0xFF303030)};
  const std::vector<uint8_t> file = ics_write(image, ICS_ROWS_RAW);
  // Second frame 8 x 6 at depth 32: 32 bytes per row, with no row padding needed.
  const size_t second = chunk_at(file, "FRAM", 1);
  const size_t rows = second + 8 + 28;  // 8 pixels x 4 bytes per row, already 4-aligned

  struct Cut {
    size_t length;
    int textures;     // frames that decoded
    int full_rows_1;  // rows of the second frame that arrived whole
  };
  // A cut inside the second header leaves one texture; cuts inside its rows keep a texture for it,
  // with only whole rows filled. frame_count stays 3 in every case.
  const Cut cuts[] = {
      {second + 20, 1, 0},        // inside the second frame's header
      {rows + 32 * 3 + 5, 2, 3},  // three rows and a bit of the fourth
      {rows + 32 * 6, 2, 6},      // the second frame whole, the third missing
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.length);
    std::vector<uint8_t> part(file.begin(), file.begin() + cut.length);
    Sprite* s = read(part);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frame_count, 3u);
    int textures = 0;
    for (const SpriteFrame& f : s->frames) textures += f.texture != nullptr;
    EXPECT_EQ(textures, cut.textures);
    if (cut.textures < 2) continue;
    SDL_Surface* surf = s->frames[1].surface;
    for (int y = 0; y < 6; ++y) {
      uint32_t want = y < cut.full_rows_1 ? 0xFF202020u : 0u;
      // The row cut in two may hold part of its pixels, so it is skipped.
      if (y == cut.full_rows_1) continue;  // the row cut in two may hold part of its bytes
      EXPECT_EQ(surface_pixel(surf, 7, y), want) << "row " << y;
    }
  }
}

TEST_F(IcsTest, TruncatedRunLengthRowsStopAtTheCut) {
  IcsImage image;
  image.frames = {solid(300, 5, 0xFF445566)};
  // Rows are 128 + 128 + 44 pixel runs, each a control byte plus a 4-byte pixel: 15 bytes, padded
  // to 16.
  std::vector<uint8_t> file = ics_write(image, ICS_ROWS_RLE);
  // Each row: 128 + 128 + 44 pixel runs, 5 bytes each, padded to 16.
  size_t rows = chunk_at(file, "FRAM") + 8 + 28;
  // Two whole rows plus 5 bytes: the first packet of row 2 (pixels 0 to 127), so column 100 is
  // filled, column 200 and row 3 are not.
  file.resize(rows + 16 * 2 + 5);
  Sprite* s = read(file);
  ASSERT_NE(s, nullptr);
  SDL_Surface* surf = s->frames[0].surface;
  ASSERT_NE(surf, nullptr);
  EXPECT_EQ(surface_pixel(surf, 299, 1), 0xFF445566u);
  EXPECT_EQ(surface_pixel(surf, 100, 2), 0xFF445566u);  // first packet of row 2 arrived
  EXPECT_EQ(surface_pixel(surf, 200, 2), 0u);
  EXPECT_EQ(surface_pixel(surf, 0, 3), 0u);
}

// --- Textures read with no surface ----------------------------------------------------------

// A picture whose surfaces are not kept is read row by row straight into its textures; they
// must hold exactly what the textures made through a kept surface hold, cut files included.
struct RowsCase {
  const char* name;
  int depth;
  IcsRows rows;
  int keyed;
  uint32_t key;
  uint32_t width;
  // Counted from the first frame's rows: 300 * 3 * 2 + 100 is two whole 900-byte rows and 100
  // bytes into the third.
  size_t cut;           // bytes of the first frame's rows left in the file; 0 keeps it whole
  int bad_compression;  // a row encoding the reader does not know
};

constexpr RowsCase ROWS_CASES[] = {
    {"plain_24_in_two_pieces", 24, ICS_ROWS_RAW, 0, 0, 300, 0, 0},
    {"keyed_24_run_length", 24, ICS_ROWS_RLE, 1, 0xFFFFFF, 300, 0, 0},
    {"keyed_32_run_length", 32, ICS_ROWS_RLE, 1, 0xFFFFFF, 300, 0, 0},
    {"plain_32_through_a_surface", 32, ICS_ROWS_RAW, 0, 0, 300, 0, 0},
    {"keyed_24_padded_rows", 24, ICS_ROWS_RAW, 1, 0xFFFFFF, 5, 0, 0},
    {"black_key_24_cut_inside_a_row", 24, ICS_ROWS_RAW, 1, 0, 300, 300 * 3 * 2 + 100, 0},
    {"plain_24_cut_inside_a_row", 24, ICS_ROWS_RAW, 0, 0, 300, 300 * 3 * 3 + 7, 0},
    {"keyed_24_cut_inside_a_packet", 24, ICS_ROWS_RLE, 1, 0xFFFFFF, 300, 500, 0},
    {"keyed_32_cut_inside_a_packet", 32, ICS_ROWS_RLE, 1, 0xFFFFFF, 300, 700, 0},
    {"black_key_24_unknown_encoding", 24, ICS_ROWS_RAW, 1, 0, 300, 0, 1},
    {"keyed_8_through_a_surface", 8, ICS_ROWS_RAW, 1, 5, 300, 0, 0},
};

class IcsNoSurface : public IcsTest, public ::testing::WithParamInterface<RowsCase> {
 protected:
  std::vector<uint8_t> file(const RowsCase& c) {
    IcsImage image;
    image.depth = c.depth;
    image.has_key = c.keyed;
    image.key = c.key;
    if (c.depth == 8) {
      // Depth 8 needs a palette; i * 0x030507 gives a different colour for most indices.
      for (uint32_t i = 0; i < 256; ++i) image.palette.push_back(i * 0x030507u);
    }
    // 60 rows of 300 do not fit one staging piece; black pixels show a black key at work.
    IcsFrame first = patterned(c.width, 60, c.depth);
    // Every 11th pixel black, so a black key (key 0) leaves gaps the two paths must agree on.
    for (size_t i = 0; i < first.pixels.size(); i += 11) first.pixels[i] = 0xFF000000;
    image.frames = {first, patterned(7, 3, c.depth)};
    std::vector<uint8_t> f = ics_write(image, c.rows);
    const size_t rows = chunk_at(f, "FRAM") + 8 + 28;
    // Compression byte 9 at FRAM body offset 10, an encoding the reader does not know.
    if (c.bad_compression) f[chunk_at(f, "FRAM") + 8 + 10] = 9;
    // Only header, rows before the cut, and nothing after: the second frame is lost too.
    if (c.cut) f.resize(rows + c.cut);
    return f;
  }
};

TEST_P(IcsNoSurface, TexturesEqualTheOnesMadeThroughKeptSurfaces) {
  const RowsCase& c = GetParam();
  const std::vector<uint8_t> f = file(c);
  // The same bytes read with and without surfaces under different ids, so both stay in the cache.
  Sprite* kept = read(f, 1, TEST_ID);
  Sprite* direct = read(f, 0, TEST_ID + 1);
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(direct, nullptr);
  ASSERT_EQ(direct->frames.size(), kept->frames.size());
  for (size_t i = 0; i < kept->frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const SpriteFrame& want_frame = kept->frames[i];
    const SpriteFrame& got_frame = direct->frames[i];
    // Both paths must agree on which frames got a texture, including cut and unknown-encoding
    // frames.
    ASSERT_EQ(got_frame.texture == nullptr, want_frame.texture == nullptr);
    EXPECT_EQ(got_frame.surface, nullptr);
    if (!want_frame.texture) continue;
    // A kept frame's own texture is the editable kind; what the direct path must equal is the
    // texture made from the same surface.
    ASSERT_NE(want_frame.surface, nullptr);
    SDL_Texture* from_surface = tex_from_surface(renderer, want_frame.surface);
    ASSERT_NE(from_surface, nullptr);
    // texture_seen reports format, access, size, blend mode, the r, g, b and a fields, and raw and
    // drawn pixels over an opaque background.
    const TextureSeen want = texture_seen(renderer, from_surface, 0xFF336699);
    SDL_DestroyTexture(from_surface);
    const TextureSeen got = texture_seen(renderer, got_frame.texture, 0xFF336699);
    EXPECT_EQ(SDL_GetPixelFormatName(got.format), std::string(SDL_GetPixelFormatName(want.format)));
    EXPECT_EQ((std::vector<int>{got.access, got.w, got.h, got.blend, got.r, got.g, got.b, got.a}),
              (std::vector<int>{want.access, want.w, want.h, want.blend, want.r, want.g, want.b,
                                want.a}));
    ASSERT_EQ(got.raw.size(), want.raw.size());
    for (size_t p = 0; p < want.raw.size(); ++p) {
      ASSERT_EQ(got.raw[p], want.raw[p]) << "raw pixel " << p;
      ASSERT_EQ(got.drawn[p], want.drawn[p]) << "drawn pixel " << p;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, IcsNoSurface, ::testing::ValuesIn(ROWS_CASES),
                         [](const ::testing::TestParamInfo<RowsCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(IcsTest, FramesReadWithNoSurfaceTakeTheSameBudget) {
  IcsImage image;
  image.depth = 24;
  image.frames = {solid(40, 30, 0xFF123456)};
  const std::vector<uint8_t> file = ics_write(image, ICS_ROWS_RAW);
  // 40 x 30 at depth 24 costs 40 * 30 * 4 = 4800 bytes, four bytes per pixel: 4800 fits and gives
  // a texture, 4799 sets over to 1 and leaves the frame without a texture, but a sprite still
  // comes back.
  for (uint64_t budget : {uint64_t{40 * 30 * 4}, uint64_t{40 * 30 * 4 - 1}}) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    int over = -1;
    std::unique_ptr<Sprite> s = ics_decode(renderer, rw, 0, budget, &over);
    SDL_RWclose(rw);
    const int fits = budget == 40 * 30 * 4;
    EXPECT_EQ(over, fits ? 0 : 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frames[0].texture != nullptr, fits);
    // The sprite comes straight from ics_decode and is not cached, so the test destroys its
    // texture itself.
    if (s->frames[0].texture) SDL_DestroyTexture(s->frames[0].texture);
  }
}

// --- Error texts ----------------------------------------------------------------------------

struct ErrorCase {
  const char* name;
  void (*spoil)(std::vector<uint8_t>& file);
  const char* message;
  // 0 means read returns null and the cache count is unchanged.
  int sprite;  // 1: a picture still comes back (its frame stays empty)
};

class IcsError : public IcsTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(IcsError, ReportsTheExactText) {
  const ErrorCase c = GetParam();
  IcsImage image;
  image.depth = 8;
  image.palette = {0x102030, 0x405060};
  image.frames = {solid(4, 4, 1)};
  std::vector<uint8_t> file = ics_write(image, ICS_ROWS_RAW);
  c.spoil(file);
  // Cleared first, so the text compared can only come from this read.
  SDL_ClearError();
  int before = gfx_cache_count();
  Sprite* s = read(file);
  EXPECT_STREQ(SDL_GetError(), c.message);
  if (c.sprite) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frames[0].texture, nullptr);
  } else {
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(gfx_cache_count(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IcsError,
    ::testing::Values(
        ErrorCase{"riff", [](std::vector<uint8_t>& f) { f[0] = 'r'; }, "Signature error", 0},
        ErrorCase{"ics", [](std::vector<uint8_t>& f) { f[11] = '_'; }, "Not a ICS RIFF", 0},
        ErrorCase{"palette0",
                  [](std::vector<uint8_t>& f) { poke16(f, chunk_at(f, "PLTE") + 10, 0); },
                  "Unsupported palette", 1},
        ErrorCase{"palette257",
                  [](std::vector<uint8_t>& f) { poke16(f, chunk_at(f, "PLTE") + 10, 257); },
                  "Unsupported palette", 1},
        ErrorCase{"depth15",
                  [](std::vector<uint8_t>& f) { poke16(f, chunk_at(f, "FRAM") + 16, 15); },
                  "Surface format error", 1},
        ErrorCase{"depth4", [](std::vector<uint8_t>& f) { poke16(f, chunk_at(f, "FRAM") + 16, 4); },
                  "Surface format error", 1}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// --- Damaged numbers ------------------------------------------------------------------------

TEST_F(IcsTest, AbsurdSizesNeitherCrashNorAllocate) {
  Bytes f;
  // A frame count of 0xFFFFFFFF, far beyond the four FRAM chunks present.
  f.tag("RIFF").u32(0).tag("ICS ").tag("ANIH").u32(8).u32(0).u32(0xFFFFFFFF);
  // Sizes whose pixel count overflows 32 bits, then a 10^10-pixel frame, then a zero-wide one:
  // none of them decodes.
  f.tag("FRAM").u32(28).frame_header(0xFFFFFFFF, 0xFFFFFFFF, 32, 0, 0, 0, 0, 0, 0);
  f.tag("FRAM").u32(28).frame_header(100000, 100000, 32, 1, 0, 0, 0, 0, 0);
  f.tag("FRAM").u32(28).frame_header(0, 50, 32, 0, 0, 0, 0xFFFFFFFF, 0x7FFFFFFF, 0);
  // A size far beyond the file, but the 2 x 1 depth-24 frame is complete: six pixel bytes padded
  // to 8, the two words below.
  f.tag("FRAM").u32(0xFFFFFFF0).frame_header(2, 1, 24, 0, 0, 0, 0xFFFFFFFF, 0, 0);
  f.u32(0x00AABBCC).u32(0);
  Sprite* s = read(f.b);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frame_count, 0xFFFFFFFFu);
  // Slots are not made for all 0xFFFFFFFF declared frames.
  EXPECT_LT(s->frames.size(), 64u);
  // The three broken frames leave slot 0 to the 2-wide frame.
  ASSERT_NE(s->frames[0].texture, nullptr);
  EXPECT_EQ(s->frames[0].width, 2u);
  // 4294967295 * 60 / 1000 = 257698037.7, rounded down.
  EXPECT_EQ(s->frames[0].duration, 257698037u);  // 0xFFFFFFFF ms in frames, no overflow
  // The declared count 0xFFFFFFFF comes out of gfx_frame_count as INT32_MAX, not a negative int.
  EXPECT_EQ(gfx_frame_count(TEST_ID), INT32_MAX);
}

}  // namespace
