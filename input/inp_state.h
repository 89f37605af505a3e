// The input block: the record behind the input module, shared by its device sampling and the
// touch gamepad. Only the input module, start-up and the per-frame input step see it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "input/buttons.h"

// One player's button in this frame's merged table.
struct ButtonState {
  int64_t finger = -1;  // SDL finger id of the touch holding it; -1 when none
  int down = 0;         // 1 while held this frame
};

// The touch gamepad's fifteen disc textures; an absent one is not drawn.
struct OverlayTextures {
  SDL_Texture* base = nullptr;
  SDL_Texture* knob = nullptr;
  SDL_Texture* shine = nullptr;
  SDL_Texture* ring[6] = {};
  SDL_Texture* top[6] = {};
};

// The one input block of the process.
struct InputState {
  int touch_devices = 0;
  ButtonState buttons[INP_PLAYERS][INP_BUTTONS];
  ButtonState previous[INP_PLAYERS][INP_BUTTONS];  // last frame's table, for touch drags
  SDL_Scancode keymap[INP_PLAYERS][INP_BUTTONS] = {};
  OverlayTextures overlay;
  uint32_t overlay_ms = 0;
  uint32_t overlay_left_ms = 0;
  uint32_t last_touch_ticks = 0;
  int overlay_replayed = -1;  // a replay's word on whether the gamepad is shown; -1: touches decide
  // Each player's device: the joystick of every open one, and for a pad SDL's controller
  // database knows also its controller, through which it is read by name.
  SDL_Joystick* joysticks[INP_PLAYERS] = {};
  SDL_GameController* controllers[INP_PLAYERS] = {};
};

// --- The device side of the input module (input/inp.cpp), for start-up and the frame step ---

// Start-up, after the window: loads the controller mappings (gamecontrollerdb.txt in base_path,
// then in pref_dir; empty folders are skipped), opens the first two joysticks, builds the
// gamepad textures for the renderer.
InputState* inp_create(SDL_Renderer* renderer, const std::string& base_path = {},
                       const std::string& pref_dir = {});
// Shutdown: textures, open joysticks and controllers, the block. Safe without a block.
void inp_destroy();
// The input block, or null before inp_create and after inp_destroy.
InputState* inp_state();
// Once per frame (sys_poll_input): samples keyboard and touch, frees the slot of an unplugged
// pad and gives a newly plugged one the first free slot, then samples the pads into the table.
void inp_poll(SDL_Renderer* renderer);
// Destroys the gamepad's textures and builds them for the renderer's current output size; by
// inp_create and on every window size change.
void inp_rebuild_overlay(SDL_Renderer* renderer);
// Draws the gamepad over the finished frame while it is visible (sys_poll_input).
void inp_draw_overlay(SDL_Renderer* renderer);
