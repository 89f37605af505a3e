/*
 * Loads shots through SDL_image as 0xRRGGBB pixels and checks them for text in the game's 8x8
 * font. A text check compares every pixel of every glyph cell: ink must be exactly fg, and blank
 * pixels must be anything else.
 */
#include "tests/support/png.h"

#include <SDL.h>
#include <SDL_image.h>

bool load_picture(const std::string& path, Picture& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  // Conversion gives each pixel one 32-bit word, read row by row through the pitch.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.px.resize(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    // Alpha is masked off, so comparisons use 0xRRGGBB alone.
    for (int x = 0; x < s->w; ++x) out.px[static_cast<size_t>(y) * s->w + x] = row[x] & 0xFFFFFF;
  }
  SDL_FreeSurface(s);
  return true;
}

double Picture::brightness() const {
  if (px.empty()) return 0;
  double sum = 0;
  // For a one-pixel picture 0xFF8000: (255 + 128 + 0) / 3 ≈ 127.67.
  for (uint32_t p : px) sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
  return sum / (3.0 * static_cast<double>(px.size()));
}

#include <cstring>

#include "assets/txt.h"

namespace {

bool text_at(const Picture& p, int x, int y, const char* text, uint32_t fg) {
  for (int i = 0; text[i]; ++i) {
    const uint8_t* glyph = txt_glyph(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        // A null glyph counts as all blank; bit 7 is the leftmost column.
        const bool ink = glyph && ((glyph[row] >> (7 - col)) & 1);
        if ((p.at(x + 8 * i + col, y + row) == fg) != ink) return false;
      }
  }
  return true;
}

}  // namespace

bool picture_has_text(const Picture& p, const char* text, uint32_t fg) {
  const int width = 8 * static_cast<int>(std::strlen(text));
  // Tries every top-left where the whole text fits; empty text matches any picture at least 8 rows
  // tall.
  for (int y = 0; y + 8 <= p.h; ++y)
    for (int x = 0; x + width <= p.w; ++x)
      if (text_at(p, x, y, text, fg)) return true;
  return false;
}

bool picture_text_at(const Picture& p, int x, int y, const char* text, uint32_t fg) {
  const int width = 8 * static_cast<int>(std::strlen(text));
  // Bounds are checked here because `Picture::at` does no checking.
  if (x < 0 || y < 0 || x + width > p.w || y + 8 > p.h) return false;
  return text_at(p, x, y, text, fg);
}
