// Turns canvases into ICS pictures and adds them to the pack: sprites with alpha, opaque
// screens, and the keyed 24-bit ground pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetpack/draw.h"
#include "tools/assetpack/pack.h"

// One animation: frames of equal or differing sizes sharing one anchor, each with its time.
struct Anim {
  std::vector<Canvas> frames;
  std::vector<int> ms;  // display time per frame; a single value applies to every frame
  int ax = 0, ay = 0;   // anchor
};

// A 32-bit picture with alpha (run-length rows), every frame anchored at (ax, ay).
void put_anim(Pack& pack, uint32_t id, const std::string& group, const Anim& anim);
// A single-frame 32-bit picture anchored at its top-left corner.
void put_sprite(Pack& pack, uint32_t id, const std::string& group, const Canvas& c);
// A single-frame opaque 24-bit picture (screens and backgrounds).
void put_screen(Pack& pack, uint32_t id, const std::string& group, const Canvas& c);
// A 24-bit picture whose pure red 0xFF0000 pixels are transparent (the ground pictures).
void put_keyed(Pack& pack, uint32_t id, const std::string& group, const Canvas& c);
