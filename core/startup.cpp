#include "core/startup.h"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <thread>

#include "assets/gfx.h"
#include "assets/res.h"
#include "audio/snd.h"
#include "battle/map.h"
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

// The large blocks made ready at start-up, by size. First those a battle set-up holds under every
// renderer: the ground picture's kept pixels (24 bits), the pixels of its streaming texture,
// which SDL keeps beside the texture, and one of the background's size. Then those only a
// renderer that keeps its textures in the process's memory (the software renderer) asks for:
// the background's texture and two more. Pictures that are not kept now go from the archive into
// their textures a few rows at a time with no block of their own, but the blocks are still all
// taken: the selection and shop scenes' whole-screen pictures take the spare ones before the
// first battle (measured: with only the battle's three, the shop's entry makes four new blocks
// and is a millisecond heavier). The background covers the half-speed scroll: half the world
// beyond the view, plus the view.
constexpr size_t GROUND_ROWS = [] {
  int rows = 0;
  for (const MapEntry& m : MAP_TABLE) rows = m.terrain_height > rows ? m.terrain_height : rows;
  return static_cast<size_t>(rows);
}();
constexpr size_t BACKGROUND_PIXELS = size_t{(WORLD_WIDTH - VIEW_WIDTH) / 2 + VIEW_WIDTH} *
                                     size_t{(WORLD_HEIGHT - VIEW_HEIGHT) / 2 + VIEW_HEIGHT};
constexpr size_t GROUND_PIXELS = GROUND_ROWS * WORLD_WIDTH;
constexpr std::array<size_t, 6> BATTLE_BLOCKS = {GROUND_PIXELS * 3,     GROUND_PIXELS * 4,
                                                 BACKGROUND_PIXELS * 3, GROUND_PIXELS * 4,
                                                 BACKGROUND_PIXELS * 4, BACKGROUND_PIXELS * 4};
static_assert(SYS_BATTLE_BLOCKS_ANY_RENDERER <= BATTLE_BLOCKS.size());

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

// The archive beside the program, with a base path of its own: SDL's is set by its start, which
// this runs beside. Without the archive the game still runs, dark and silent.
void open_archive() {
  char* base = SDL_GetBasePath();
  res_open_file(plat_archive_path(base).c_str());
  SDL_free(base);
}

// A renderer that keeps textures in the driver (the GL ones) never asks the pool for the battle
// blocks after the first SYS_BATTLE_BLOCKS_ANY_RENDERER: touched, they would be some 4 MB lying
// unused for the whole run. They are made with the others, so the heap is laid out as for the
// software renderer, and given back before the first frame touches them.
void drop_unused_battle_blocks(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return;
  const std::array<size_t, 6> blocks = sys_battle_blocks();
  heap_unprepare(blocks.data() + SYS_BATTLE_BLOCKS_ANY_RENDERER,
                 static_cast<int>(blocks.size()) - SYS_BATTLE_BLOCKS_ANY_RENDERER);
}

}  // namespace

int sys_startup(const char* title) {
  heap_start();
  SDL_SetMemoryFunctions(heap_malloc, heap_calloc, heap_realloc, heap_free);
  const std::array<size_t, 6> blocks = sys_battle_blocks();
  heap_prepare(blocks.data(), static_cast<int>(blocks.size()));
  // The archive's index (some 10 ms) is read on a second thread while SDL starts, which is
  // mostly waiting on the display server; nothing else touches the archive until it is joined.
  std::thread opener(open_archive);
  const int platform_up = sys_platform_open();
  opener.join();
  if (!platform_up) {
    res_close();
    return 0;
  }
  if (!startup.exit_handler_registered) {
    std::atexit(sys_shutdown);
    startup.exit_handler_registered = true;
  }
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
  drop_unused_battle_blocks(window->renderer);
  gfx_set_renderer(window->renderer);
  // Pad mappings: the community's file beside the executable, then in the preference folder.
  const char* base = sys_base_path();
  inp_create(window->renderer, base ? base : "", prefs);
  sys_reset_frame_counter();
  return 1;
}

std::array<size_t, 6> sys_battle_blocks() {
  return BATTLE_BLOCKS;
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
  heap_release();
}
