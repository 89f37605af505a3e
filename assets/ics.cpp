#include "assets/ics.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "assets/res_limits.h"
#include "assets/tex.h"
#include "core/draw_list.h"

namespace {

// File pixel bytes are copied unchanged into SDL surfaces, whose 16- and 32-bit pixels are
// little-endian words only on a little-endian machine.
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the image reader assumes a little-endian host");

constexpr size_t FILE_HEADER_SIZE = 12;
constexpr size_t CHUNK_HEADER_SIZE = 8;
constexpr size_t FRAME_HEADER_SIZE = 28;
constexpr size_t ANIH_SIZE = 8;
constexpr size_t PLTE_HEAD_SIZE = 4;
constexpr int PALETTE_SIZE = 256;
constexpr size_t PALETTE_ENTRY_SIZE = 4;  // blue, green, red, unused
constexpr uint8_t COMPRESSION_RAW = 0;
constexpr uint8_t COMPRESSION_RLE = 1;
constexpr size_t INPUT_BUFFER_SIZE = 4096;

// No real picture comes near these; beyond them a frame counts as undecodable, so that a
// damaged file cannot ask for gigabytes of surfaces and textures.
constexpr uint32_t MAX_FRAME_SIDE = RES_MAX_FRAME_SIDE;
constexpr uint64_t MAX_FRAME_PIXELS = RES_MAX_FRAME_PIXELS;
constexpr uint64_t MAX_FILE_PIXELS = RES_MAX_PICTURE_PIXELS;
constexpr uint32_t MAX_FRAME_SLOTS = 4096;
// A texture holds 4 bytes a pixel whatever the file's depth; a kept surface is counted alike.
constexpr uint64_t DECODED_PIXEL_BYTES = 4;
// Every chunk moves the read position on by at least its header, and a frame needs at least
// that much, so a file cannot fill more slots than its remaining bytes over this.
constexpr uint32_t MIN_CHUNK_ADVANCE = CHUNK_HEADER_SIZE;

struct FrameHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t depth = 0;
  uint8_t compression = 0;
  uint8_t key_flag = 0;
  std::array<uint8_t, 4> key{};  // blue, green, red, unused; or a palette index
  uint32_t time_ms = 0;
  int32_t anchor_x = 0;
  int32_t anchor_y = 0;
};

// The stream read through a buffer: a picture is read a packet of a few bytes at a time.
// Positions are the stream's own (the file starts where the stream stood when reading began).
struct Input {
  SDL_RWops* stream = nullptr;
  std::array<uint8_t, INPUT_BUFFER_SIZE> buffer{};
  Sint64 base = 0;  // stream position of buffer[0]; negative when the stream cannot tell
  size_t size = 0;  // bytes in the buffer; the stream stands at base + size
  size_t at = 0;    // read position in the buffer
};

// One file being read.
struct Reader {
  SDL_Renderer* renderer = nullptr;
  Input in;
  int keep = 0;
  std::array<SDL_Color, PALETTE_SIZE> palette{};  // unset entries: black, alpha 0
  std::unique_ptr<Sprite> sprite;
  uint32_t slot = 0;
  uint64_t pixels_left = MAX_FILE_PIXELS;
  uint64_t budget_left = 0;  // decoded bytes the cache still has room for
  int over_budget = 0;       // a frame did not fit: the whole picture is refused
  int ok = 1;
};

uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Up to size bytes, fewer only when the stream ends first: how many were copied to dst.
size_t read_some(Input& in, void* dst, size_t size) {
  auto* out = static_cast<uint8_t*>(dst);
  size_t done = 0;
  while (done < size) {
    if (in.at == in.size) {
      if (in.base >= 0) in.base += static_cast<Sint64>(in.size);
      in.at = 0;
      in.size = SDL_RWread(in.stream, in.buffer.data(), 1, in.buffer.size());
      if (in.size == 0) break;
    }
    const size_t take = std::min(size - done, in.size - in.at);
    std::memcpy(out + done, in.buffer.data() + in.at, take);
    in.at += take;
    done += take;
  }
  return done;
}

// The next size bytes; 0 when the stream ends first.
int read_exact(Input& in, void* dst, size_t size) {
  return read_some(in, dst, size) == size;
}

