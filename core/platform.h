// Platform seams: the four narrow places where the game meets the machine outside plain SDL
// drawing and devices (clock, keyboard state, frame observer, paths). The game uses SDL's own
// behaviour by default; the headless runner installs its own seams before start-up.
#pragma once

#include <cstdint>
#include <string>

struct PlatformSeams {
  // Clock: performance counter and its frequency, millisecond ticks, wall-clock seconds, and
  // the short sleep of the pacing loop.
  uint64_t (*perf_counter)() = nullptr;
  uint64_t (*perf_freq)() = nullptr;
  uint32_t (*ticks)() = nullptr;
  int64_t (*wall_seconds)() = nullptr;
  void (*delay)(uint32_t ms) = nullptr;
  // Keyboard: the key state array indexed by SDL scancode, as SDL_GetKeyboardState gives it.
  const uint8_t* (*key_state)(int* count) = nullptr;
  // Frame observer: once per finished frame, just before it is presented (presented 1) or
  // dropped (presented 0). The frame counter still holds the number of the frame being finished.
  void (*frame_finished)(int presented) = nullptr;
  // Paths: the archive file read at start-up (base_path may be null), and the preference folder
  // where the settings store lives (ends with a path separator; empty when none can be had).
  std::string (*archive_path)(const char* base_path) = nullptr;
  std::string (*pref_dir)(const char* org, const char* app) = nullptr;
};

// Replaces the seams; members left null keep the SDL defaults. Called before start-up.
void plat_install(const PlatformSeams& seams);
// The seams in force, so a layer can wrap one and install the set again.
PlatformSeams plat_seams();

uint64_t plat_perf_counter();
uint64_t plat_perf_freq();
uint32_t plat_ticks();
int64_t plat_wall_seconds();
void plat_delay(uint32_t ms);
const uint8_t* plat_key_state(int* count);
void plat_frame_finished(int presented);
std::string plat_archive_path(const char* base_path);
std::string plat_pref_dir(const char* org, const char* app);
