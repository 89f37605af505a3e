#include "assets/tex.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "assets/res_limits.h"
#include "core/draw_list.h"

namespace {

// A texture is filled from this block a few rows at a time, so making one takes no block of its
// own size (the ground picture's would be 3.4 MB). One row of the widest frame fits.
constexpr int STAGING_PIXELS = 16384;
static_assert(STAGING_PIXELS >= int{RES_MAX_FRAME_SIDE}, "a whole row must fit the block");
constexpr uint32_t RGB_BITS = 0x00FFFFFF;
constexpr uint32_t OPAQUE = 0xFF000000;
// A key no 0xRRGGBB colour equals: the conversion of an unkeyed surface.
constexpr uint32_t NO_KEY = 0xFFFFFFFF;

struct TexState {
  std::array<uint32_t, STAGING_PIXELS> staging{};
  // One row of a frame read with no surface, in the file's bytes.
  std::array<uint8_t, size_t{STAGING_PIXELS} * 4> row{};
};

TexState tex;

// The surfaces the image reader makes at depth 24 (bytes blue, green, red) and 32.
enum class Source { OTHER, BGR24, ARGB32 };

// How one surface's pixels become texture pixels.
struct Conversion {
  Source source = Source::OTHER;
  uint32_t key = NO_KEY;  // 0xRRGGBB of the colour key: such pixels get alpha 0, colour kept
  uint32_t alpha = 0;     // alpha bits of every other 24-bit pixel (0 for a format without alpha)
};

Source source_of(const SDL_Surface* s) {
  switch (s->format->format) {
    case SDL_PIXELFORMAT_BGR24:
      return Source::BGR24;
    case SDL_PIXELFORMAT_ARGB8888:
      return Source::ARGB32;
    default:
      return Source::OTHER;
  }
}

// 0xRRGGBB of the surface's colour key, or NO_KEY.
uint32_t key_of(SDL_Surface* s) {
  Uint32 key = 0;
  if (SDL_GetColorKey(s, &key) != 0) return NO_KEY;
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(key, s->format, &r, &g, &b);
  return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

uint32_t load32(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, 4);
  return v;
}

// Blue, green, red bytes to 0xRRGGBB words, four pixels (three words) at a time.
void unpack_bgr24(const uint8_t* in, uint32_t* out, int w) {
  int x = 0;
  for (; x + 4 <= w; x += 4, in += 12) {
    const uint32_t a = load32(in), b = load32(in + 4), c = load32(in + 8);
    out[x] = a & RGB_BITS;
    out[x + 1] = (a >> 24) | ((b & 0xFFFF) << 8);
    out[x + 2] = (b >> 16) | ((c & 0xFF) << 16);
    out[x + 3] = c >> 8;
  }
  for (; x < w; ++x, in += 3) {
    out[x] = uint32_t{in[0]} | (uint32_t{in[1]} << 8) | (uint32_t{in[2]} << 16);
  }
}

#if defined(__x86_64__)
// The same with one byte shuffle for four pixels, on processors that have it (nearly all that
// run the game): the rows of a scene's pictures are a good part of its first frame.
__attribute__((target("ssse3"))) void unpack_bgr24_shuffled(const uint8_t* in, uint32_t* out,
                                                            int w) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int x = 0;
  // Each step loads 16 bytes and uses 12: the last steps are left to the plain loop so that no
  // load reaches past the row.
  for (; x + 6 <= w; x += 4, in += 12) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(v, order));
  }
  unpack_bgr24(in, out + x, w - x);
}

bool has_byte_shuffle() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

void unpack_row(const uint8_t* in, uint32_t* out, int w) {
#if defined(__x86_64__)
  if (has_byte_shuffle()) {
    unpack_bgr24_shuffled(in, out, w);
    return;
  }
#endif
  unpack_bgr24(in, out, w);
}

