#include "assets/png_write.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <vector>

#include "core/file_check.h"

namespace {

constexpr std::array<uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int COLOUR_RGB = 2;
constexpr int FILTER_NONE = 0;
// PNG allows sizes up to 2^31 - 1; a shot is never near this, and it keeps a row's bytes small.
constexpr int MAX_SIDE = 1 << 16;
constexpr size_t IDAT_BYTES = size_t{64} << 10;  // compressed bytes per data chunk

// Per call: the file, the compressor and the chunk being filled.
struct PngWriter {
  std::FILE* file = nullptr;
  bool failed = false;
  z_stream zs{};
  std::vector<uint8_t> out = std::vector<uint8_t>(IDAT_BYTES);
};

void put_u32(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 24);
  at[1] = static_cast<uint8_t>(v >> 16);
  at[2] = static_cast<uint8_t>(v >> 8);
  at[3] = static_cast<uint8_t>(v);
}

void write_bytes(PngWriter& w, const void* data, size_t size) {
  if (!w.failed && size && std::fwrite(data, 1, size, w.file) != size) w.failed = true;
}

// One chunk: length, type, data, and the CRC of type and data.
void write_chunk(PngWriter& w, const char (&type)[5], const uint8_t* data, size_t size) {
  std::array<uint8_t, 8> head{};
  put_u32(head.data(), static_cast<uint32_t>(size));
  for (int i = 0; i < 4; ++i) head[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(type[i]);
  uLong crc = crc32(0L, head.data() + 4, 4);
  if (size) crc = crc32(crc, data, static_cast<uInt>(size));
  std::array<uint8_t, 4> tail{};
  put_u32(tail.data(), static_cast<uint32_t>(crc));
  write_bytes(w, head.data(), head.size());
  write_bytes(w, data, size);
  write_bytes(w, tail.data(), tail.size());
}

// Writes the filled part of the output block as a data chunk and starts the block again.
void emit_chunk(PngWriter& w) {
  const size_t filled = w.out.size() - w.zs.avail_out;
  if (filled) write_chunk(w, "IDAT", w.out.data(), filled);
  w.zs.next_out = w.out.data();
  w.zs.avail_out = static_cast<uInt>(w.out.size());
}

// Compresses the input in hand (and, with Z_FINISH, ends the stream), writing a data chunk each
// time the output block fills and, at the end, the rest.
void compress(PngWriter& w, int flush) {
  for (;;) {
    const int status = deflate(&w.zs, flush);
    if (w.zs.avail_out == 0) {
      emit_chunk(w);
      continue;
    }
    // With room left over, the input is used up: done unless the stream still has to end.
    if (flush != Z_FINISH) return;
    if (status == Z_STREAM_END) break;
    if (status != Z_OK) {  // no progress possible: a fault, not a reason to spin
      w.failed = true;
      return;
    }
  }
  emit_chunk(w);
}

void write_header(PngWriter& w, int width, int height) {
  write_bytes(w, SIGNATURE.data(), SIGNATURE.size());
  std::array<uint8_t, 13> ihdr{};
  put_u32(ihdr.data(), static_cast<uint32_t>(width));
  put_u32(ihdr.data() + 4, static_cast<uint32_t>(height));
  ihdr[8] = 8;  // bits per channel
  ihdr[9] = COLOUR_RGB;
  write_chunk(w, "IHDR", ihdr.data(), ihdr.size());  // deflate, no filter set, no interlace
}

// The rows, each a filter byte and the pixels' red, green and blue.
void write_rows(PngWriter& w, const uint32_t* pixels, int width, int height, int pitch) {
  std::vector<uint8_t> row(1 + static_cast<size_t>(width) * 3);
  row[0] = FILTER_NONE;
  const auto* base = reinterpret_cast<const uint8_t*>(pixels);
  for (int y = 0; y < height && !w.failed; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * pitch);
    uint8_t* dst = row.data() + 1;
    for (int x = 0; x < width; ++x, dst += 3) {
      dst[0] = static_cast<uint8_t>(src[x] >> 16);
      dst[1] = static_cast<uint8_t>(src[x] >> 8);
      dst[2] = static_cast<uint8_t>(src[x]);
    }
    w.zs.next_in = row.data();
    w.zs.avail_in = static_cast<uInt>(row.size());
    compress(w, Z_NO_FLUSH);
  }
  compress(w, Z_FINISH);
}

}  // namespace

int png_write(const char* path, const uint32_t* pixels, int width, int height, int pitch) {
  if (!path || !pixels || width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE ||
      pitch < width * 4) {
    return -1;
  }
  PngWriter w;
  w.file = std::fopen(path, "wb");
  if (!w.file) return -1;
  if (deflateInit(&w.zs, Z_DEFAULT_COMPRESSION) == Z_OK) {
    w.zs.next_out = w.out.data();
    w.zs.avail_out = static_cast<uInt>(w.out.size());
    write_header(w, width, height);
    write_rows(w, pixels, width, height, pitch);
    write_chunk(w, "IEND", nullptr, 0);
    deflateEnd(&w.zs);
  } else {
    w.failed = true;
  }
  if (std::fclose(w.file) != 0) w.failed = true;
  if (!w.failed) return 0;
  if (file_is_regular(path)) std::remove(path);  // a half picture; never a device
  return -1;
}
