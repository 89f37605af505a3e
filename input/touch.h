// Touch gamepad: the translucent pad and six buttons drawn over the game in output pixels,
// and the fingers on them pressing player 1's buttons.
#pragma once

#include <SDL.h>

#include "input/inp_state.h"

constexpr int TOUCH_BUTTONS = 6;
constexpr uint32_t TOUCH_VISIBLE_MS = 5000;  // shown this long after the last touch

// Layout for one output size; every length in output pixels.
struct TouchGeometry {
  int w = 0, h = 0;
  int pad_r = 0;                  // R: pad radius
  int pad_x = 0, pad_y = 0;       // pad centre (R, h - R)
  int btn_r = 0;                  // c: button radius
  int gap = 0;                    // d = c / 4
  int btn_x[TOUCH_BUTTONS] = {};  // button centres, touch buttons 0 to 5
  int btn_y[TOUCH_BUTTONS] = {};
};

// The player button each touch button presses: BUTTON1..BUTTON4, START, COIN.
constexpr int touch_button_target(int touch_button) {
  constexpr int targets[TOUCH_BUTTONS] = {BUTTON1, BUTTON2, BUTTON3, BUTTON4, START, COIN};
  return targets[touch_button];
}

// The gamepad's layout for an output of w by h pixels.
TouchGeometry touch_geometry(int w, int h);
// Presses player 1's buttons under one finger at output pixel (px, py); never clears any.
void touch_press_finger(InputState& state, const TouchGeometry& g, int64_t finger, int px, int py);
// Step 4 of inp_poll: every finger of every touch device counted at creation.
void touch_sample(InputState& state, SDL_Renderer* renderer);
// Where the pad's knob sits for player 1's held directions.
SDL_Point touch_knob_point(const TouchGeometry& g, const ButtonState* player1);
// Destroys the fifteen textures and builds them for the renderer's current output size
// (inp_rebuild_overlay).
void touch_rebuild_overlay(InputState& state, SDL_Renderer* renderer);
// Destroys the fifteen textures (shutdown).
void touch_destroy_overlay(OverlayTextures& overlay);
// Whether the gamepad is visible now: a touch device is there and the last touch was less than
// the visible time ago (what the journal records; a replay says it in overlay_replayed).
int touch_overlay_visible(const InputState& state);
// Draws the gamepad over the finished frame while it is visible (inp_draw_overlay).
void touch_draw_overlay(InputState& state, SDL_Renderer* renderer);
// A filled disc of radius r on a transparent (2r + 1)-pixel square, alpha-blended; null on failure.
SDL_Texture* touch_disc_texture(SDL_Renderer* renderer, int r, SDL_Color colour);
