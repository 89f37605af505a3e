// Loads arbitrary bytes as EEPROM.bin: the store must open, validate and hand its values over
// without reading past the image, and the values handed over must stay in their ranges.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "core/platform.h"

namespace {

std::string folder;

std::string fuzz_pref_dir(const char*, const char*) { return folder; }

void make_folder() {
  // A memory-backed folder when there is one: every settings change is saved and synced.
  char pattern[] = "/dev/shm/tollvane-eeprom-fuzz-XXXXXX";
  if (access("/dev/shm", W_OK) != 0) std::snprintf(pattern, sizeof pattern, "/tmp/tvfz-XXXXXX");
  if (mkdtemp(pattern)) folder = std::string(pattern) + "/";
  PlatformSeams seams;
  seams.pref_dir = fuzz_pref_dir;
  plat_install(seams);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (make_folder(), true);
  (void)ready;
  const std::string path = folder + "EEPROM.bin";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  eeprom_open("Tollvane Arcade");
  settings_load();
  if (settings_game_level() < 0 || settings_game_level() > 4) std::abort();
  if (settings_victories_to_win() < 1 || settings_victories_to_win() > 3) std::abort();
  if (settings_play_time() <= 0) std::abort();
  return 0;
}
