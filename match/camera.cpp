#include "match/camera.h"

#include <algorithm>

#include "battle/records.h"
#include "core/mode.h"
#include "match/players.h"
#include "match/turn_state.h"

namespace {

// The opening tour: which tank it shows and how long it still looks at it.
struct TourState {
  int active = 0;
  int slot = 0;
  int tank = -1;
  int pause = 0;
};

// What a round starts afresh, in one value that camera_reset assigns: the position, the pan
// and the opening tour.
struct CameraState {
  int x = 0;
  int y = 0;
  int half_x = 0;
  int half_y = 0;
  int pan_active = 0;
  int pan_frames = 0;
  double pan_x = 0.0;
  double pan_y = 0.0;
  double pan_vx = 0.0;
  double pan_vy = 0.0;
  TourState tour;
};

constexpr int TOUR_LOOK_FRAMES = 60;

CameraState cam;

int limit(int v, int hi) {
  return std::clamp(v, 0, hi);
}

// Pans to the next tank in slot order; 0 when every tank has been shown.
int tour_move() {
  int slot = cam.tour.slot;
  while (slot < PLAYER_SLOTS && !player_slot_active(slot)) slot++;
  if (slot >= PLAYER_SLOTS) return 0;
  int index = cam.tour.tank + 1;
  if (index >= player_record(slot)->tank_count) {
    // Every player commands one tank: index 0 of the next active slot above.
    slot++;
    while (slot < PLAYER_SLOTS && !player_slot_active(slot)) slot++;
    if (slot >= PLAYER_SLOTS) return 0;
    index = 0;
  }
  cam.tour.slot = slot;
  cam.tour.tank = index;
  camera_pan_to(player_tank(slot));
  return 1;
}

}  // namespace

int camera_x() {
  return cam.x;
}
int camera_y() {
  return cam.y;
}
int camera_half_x() {
  return cam.half_x;
}
int camera_half_y() {
  return cam.half_y;
}

void camera_set_x(int x) {
  cam.x = x;
  cam.half_x = x >> 1;
}

void camera_set_y(int y) {
  cam.y = y;
  cam.half_y = y >> 1;
}

void camera_center(int x, int y) {
  cam.pan_active = 0;
  camera_set_x(limit(x - 160, CAMERA_MAX_X));
  camera_set_y(limit(y - 98, CAMERA_MAX_Y));
}

void camera_pan_to(const TankRecord* t) {
  if (mode_cpu_turn_active()) return;
  int tx = limit(t->x - 160, CAMERA_MAX_X);
  int ty = limit(t->y - 98, CAMERA_MAX_Y);
  // Thirty steps, each 6/7 of the one before, that add up to the distance (the last few are
  // below a pixel, so the pan ends within a few pixels of the target).
  double r = 6.0 / 7.0;
  double r29 = 1.0;
  for (int i = 0; i < 29; i++) r29 *= r;
  double div = (1.0 - r29) * 7.0;
  cam.pan_active = 1;
  cam.pan_frames = 30;
  cam.pan_vx = (tx - cam.x) / div;
  cam.pan_vy = (ty - cam.y) / div;
  cam.pan_x = cam.x;
  cam.pan_y = cam.y;
}

int camera_pan_step() {
  if (!cam.pan_active) return 0;
  int before = cam.pan_frames;
  cam.pan_frames--;
  if (before < 0) {
    cam.pan_active = 0;
    return 0;
  }
  cam.pan_x += cam.pan_vx;
  cam.pan_y += cam.pan_vy;
  int nx = static_cast<int>(cam.pan_x);
  int ny = static_cast<int>(cam.pan_y);
  int lx = limit(nx, CAMERA_MAX_X);
  int ly = limit(ny, CAMERA_MAX_Y);
  camera_set_x(lx);
  camera_set_y(ly);
  if (lx != nx || ly != ny) {
    cam.pan_active = 0;
    return 0;
  }
  cam.pan_vx *= 6.0 / 7.0;
  cam.pan_vy *= 6.0 / 7.0;
  return 1;
}

int camera_pan_active() {
  return cam.pan_active;
}

void camera_reset() {
  cam = CameraState{};
  camera_center(600, 360);
}

void camera_start_tour() {
  cam.tour = TourState{1, 0, -1, 0};
  tour_move();
}

int camera_tour_step() {
  if (!cam.tour.active) return 0;
  if (cam.tour.pause > 0) {
    cam.tour.pause--;
    return 1;
  }
  if (camera_pan_step()) return 1;
  if (tour_move()) {
    cam.tour.pause = TOUR_LOOK_FRAMES;
    return 1;
  }
  cam.tour.active = 0;
  turn_report(TURN_EVENT_TOUR_ENDED);
  return 0;
}

int camera_tour_running() {
  return cam.tour.active;
}