// Four pixels at a time; the compiler lowers it to whatever vector unit the machine has.
using Pixels4 = uint32_t __attribute__((vector_size(16)));

Pixels4 load4(const uint32_t* p) {
  Pixels4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void store4(uint32_t* p, Pixels4 v) {
  std::memcpy(p, &v, sizeof v);
}

// Keyed pixels keep alpha 0, the others get the alpha bits.
void set_alpha(uint32_t* out, int w, uint32_t key, uint32_t alpha) {
  int x = 0;
  const Pixels4 keys = Pixels4{} + key;
  const Pixels4 alphas = Pixels4{} + alpha;
  for (; x + 4 <= w; x += 4) {
    const Pixels4 v = load4(out + x);
    const Pixels4 keyed = reinterpret_cast<Pixels4>(v == keys);
    store4(out + x, v | (alphas & ~keyed));
  }
  for (; x < w; ++x) out[x] |= out[x] == key ? 0u : alpha;
}

// Keyed pixels lose their alpha, keeping their colour.
void clear_key(uint32_t* out, int w, uint32_t key) {
  int x = 0;
  const Pixels4 keys = Pixels4{} + key;
  const Pixels4 rgb = Pixels4{} + RGB_BITS;
  for (; x + 4 <= w; x += 4) {
    const Pixels4 v = load4(out + x);
    const Pixels4 keyed = reinterpret_cast<Pixels4>((v & rgb) == keys);
    store4(out + x, v & (rgb | ~keyed));
  }
  for (; x < w; ++x) out[x] &= (out[x] & RGB_BITS) == key ? RGB_BITS : 0xFFFFFFFFu;
}

void convert_row(const Conversion& c, const uint8_t* in, uint32_t* out, int w) {
  if (c.source == Source::BGR24) {
    unpack_row(in, out, w);
    if (c.key != NO_KEY || c.alpha != 0) set_alpha(out, w, c.key, c.alpha);
  } else {
    std::memcpy(out, in, static_cast<size_t>(w) * 4);
    if (c.key != NO_KEY) clear_key(out, w, c.key);
  }
}

// Rows y to y + h - 1, columns x to x + w - 1 of the (locked) surface into dst.
void convert_rows(const Conversion& c, const SDL_Surface* s, const SDL_Rect& r, uint8_t* dst,
                  int pitch) {
  const int bpp = s->format->BytesPerPixel;
  const auto* src = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(r.y) * s->pitch +
                    static_cast<size_t>(r.x) * bpp;
  for (int row = 0; row < r.h; ++row) {
    convert_row(c, src + static_cast<size_t>(row) * s->pitch,
                reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(row) * pitch), r.w);
  }
}

// The texture format SDL_CreateTextureFromSurface picks for a surface of ours: its own format
// when the renderer has it (unless a key has to become alpha in a format without it), else the
// renderer's first ordinary format that has alpha exactly when the surface has alpha or a key.
Uint32 pick_format(SDL_Renderer* renderer, Uint32 own, bool has_alpha, int keyed) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.num_texture_formats == 0) {
    return SDL_PIXELFORMAT_UNKNOWN;
  }
  const Uint32 count = std::min<Uint32>(info.num_texture_formats, 16);
  const Uint32* formats = info.texture_formats;
  if (!(keyed && !has_alpha)) {
    for (Uint32 i = 0; i < count; ++i) {
      if (formats[i] == own) return formats[i];
    }
  }
  const bool need_alpha = keyed || has_alpha;
  for (Uint32 i = 0; i < count; ++i) {
    if (!SDL_ISPIXELFORMAT_FOURCC(formats[i]) &&
        static_cast<bool>(SDL_ISPIXELFORMAT_ALPHA(formats[i])) == need_alpha) {
      return formats[i];
    }
  }
  return formats[0];
}

