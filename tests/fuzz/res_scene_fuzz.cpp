// Opens arbitrary bytes as the resource archive and plays three scenes against it: each draws a
// few pictures every frame, then a scene entry empties the cache. A bad entry may be extracted
// once a scene, never once a frame, and decoded pictures never pass their budget.
//
// Input that starts "PK" is the archive itself. Any other input is a list of entries, each a
// selector byte (which id of IDS), a 16-bit little-endian length and that many bytes, written
// into a valid archive here: mutations of a whole zip rarely keep its checksums right, so this
// way the fuzzer's bytes reach the picture reader, the failed-entry memory and the budgets.
#include <SDL.h>
#include <zip.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// Adds one entry, stored as it is (no compression to spend time on).
void add_entry(zip_t* zip, ResId id, const uint8_t* bytes, size_t size) {
  char name[16];
  std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(id));
  zip_source_t* src = zip_source_buffer(zip, bytes, size, 0);
  const zip_int64_t index = src ? zip_file_add(zip, name, src, ZIP_FL_OVERWRITE) : -1;
  if (index < 0) {
    zip_source_free(src);
    return;
  }
  zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
}

// The entries the input lists, as the bytes of a zip archive (empty when libzip fails).
std::vector<uint8_t> archive_of(const uint8_t* data, size_t size) {
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  zip_t* zip = out ? zip_open_from_source(out, ZIP_TRUNCATE, nullptr) : nullptr;
  if (!zip) {
    zip_source_free(out);
    return {};
  }
  zip_source_keep(out);
  for (size_t at = 0; at + 3 <= size;) {
    const ResId id = IDS[data[at] % IDS_COUNT];
    const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
    add_entry(zip, id, data + at + 3, length);
    at += 3 + length;
  }
  if (zip_close(zip) != 0) {
    zip_discard(zip);
    zip_source_free(out);
    return {};
  }
  std::vector<uint8_t> bytes;
  if (zip_source_open(out) == 0) {
    uint8_t buf[4096];
    for (zip_int64_t n; (n = zip_source_read(out, buf, sizeof buf)) > 0;)
      bytes.insert(bytes.end(), buf, buf + n);
    zip_source_close(out);
  }
  zip_source_free(out);
  return bytes;
}

int open_input(const uint8_t* data, size_t size) {
  if (size >= 2 && data[0] == 'P' && data[1] == 'K') return res_open_bytes(data, size);
  const std::vector<uint8_t> archive = archive_of(data, size);
  return res_open_bytes(archive.data(), archive.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SDL_Renderer* renderer = make_renderer();
  gfx_set_renderer(renderer);
  if (open_input(data, size)) {
    for (int s = 0; s < SCENES; ++s) {
      play_scene();
      gfx_release_all();
    }
  }
  gfx_release_all();
  res_close();
  return 0;
}
