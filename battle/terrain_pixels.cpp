/*
 * Reads one pixel of the ground sprite's first frame as 0xRRGGBB, locking the SDL surface around
 * the read; it is the battle's only direct access to that surface memory.
 */
#include "battle/terrain_pixels.h"

#include <SDL.h>

#include "assets/ics.h"

int terrain_read_pixel(Sprite* sprite, int x, int y, uint32_t* rgb) {
  if (sprite == nullptr || sprite->frames.empty()) return 0;
  SDL_Surface* surface = sprite->frames[0].surface;
  if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
  if (SDL_LockSurface(surface) != 0) return 0;
  int bpp = surface->format->BytesPerPixel;
  // The row start is y times the pitch, not y times w times bpp, because rows may be padded past
  // their pixels.
  const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bpp;
  if (bpp >= 3) {
    *rgb = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  } else {
    // Not the 24-bit ground the maps use: read the colour the format gives.
    uint32_t raw = bpp == 2 ? *reinterpret_cast<const uint16_t*>(p) : p[0];
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    *rgb = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  }
  SDL_UnlockSurface(surface);
  return 1;
}
