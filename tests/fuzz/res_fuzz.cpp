// Opens arbitrary bytes as the resource archive and loads a few ids through every path:
// pictures (plain and kept), a sound id, raw data and a music extraction.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "assets/gfx.h"
#include "assets/res.h"

namespace {

SDL_Renderer* make_renderer() {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  return target ? SDL_CreateSoftwareRenderer(target) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SDL_Renderer* renderer = make_renderer();
  gfx_set_renderer(renderer);
  if (res_open_bytes(data, size)) {
    gfx_draw(0, 0, 0xFD000001);
    gfx_draw_frame(50, 50, 0xFD000001, 1, 1);
    gfx_width(0xFD000003);
    ResLoaded kept = res_load_kept(0xFD000002);
    if (kept.kind == RES_IMAGE) {
      gfx_paint_run(0, 0, 4, kept.sprite, 0x00FF00);
      gfx_refresh_textures(kept.sprite);
    }
    res_load(0x101, 0);
    size_t length = 0;
    res_free(res_extract(0x1, &length));
  }
  gfx_release_all();
  res_close();
  return 0;
}
