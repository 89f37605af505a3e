/*
 * Keeps the platform state that start-up creates and the exit handler releases: SDL's status, the
 * base path, the window, the frame counter and the scene tag. Each frame sys_present pumps and
 * presents through the window, steps the heap and counts the frame; without a window it does
 * nothing.
 */
#include "core/sys.h"

#include <SDL.h>

#include <array>
#include <cstdlib>

#include "core/heap.h"
#include "core/win.h"

namespace {

// Indexed by SceneTag, so the names must follow the enum's order.
constexpr std::array<const char*, SCENE_COUNT> SCENE_NAMES = {
    "logo", "title",  "demo",     "start",    "howto",  "select",   "shop",        "mapselect",
    "join", "battle", "continue", "gameover", "ending", "operator", "outofmemory",
};

// What start-up creates and the exit handler releases.
struct SysState {
  char* base_path = nullptr;
  WindowContext* window = nullptr;
  int frame_counter = 0;
  SceneTag scene = SCENE_LOGO;
  bool sdl_up = false;
};

SysState sys;

}  // namespace

int sys_platform_open() {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) return 0;
  sys.sdl_up = true;
  sys.base_path = SDL_GetBasePath();
  return 1;
}

void sys_platform_close() {
  SDL_free(sys.base_path);
  sys.base_path = nullptr;
  SDL_Quit();
  sys.sdl_up = false;
}

int sys_platform_up() {
  return sys.sdl_up ? 1 : 0;
}

void sys_set_window(WindowContext* window) {
  sys.window = window;
}

void sys_reset_frame_counter() {
  sys.frame_counter = 0;
}

int sys_present() {
  if (!sys.window) return 1;
  // A quit ends the process here, so the atexit handler runs.
  if (!win_pump_and_present(sys.window)) std::exit(0);
  heap_step();
  ++sys.frame_counter;
  return 1;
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
  // Tags out of range, SCENE_COUNT included, give an empty string.
  return scene >= 0 && scene < SCENE_COUNT ? SCENE_NAMES[scene] : "";
}
