/*
 * Builds ICS images from canvases and stores their encoded bytes in a pack. Each public function
 * sets the image depth and any key and turns canvases into frames through to_frame. It then hands
 * the image to add_image, which encodes it with run-length rows and adds it under the given id and
 * group. put_sprite is put_anim with one 100 ms frame anchored at 0, 0.
 */
#include "tools/assetpack/art.h"

#include "assets/ics_write.h"

namespace {

IcsFrame to_frame(const Canvas& c, int ms, int ax, int ay) {
  IcsFrame f;
  f.width = static_cast<uint32_t>(c.w);
  f.height = static_cast<uint32_t>(c.h);
  f.duration_ms = static_cast<uint32_t>(ms);
  f.anchor_x = ax;
  f.anchor_y = ay;
  f.pixels = c.px;
  // Fully transparent pixels are stored as one value so their runs pack well.
  for (uint32_t& p : f.pixels) {
    if ((p >> 24) == 0) p = 0;
  }
  return f;
}

void add_image(Pack& pack, uint32_t id, const std::string& group, const IcsImage& image) {
  std::vector<uint8_t> bytes = ics_write(image, ICS_ROWS_RLE);
  // An encoding that yields no bytes adds nothing to the pack.
  if (!bytes.empty()) pack.add(id, std::move(bytes), group);
}

}  // namespace

void put_anim(Pack& pack, uint32_t id, const std::string& group, const Anim& anim) {
  IcsImage image;
  image.depth = 32;
  for (size_t i = 0; i < anim.frames.size(); i++) {
    // With no list, each frame gets 100 ms. A short list repeats its last value, so {50, 80} over
    // four frames gives 50, 80, 80, 80.
    int ms = anim.ms.empty() ? 100 : anim.ms[i < anim.ms.size() ? i : anim.ms.size() - 1];
    image.frames.push_back(to_frame(anim.frames[i], ms, anim.ax, anim.ay));
  }
  add_image(pack, id, group, image);
}

void put_sprite(Pack& pack, uint32_t id, const std::string& group, const Canvas& c) {
  put_anim(pack, id, group, Anim{{c}, {100}, 0, 0});
}

void put_screen(Pack& pack, uint32_t id, const std::string& group, const Canvas& c) {
  IcsImage image;
  image.depth = 24;
  image.frames.push_back(to_frame(c, 100, 0, 0));
  add_image(pack, id, group, image);
}

void put_keyed(Pack& pack, uint32_t id, const std::string& group, const Canvas& c) {
  IcsImage image;
  image.depth = 24;
  image.has_key = 1;
  image.key = 0xFF0000;
  image.frames.push_back(to_frame(c, 100, 0, 0));
  add_image(pack, id, group, image);
}
