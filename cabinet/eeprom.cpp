#include "cabinet/eeprom.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/file_check.h"
#include "core/platform.h"

namespace {

struct EepromState {
  std::array<uint8_t, EEPROM_SIZE> image{};
  std::string path;  // empty when there is no preference folder
  int batch_depth = 0;
  int batch_dirty = 0;  // a write happened inside the open batch
};

EepromState store;

int in_image(int offset, int size) {
  return offset >= 0 && offset + size <= EEPROM_SIZE;
}

std::string build_path(const std::string& folder) {
  if (folder.empty()) return std::string();
  std::string path = folder;
  const char last = path.back();
  if (last != '/' && last != '\\') path += '/';
  return path + EEPROM_FILE_NAME;
}

// Reads what the file has, at most one image; a short file leaves the rest of the image zero.
// Only a regular file is read: a FIFO or device at the name is treated as no file.
void load_file() {
  if (store.path.empty()) return;
  std::FILE* f = file_open_regular(store.path.c_str(), nullptr);
  if (!f) return;
  const size_t got = std::fread(store.image.data(), 1, store.image.size(), f);
  (void)got;
  std::fclose(f);
}

// The temporary file is made afresh without following links, so a link planted at its name
// cannot redirect the write into another file.
int write_temp(const std::string& temp) {
  std::FILE* f = file_create_fresh(temp.c_str());
  if (!f) return 0;
  int ok = std::fwrite(store.image.data(), 1, store.image.size(), f) == store.image.size();
  ok = file_sync(f) && ok;  // so the rename below never exposes an empty file after a power cut
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

// Saves now, or at the end of the open batch.
void written() {
  if (store.batch_depth > 0) {
    store.batch_dirty = 1;
    return;
  }
  eeprom_save();
}

}  // namespace

int eeprom_open(const char* app_name) {
  store = EepromState{};
  store.path = build_path(plat_pref_dir(EEPROM_ORG, app_name ? app_name : ""));
  // A temporary file left by a power cut mid-save is never read; it goes now.
  if (!store.path.empty()) file_remove((store.path + ".tmp").c_str());
  load_file();
  return 1;
}

int eeprom_save() {
  if (store.path.empty()) return 0;
  const std::string temp = store.path + ".tmp";
  std::error_code ec;
  if (!write_temp(temp)) {
    std::filesystem::remove(temp, ec);
    return 0;
  }
  std::filesystem::rename(temp, store.path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return 0;
  }
  return 1;
}

int eeprom_read_u8(int offset) {
  return in_image(offset, 1) ? store.image[offset] : 0;
}

void eeprom_write_u8(int offset, int value) {
  if (!in_image(offset, 1)) return;
  store.image[offset] = static_cast<uint8_t>(value);
  written();
}

int32_t eeprom_read_u32(int offset) {
  if (!in_image(offset, 4)) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | store.image[offset + i];
  return static_cast<int32_t>(v);
}

void eeprom_write_u32(int offset, int32_t value) {
  if (!in_image(offset, 4)) return;
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) store.image[offset + i] = static_cast<uint8_t>(v >> (8 * i));
  written();
}

const char* eeprom_path() {
  return store.path.c_str();
}

void eeprom_begin_batch() {
  ++store.batch_depth;
}

void eeprom_end_batch() {
  if (store.batch_depth <= 0) return;
  if (--store.batch_depth > 0 || !store.batch_dirty) return;
  store.batch_dirty = 0;
  eeprom_save();
}
