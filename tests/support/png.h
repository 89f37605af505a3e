// Reads the runner's PNG shots back in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xRRGGBB, row by row
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  // Mean of the red, green and blue channels over the whole picture, 0..255.
  double brightness() const;
};

// False when the file cannot be read as an image.
bool load_picture(const std::string& path, Picture& out);

// True when the text stands somewhere in the picture in the built-in font with ink of colour fg
// (cell pixels without ink may be any other colour).
bool picture_has_text(const Picture& p, const char* text, uint32_t fg);
// True when the text stands with its first cell's top-left corner at (x, y).
bool picture_text_at(const Picture& p, int x, int y, const char* text, uint32_t fg);