Sint64 input_tell(const Input& in) {
  return in.base < 0 ? -1 : in.base + static_cast<Sint64>(in.at);
}

// Moves the read position to pos; within the buffer without asking the stream. 0 on failure.
int input_seek(Input& in, Sint64 pos) {
  if (in.base < 0) return 0;
  if (pos >= in.base && pos <= in.base + static_cast<Sint64>(in.size)) {
    in.at = static_cast<size_t>(pos - in.base);
    return 1;
  }
  const Sint64 now = SDL_RWseek(in.stream, pos, RW_SEEK_SET);
  if (now < 0) return 0;
  in.base = now;
  in.size = 0;
  in.at = 0;
  return 1;
}

int tag_is(const uint8_t* tag, const char* name) {
  return std::memcmp(tag, name, 4) == 0;
}

int read_file_header(Input& in) {
  std::array<uint8_t, FILE_HEADER_SIZE> header{};
  if (!read_exact(in, header.data(), header.size())) return 0;
  if (!tag_is(header.data(), "RIFF")) {
    SDL_SetError("Signature error");
    return 0;
  }
  if (!tag_is(header.data() + 8, "ICS ")) {
    SDL_SetError("Not a ICS RIFF");
    return 0;
  }
  return 1;
}

// How many frame slots are worth allocating for a declared frame count.
uint32_t frame_slots(const Input& in, uint32_t declared) {
  uint64_t limit = MAX_FRAME_SLOTS;
  Sint64 size = SDL_RWsize(in.stream);
  Sint64 pos = input_tell(in);
  if (size >= 0 && pos >= 0 && size >= pos) {
    limit = std::min<uint64_t>(limit, static_cast<uint64_t>(size - pos) / MIN_CHUNK_ADVANCE + 1);
  }
  return static_cast<uint32_t>(std::min<uint64_t>(declared, limit));
}

void read_anih(Reader& rd) {
  std::array<uint8_t, ANIH_SIZE> body{};
  if (!read_exact(rd.in, body.data(), body.size())) {
    rd.ok = 0;
    return;
  }
  uint32_t count = le32(body.data() + 4);
  // Only the first ANIH that declares frames makes the picture; later ones are ignored.
  if (count == 0 || rd.sprite) return;
  rd.sprite = std::make_unique<Sprite>();
  rd.sprite->frame_count = count;
  rd.sprite->renderer = rd.renderer;
  rd.sprite->frames.resize(frame_slots(rd.in, count));
}

void read_plte(Reader& rd) {
  std::array<uint8_t, PLTE_HEAD_SIZE> head{};
  if (!read_exact(rd.in, head.data(), head.size())) {
    rd.ok = 0;
    return;
  }
  uint32_t first = le16(head.data());
  uint32_t count = le16(head.data() + 2);
  if (count == 0 || count > PALETTE_SIZE) {
    SDL_SetError("Unsupported palette");
    rd.ok = 0;
    return;
  }
  std::array<uint8_t, size_t{PALETTE_SIZE} * PALETTE_ENTRY_SIZE> entries{};
  if (!read_exact(rd.in, entries.data(), count * PALETTE_ENTRY_SIZE)) {
    rd.ok = 0;
    return;
  }
  for (uint32_t i = 0; i < count && first + i < PALETTE_SIZE; ++i) {
    const uint8_t* e = entries.data() + i * PALETTE_ENTRY_SIZE;
    rd.palette[first + i] = SDL_Color{e[2], e[1], e[0], 255};
  }
}

FrameHeader parse_frame_header(const uint8_t* b) {
  FrameHeader h;
  h.width = le32(b);
  h.height = le32(b + 4);
  h.depth = le16(b + 8);
  h.compression = b[10];
  h.key_flag = b[11];
  std::memcpy(h.key.data(), b + 12, 4);
  h.time_ms = le32(b + 16);
  h.anchor_x = static_cast<int32_t>(le32(b + 20));
  h.anchor_y = static_cast<int32_t>(le32(b + 24));
  return h;
}

