// Image writer: builds ICS RIFF picture files (the format ics_decode reads) from plain pixel
// arrays. Used by the asset pack and by the tests.
#pragma once

#include <cstdint>
#include <vector>

// How the pixel rows of every frame are stored.
enum IcsRows { ICS_ROWS_RAW = 0, ICS_ROWS_RLE = 1 };

// One frame. pixels holds width x height values, top row first: 0xAARRGGBB colours for depths
// 16, 24 and 32 (alpha is written only at 32; 16 keeps the top 5-6-5 bits), palette indices
// (0-255) for depth 8.
struct IcsFrame {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t duration_ms = 0;  // display time; the reader turns it into frames (ms * 60 / 1000)
  int32_t anchor_x = 0;      // the point placed at the drawing position
  int32_t anchor_y = 0;
  std::vector<uint32_t> pixels;
};

// A picture: one depth, palette and colour key shared by all its frames.
struct IcsImage {
  int depth = 32;  // 8, 16, 24 or 32
  // Palette entries 0x00RRGGBB for indices palette_first, palette_first + 1, ...; written as one
  // PLTE chunk when not empty (at most 256 entries). Indices no entry sets read as black.
  std::vector<uint32_t> palette;
  int palette_first = 0;
  int has_key = 0;  // 1: one colour is transparent
  // The transparent colour: 0xRRGGBB at depths 24 and 32, a palette index at depth 8; at depth
  // 16 the reader always takes black.
  uint32_t key = 0;
  std::vector<IcsFrame> frames;
};

// The whole file. Empty when the image cannot be written: a depth other than 8, 16, 24 or 32,
// no frames, a frame whose pixel count is not width x height, more than 256 palette entries
// or a palette_first outside 0-255.
std::vector<uint8_t> ics_write(const IcsImage& image, IcsRows rows);
