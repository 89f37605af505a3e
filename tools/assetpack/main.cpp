// tollvane-assetpack: draws every picture and composes every sound and track of the game, then
// writes them as Resource.zip (--out FILE) and/or as PNG contact sheets for review (--sheets DIR);
// --icon FILE.png SIZE draws the desktop icon alone.
// The archive is the same byte for byte on every run: entries in id order, one fixed time stamp,
// deflate throughout.
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/assetpack/icon.h"
#include "tools/assetpack/pack.h"
#include "tools/assetpack/sheets.h"

// The sounds and the music are composed in their own files; the pack still builds while they
// are missing, and then holds pictures only.
__attribute__((weak)) void pack_add_sounds(Pack& pack);
__attribute__((weak)) void pack_add_music(Pack& pack);

namespace {

// 2000-01-01 00:00:00 as an MS-DOS time stamp, written for every entry.
constexpr zip_uint16_t DOS_TIME = 0;
constexpr zip_uint16_t DOS_DATE = (20 << 9) | (1 << 5) | 1;

struct Options {
  std::string out;
  std::string sheets;
  std::string icon;
  int icon_size = 0;
};

int usage() {
  std::fprintf(stderr,
               "usage: tollvane-assetpack [--out Resource.zip] [--sheets DIR] "
               "[--icon FILE.png SIZE]\n");
  return 2;
}

int parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if ((a == "--out" || a == "--sheets") && i + 1 < argc) {
      (a == "--out" ? o.out : o.sheets) = argv[++i];
    } else if (a == "--icon" && i + 2 < argc) {
      o.icon = argv[++i];
      o.icon_size = std::atoi(argv[++i]);
      if (o.icon_size < ICON_MIN_SIZE || o.icon_size > ICON_MAX_SIZE) return 0;
    } else if (a[0] != '-' && o.out.empty()) {
      o.out = a;  // a bare path is the archive
    } else {
      return 0;
    }
  }
  return !o.out.empty() || !o.sheets.empty() || !o.icon.empty();
}

int add_entry(zip_t* z, uint32_t id, const std::vector<uint8_t>& bytes) {
  char name[16];
  std::snprintf(name, sizeof name, "%08X", id);
  zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
  if (src == nullptr) return 0;
  zip_int64_t index = zip_file_add(z, name, src, ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(src);
    return 0;
  }
  auto i = static_cast<zip_uint64_t>(index);
  // Sounds are stored: music (ids below 256) is OGG, which deflate shrank by under 1 % while the
  // game paid 6 million instructions inflating a track at every scene that starts one; the
  // effects (256-511) shrank by a third (0.57 MB of the pack) and inflating them was 40 % of the
  // game's start-up. Pictures, which shrink to a quarter, are deflated.
  const int stored = id < 512;
  const zip_int32_t method = stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
  return zip_set_file_compression(z, i, method, stored ? 0 : 9) == 0 &&
         zip_file_set_dostime(z, i, DOS_TIME, DOS_DATE, 0) == 0;
}

// Writes the archive beside the target and renames it into place, so a failed run never leaves
// half an archive under the real name.
int write_zip(const Pack& pack, const std::string& path) {
  std::string tmp = path + ".tmp";
  std::remove(tmp.c_str());
  int err = 0;
  zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (z == nullptr) return 0;
  for (const auto& [id, bytes] : pack.entries) {
    if (!add_entry(z, id, bytes)) {
      zip_discard(z);
      return 0;
    }
  }
  if (zip_close(z) != 0) {
    zip_discard(z);
    return 0;
  }
  // std::filesystem::rename replaces an existing archive on Windows too (std::rename fails there).
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) return usage();
  if (!o.icon.empty()) {
    if (!icon_write_png(o.icon, o.icon_size)) {
      std::fprintf(stderr, "tollvane-assetpack: cannot write %s\n", o.icon.c_str());
      return 1;
    }
    if (o.out.empty() && o.sheets.empty()) return 0;
  }
  Pack pack;
  pack_add_pictures(pack);
  if (pack_add_sounds != nullptr) pack_add_sounds(pack);
  if (pack_add_music != nullptr) pack_add_music(pack);
  if (!o.sheets.empty() && !write_sheets(pack, o.sheets)) {
    std::fprintf(stderr, "tollvane-assetpack: cannot write the sheets in %s\n", o.sheets.c_str());
    return 1;
  }
  if (!o.out.empty() && !write_zip(pack, o.out)) {
    std::fprintf(stderr, "tollvane-assetpack: cannot write %s\n", o.out.c_str());
    return 1;
  }
  std::printf("tollvane-assetpack: %zu entries\n", pack.entries.size());
  return 0;
}
