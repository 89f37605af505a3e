#include "core/check.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/res.h"
#include "assets/res_limits.h"
#include "audio/snd.h"
#include "audio/vorbis.h"
#include "cabinet/eeprom.h"
#include "core/apart.h"
#include "core/catalog.h"
#include "core/file_check.h"
#include "core/platform.h"
#include "core/sequence.h"
#include "core/sys.h"

namespace {

// One check's findings, printed as they come.
struct CheckState {
  std::FILE* out = nullptr;
  int problems = 0;
  SDL_Surface* target = nullptr;  // the software renderer's surface: pictures decode, nothing shows
  SDL_Renderer* renderer = nullptr;
};

CheckState check;

void problem(const char* what, const std::string& detail) {
  std::fprintf(check.out, "  %s%s\n", what, detail.c_str());
  ++check.problems;
}

// Why a path that file_open_regular refused cannot be read; stat only, never an open, so a
// FIFO cannot block.
std::string why_unreadable(const std::string& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (st.type() == std::filesystem::file_type::not_found) return "not found";
  if (st.type() == std::filesystem::file_type::directory) return "a folder, not a file";
  if (st.type() != std::filesystem::file_type::regular)
    return "not an ordinary file (a FIFO or device)";
  return "cannot be read (permissions)";
}

// The archive: readable, within the size the game reads, a zip archive; its entry count.
void check_archive() {
  const std::string path = plat_archive_path(sys_base_path());
  std::fprintf(check.out, "Resource.zip: %s\n", path.c_str());
  int64_t size = 0;
  std::FILE* f = file_open_regular(path.c_str(), &size);
  if (!f) return problem("unreadable: ", why_unreadable(path));
  std::fclose(f);
  if (static_cast<uint64_t>(size) > RES_MAX_ARCHIVE_BYTES)
    return problem("too large: ", std::to_string(size) + " bytes, the game reads at most " +
                                      std::to_string(RES_MAX_ARCHIVE_BYTES));
  if (!res_open()) return problem("not a zip archive", "");
  std::fprintf(check.out, "  readable, %d entries\n", res_entry_count());
}

// Writes and removes a file at the store's own temporary name, made the way the store makes it
// (afresh, without following links); the store itself is never touched. The game removes a
// stale file of that name at every start, so nothing of value can stand there.
int store_writable(const std::string& path) {
  const std::string temp = path + ".tmp";
  std::FILE* f = file_create_fresh(temp.c_str());
  if (!f) return 0;
  const uint8_t probe[1] = {0};
  int ok = std::fwrite(probe, 1, 1, f) == 1;
  ok = (std::fclose(f) == 0) && ok;
  file_remove(temp.c_str());
  return ok;
}

// The settings store: its path, whether it reads (a store not yet written is fine: the game
// starts from the factory settings and makes it at the first save) and whether it can be made.
void check_store() {
  const std::string path = eeprom_path();
  std::fprintf(check.out, "EEPROM.bin: %s\n",
               path.empty() ? "(no preference folder)" : path.c_str());
  if (path.empty()) return problem("unwritable: the preference folder cannot be made", "");
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    std::fprintf(check.out, "  not written yet (factory settings until the first save)\n");
  } else if (file_is_regular(path.c_str())) {
    std::fprintf(check.out, "  readable\n");
  } else {
    problem("unreadable: ", why_unreadable(path));
  }
  if (store_writable(path))
    std::fprintf(check.out, "  writable\n");
  else
    problem("unwritable: a file cannot be made beside it", "");
}

const char* kind_name(ResId id) {
  if (id >= 1 && id <= 255) return "music";
  if (id >= 256 && id <= 511) return "sound";
  return "picture";
}

// Sounds and music decode through outside libraries, which a crafted stream can crash (seen: a
// damaged Vorbis setup header makes the decoder divide by zero), so each decodes in a child
// process and such an entry is reported, not fatal to the check.
constexpr unsigned DECODE_SECONDS = 30;

// The game's loaders turn such a stream away before the decoder sees it; named here for why.
bool set_up_trips_decoder(ResId id) {
  size_t size = 0;
  uint8_t* bytes = res_extract(id, &size);
  if (!bytes) return false;
  const bool trips = vorbis_shape(bytes, size) == VORBIS_TRIPS_DECODER;
  res_free(bytes);
  return trips;
}

// The child opens the mixer itself, so this process never runs an audio thread whose locks a
// child could inherit held.
int sound_decodes(ResId id, std::string& note) {
  const auto work = [id](std::string& reason) {
    if (!snd_open()) {
      reason = "the mixer did not start";
      return 0;
    }
    if (set_up_trips_decoder(id)) {
      reason = "its Vorbis set-up would crash the decoder, so the game keeps it silent";
      return 0;
    }
    if (id <= 255) return snd_music_loads(static_cast<int>(id));
    return res_load(id, 0).kind == RES_SOUND ? 1 : 0;
  };
  std::string reason;
  const ApartResult r = apart_run(work, DECODE_SECONDS, reason);
  if (r == APART_REFUSED && !reason.empty()) note = ": " + reason;
  if (r == APART_CRASHED) note = ": it crashes the decoder, and so the game";
  if (r == APART_TIMED_OUT) note = ": the decoder does not finish with it";
  return r == APART_DONE;
}

// Decodes one entry with the loader the game uses for its kind; the picture leaves the cache at
// once, so the check holds one picture at a time.
int decodes(ResId id, std::string& note) {
  if (id >= 1 && id <= 511) return sound_decodes(id, note);
  const int ok = res_load(id, 0).kind == RES_IMAGE;
  gfx_release_all();
  return ok;
}

void check_ids() {
  const std::vector<ResId> ids = catalog_ids();
  std::fprintf(check.out, "ids: %zu named by the game\n", ids.size());
  if (!res_entry_count()) return;  // the archive's problem is already reported
  char name[16];
  for (ResId id : ids) {
    std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(id));
    std::string note;
    if (!res_has(id))
      problem("missing ", std::string(name) + " (" + kind_name(id) + ")");
    else if (!decodes(id, note))
      problem("damaged ", std::string(name) + " (" + kind_name(id) + ")" + note);
  }
}

// SDL with its dummy drivers (whatever the environment says) and the archive's picture loader on
// a software renderer; 0 when SDL itself cannot start. The mixer opens in each sound's child.
int open_loaders() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (!sys_platform_open()) return 0;
  check.target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  check.renderer = check.target ? SDL_CreateSoftwareRenderer(check.target) : nullptr;
  gfx_set_renderer(check.renderer);
  return check.renderer != nullptr;
}

void close_loaders() {
  gfx_release_all();
  gfx_set_renderer(nullptr);
  if (check.renderer) SDL_DestroyRenderer(check.renderer);
  if (check.target) SDL_FreeSurface(check.target);
  res_close();
  sys_platform_close();
}

}  // namespace

int check_run(std::FILE* out) {
  check = CheckState{};
  check.out = out;
  if (!open_loaders()) {
    std::fprintf(out, "SDL cannot start: %s\n", SDL_GetError());
    close_loaders();
    return 1;
  }
  check_archive();
  eeprom_open(GAME_TITLE);
  check_store();
  check_ids();
  close_loaders();
  if (check.problems)
    std::fprintf(out, "%d problem%s\n", check.problems, check.problems == 1 ? "" : "s");
  else
    std::fprintf(out, "all well\n");
  std::fflush(out);
  return check.problems ? 1 : 0;
}