// Takes a frame's pixels from the picture's limits and its decoded bytes from the cache's
// budget; 0 when the frame is past the limits (skipped) or past the budget (refused).
int claim_frame(Reader& rd, const FrameHeader& h) {
  uint64_t pixels = uint64_t{h.width} * h.height;
  if (h.width > MAX_FRAME_SIDE || h.height > MAX_FRAME_SIDE || pixels > MAX_FRAME_PIXELS ||
      pixels > rd.pixels_left) {
    return 0;
  }
  const uint64_t bytes = ics_decoded_size(pixels, rd.keep);
  if (bytes > rd.budget_left) {
    rd.over_budget = 1;
    rd.ok = 0;
    return 0;
  }
  rd.budget_left -= bytes;
  return 1;
}

// The frame's surface, once claim_frame has taken its share.
SDL_Surface* create_surface(Reader& rd, const FrameHeader& h) {
  Uint32 rmask = 0, gmask = 0, bmask = 0, amask = 0;
  if (h.depth == 32) {
    rmask = 0x00FF0000;
    gmask = 0x0000FF00;
    bmask = 0x000000FF;
    amask = 0xFF000000;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurface(0, static_cast<int>(h.width), static_cast<int>(h.height), h.depth, rmask,
                           gmask, bmask, amask);
  if (surface) rd.pixels_left -= uint64_t{h.width} * h.height;
  return surface;
}

// Moves the read position on to the next multiple of 4 from the start of the file.
int skip_row_padding(Input& in) {
  Sint64 pos = input_tell(in);
  if (pos < 0) return 0;
  return input_seek(in, (pos + 3) & ~Sint64{3});
}

// The row reads return how many of the row's bytes they wrote, all of them unless the stream
// ended first.
size_t read_raw_row(Input& in, uint8_t* row, size_t width, size_t bpp) {
  return read_some(in, row, width * bpp);
}

// n copies of the bpp-byte pixel from dst on: the first written, then the part filled so far
// copied after itself, so a long run takes a few copies instead of one per pixel.
void repeat_pixel(uint8_t* dst, const uint8_t* pixel, size_t n, size_t bpp) {
  const size_t total = n * bpp;
  if (total == 0) return;
  std::memcpy(dst, pixel, bpp);
  for (size_t done = bpp; done < total;) {
    const size_t take = std::min(done, total - done);
    std::memcpy(dst + done, dst, take);
    done += take;
  }
}

// The longest packet: its head and 128 pixels of 4 bytes.
constexpr size_t MAX_PACKET_BYTES = 1 + 128 * 4;

// Decodes packets straight from the buffer while a whole packet is sure to be there, so a row
// of short packets does not go through read_exact twice for each; returns the new x.
size_t rle_from_buffer(Input& in, uint8_t* row, size_t x, size_t width, size_t bpp) {
  while (x < width && in.size - in.at >= MAX_PACKET_BYTES) {
    const uint8_t* p = in.buffer.data() + in.at;
    if (p[0] >= 0x80) {
      const size_t n = std::min<size_t>(p[0] - 127u, width - x);
      repeat_pixel(row + x * bpp, p + 1, n, bpp);
      in.at += 1 + bpp;
      x += n;
    } else {
      const size_t n = std::min<size_t>(p[0] + 1u, width - x);
      std::memcpy(row + x * bpp, p + 1, n * bpp);
      in.at += 1 + n * bpp;
      x += n;
    }
  }
  return x;
}

// Packets: 0x80-0xFF one pixel repeated h - 127 times, 0x00-0x7F h + 1 literal pixels; a packet
// running past the row's end is cut there and only the pixels used are read. Near the end of
// the buffer they are read a piece at a time.
size_t read_rle_row(Input& in, uint8_t* row, size_t width, size_t bpp) {
  size_t x = 0;
  while ((x = rle_from_buffer(in, row, x, width, bpp)) < width) {
    uint8_t head = 0;
    if (!read_exact(in, &head, 1)) return x * bpp;
    if (head >= 0x80) {
      std::array<uint8_t, 4> pixel{};
      if (!read_exact(in, pixel.data(), bpp)) return x * bpp;
      size_t n = std::min<size_t>(head - 127u, width - x);
      repeat_pixel(row + x * bpp, pixel.data(), n, bpp);
      x += n;
    } else {
      size_t n = std::min<size_t>(head + 1u, width - x);
      const size_t got = read_some(in, row + x * bpp, n * bpp);
      if (got < n * bpp) return x * bpp + got;
      x += n;
    }
  }
  return width * bpp;
}

// Reads one row of the frame; 0 when the stream ended first, with *filled bytes of it written.
int read_row(Input& in, uint8_t* row, const FrameHeader& h, size_t* filled) {
  const size_t bpp = h.depth / 8;
  *filled = h.compression == COMPRESSION_RAW ? read_raw_row(in, row, h.width, bpp)
                                             : read_rle_row(in, row, h.width, bpp);
  return *filled == h.width * bpp;
}

int known_compression(const FrameHeader& h) {
  return h.compression == COMPRESSION_RAW || h.compression == COMPRESSION_RLE;
}

// Reads the rows top to bottom; the first failed read stops, leaving the rest zero.
void read_rows(Input& in, SDL_Surface* surface, const FrameHeader& h) {
  if (!known_compression(h)) return;
  if (SDL_LockSurface(surface) < 0) return;
  if (!surface->pixels) {  // a frame with no pixels has no rows to read
    SDL_UnlockSurface(surface);
    return;
  }
  auto* base = static_cast<uint8_t*>(surface->pixels);
  for (uint32_t y = 0; y < h.height; ++y) {
    uint8_t* row = base + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
    size_t filled = 0;
    if (!read_row(in, row, h, &filled) || !skip_row_padding(in)) break;
  }
  SDL_UnlockSurface(surface);
}

// The rows of a frame read straight into its texture, with the same stops as read_rows.
struct RowSource {
  Input* in = nullptr;
  const FrameHeader* h = nullptr;
};

int read_next_row(void* context, uint8_t* row) {
  const auto* src = static_cast<const RowSource*>(context);
  const FrameHeader& h = *src->h;
  const size_t bytes = size_t{h.width} * (h.depth / 8);
  size_t filled = 0;
  if (known_compression(h) && read_row(*src->in, row, h, &filled)) {
    return skip_row_padding(*src->in);
  }
  std::memset(row + filled, 0, bytes - filled);
  return 0;
}

void apply_colour_key(const Reader& rd, SDL_Surface* surface, const FrameHeader& h) {
  if (h.key_flag != 1) return;
  Uint32 key = 0;
  if (h.depth == 24 || h.depth == 32) {
    key = SDL_MapRGB(surface->format, h.key[2], h.key[1], h.key[0]);
  } else if (h.depth == 8) {
    uint32_t index = std::min<uint32_t>(le32(h.key.data()), PALETTE_SIZE - 1);
    const SDL_Color& c = rd.palette[index];
    key = SDL_MapRGB(surface->format, c.r, c.g, c.b);
  } else {
    key = SDL_MapRGB(surface->format, 0, 0, 0);
  }
  SDL_SetColorKey(surface, SDL_TRUE, key);
}

// Hands the decoded surface to the slot when keeping, else frees it.
void settle_surface(const Reader& rd, SpriteFrame& frame, SDL_Surface* surface) {
  if (!rd.keep) {
    SDL_FreeSurface(surface);
    return;
  }
  if (frame.surface && frame.surface != surface) SDL_FreeSurface(frame.surface);
  frame.surface = surface;
}

// The frame of a picture whose surfaces are not kept, read straight into its texture when the
// texture module takes such rows; 0 when it goes through a surface instead.
int decode_frame_rows(Reader& rd, const FrameHeader& h, SpriteFrame& frame) {
  if (rd.keep || (h.depth != 24 && h.depth != 32)) return 0;
  TexRows rows;
  rows.width = static_cast<int>(h.width);
  rows.height = static_cast<int>(h.height);
  rows.depth = h.depth;
  rows.keyed = h.key_flag == 1;
  rows.key = (uint32_t{h.key[2]} << 16) | (uint32_t{h.key[1]} << 8) | h.key[0];
  if (!tex_takes_rows(rd.renderer, rows)) return 0;
  rd.pixels_left -= uint64_t{h.width} * h.height;
  RowSource source{&rd.in, &h};
  dl_destroy_texture(frame.texture);
  frame.texture = tex_from_rows(rd.renderer, rows, read_next_row, &source);
  return 1;
}

void decode_frame(Reader& rd, const FrameHeader& h, SpriteFrame& frame) {
  if (!claim_frame(rd, h)) return;
  if (decode_frame_rows(rd, h, frame)) return;
  SDL_Surface* surface = create_surface(rd, h);
  if (!surface) return;
  if (surface->format->BytesPerPixel * 8 != h.depth) {
    SDL_SetError("Surface format error");
    settle_surface(rd, frame, surface);
    return;
  }
  read_rows(rd.in, surface, h);
  if (surface->format->palette) {
    SDL_SetPaletteColors(surface->format->palette, rd.palette.data(), 0, PALETTE_SIZE);
  }
  apply_colour_key(rd, surface, h);
  dl_destroy_texture(frame.texture);
  // A kept surface is there to be edited: its texture is the kind an edit updates in place.
  frame.texture = rd.keep ? tex_editable_from_surface(rd.renderer, surface)
                          : tex_from_surface(rd.renderer, surface);
  settle_surface(rd, frame, surface);
}

void read_fram(Reader& rd) {
  if (!rd.sprite || rd.slot >= rd.sprite->frame_count || rd.slot >= rd.sprite->frames.size()) {
    return;
  }
  std::array<uint8_t, FRAME_HEADER_SIZE> raw{};
  if (!read_exact(rd.in, raw.data(), raw.size())) {
    rd.ok = 0;
    return;
  }
  FrameHeader h = parse_frame_header(raw.data());
  SpriteFrame& frame = rd.sprite->frames[rd.slot];
  decode_frame(rd, h, frame);
  if (!frame.texture) return;  // the next FRAM chunk fills the same slot
  frame.duration = static_cast<uint32_t>(uint64_t{h.time_ms} * 60 / 1000);
  frame.width = h.width;
  frame.height = h.height;
  frame.anchor_x = h.anchor_x;
  frame.anchor_y = h.anchor_y;
  ++rd.slot;
}

void read_chunks(Reader& rd) {
  while (rd.ok) {
    std::array<uint8_t, CHUNK_HEADER_SIZE> header{};
    if (!read_exact(rd.in, header.data(), header.size())) break;
    Sint64 body = input_tell(rd.in);
    if (body < 0) break;
    Sint64 next = body + le32(header.data() + 4);
    if (tag_is(header.data(), "ANIH")) {
      read_anih(rd);
    } else if (tag_is(header.data(), "FRAM")) {
      read_fram(rd);
    } else if (tag_is(header.data(), "PLTE")) {
      read_plte(rd);
    }
    if (!input_seek(rd.in, next)) break;
  }
}

}  // namespace

