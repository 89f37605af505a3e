/*
 * Runs an on-screen gamepad for player 1: layout is derived from the renderer's output size, each
 * finger is hit-tested against the pad disc and six button discs, and the overlay is drawn from
 * fifteen prebuilt disc textures. touch_sample reads every finger of each counted device and
 * presses through touch_press_finger, which only sets down and the finger id. Each sampled touch
 * resets a visibility countdown (overlay_left_ms from overlay_ms, plus the tick time) that
 * touch_draw_overlay checks, unless overlay_replayed is zero or positive, which decides visibility
 * instead. Textures get the output size at rebuild time, while drawing takes the geometry of the
 * current size.
 */
#include "input/touch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/draw_list.h"
#include "core/platform.h"

namespace {

constexpr double PI = std::numbers::pi;
// Neighbouring sectors overlap by 45 degrees, so a finger at 45 degrees presses both UP and RIGHT,
// while one at 90 degrees presses only UP.
constexpr double SECTOR_HALF = 3.0 * PI / 8.0;  // 67.5 degrees either side of a direction
// Pad radius as a fraction of the smaller output side; 720 gives 144.
constexpr float PAD_FACTOR = 0.2f;
// Button radius as a fraction of the smaller output side; 720 gives 64.8, truncated to 64.
constexpr float BUTTON_FACTOR = 0.09f;
constexpr int PRESSED_SHIFT = 4;  // a held button's top sinks by this many output pixels

struct Direction {
  int button;
  double angle;  // counter-clockwise from the right, screen up positive
};
// Angles count screen up as positive, so press_pad negates dy before atan2.
constexpr Direction DIRECTIONS[4] = {{UP, PI / 2}, {DOWN, -PI / 2}, {LEFT, PI}, {RIGHT, 0.0}};

// Alpha values below 255 keep every part translucent over the game.
constexpr SDL_Color BASE_COLOUR = {64, 64, 64, 74};
constexpr SDL_Color KNOB_COLOUR = {255, 0, 0, 106};
constexpr SDL_Color SHINE_COLOUR = {255, 255, 255, 138};
constexpr SDL_Color RING_COLOUR = {255, 255, 255, 85};
// One colour per touch button, in the order of touch_button_target.
constexpr SDL_Color TOP_COLOURS[TOUCH_BUTTONS] = {
    {255, 0, 0, 106},   {0, 0, 255, 106},  {0, 255, 0, 106},
    {255, 255, 0, 106}, {255, 0, 255, 85}, {0, 255, 255, 85},
};

// Wraps an angle difference into -pi..pi.
double wrap_angle(double a) {
  while (a > PI) a -= 2 * PI;
  while (a < -PI) a += 2 * PI;
  return a;
}

// 64-bit, so squared distances cannot overflow int on large outputs.
int64_t square(int64_t v) {
  return v * v;
}

void press(ButtonState& b, int64_t finger) {
  b.down = 1;
  // Recording the finger lets is_dragging recognise it next frame.
  b.finger = finger;
}

// A finger that held a direction last frame keeps steering outside the pad.
int is_dragging(const InputState& st, int64_t finger) {
  for (const Direction& dir : DIRECTIONS) {
    // Looks only at player 1's previous-frame table for a direction held by this same finger id.
    if (st.previous[0][dir.button].finger == finger) return 1;
  }
  return 0;
}

void press_pad(InputState& st, const TouchGeometry& g, int64_t finger, int px, int py) {
  // Offsets from the pad centre (pad_r, h - pad_r), the same point as pad_x and pad_y.
  const int dx = px - g.pad_r;
  const int dy = py - (g.h - g.pad_r);
  const int64_t dist2 = square(dx) + square(dy);
  // Within a quarter of the radius nothing is pressed; pad_r 144 gives a 36-pixel dead zone.
  if (dist2 < square(g.pad_r / 4)) return;  // the dead centre
  // Outside the disc only a finger that was already steering counts, so a thumb sliding off the
  // pad keeps its direction.
  if (!is_dragging(st, finger) && dist2 >= square(g.pad_r)) return;
  const double angle = std::atan2(static_cast<double>(-dy), static_cast<double>(dx));
  for (const Direction& dir : DIRECTIONS) {
    // Wrapping handles the seam at pi: LEFT at pi against a finger at -0.9 pi differs by 1.9 pi,
    // wraps to -0.1 pi and presses LEFT.
    if (std::fabs(wrap_angle(dir.angle - angle)) < SECTOR_HALF) {
      press(st.buttons[0][dir.button], finger);
    }
  }
}

void press_buttons(InputState& st, const TouchGeometry& g, int64_t finger, int px, int py) {
  for (int i = 0; i < TOUCH_BUTTONS; ++i) {
    // Strict test against the squared radius: a finger exactly on the edge presses nothing.
    if (square(px - g.btn_x[i]) + square(py - g.btn_y[i]) < square(g.btn_r)) {
      press(st.buttons[0][touch_button_target(i)], finger);
    }
  }
}

void sample_device(InputState& st, SDL_Renderer* renderer, int index) {
  const SDL_TouchID id = SDL_GetTouchDevice(index);
  // An id of 0 means SDL has no device at this index.
  if (id == 0) return;
  const int fingers = SDL_GetNumTouchFingers(id);
  // With no finger down the countdown is not reset, so it restarts only while touching.
  if (fingers <= 0) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
  st.overlay_left_ms = st.overlay_ms;
  st.last_touch_ticks = plat_ticks();
  const TouchGeometry g = touch_geometry(w, h);
  for (int f = 0; f < fingers; ++f) {
    const SDL_Finger* finger = SDL_GetTouchFinger(id, f);
    if (!finger) continue;
    // SDL gives finger positions from 0 to 1; x 0.5 on a 1280-pixel output becomes 640.
    const int px = static_cast<int>(finger->x * static_cast<float>(w));
    const int py = static_cast<int>(finger->y * static_cast<float>(h));
    touch_press_finger(st, g, finger->id, px, py);
  }
}

// Fills row y of the disc from x0 to x1 inclusive.
void fill_span(SDL_Surface* s, int y, int x0, int x1, uint32_t pixel) {
  // Treats pixels as 32-bit, which holds for the RGBA32 surface touch_disc_texture creates; pitch
  // gives each row's byte offset.
  auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
  std::fill(row + x0, row + x1 + 1, pixel);
}

// Midpoint circle: each step gives the spans of four rows, symmetric about the centre.
void fill_disc(SDL_Surface* s, int r, uint32_t pixel) {
  // err is the midpoint decision value, starting at 1 - r.
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    // Rows r plus or minus y get half-width x, and rows r plus or minus x get half-width y. For r
    // = 2 the result is rows 0 and 4 at columns 1 to 3 and rows 1 to 3 at columns 0 to 4.
    fill_span(s, r + y, r - x, r + x, pixel);
    fill_span(s, r - y, r - x, r + x, pixel);
    fill_span(s, r + x, r - y, r + y, pixel);
    fill_span(s, r - x, r - y, r + y, pixel);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void destroy_texture(SDL_Texture*& t) {
  dl_destroy_texture(t);
  // Nulling the pointer makes repeated destroys, as in touch_rebuild_overlay, find nothing left.
  t = nullptr;
}

// Draws a texture at its own size with its centre at (x, y).
void draw_centred(SDL_Renderer* renderer, SDL_Texture* t, int x, int y) {
  // A texture that failed to build is skipped without drawing.
  if (!t) return;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return;
  const SDL_Rect dst = {x - tw / 2, y - th / 2, tw, th};
  SDL_RenderCopy(renderer, t, nullptr, &dst);
}

void draw_pad(SDL_Renderer* renderer, const InputState& st, const TouchGeometry& g) {
  draw_centred(renderer, st.overlay.base, g.pad_x, g.pad_y);
  const SDL_Point knob = touch_knob_point(g, st.buttons[0]);
  draw_centred(renderer, st.overlay.knob, knob.x, knob.y);
  const int knob_r = g.pad_r / 2;
  // The shine sits up and right of the knob centre, by a third and a quarter of the knob radius.
  draw_centred(renderer, st.overlay.shine, knob.x + knob_r / 3, knob.y - knob_r / 4);
}

void draw_buttons(SDL_Renderer* renderer, const InputState& st, const TouchGeometry& g) {
  for (int i = 0; i < TOUCH_BUTTONS; ++i) {
    draw_centred(renderer, st.overlay.ring[i], g.btn_x[i], g.btn_y[i]);
    // A held button's top moves right and down by the shift while its ring stays put.
    const int shift = st.buttons[0][touch_button_target(i)].down ? PRESSED_SHIFT : 0;
    draw_centred(renderer, st.overlay.top[i], g.btn_x[i] + shift, g.btn_y[i] + shift);
  }
}

// Draws in output pixels with the blend mode set, restoring the blend mode afterwards.
void draw_gamepad(SDL_Renderer* renderer, const InputState& st, const TouchGeometry& g) {
  SDL_BlendMode saved;
  // If the blend mode cannot be read or set, nothing is drawn.
  if (SDL_GetRenderDrawBlendMode(renderer, &saved) != 0) return;
  if (SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND) != 0) return;
  draw_pad(renderer, st, g);
  draw_buttons(renderer, st, g);
  SDL_SetRenderDrawBlendMode(renderer, saved);
}

}  // namespace

