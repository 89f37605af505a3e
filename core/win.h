// Window, renderer and frame pacing: the one window, its 320 x 240 logical screen, the hot keys,
// and the pacing that presents each frame at its due time or drops it when late.
// A frame is drawn at the logical size: into the window directly when the window is that size,
// else into a frame texture that is scaled to the window in one copy (win_show_frame).
#pragma once

#include <SDL.h>

#include <cstdint>

// Called for every event; a 0 result asks the program to quit.
using EventCallback = int (*)(SDL_Event* event, void* data);

struct WindowContext {
  int fullscreen = 0;
  int fps = 0;
  int allow_skip = 0;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;  // logical-size render target, made when first needed
  int no_frame = 0;              // 1: the renderer cannot make it; frames go into the window
  int logical_w = 0;
  int logical_h = 0;
  int offscreen = 0;  // 1 while the frame being drawn goes into `frame`
  uint64_t perf_freq = 0;
  uint64_t period_start = 0;  // performance counter at the start of the pacing period
  uint64_t now = 0;           // performance counter read by the last pacing check
  int period_frames = 0;      // frames finished (presented or dropped) in this period
  int resync = 0;             // 1: the next pump restarts the period and the FPS meter
  EventCallback callback = nullptr;
  void* callback_data = nullptr;
  int show_fps = 0;
  int fps_shown = 0;   // presented frames counted in the last full second
  int fps_frames = 0;  // presented frames counted in the current second
  uint64_t fps_second_start = 0;
  int fast = 0;  // 1: frames are finished at once, neither paced nor presented
};

// Creates the window and renderer (width and height of size are both the window and the
// logical size); null on failure. Called once by sys_startup.
WindowContext* win_create(const char* title, SDL_Rect size, int fullscreen, int fps, int allow_skip,
                          EventCallback callback, void* callback_data);
// Destroys the font texture, renderer and window and frees the record. Accepts null.
void win_destroy(WindowContext* ctx);
// Pumps events (hot keys included), paces, presents or drops the frame, clears the target.
// 1 normally; 0 when a quit event arrived, and then nothing is presented.
int win_pump_and_present(WindowContext* ctx);
// The next pump restarts pacing, so a long scene load is not treated as lateness.
void win_request_resync(WindowContext* ctx);
// Opaque black over the whole target.
void win_clear(WindowContext* ctx);
// Ends the drawing at the logical size: a frame drawn into the frame texture is scaled onto the
// window (letterboxed, nearest pixel), which is then the target. What is drawn afterwards (the
// touch gamepad, the FPS figure) goes over it at window scale. Does nothing when called again
// or when the frame was drawn into the window directly. Called before input is sampled and by
// the pump.
void win_show_frame(WindowContext* ctx);
// Finishes one frame: counts it, draws the FPS overlay and presents (skip 0), or drops it
// (skip 1); then clears the target. A frame that repeats the one on screen is shown by not
// presenting at all (core/draw_list).
void win_finish_frame(WindowContext* ctx, int skip);
