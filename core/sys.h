// Platform core: SDL brought up and down, the window context and base path start-up hands it,
// the present step every scene shares, the frame counter and the running scene's tag.
#pragma once

struct WindowContext;

// Which scene is running; the headless runner's trace names it.
enum SceneTag {
  SCENE_LOGO,
  SCENE_TITLE,
  SCENE_DEMO,
  SCENE_START,
  SCENE_HOWTO,
  SCENE_SELECT,
  SCENE_SHOP,
  SCENE_MAPSELECT,
  SCENE_JOIN,
  SCENE_BATTLE,
  SCENE_CONTINUE,
  SCENE_GAMEOVER,
  SCENE_ENDING,
  SCENE_OPERATOR,
  SCENE_OUTOFMEMORY,
  SCENE_COUNT
};

// Start-up's first platform step: SDL's timer, audio, video and joystick parts and the base
// path. 1 on success, 0 when SDL could not start.
int sys_platform_open();
// The exit handler's last platform step: the base path freed and SDL shut down.
void sys_platform_close();
// 1 from a successful sys_platform_open until sys_platform_close.
int sys_platform_up();
// Start-up hands over the window it created (null at shutdown) and starts counting frames.
void sys_set_window(WindowContext* window);
void sys_reset_frame_counter();

// Per-frame present step: events, hot keys, pacing, present. Returns 1, or ends the process
// with status 0 when a quit was requested.
int sys_present();

// Presented frames since start-up; read for blinking and timing.
int frame_counter();
// The window context, or null before start-up and after shutdown.
WindowContext* sys_window();
// The executable's folder with a trailing separator, or null when SDL could not tell.
const char* sys_base_path();

// Called by each scene on entry so the trace can name it.
void sys_set_scene(SceneTag scene);
SceneTag sys_scene();
const char* sys_scene_name(SceneTag scene);
