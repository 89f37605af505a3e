// Reads the pack's own ICS pictures back into canvases, for the contact sheets and the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetpack/draw.h"

struct DecodedFrame {
  Canvas pixels;  // 0xAARRGGBB; keyed pixels read as transparent
  int duration_ms = 0;
  int ax = 0, ay = 0;
  int depth = 0;
};

// The frames of a 24- or 32-bit ICS file; empty when the bytes are not one.
std::vector<DecodedFrame> decode_picture(const std::vector<uint8_t>& bytes);
