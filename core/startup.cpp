#include "core/startup.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "assets/gfx.h"
#include "assets/res.h"
#include "audio/snd.h"
#include "cabinet/eeprom.h"
#include "core/heap.h"
#include "core/platform.h"
#include "core/sys.h"
#include "core/win.h"
#include "input/inp_state.h"
#include "input/journal.h"

namespace {

constexpr int LOGICAL_W = 320;
constexpr int LOGICAL_H = 240;
constexpr int FRAMES_PER_SECOND = 60;

// Lives for the whole run.
struct StartupState {
  bool exit_handler_registered = false;
};

StartupState startup;

// Rebuilds the touch gamepad for the new output size when this window is resized.
int on_window_event(SDL_Event* event, void*) {
  if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
    return 1;
  }
  WindowContext* window = sys_window();
  if (!window || event->window.windowID != SDL_GetWindowID(window->window)) return 1;
  inp_rebuild_overlay(window->renderer);
  win_clear(window);
  return 1;
}

}  // namespace

int sys_startup(const char* title) {
  heap_reserve_start();
  if (!sys_platform_open()) return 0;
  if (!startup.exit_handler_registered) {
    std::atexit(sys_shutdown);
    startup.exit_handler_registered = true;
  }
  res_open();  // without the archive the game still runs, dark and silent
  // A journal's header records, or its replay restores, the store before it is opened.
  const std::string prefs = plat_pref_dir(EEPROM_ORG, title);
  jnl_start(plat_archive_path(sys_base_path()), prefs.empty() ? "" : prefs + EEPROM_FILE_NAME,
            EEPROM_SIZE);
  if (!eeprom_open(title)) return 0;
  snd_open();  // without audio the game runs silent
  WindowContext* window = win_create(title, SDL_Rect{0, 0, LOGICAL_W, LOGICAL_H}, 0,
                                     FRAMES_PER_SECOND, 1, on_window_event, nullptr);
  sys_set_window(window);
  if (!window) return 0;
  gfx_set_renderer(window->renderer);
  // Pad mappings: the community's file beside the executable, then in the preference folder.
  const char* base = sys_base_path();
  inp_create(window->renderer, base ? base : "", prefs);
  sys_reset_frame_counter();
  return 1;
}

void sys_shutdown() {
  jnl_close();
  if (!sys_platform_up()) return;
  eeprom_save();
  inp_destroy();
  gfx_release_all();
  gfx_set_renderer(nullptr);
  win_destroy(sys_window());
  sys_set_window(nullptr);
  snd_free_chunks();
  snd_stop_music();
  snd_close();
  res_close();
  sys_platform_close();
  heap_reserve_release();
}