// Example for 1280 by 720: pad_r 144 with its centre at (144, 576); c 64 and d 16; columns 1056
// and 1200; rows 496 and 640; middle buttons at x 568 and 712.
TouchGeometry touch_geometry(int w, int h) {
  TouchGeometry g;
  g.w = w;
  g.h = h;
  const int m = std::min(w, h);
  g.pad_r = static_cast<int>(static_cast<float>(m) * PAD_FACTOR);
  g.pad_x = g.pad_r;
  g.pad_y = h - g.pad_r;
  const int c = static_cast<int>(static_cast<float>(m) * BUTTON_FACTOR);
  const int d = c / 4;
  g.btn_r = c;
  g.gap = d;
  const int right_x = w - c - d, left_x = w - 3 * c - 2 * d;
  const int low_y = h - c - d, high_y = h - 3 * c - 2 * d;
  // Buttons 0 to 3 form a 2 by 2 block at bottom right (0 bottom-left, 1 bottom-right, 2 top-left,
  // 3 top-right); 4 and 5 sit either side of the bottom centre.
  const int xs[TOUCH_BUTTONS] = {left_x,  right_x,           left_x,
                                 right_x, w / 2 - c - d / 2, w / 2 + c + d / 2};
  const int ys[TOUCH_BUTTONS] = {low_y, low_y, high_y, high_y, low_y, low_y};
  for (int i = 0; i < TOUCH_BUTTONS; ++i) {
    g.btn_x[i] = xs[i];
    g.btn_y[i] = ys[i];
  }
  return g;
}

