// Battle camera: the 320 x 196 view's position in the 1200 x 720 world, jumps that centre a
// point, the smooth pan toward a tank and the opening tour of a round.
#pragma once

struct TankRecord;

constexpr int CAMERA_MAX_X = 880;  // 1200 - 320
constexpr int CAMERA_MAX_Y = 524;  // 720 - 196

int camera_x();
int camera_y();
// Half the camera position: the background's scroll position.
int camera_half_x();
int camera_half_y();
// Moves the camera without limiting it; the halves follow.
void camera_set_x(int x);
void camera_set_y(int y);
// Puts (x, y) in the centre of the view at once (limited), stopping any pan.
void camera_center(int x, int y);
// Starts a 30-frame pan toward a tank; ignored while the CPU plans.
void camera_pan_to(const TankRecord* t);
// One step of a running pan; 1 while it continues.
int camera_pan_step();
int camera_pan_active();
// Pan and tour off, camera at its reset position.
void camera_reset();

// The opening tour of a round: pans to every tank in slot order, looks at each for 60 frames,
// then sets up the first turn.
void camera_start_tour();
// Once per frame from the HUD step while the tour runs; 0 once it has ended.
int camera_tour_step();
int camera_tour_running();
