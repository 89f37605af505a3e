/*
 * Writes and reads id-keyed entries as a zip through libzip. zipio_write adds entries in the map's
 * id order, each deflated at level 9 with one fixed time stamp, into path + ".tmp". It renames
 * that onto path only after libzip has closed it. zipio_read opens read-only, keeps only entries
 * whose names parse as an id, and fails on a repeated id. Each entry is read whole under a size
 * cap with its checksum checked, and out is filled only when every entry was read.
 */
#include "tools/pack/zipio.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/file_check.h"
#include "tools/pack/names.h"

namespace {

// 2000-01-01 00:00:00 as an MS-DOS time stamp on every entry, as the game's own pack has, so the
// same folder always gives the same archive.
constexpr zip_uint16_t DOS_TIME = 0;
constexpr zip_uint16_t DOS_DATE = (20 << 9) | (1 << 5) | 1;
constexpr int DEFLATE_LEVEL = 9;

// The source points at bytes without copying or owning them; libzip reads it at zip_close, so
// entries must live until then. When zip_file_add fails the source is still the caller's, hence
// the free.
int add_entry(zip_t* z, uint32_t id, const std::vector<uint8_t>& bytes) {
  zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
  if (src == nullptr) return 0;
  zip_int64_t index = zip_file_add(z, names_entry(id).c_str(), src, ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(src);
    return 0;
  }
  auto i = static_cast<zip_uint64_t>(index);
  return zip_set_file_compression(z, i, ZIP_CM_DEFLATE, DEFLATE_LEVEL) == 0 &&
         zip_file_set_dostime(z, i, DOS_TIME, DOS_DATE, 0) == 0;
}

struct ZipCloser {
  // Closes without writing, which is all a read-only archive needs.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string zip_message(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = zip_error_strerror(&e);
  zip_error_fini(&e);
  return text;
}

// An entry name fit for a message: printable characters only, cut to a sensible length.
std::string printable(const std::string& name) {
  // Quotes also become '?', since the name is shown between quotes; a 50-character name shows its
  // first 40 and "...".
  constexpr size_t SHOWN = 40;
  std::string out;
  for (size_t i = 0; i < name.size() && i < SHOWN; i++) {
    char c = name[i];
    out += (c >= 0x20 && c < 0x7F && c != '\'') ? c : '?';
  }
  return name.size() > SHOWN ? out + "..." : out;
}

// Reads one entry whole; 0 when it is too big, damaged or shorter or longer than it says.
int read_entry(zip_t* z, zip_uint64_t index, std::vector<uint8_t>& out, std::string& why) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    why = zip_strerror(z);
    return 0;
  }
  // Checked before allocating, so a declared size cannot force a huge buffer; the message gives
  // the cap in MB by shifting out 20 bits.
  if (st.size > ZIPIO_MAX_ENTRY) {
    why = "larger than " + std::to_string(ZIPIO_MAX_ENTRY >> 20) + " MB";
    return 0;
  }
  std::unique_ptr<zip_file_t, FileCloser> f(zip_fopen_index(z, index, 0));
  if (!f) {
    why = zip_strerror(z);
    return 0;
  }
  out.assign(static_cast<size_t>(st.size), 0);
  zip_int64_t got = zip_fread(f.get(), out.data(), out.size());
  // One more read past the end: only there does libzip compare the checksum, and a byte read
  // there shows an entry longer than it declares.
  uint8_t extra = 0;
  zip_int64_t more = got < 0 ? 0 : zip_fread(f.get(), &extra, 1);
  if (got < 0 || more < 0) {
    why = zip_file_strerror(f.get());
    return 0;
  }
  // A short read, or a byte beyond the declared size, fails the entry.
  if (static_cast<zip_uint64_t>(got) != st.size || more != 0) {
    why = "holds other than the " + std::to_string(st.size) + " bytes it declares";
    return 0;
  }
  return 1;
}

}  // namespace

int zipio_write(const ZipEntries& entries, const std::string& path, std::string& error) {
  std::string tmp = path + ".tmp";
  std::remove(tmp.c_str());
  int err = 0;
  zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (z == nullptr) {
    error = "cannot create " + tmp + ": " + zip_message(err);
    return 0;
  }
  for (const auto& [id, bytes] : entries) {
    if (!add_entry(z, id, bytes)) {
      error = "cannot add entry " + names_entry(id) + ": " + zip_strerror(z);
      // libzip writes nothing to disk before zip_close, so discarding here leaves no temporary
      // file.
      zip_discard(z);
      return 0;
    }
  }
  // Entries are compressed and written only here; after a failed close the handle is still open,
  // so it is discarded and the partial file removed.
  if (zip_close(z) != 0) {
    error = "cannot write " + tmp + ": " + zip_strerror(z);
    zip_discard(z);
    std::remove(tmp.c_str());
    return 0;
  }
  // std::filesystem::rename replaces an existing archive on Windows too (std::rename fails there).
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot rename " + tmp + " to " + path;
    std::remove(tmp.c_str());
    return 0;
  }
  return 1;
}

int zipio_read(const std::string& path, ZipEntries& out, std::vector<std::string>& skipped,
               std::string& error) {
  if (!file_is_regular(path.c_str())) {
    error = path + ": not a readable zip archive (no regular file there)";
    return 0;
  }
  int err = 0;
  // ZipCloser discards the handle on every return path.
  std::unique_ptr<zip_t, ZipCloser> z(zip_open(path.c_str(), ZIP_RDONLY, &err));
  if (!z) {
    error = path + ": not a readable zip archive (" + zip_message(err) + ")";
    return 0;
  }
  zip_int64_t count = zip_get_num_entries(z.get(), 0);
  ZipEntries entries;
  for (zip_int64_t i = 0; i < count; i++) {
    auto index = static_cast<zip_uint64_t>(i);
    // The stored bytes without encoding conversion, so names_entry_id checks exactly what the
    // archive holds.
    const char* raw = zip_get_name(z.get(), index, ZIP_FL_ENC_RAW);
    std::string name = raw ? raw : "";
    uint32_t id = 0;
    if (!names_entry_id(name, id)) {
      skipped.push_back(path + ": entry " + std::to_string(i) + " ('" + printable(name) +
                        "') is not named by an id (eight hex digits); the game never reads it");
      continue;
    }
    // Checked before entries[id] below, which would insert an empty entry.
    if (entries.count(id)) {
      error = path + ": entry " + name + ": id " + names_entry(id) + " is named twice";
      return 0;
    }
    std::string why;
    if (!read_entry(z.get(), index, entries[id], why)) {
      error = path + ": entry " + name + ": " + why;
      return 0;
    }
  }
  // Moved only here, so a failed read leaves out untouched.
  out = std::move(entries);
  return 1;
}
