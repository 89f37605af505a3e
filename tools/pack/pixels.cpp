#include "tools/pack/pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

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
  out = Canvas(s->w, s->h);
  const auto* base = static_cast<const uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; y++) {
    std::memcpy(&out.px[static_cast<size_t>(y) * s->w], base + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  }
}

}  // namespace

int pixels_from_surface(SDL_Surface* surface, Canvas& out) {
  if (surface == nullptr) return 0;
  Uint32 key = 0;
  bool keyed = SDL_GetColorKey(surface, &key) == 0;
  if (keyed) SDL_SetColorKey(surface, SDL_FALSE, 0);
  SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (keyed) SDL_SetColorKey(surface, SDL_TRUE, key);
  if (!argb || SDL_LockSurface(argb.get()) != 0) return 0;
  copy_rows(argb.get(), out);
  SDL_UnlockSurface(argb.get());
  return 1;
}

int pixels_load_png(const std::string& path, Canvas& out, std::string& why) {
  std::unique_ptr<SDL_RWops, StreamClose> rw(SDL_RWFromFile(path.c_str(), "rb"));
  if (!rw) {
    why = "cannot be read";
    return 0;
  }
  if (!IMG_isPNG(rw.get())) {
    why = "not a PNG picture";
    return 0;
  }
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
  if (IMG_SavePNG(s.get(), path.c_str()) != 0) {
    why = std::string("cannot write (") + IMG_GetError() + ")";
    return 0;
  }
  return 1;
}
