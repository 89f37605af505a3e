/*
 * Shows how a texture looks on a software renderer. `texture_drawn` clears the target to a given
 * ARGB colour, copies the texture to the top-left and reads that area back. `texture_seen` records
 * the texture's settings and its blended look. It then resets blend and modulation and draws again
 * to get the raw pixels.
 */
#include "tests/support/texture_seen.h"

std::vector<uint32_t> texture_drawn(SDL_Renderer* renderer, SDL_Texture* t, int w, int h,
                                    uint32_t under) {
  // With blending off, the clear writes `under` exactly, alpha included.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, (under >> 16) & 0xFF, (under >> 8) & 0xFF, under & 0xFF,
                         under >> 24);
  SDL_RenderClear(renderer);
  const SDL_Rect area{0, 0, w, h};
  SDL_RenderCopy(renderer, t, nullptr, &area);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  return pixels;
}

TextureSeen texture_seen(SDL_Renderer* renderer, SDL_Texture* t, uint32_t backdrop) {
  TextureSeen seen;
  SDL_QueryTexture(t, &seen.format, &seen.access, &seen.w, &seen.h);
  SDL_GetTextureBlendMode(t, &seen.blend);
  SDL_GetTextureColorMod(t, &seen.r, &seen.g, &seen.b);
  SDL_GetTextureAlphaMod(t, &seen.a);
  seen.drawn = texture_drawn(renderer, t, seen.w, seen.h, backdrop);
  // These resets stay on the texture; they make the second draw copy its pixels unchanged.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  // With blending off the backdrop does not matter; 0 is transparent black.
  seen.raw = texture_drawn(renderer, t, seen.w, seen.h, 0);
  return seen;
}
