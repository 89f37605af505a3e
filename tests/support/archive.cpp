/*
 * Builds resource archives for tests: write_test_archive packs id-keyed byte entries into a zip
 * with libzip, solid_picture and pcm_wav make small picture and sound entries, and
 * open_test_archive hands such entries to the game's resource loader. open_test_archive writes the
 * zip to a temporary file named after the process id, reads it back, deletes the file and passes
 * the bytes to res_open_bytes.
 */
#include "tests/support/archive.h"

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "assets/ics_write.h"
#include "assets/res.h"

bool write_test_archive(const std::string& path,
                        const std::map<uint32_t, std::vector<uint8_t>>& entries) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  for (const auto& [id, bytes] : entries) {
    char name[16];
    // Each id becomes eight upper-case hex digits, e.g. 0x1A gives "0000001A".
    std::snprintf(name, sizeof name, "%08X", id);
    // The final 0 means libzip borrows the bytes without freeing them.
    zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!src || zip_file_add(zip, name, src, ZIP_FL_OVERWRITE) < 0) {
      // A source that zip_file_add refused still belongs to the caller, so it is freed here.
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

std::vector<uint8_t> pcm_wav(const std::vector<int16_t>& samples) {
  const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> w;
  auto tag = [&w](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
  };
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&w](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  tag("RIFF");
  // The RIFF size counts everything after this field: 36 header bytes plus the data, e.g. 100
  // samples give 36 + 200 = 236.
  u32(36 + data_bytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(22050);
  u32(22050 * 2);
  u16(2);   // bytes a frame
  u16(16);  // bits a sample
  tag("data");
  u32(data_bytes);
  // Each sample goes out little-endian; the cast keeps negative values' two's-complement bits.
  for (int16_t v : samples) u16(static_cast<uint16_t>(v));
  return w;
}

bool open_test_archive(const std::map<uint32_t, std::vector<uint8_t>>& entries) {
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("tv_test_archive_" + std::to_string(static_cast<long>(getpid())) + ".zip"))
          .string();
  if (!write_test_archive(path, entries)) return false;
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return res_open_bytes(bytes.data(), bytes.size()) == 1;
}
