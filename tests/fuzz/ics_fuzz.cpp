// Feeds arbitrary bytes to the image reader, then draws, edits and frees whatever it made.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "assets/gfx.h"
#include "assets/ics.h"

namespace {

constexpr ResId FUZZ_ID = 0xFD000001;

SDL_Renderer* make_renderer() {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  return target ? SDL_CreateSoftwareRenderer(target) : nullptr;
}

// Draws every frame the reader produced with a spread of flags, and edits a kept picture.
void exercise(Sprite* sprite) {
  for (size_t i = 0; i < sprite->frames.size() && i < 8; ++i) {
    DrawParams params;
    params.sprite = sprite;
    params.frame = static_cast<int>(i);
    params.alpha = 128;
    params.colour = 0x80FF40;
    params.height = 7;
    gfx_draw_ex(100, 100, params, static_cast<uint32_t>(i * 13) & 0x3F);
  }
  gfx_draw(-5, -5, FUZZ_ID);
  gfx_draw_clipped(300, 230, FUZZ_ID, 2);
  gfx_draw_view(FUZZ_ID, 10, 10);
  gfx_paint_run(-3, 1, 40, sprite, 0xFF0000);
  gfx_refresh_textures(sprite);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SDL_Renderer* renderer = make_renderer();
  gfx_set_renderer(renderer);
  if (size == 0 || size > (1u << 24)) return 0;
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!stream) return 0;
  const int keep = data[size - 1] & 1;
  Sprite* sprite = gfx_read_picture(renderer, stream, FUZZ_ID, keep);
  SDL_RWclose(stream);
  if (sprite) exercise(sprite);
  gfx_release_all();
  return 0;
}
