/*
 * Adds every picture group to the pack in a fixed order, and supplies the drawing helpers that the
 * groups share. These are a bevelled panel box, two lettering styles and a sprite built from rows
 * of characters.
 */
#include "tools/assetpack/pictures.h"

#include <algorithm>

void pack_add_pictures(Pack& pack) {
  add_front_pictures(pack);
  add_map_pictures(pack);
  add_tank_pictures(pack);
  add_item_use_icons(pack);
  add_effect_pictures(pack);
  add_hud_pictures(pack);
  add_scene_pictures(pack);
}

void panel_box(Canvas& c, int x, int y, int w, int h, uint32_t fill) {
  // The top and left edges are lightened by 90 and the bottom and right edges darkened by 110. The
  // ink frame sits one pixel outside, so the box covers w + 2 by h + 2.
  fill_rect(c, x, y, w, h, opaque(fill));
  fill_rect(c, x, y, w, 1, opaque(shade(fill, 90)));
  fill_rect(c, x, y, 1, h, opaque(shade(fill, 90)));
  fill_rect(c, x, y + h - 1, w, 1, opaque(shade(fill, -110)));
  fill_rect(c, x + w - 1, y, 1, h, opaque(shade(fill, -110)));
  frame_rect(c, x - 1, y - 1, w + 2, h + 2, opaque(pal::INK));
}

TextStyle title_style(int scale, uint32_t top, uint32_t bottom) {
  TextStyle s;
  s.scale = scale;
  s.top = top;
  s.bottom = bottom;
  s.edge = pal::INK;
  s.shadow = pal::INK;
  return s;
}

TextStyle label_style(uint32_t colour) {
  TextStyle s;
  s.top = colour;
  // The lower half of the letters is 40 darker than the top.
  s.bottom = shade(colour, -40);
  s.edge = pal::INK;
  return s;
}

Canvas pixel_art(const std::vector<std::string>& rows, const std::string& keys,
                 const std::vector<uint32_t>& colours) {
  int h = static_cast<int>(rows.size());
  int w = 0;
  // The width is that of the longest row, so shorter rows leave their right side transparent.
  for (const std::string& r : rows) w = std::max<int>(w, static_cast<int>(r.size()));
  Canvas c(w, h);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < static_cast<int>(rows[y].size()); x++) {
      size_t k = keys.find(rows[y][x]);
      // A character takes the colour at its index in keys. A character missing from keys, or whose
      // index runs past the end of colours, is left transparent.
      if (k != std::string::npos && k < colours.size()) c.set(x, y, opaque(colours[k]));
    }
  }
  return c;
}
