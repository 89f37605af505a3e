/*
 * Reads a RIFF file of form type ICS into decoded frames. decode_picture walks the chunks from
 * offset 12 and reads each FRAM chunk's 28-byte header. decode_rows then fills the canvas from raw
 * or run-length rows, and apply_key clears the keyed pixels. A bad file header gives an empty
 * result, while frames of another depth or with data cut short are dropped.
 */
#include "tools/assetpack/decode.h"

#include <cstring>

namespace {

struct Reader {
  const std::vector<uint8_t>& b;
  size_t pos = 0;
  bool ok(size_t n) const { return pos + n <= b.size(); }
  uint32_t u32(size_t at) const {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  }
};

uint32_t read_pixel(const Reader& r, size_t at, int bpp) {
  // 3-byte pixels get alpha 0xFF, so 24-bit frames come out opaque.
  uint32_t bgr = r.b[at] | r.b[at + 1] << 8 | r.b[at + 2] << 16;
  uint32_t alpha = bpp == 4 ? r.b[at + 3] : 0xFF;
  return alpha << 24 | bgr;
}

// Decodes the rows of one frame starting at r.pos; false when the data runs out.
bool decode_rows(Reader& r, Canvas& c, int bpp, int rle) {
  for (int y = 0; y < c.h; y++) {
    int x = 0;
    while (x < c.w) {
      if (!rle) {
        if (!r.ok(bpp)) return false;
        c.px[y * c.w + x++] = read_pixel(r, r.pos, bpp);
        r.pos += bpp;
        continue;
      }
      if (!r.ok(1)) return false;
      int h = r.b[r.pos++];
      // A header byte of 0x80 or more repeats one pixel h - 127 times (0x80 → 1, 0xFF → 128). A
      // smaller header byte is followed by h + 1 literal pixels.
      int n = h >= 0x80 ? h - 127 : h + 1;
      bool run = h >= 0x80;
      for (int i = 0; i < n && x < c.w; i++) {
        if (!r.ok(bpp)) return false;
        c.px[y * c.w + x++] = read_pixel(r, r.pos, bpp);
        // A run reuses its single stored pixel and steps past it only after the last copy, or when
        // the row ends first.
        if (!run || i == n - 1 || x == c.w) r.pos += bpp;
      }
    }
    // Rows are padded to four bytes, so a position of 13 moves on to 16.
    r.pos = (r.pos + 3) & ~static_cast<size_t>(3);
  }
  return true;
}

void apply_key(Canvas& c, uint32_t key) {
  for (uint32_t& p : c.px) {
    if ((p & 0xFFFFFFu) == (key & 0xFFFFFFu)) p = 0;
  }
}

}  // namespace

std::vector<DecodedFrame> decode_picture(const std::vector<uint8_t>& bytes) {
  std::vector<DecodedFrame> out;
  Reader r{bytes};
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "ICS ", 4) != 0) {
    return out;
  }
  r.pos = 12;
  while (r.ok(8)) {
    size_t body = r.pos + 8, size = r.u32(r.pos + 4);
    if (std::memcmp(bytes.data() + r.pos, "FRAM", 4) == 0 && body + 28 <= bytes.size()) {
      DecodedFrame f;
      int w = static_cast<int>(r.u32(body)), h = static_cast<int>(r.u32(body + 4));
      f.depth = bytes[body + 8];
      int rle = bytes[body + 10], keyed = bytes[body + 11];
      f.duration_ms = static_cast<int>(r.u32(body + 16));
      f.ax = static_cast<int>(r.u32(body + 20));
      f.ay = static_cast<int>(r.u32(body + 24));
      f.pixels = Canvas(w, h);
      r.pos = body + 28;
      if ((f.depth == 24 || f.depth == 32) && decode_rows(r, f.pixels, f.depth / 8, rle)) {
        if (keyed) apply_key(f.pixels, r.u32(body + 12));
        out.push_back(std::move(f));
      }
    }
    // The next chunk is found from the declared size, not from how far decoding read.
    r.pos = body + size;
  }
  return out;
}
