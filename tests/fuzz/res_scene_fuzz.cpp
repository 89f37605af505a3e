// Opens arbitrary bytes as the resource archive and plays three scenes against it: each draws a
// few pictures every frame, then a scene entry empties the cache. A bad entry may be extracted
// once a scene, never once a frame, and decoded pictures never pass their budget.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "assets/gfx.h"
#include "assets/res.h"
#include "assets/res_limits.h"

namespace {

constexpr ResId IDS[] = {0xFD000001, 0xFD000002, 0xFD000003, 0x101};
constexpr int IDS_COUNT = sizeof IDS / sizeof IDS[0];
constexpr int SCENES = 3;
constexpr int FRAMES = 20;

SDL_Renderer* make_renderer() {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
  return target ? SDL_CreateSoftwareRenderer(target) : nullptr;
}

void play_scene() {
  const int before = res_extraction_count();
  for (int f = 0; f < FRAMES; ++f) {
    for (ResId id : IDS) gfx_draw_frame(10, 10, id, f % 3, f & 1);
  }
  if (res_extraction_count() - before > IDS_COUNT) std::abort();
  if (gfx_decoded_bytes() > RES_MAX_DECODED_BYTES) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SDL_Renderer* renderer = make_renderer();
  gfx_set_renderer(renderer);
  if (res_open_bytes(data, size)) {
    for (int s = 0; s < SCENES; ++s) {
      play_scene();
      gfx_release_all();
    }
  }
  gfx_release_all();
  res_close();
  return 0;
}
