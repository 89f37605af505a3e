/*
 * Moves pixels between PNG files, SDL surfaces and Canvas values. Loading opens the file as an SDL
 * stream, checks that it is a PNG, and refuses an oversized frame from its IHDR size before any
 * decoding. It then decodes with SDL_image, converts to ARGB8888 and copies the result into the
 * canvas row by row. Saving reverses this path through an ARGB8888 surface. Surfaces and streams
 * are held by unique_ptr deleters, so every early return frees them.
 */
#include "tools/pack/pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/file_check.h"

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct StreamClose {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

// Copies an ARGB8888 surface row by row (its pitch may exceed the row).
void copy_rows(SDL_Surface* s, Canvas& out) {
  // Canvas rows are packed at w pixels each, while surface rows lie pitch bytes apart, so each row
  // is copied on its own as w * 4 bytes.
  out = Canvas(s->w, s->h);
  const auto* base = static_cast<const uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; y++) {
    std::memcpy(&out.px[static_cast<size_t>(y) * s->w], base + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  }
}

// The PNG signature and the IHDR chunk's length and tag come first; width and height follow as
// big-endian words.
constexpr size_t PNG_SIZE_AT = 16;
// 8 signature bytes, a 4-byte chunk length and the 4-byte "IHDR" tag at 12, then width at 16 and
// height at 20.
constexpr size_t PNG_HEAD = 24;

uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Reads the size the header claims and refuses, before any decoding, a frame the game would not
// decode; the stream is left at its start.
int header_size_fits(SDL_RWops* rw, std::string& why) {
  std::array<uint8_t, PNG_HEAD> head{};
  const size_t got = SDL_RWread(rw, head.data(), 1, head.size());
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  if (got != head.size() || std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
    why = "damaged PNG (no image header)";
    return 0;
  }
  const uint32_t w = be32(head.data() + PNG_SIZE_AT);
  const uint32_t h = be32(head.data() + PNG_SIZE_AT + 4);
  // The product is taken in 64 bits, so two sides that each pass cannot overflow when multiplied.
  if (w > RES_MAX_FRAME_SIDE || h > RES_MAX_FRAME_SIDE || uint64_t{w} * h > RES_MAX_FRAME_PIXELS) {
    why = "too large for the game (" + std::to_string(w) + " x " + std::to_string(h) +
          "; at most " + std::to_string(RES_MAX_FRAME_SIDE) + " pixels a side and " +
          std::to_string(RES_MAX_FRAME_PIXELS) + " pixels a frame)";
    return 0;
  }
  return 1;
}

}  // namespace

int pixels_from_surface(SDL_Surface* surface, Canvas& out) {
  if (surface == nullptr) return 0;
  Uint32 key = 0;
  // SDL_GetColorKey returns 0 only when the surface has a key. Turning the key off for the
  // conversion keeps the keyed pixels opaque in their own colour. Restoring it afterwards leaves
  // the caller's surface as it was.
  bool keyed = SDL_GetColorKey(surface, &key) == 0;
  if (keyed) SDL_SetColorKey(surface, SDL_FALSE, 0);
  SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (keyed) SDL_SetColorKey(surface, SDL_TRUE, key);
  // On a failed conversion or lock, out is left untouched and argb frees whatever was made.
  if (!argb || SDL_LockSurface(argb.get()) != 0) return 0;
  copy_rows(argb.get(), out);
  SDL_UnlockSurface(argb.get());
  return 1;
}

int pixels_load_png(const std::string& path, Canvas& out, std::string& why) {
  std::FILE* file = file_open_regular(path.c_str(), nullptr);
  // With SDL_TRUE the stream closes the FILE itself. When no stream could be made, the file is
  // closed by hand below.
  std::unique_ptr<SDL_RWops, StreamClose> rw(file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr);
  if (!rw) {
    if (file) std::fclose(file);
    why = "cannot be read";
    return 0;
  }
  if (!IMG_isPNG(rw.get())) {
    why = "not a PNG picture";
    return 0;
  }
  if (!header_size_fits(rw.get(), why)) return 0;
  // freesrc 0 keeps the stream owned by rw, which closes it on return.
  SurfacePtr s(IMG_LoadTyped_RW(rw.get(), 0, "PNG"));
  if (!s) {
    why = std::string("damaged PNG (") + IMG_GetError() + ")";
    return 0;
  }
  // A palette picture's transparent entry is a colour key; the conversion turns it into alpha.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb || SDL_LockSurface(argb.get()) != 0) {
    why = std::string("cannot convert its pixels (") + SDL_GetError() + ")";
    return 0;
  }
  copy_rows(argb.get(), out);
  SDL_UnlockSurface(argb.get());
  return 1;
}

int pixels_save_png(const Canvas& c, const std::string& path, std::string& why) {
  // A 32-bit ARGB8888 surface has the canvas's pixel layout, so rows copy byte for byte.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s || SDL_LockSurface(s.get()) != 0) {
    why = std::string("cannot make a surface (") + SDL_GetError() + ")";
    return 0;
  }
  auto* base = static_cast<uint8_t*>(s->pixels);
  for (int y = 0; y < c.h; y++) {
    std::memcpy(base + static_cast<size_t>(y) * s->pitch, &c.px[static_cast<size_t>(y) * c.w],
                static_cast<size_t>(c.w) * 4);
  }
  SDL_UnlockSurface(s.get());
  // IMG_SavePNG returns 0 on success. Any other value means the write failed, with the reason in
  // IMG_GetError.
  if (IMG_SavePNG(s.get(), path.c_str()) != 0) {
    why = std::string("cannot write (") + IMG_GetError() + ")";
    return 0;
  }
  return 1;
}
