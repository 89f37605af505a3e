/*
 * Serializes an IcsImage into a little-endian RIFF byte vector: a RIFF header with form type "ICS
 * ", an ANIH chunk holding a zero and the frame count, a PLTE chunk when there is a palette, then
 * one FRAM chunk per frame in order. Each chunk is started with a zero size that end_chunk later
 * patches, once its body is written, through the offset begin_chunk returned. The RIFF size at
 * offset 4 is patched last. Frame rows are raw pixels or run-length packets, each row padded to a
 * 4-byte boundary.
 */
#include "assets/ics_write.h"

#include <cstddef>
#include <utility>

namespace {

constexpr size_t MAX_PALETTE = 256;
constexpr size_t MAX_PACKET = 128;

struct Writer {
  std::vector<uint8_t> out;
};

void put8(Writer& w, uint32_t v) {
  w.out.push_back(static_cast<uint8_t>(v));
}

void put16(Writer& w, uint32_t v) {
  put8(w, v);
  put8(w, v >> 8);
}

void put32(Writer& w, uint32_t v) {
  put16(w, v);
  put16(w, v >> 16);
}

void put_tag(Writer& w, const char* tag) {
  for (int i = 0; i < 4; ++i) put8(w, static_cast<uint8_t>(tag[i]));
}

void patch32(Writer& w, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) w.out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Starts a chunk; returns where its size goes, filled in by end_chunk.
size_t begin_chunk(Writer& w, const char* tag) {
  put_tag(w, tag);
  size_t at = w.out.size();
  put32(w, 0);
  return at;
}

void end_chunk(Writer& w, size_t size_at) {
  // The size counts only the bytes after the 4-byte size slot, so neither the tag nor the slot
  // itself.
  patch32(w, size_at, static_cast<uint32_t>(w.out.size() - size_at - 4));
}

// One pixel in the file's byte order for the depth.
void put_pixel(Writer& w, int depth, uint32_t argb) {
  uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  switch (depth) {
    case 8:
      // Only the low byte goes out, which holds the palette index.
      put8(w, argb);
      break;
    case 16:
      // Keeps the top 5, 6 and 5 bits; for example 0xFF8040 gives (31 << 11) | (32 << 5) | 8 =
      // 0xFC08.
      put16(w, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
      break;
    case 24:
      put8(w, b);
      put8(w, g);
      put8(w, r);
      break;
    default:
      put8(w, b);
      put8(w, g);
      put8(w, r);
      put8(w, argb >> 24);
      break;
  }
}

// Padding after each row up to the next multiple of 4 from the start of the file.
void pad_row(Writer& w) {
  while (w.out.size() % 4 != 0) put8(w, 0);
}

// Two equal neighbours start a run; everything else goes out in literal packets.
void put_rle_row(Writer& w, int depth, const uint32_t* row, size_t width) {
  size_t x = 0;
  while (x < width) {
    size_t run = 1;
    while (x + run < width && run < MAX_PACKET && row[x + run] == row[x]) ++run;
    if (run >= 2) {
      // A run header has the high bit set: 127 + run gives 129 for a run of 2 and 255 for the
      // longest run of 128.
      put8(w, 127 + run);
      put_pixel(w, depth, row[x]);
      x += run;
      continue;
    }
    size_t count = 1;
    // A literal ends just before two equal neighbours so that they can start a run; for row A B C
    // C this gives a literal of A and B (header 1), then a run of two Cs (header 129).
    while (x + count < width && count < MAX_PACKET &&
           !(x + count + 1 < width && row[x + count] == row[x + count + 1])) {
      ++count;
    }
    // A literal header stores count - 1, so 0 to 127, and the high bit stays clear.
    put8(w, count - 1);
    for (size_t i = 0; i < count; ++i) put_pixel(w, depth, row[x + i]);
    x += count;
  }
}

void put_frame(Writer& w, const IcsImage& image, const IcsFrame& frame, IcsRows rows) {
  size_t size_at = begin_chunk(w, "FRAM");
  put32(w, frame.width);
  put32(w, frame.height);
  put16(w, static_cast<uint32_t>(image.depth));
  put8(w, rows == ICS_ROWS_RLE ? 1 : 0);
  put8(w, image.has_key ? 1 : 0);
  // At depth 8 the key is a palette index and goes out whole; otherwise only its colour bits are
  // kept.
  put32(w, image.depth == 8 ? image.key : image.key & 0x00FFFFFF);
  put32(w, frame.duration_ms);
  put32(w, static_cast<uint32_t>(frame.anchor_x));
  put32(w, static_cast<uint32_t>(frame.anchor_y));
  for (uint32_t y = 0; y < frame.height; ++y) {
    const uint32_t* row = frame.pixels.data() + static_cast<size_t>(y) * frame.width;
    if (rows == ICS_ROWS_RLE) {
      put_rle_row(w, image.depth, row, frame.width);
    } else {
      for (uint32_t x = 0; x < frame.width; ++x) put_pixel(w, image.depth, row[x]);
    }
    // Padding is measured from the start of the file, not of the chunk.
    pad_row(w);
  }
  end_chunk(w, size_at);
}

void put_palette(Writer& w, const IcsImage& image) {
  size_t size_at = begin_chunk(w, "PLTE");
  put16(w, static_cast<uint32_t>(image.palette_first));
  put16(w, static_cast<uint32_t>(image.palette.size()));
  for (uint32_t rgb : image.palette) put32(w, rgb & 0x00FFFFFF);
  end_chunk(w, size_at);
}

int writable(const IcsImage& image) {
  if (image.depth != 8 && image.depth != 16 && image.depth != 24 && image.depth != 32) return 0;
  if (image.frames.empty() || image.palette.size() > MAX_PALETTE) return 0;
  if (image.palette_first < 0 || image.palette_first >= static_cast<int>(MAX_PALETTE)) return 0;
  for (const IcsFrame& f : image.frames) {
    if (f.pixels.size() != static_cast<size_t>(f.width) * f.height) return 0;
  }
  return 1;
}

}  // namespace

std::vector<uint8_t> ics_write(const IcsImage& image, IcsRows rows) {
  if (!writable(image)) return {};
  Writer w;
  put_tag(w, "RIFF");
  put32(w, 0);
  put_tag(w, "ICS ");
  size_t size_at = begin_chunk(w, "ANIH");
  put32(w, 0);
  put32(w, static_cast<uint32_t>(image.frames.size()));
  end_chunk(w, size_at);
  if (!image.palette.empty()) put_palette(w, image);
  for (const IcsFrame& frame : image.frames) put_frame(w, image, frame, rows);
  // The RIFF size covers everything after the tag and the size field, which are the first 8 bytes.
  patch32(w, 4, static_cast<uint32_t>(w.out.size() - 8));
  return std::move(w.out);
}