void touch_press_finger(InputState& state, const TouchGeometry& g, int64_t finger, int px, int py) {
  // Both tests run for every finger, so one finger can press a direction and a button when their
  // discs overlap.
  press_pad(state, g, finger, px, py);
  press_buttons(state, g, finger, px, py);
}

void touch_sample(InputState& state, SDL_Renderer* renderer) {
  for (int i = 0; i < state.touch_devices; ++i) sample_device(state, renderer, i);
}

SDL_Point touch_knob_point(const TouchGeometry& g, const ButtonState* player1) {
  // When opposite directions are both held, up wins over down and left over right.
  const int up = player1[UP].down, down = player1[DOWN].down;
  const int left = player1[LEFT].down, right = player1[RIGHT].down;
  if (!up && !down && !left && !right) return {g.pad_x, g.pad_y};
  double angle = 0.0;
  if (up) {
    angle = left ? 3 * PI / 4 : right ? PI / 4 : PI / 2;
  } else if (down) {
    angle = left ? -3 * PI / 4 : right ? -PI / 4 : -PI / 2;
  } else {
    angle = left ? PI : 0.0;
  }
  // The knob travels three quarters of the pad radius: with pad_r 144, up and right give (pad_x +
  // 76, pad_y - 76).
  const int reach = g.pad_r - g.pad_r / 4;
  return {static_cast<int>(g.pad_x + std::cos(angle) * reach),
          static_cast<int>(g.pad_y - std::sin(angle) * reach)};
}