// How a surface of ours becomes pixels of format (ARGB8888, or RGB888 whose fourth byte stays
// 0); Source::OTHER when the surface is not one of ours.
Conversion conversion_of(SDL_Surface* s, Uint32 format) {
  Conversion c;
  c.source = source_of(s);
  c.key = key_of(s);
  c.alpha = format == SDL_PIXELFORMAT_ARGB8888 ? OPAQUE : 0;
  return c;
}

// Whether the texture is made here: a 24-bit picture into either format (a keyed one only into
// ARGB8888, where its key becomes alpha), a keyed 32-bit one into its own format. Everything
// else goes SDL's way, including an unkeyed 32-bit picture, which SDL copies unconverted.
int converts_here(const Conversion& c, int width, Uint32 format) {
  if (width > STAGING_PIXELS) return 0;
  const int keyed = c.key != NO_KEY;
  if (c.source == Source::BGR24) {
    return format == SDL_PIXELFORMAT_ARGB8888 || (format == SDL_PIXELFORMAT_RGB888 && !keyed);
  }
  return c.source == Source::ARGB32 && keyed && format == SDL_PIXELFORMAT_ARGB8888;
}

int fill_texture(SDL_Texture* texture, SDL_Surface* s, const Conversion& c) {
  if (SDL_LockSurface(s) != 0) return 0;
  const int rows = STAGING_PIXELS / s->w;
  const int pitch = s->w * 4;
  int ok = 1;
  for (int y = 0; ok && y < s->h; y += rows) {
    const SDL_Rect r{0, y, s->w, std::min(rows, s->h - y)};
    convert_rows(c, s, r, reinterpret_cast<uint8_t*>(tex.staging.data()), pitch);
    ok = SDL_UpdateTexture(texture, &r, tex.staging.data(), pitch) == 0;
  }
  SDL_UnlockSurface(s);
  return ok;
}

// Colour and alpha modulation from the surface; a key's transparency needs blending.
void copy_modulation(SDL_Surface* s, SDL_Texture* texture, const Conversion& c) {
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetSurfaceColorMod(s, &r, &g, &b);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_GetSurfaceAlphaMod(s, &a);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  if (c.key == NO_KEY) SDL_GetSurfaceBlendMode(s, &blend);
  SDL_SetTextureBlendMode(texture, blend);
}

Conversion conversion_of(const TexRows& rows, Uint32 format) {
  Conversion c;
  c.source = rows.depth == 24 ? Source::BGR24 : rows.depth == 32 ? Source::ARGB32 : Source::OTHER;
  c.key = rows.keyed ? rows.key & RGB_BITS : NO_KEY;
  c.alpha = format == SDL_PIXELFORMAT_ARGB8888 ? OPAQUE : 0;
  return c;
}

Uint32 format_of(SDL_Renderer* renderer, const TexRows& rows) {
  const Uint32 own = rows.depth == 24 ? SDL_PIXELFORMAT_BGR24 : SDL_PIXELFORMAT_ARGB8888;
  return pick_format(renderer, own, rows.depth == 32, rows.keyed);
}

// A frame's rows as they come from the reader into the row block.
struct RowFeed {
  TexRowReader read = nullptr;
  void* context = nullptr;
  size_t bytes = 0;
  enum { READING, STOPPED, ZERO } state = READING;
};

// The next row into the row block: the reader's while it has rows, then zero rows.
void next_row(RowFeed& feed) {
  if (feed.state == RowFeed::READING) {
    if (!feed.read(feed.context, tex.row.data())) feed.state = RowFeed::STOPPED;
  } else if (feed.state == RowFeed::STOPPED) {
    std::memset(tex.row.data(), 0, feed.bytes);
    feed.state = RowFeed::ZERO;
  }
}

