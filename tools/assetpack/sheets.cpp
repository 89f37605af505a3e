/*
 * Renders decoded pictures into PNG contact sheets. write_sheets turns each group's ids into cells
 * with make_cell, which decodes a picture, lays out its frames with strip and adds a label.
 * write_group then flows those cells into rows and pages and hands each page to save_png. Ids
 * missing from the pack's entries are skipped, and empty groups write nothing. Results are
 * combined with &=, so one failed file makes the whole run return 0.
 */
#include "tools/assetpack/sheets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "tools/assetpack/decode.h"
#include "tools/assetpack/draw.h"

namespace {

constexpr int SHEET_WIDTH = 1600;
constexpr int PAGE_HEIGHT = 3000;
constexpr int GAP = 6;
constexpr int MAX_FRAMES_SHOWN = 16;
constexpr int LABEL_HEIGHT = 12;

struct Cell {
  uint32_t id = 0;
  Canvas art;
};

// All frames side by side over a checkerboard, small pictures doubled; the anchor dotted.
Canvas strip(const std::vector<DecodedFrame>& frames) {
  int scale = 1;
  int w = 0, h = 0;
  // Only the first MAX_FRAMES_SHOWN frames are drawn, but the label still counts all of them.
  int shown = std::min<int>(static_cast<int>(frames.size()), MAX_FRAMES_SHOWN);
  for (int i = 0; i < shown; i++) {
    w += frames[i].pixels.w + 2;
    h = std::max(h, frames[i].pixels.h);
  }
  // Doubling is judged on the unscaled strip. For example, two 10x10 frames give w = 24 and h =
  // 10, so the strip becomes 48 by 20.
  if (h < 24 && w < 200) scale = 2;
  Canvas out(std::max(w, 1), std::max(h, 1), opaque(0x202028));
  int x = 0;
  for (int i = 0; i < shown; i++) {
    const Canvas& f = frames[i].pixels;
    for (int y = 0; y < f.h; y++) {
      for (int xx = 0; xx < f.w; xx++) {
        out.set(x + xx, y, opaque(((xx / 4 + y / 4) & 1) ? 0x9A9AA4 : 0x6E6E78));
      }
    }
    blit(out, f, x, 0);
    // An anchor at (0,0) is left unmarked.
    if (frames[i].ax != 0 || frames[i].ay != 0)
      out.set(x + frames[i].ax, frames[i].ay, opaque(0xFF00FF));
    x += f.w + 2;
  }
  return scale == 1 ? out : scaled(out, scale);
}

Cell make_cell(uint32_t id, const std::vector<uint8_t>& bytes) {
  std::vector<DecodedFrame> frames = decode_picture(bytes);
  Cell cell;
  cell.id = id;
  // A picture that decodes to no frames still gets a cell: an 8x8 magenta square labelled x0.
  Canvas art = frames.empty() ? Canvas(8, 8, opaque(0xFF00FF)) : strip(frames);
  char label[32];
  std::snprintf(label, sizeof label, "%08X x%zu", id, frames.size());
  TextStyle style;
  int w = std::max(art.w, text_width(label, style));
  cell.art = Canvas(w, art.h + LABEL_HEIGHT);
  blit(cell.art, art, 0, 0);
  draw_text(cell.art, 0, art.h + 2, label, style);
  return cell;
}

int save_png(const Canvas& c, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return 0;
  for (int y = 0; y < c.h; y++) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    // The alpha byte is forced to full, so every pixel is saved opaque.
    for (int x = 0; x < c.w; x++) row[x] = c.px[y * c.w + x] | 0xFF000000u;
  }
  int ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// Lays the cells out in rows and writes them as pages of at most PAGE_HEIGHT pixels.
int write_group(const std::string& dir, const std::string& name, const std::vector<Cell>& cells) {
  std::vector<std::vector<const Cell*>> rows(1);
  int x = 0;
  for (const Cell& c : cells) {
    // A cell wider than SHEET_WIDTH on its own still goes into the current row, because a new row
    // needs x > 0.
    if (x > 0 && x + c.art.w > SHEET_WIDTH) {
      rows.emplace_back();
      x = 0;
    }
    rows.back().push_back(&c);
    x += c.art.w + GAP;
  }
  int ok = 1, page = 0;
  size_t r = 0;
  while (r < rows.size()) {
    std::vector<size_t> mine;
    int h = GAP;
    int w = 0;
    while (r < rows.size()) {
      int rh = 0, rw = 0;
      for (const Cell* c : rows[r]) rh = std::max(rh, c->art.h), rw += c->art.w + GAP;
      // A page always takes at least one row, even a row taller than PAGE_HEIGHT.
      if (!mine.empty() && h + rh + GAP > PAGE_HEIGHT) break;
      mine.push_back(r++);
      h += rh + GAP;
      w = std::max(w, rw + GAP);
    }
    Canvas sheet(w, h, opaque(0x101018));
    int y = GAP;
    for (size_t k : mine) {
      int xx = GAP, rh = 0;
      for (const Cell* c : rows[k]) {
        blit(sheet, c->art, xx, y);
        xx += c->art.w + GAP;
        rh = std::max(rh, c->art.h);
      }
      y += rh + GAP;
    }
    // Built piece by piece: GCC 12 at -O3 warns falsely about the one-expression form.
    std::string file = dir + "/" + name;
    // The first page is name.png, and later pages are name_2.png, name_3.png and so on.
    if (page) {
      file += '_';
      file += std::to_string(page + 1);
    }
    file += ".png";
    ok &= save_png(sheet, file);
    page++;
  }
  return ok;
}

}  // namespace

int write_sheets(const Pack& pack, const std::string& dir) {
  std::error_code ec;
  // The error is held in ec and never checked, so a missing directory shows up only as failed
  // saves.
  std::filesystem::create_directories(dir, ec);
  int ok = 1;
  for (const auto& [name, ids] : pack.groups) {
    std::vector<Cell> cells;
    for (uint32_t id : ids) {
      auto it = pack.entries.find(id);
      if (it != pack.entries.end()) cells.push_back(make_cell(id, it->second));
    }
    if (!cells.empty()) ok &= write_group(dir, name, cells);
  }
  return ok;
}
