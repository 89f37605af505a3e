// What a texture shows, read back on a software renderer: its description, its raw pixels
// (copied without blending, alpha included) and what it leaves drawn over a backdrop.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

struct TextureSeen {
  Uint32 format = 0;
  int access = -1;
  int w = 0;
  int h = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  std::vector<uint32_t> raw;
  std::vector<uint32_t> drawn;
};

// The texture's w x h pixels drawn at the target's top left over the ARGB colour under; the
// target must be at least that big.
std::vector<uint32_t> texture_drawn(SDL_Renderer* renderer, SDL_Texture* t, int w, int h,
                                    uint32_t under);

// Reads everything back; leaves the texture unblended and unmodulated.
TextureSeen texture_seen(SDL_Renderer* renderer, SDL_Texture* t, uint32_t backdrop);
