/*
 * Keeps one process-wide set of function pointers through which the game reads the clock and
 * keyboard, reports finished frames and finds its archive and settings paths; the set is filled
 * with SDL and C library defaults when the program starts. plat_install rebuilds the whole set
 * from those defaults and copies in only the members it is given that are not null. plat_seams
 * hands back a copy so a layer can wrap one pointer and install the set again. Each plat_ call
 * goes through whatever pointer is in force.
 */
#include "core/platform.h"

#include <SDL.h>

#include <ctime>

namespace {

uint64_t sdl_perf_counter() { return SDL_GetPerformanceCounter(); }
uint64_t sdl_perf_freq() { return SDL_GetPerformanceFrequency(); }
uint32_t sdl_ticks() { return SDL_GetTicks(); }
int64_t sdl_wall_seconds() { return static_cast<int64_t>(std::time(nullptr)); }
void sdl_delay(uint32_t ms) { SDL_Delay(ms); }
const uint8_t* sdl_key_state(int* count) { return SDL_GetKeyboardState(count); }
// Keeps frame_finished non-null, so plat_frame_finished can call through it without a check.
void no_observer(int) {}

std::string base_archive_path(const char* base_path) {
  return std::string(base_path ? base_path : "") + "Resource.zip";
}

std::string sdl_pref_dir(const char* org, const char* app) {
  char* path = SDL_GetPrefPath(org, app);
  // SDL_GetPrefPath gives null when no folder can be had; the empty string then stands for none,
  // and a path it did give is SDL's to free.
  if (!path) return std::string();
  std::string result(path);
  SDL_free(path);
  return result;
}

PlatformSeams defaults() {
  PlatformSeams s;
  s.perf_counter = sdl_perf_counter;
  s.perf_freq = sdl_perf_freq;
  s.ticks = sdl_ticks;
  s.wall_seconds = sdl_wall_seconds;
  s.delay = sdl_delay;
  s.key_state = sdl_key_state;
  s.frame_finished = no_observer;
  s.archive_path = base_archive_path;
  s.pref_dir = sdl_pref_dir;
  return s;
}

PlatformSeams seams = defaults();

template <typename Fn>
void take(Fn& slot, Fn given) {
  if (given) slot = given;
}

}  // namespace

void plat_install(const PlatformSeams& given) {
  // Starting from the defaults means an earlier install's overrides are dropped unless given
  // again, which is why a wrapping layer starts from plat_seams().
  seams = defaults();
  take(seams.perf_counter, given.perf_counter);
  take(seams.perf_freq, given.perf_freq);
  take(seams.ticks, given.ticks);
  take(seams.wall_seconds, given.wall_seconds);
  take(seams.delay, given.delay);
  take(seams.key_state, given.key_state);
  take(seams.frame_finished, given.frame_finished);
  take(seams.archive_path, given.archive_path);
  take(seams.pref_dir, given.pref_dir);
}

PlatformSeams plat_seams() { return seams; }

uint64_t plat_perf_counter() { return seams.perf_counter(); }
uint64_t plat_perf_freq() { return seams.perf_freq(); }
uint32_t plat_ticks() { return seams.ticks(); }
int64_t plat_wall_seconds() { return seams.wall_seconds(); }
void plat_delay(uint32_t ms) { seams.delay(ms); }
const uint8_t* plat_key_state(int* count) { return seams.key_state(count); }
void plat_frame_finished(int presented) { seams.frame_finished(presented); }
std::string plat_archive_path(const char* base_path) { return seams.archive_path(base_path); }
std::string plat_pref_dir(const char* org, const char* app) { return seams.pref_dir(org, app); }