int fill_from_rows(SDL_Texture* texture, const TexRows& rows, const Conversion& c, RowFeed& feed) {
  const int per_piece = STAGING_PIXELS / rows.width;
  const int pitch = rows.width * 4;
  for (int y = 0; y < rows.height; y += per_piece) {
    const SDL_Rect r{0, y, rows.width, std::min(per_piece, rows.height - y)};
    for (int i = 0; i < r.h; ++i) {
      next_row(feed);
      convert_row(c, tex.row.data(), tex.staging.data() + static_cast<size_t>(i) * rows.width,
                  rows.width);
    }
    if (SDL_UpdateTexture(texture, &r, tex.staging.data(), pitch) != 0) return 0;
  }
  return 1;
}

}  // namespace

int tex_takes_rows(SDL_Renderer* renderer, const TexRows& rows) {
  if (!renderer || rows.width <= 0 || rows.height <= 0) return 0;
  if (rows.depth != 24 && rows.depth != 32) return 0;
  const Uint32 format = format_of(renderer, rows);
  return converts_here(conversion_of(rows, format), rows.width, format);
}

SDL_Texture* tex_from_rows(SDL_Renderer* renderer, const TexRows& rows, TexRowReader read,
                           void* context) {
  if (rows.width <= 0 || rows.width > STAGING_PIXELS || rows.height <= 0) {
    SDL_SetError("Texture dimensions are out of range");
    return nullptr;
  }
  const Uint32 format = format_of(renderer, rows);
  const Conversion c = conversion_of(rows, format);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, rows.width, rows.height);
  if (!texture) return nullptr;
  RowFeed feed{read, context, static_cast<size_t>(rows.width) * (rows.depth / 8)};
  if (!fill_from_rows(texture, rows, c, feed)) {
    dl_destroy_texture(texture);
    return nullptr;
  }
  // A fresh surface has no modulation and blends only with a key or alpha.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(
      texture, rows.keyed || rows.depth == 32 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  return texture;
}

SDL_Texture* tex_from_surface(SDL_Renderer* renderer, SDL_Surface* surface) {
  if (!renderer || !surface) return SDL_CreateTextureFromSurface(renderer, surface);
  const Uint32 format = pick_format(renderer, surface->format->format, surface->format->Amask != 0,
                                    SDL_HasColorKey(surface));
  const Conversion c = conversion_of(surface, format);
  if (!converts_here(c, surface->w, format)) return SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
  if (!texture) return nullptr;
  if (!fill_texture(texture, surface, c)) {
    dl_destroy_texture(texture);
    return nullptr;
  }
  copy_modulation(surface, texture, c);
  return texture;
}

int tex_convert_argb(SDL_Surface* surface, int x, int y, int w, int h, uint8_t* dst, int pitch) {
  const Conversion c = conversion_of(surface, SDL_PIXELFORMAT_ARGB8888);
  if (c.source == Source::OTHER || SDL_LockSurface(surface) != 0) return 0;
  convert_rows(c, surface, SDL_Rect{x, y, w, h}, dst, pitch);
  SDL_UnlockSurface(surface);
  return 1;
}

int tex_upload(SDL_Texture* texture, SDL_Surface* surface, int x, int y, int w, int h) {
  const SDL_Rect r{x, y, w, h};
  void* dst = nullptr;
  int pitch = 0;
  // Unlike the fills of a texture being made, this changes one that may have been drawn.
  dl_changed();
  if (SDL_LockTexture(texture, &r, &dst, &pitch) != 0) return 0;
  const int ok = tex_convert_argb(surface, x, y, w, h, static_cast<uint8_t*>(dst), pitch);
  SDL_UnlockTexture(texture);
  return ok;
}

SDL_Texture* tex_editable_from_surface(SDL_Renderer* renderer, SDL_Surface* surface) {
  const Conversion c = conversion_of(surface, SDL_PIXELFORMAT_ARGB8888);
  if (c.source != Source::OTHER) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture && tex_upload(texture, surface, 0, 0, surface->w, surface->h)) {
      copy_modulation(surface, texture, c);
      return texture;
    }
    dl_destroy_texture(texture);
  }
  return tex_from_surface(renderer, surface);
}
