#include "core/sys.h"

#include <SDL.h>

#include <array>
#include <cstdlib>

#include "assets/gfx.h"
#include "assets/res.h"
#include "audio/snd.h"
#include "cabinet/eeprom.h"
#include "core/heap.h"
#include "core/win.h"
#include "input/inp.h"
#include "input/touch.h"

namespace {

constexpr int LOGICAL_W = 320;
constexpr int LOGICAL_H = 240;
constexpr int FRAMES_PER_SECOND = 60;

constexpr std::array<const char*, SCENE_COUNT> SCENE_NAMES = {
    "logo", "title",  "demo",     "start",    "howto",  "select",   "shop",        "mapselect",
    "join", "battle", "continue", "gameover", "ending", "operator", "outofmemory",
};

// What start-up creates and the exit handler releases.
struct SysState {
  char* base_path = nullptr;
  WindowContext* window = nullptr;
  InputState* input = nullptr;
  int frame_counter = 0;
  SceneTag scene = SCENE_LOGO;
  bool sdl_up = false;
  bool exit_handler_registered = false;
};

SysState sys;

// Rebuilds the touch gamepad for the new output size when this window is resized.
int on_window_event(SDL_Event* event, void*) {
  if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
    return 1;
  }
  if (!sys.window || event->window.windowID != SDL_GetWindowID(sys.window->window)) return 1;
  inp_rebuild_overlay(sys.window->renderer);
  win_clear(sys.window);
  return 1;
}

}  // namespace

int sys_startup(const char* title) {
  heap_reserve_start();
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) return 0;
  sys.sdl_up = true;
  sys.base_path = SDL_GetBasePath();
  if (!sys.exit_handler_registered) {
    std::atexit(sys_shutdown);
    sys.exit_handler_registered = true;
  }
  res_open();  // without the archive the game still runs, dark and silent
  if (!eeprom_open(title)) return 0;
  snd_open();  // without audio the game runs silent
  sys.window = win_create(title, SDL_Rect{0, 0, LOGICAL_W, LOGICAL_H}, 0, FRAMES_PER_SECOND, 1,
                          on_window_event, nullptr);
  if (!sys.window) return 0;
  gfx_set_renderer(sys.window->renderer);
  sys.input = inp_create(sys.window->renderer);
  sys.frame_counter = 0;
  return 1;
}

int sys_poll_input() {
  SDL_Renderer* renderer = sys.window ? sys.window->renderer : nullptr;
  inp_poll(renderer);
  inp_draw_overlay(renderer);
  return 1;
}

int sys_present() {
  if (!sys.window) return 1;
  if (!win_pump_and_present(sys.window)) std::exit(0);
  heap_reserve_step();
  ++sys.frame_counter;
  return 1;
}

void sys_shutdown() {
  if (!sys.sdl_up) return;
  eeprom_save();
  inp_destroy();
  sys.input = nullptr;
  gfx_release_all();
  gfx_set_renderer(nullptr);
  win_destroy(sys.window);
  sys.window = nullptr;
  snd_free_chunks();
  snd_stop_music();
  snd_close();
  res_close();
  SDL_free(sys.base_path);
  sys.base_path = nullptr;
  SDL_Quit();
  heap_reserve_release();
  sys.sdl_up = false;
}

int frame_counter() {
  return sys.frame_counter;
}
WindowContext* sys_window() {
  return sys.window;
}
const char* sys_base_path() {
  return sys.base_path;
}

void sys_set_scene(SceneTag scene) {
  sys.scene = scene;
}
SceneTag sys_scene() {
  return sys.scene;
}
const char* sys_scene_name(SceneTag scene) {
  return scene >= 0 && scene < SCENE_COUNT ? SCENE_NAMES[scene] : "";
}