SDL_Texture* touch_disc_texture(SDL_Renderer* renderer, int r, SDL_Color colour) {
  // A negative radius is refused; r = 0 still gives a one-pixel disc.
  if (!renderer || r < 0) return nullptr;
  const int side = 2 * r + 1;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_Texture* t = nullptr;
  // Filling with 0 makes the whole square transparent before the disc is drawn.
  if (SDL_FillRect(s, nullptr, 0) == 0 && SDL_LockSurface(s) == 0) {
    fill_disc(s, r, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
    SDL_UnlockSurface(s);
    t = SDL_CreateTextureFromSurface(renderer, s);
    // A texture that cannot alpha-blend is destroyed, so the result is null.
    if (t && SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) != 0) destroy_texture(t);
  }
  // The surface is freed whether or not a texture was made.
  SDL_FreeSurface(s);
  return t;
}

void touch_destroy_overlay(OverlayTextures& overlay) {
  destroy_texture(overlay.base);
  destroy_texture(overlay.knob);
  destroy_texture(overlay.shine);
  for (SDL_Texture*& t : overlay.ring) destroy_texture(t);
  for (SDL_Texture*& t : overlay.top) destroy_texture(t);
}

void touch_rebuild_overlay(InputState& state, SDL_Renderer* renderer) {
  OverlayTextures& o = state.overlay;
  // Old textures go first, so a failed size query leaves every texture null rather than sized for
  // an old output.
  touch_destroy_overlay(o);
  int w = 0, h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
  const TouchGeometry g = touch_geometry(w, h);
  o.base = touch_disc_texture(renderer, g.pad_r, BASE_COLOUR);
  // Knob half the pad radius, shine an eighth; tops two thirds of the ring radius, so btn_r 64
  // gives 42.
  o.knob = touch_disc_texture(renderer, g.pad_r / 2, KNOB_COLOUR);
  o.shine = touch_disc_texture(renderer, g.pad_r / 2 / 4, SHINE_COLOUR);
  for (int i = 0; i < TOUCH_BUTTONS; ++i) {
    o.ring[i] = touch_disc_texture(renderer, g.btn_r, RING_COLOUR);
    o.top[i] = touch_disc_texture(renderer, 2 * g.btn_r / 3, TOP_COLOURS[i]);
  }
}

int touch_overlay_visible(const InputState& st) {
  // The same test as touch_draw_overlay's live path, without clearing overlay_left_ms.
  return st.touch_devices > 0 && st.overlay_left_ms != 0 &&
         plat_ticks() - st.last_touch_ticks < st.overlay_left_ms;
}

void touch_draw_overlay(InputState& state, SDL_Renderer* renderer) {
  InputState* st = &state;
  if (!renderer) return;
  // A negative overlay_replayed means live timing; 0 hides the gamepad and a positive value shows
  // it.
  if (st->overlay_replayed >= 0) {
    if (!st->overlay_replayed) return;
  } else {
    if (st->touch_devices <= 0 || st->overlay_left_ms == 0) return;
    if (plat_ticks() - st->last_touch_ticks >= st->overlay_left_ms) {
      // Zeroing makes later frames stop at the check above without reading the clock.
      st->overlay_left_ms = 0;
      return;
    }
  }
  // Drawn at the window's own size, straight to the renderer, after the frame's held drawing.
  dl_direct();
  int logical_w = 0, logical_h = 0;
  // Saves the game's logical size and sets it to the output size so drawing coordinates are output
  // pixels; it is restored after drawing.
  SDL_RenderGetLogicalSize(renderer, &logical_w, &logical_h);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
  if (SDL_RenderSetLogicalSize(renderer, w, h) != 0) return;
  draw_gamepad(renderer, *st, touch_geometry(w, h));
  SDL_RenderSetLogicalSize(renderer, logical_w, logical_h);
}
