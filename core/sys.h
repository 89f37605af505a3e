// Application core: start-up, the per-frame steps every scene shares, the scene sequence, the
// logo scene, the out-of-memory screen and the exit handler.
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

// The program: start-up, then the scene sequence, which never returns once start-up succeeded.
// Returns 0 when start-up fails (the process then exits with that status).
int game_main();

// Brings up the platform, archive, settings store, audio, window and input; 1 on success.
int sys_startup(const char* title);
// Per-frame input step: samples every device, then draws the touch overlay. Returns 1.
int sys_poll_input();
// Per-frame present step: events, hot keys, pacing, present. Returns 1, or ends the process
// with status 0 when a quit was requested.
int sys_present();
// The exit handler, registered with atexit by sys_startup.
void sys_shutdown();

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

// The first scene of the attract cycle: 1 goes on to the title, 0 straight to the start scene.
int scene_logo();
// One red frame with "OUT OF MEMORY" centred in it.
void show_out_of_memory();