std::unique_ptr<Sprite> ics_decode(SDL_Renderer* renderer, SDL_RWops* stream, int keep,
                                   uint64_t budget, int* over_budget) {
  Reader rd;
  rd.renderer = renderer;
  rd.in.stream = stream;
  rd.in.base = SDL_RWtell(stream);
  rd.keep = keep;
  rd.budget_left = budget;
  if (read_file_header(rd.in)) read_chunks(rd);
  if (over_budget) *over_budget = rd.over_budget;
  return std::move(rd.sprite);
}

uint64_t ics_decoded_size(uint64_t pixels, int keep) {
  return pixels * DECODED_PIXEL_BYTES * (keep ? 2 : 1);
}

uint64_t ics_first_frame_pixels(const uint8_t* head, size_t size) {
  if (size < FILE_HEADER_SIZE || !tag_is(head, "RIFF") || !tag_is(head + 8, "ICS ")) return 0;
  size_t pos = FILE_HEADER_SIZE;
  while (pos + CHUNK_HEADER_SIZE + FRAME_HEADER_SIZE <= size) {
    const uint32_t length = le32(head + pos + 4);
    if (tag_is(head + pos, "FRAM")) {
      const FrameHeader h = parse_frame_header(head + pos + CHUNK_HEADER_SIZE);
      const uint64_t pixels = uint64_t{h.width} * h.height;
      // A frame beyond the per-frame limits is skipped, not decoded, so it claims nothing.
      if (h.width > MAX_FRAME_SIDE || h.height > MAX_FRAME_SIDE || pixels > MAX_FRAME_PIXELS) {
        return 0;
      }
      return pixels;
    }
    if (length > size) return 0;
    pos += CHUNK_HEADER_SIZE + length;
  }
  return 0;
}
