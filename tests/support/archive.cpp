#include "tests/support/archive.h"

#include <zip.h>

#include <cstdio>

#include "assets/ics_write.h"

bool write_test_archive(const std::string& path,
                        const std::map<uint32_t, std::vector<uint8_t>>& entries) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  for (const auto& [id, bytes] : entries) {
    char name[16];
    std::snprintf(name, sizeof name, "%08X", id);
    zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!src || zip_file_add(zip, name, src, ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(src);
      zip_discard(zip);
      return false;
    }
  }
  return zip_close(zip) == 0;  // the buffers are read here, while entries is still alive
}

std::vector<uint8_t> solid_picture(int w, int h, uint32_t rgb) {
  IcsImage image;
  image.depth = 32;
  IcsFrame frame;
  frame.width = static_cast<uint32_t>(w);
  frame.height = static_cast<uint32_t>(h);
  frame.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u | rgb);
  image.frames.push_back(frame);
  return ics_write(image, ICS_ROWS_RLE);
}
