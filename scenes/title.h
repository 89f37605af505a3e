// Title scene: the banner parade over the animated strips, the tall picture scrolling down to
// the title with its travelling sprite and animated logo, and the title picture held with two
// white flashes. First scene of the attract cycle after the logos.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"

// The scene's four phases, in the order they run.
enum TitlePhase : int32_t {
  TITLE_PARADE = 0,  // banner pairs slide in over the strips
  TITLE_LOGO = 1,    // the tall picture stands at row 480 while the logo animates
  TITLE_GLIDE = 2,   // the picture scrolls up to row 0, the sprite glides to its place
  TITLE_HOLD = 3,    // the title picture
};

constexpr int TITLE_PAIRS_DONE = 10;  // pair index after the fifth pair
constexpr int TITLE_HOLD_FRAMES = 480;

// Rows of the parade: the lower strip (drawn mirrored), the upper and lower banners and their
// name plates; a banner slides in over 49 frames and rests at x 0 or 96.
constexpr int TITLE_STRIP_LOWER_Y = 125;
constexpr std::array<int, 2> TITLE_BANNER_Y = {27, 125};
constexpr std::array<int, 2> TITLE_PLATE_Y = {7, 222};

// One sliding banner and its name plate.
struct TitleBanner {
  int32_t x, y;
  double position;
  double velocity;
  int32_t timer;
  ResId banner;
  ResId plate;
};

// The logo animation of phases 1 and 2: it plays forward, then back at a quarter of the delay.
struct TitleLogo {
  int32_t frame;
  int32_t frame_count;
  int32_t frame_delay;
  int32_t timer;
  int32_t direction;  // +1 or -1
  int32_t step;       // +8 or -8: how the travelling sprite bobs with each frame
};

struct TitleState {
  int32_t phase;
  int32_t strip_index;
  int32_t strip_timer;
  int32_t pair_index;  // 0, 2, 4, 6, 8 for the next pair; 10 when the parade is over
  std::array<TitleBanner, 2> banners;
  TitleLogo logo;
  int32_t traveller_x, traveller_y;  // in tall-picture coordinates
  double traveller_fx, traveller_fy;
  double traveller_vx, traveller_vy;
  int32_t scroll;  // source row of the tall picture at the top of the screen
  int32_t hold;
};

// The scene: 1 when the title has been shown to its end, 0 when a credit is present or was just
// bought, or in free play when BUTTON1 is held.
int scene_title();

// --- The scene's steps, run by scene_title (and by tests) ----------------------------------

// Entry: 0 when a credit is present (the scene is skipped); otherwise the parade is set up, the
// title music starts and 1 is returned.
int title_setup();
// One frame's update and drawing; 1 when the hold is over (that frame is not shown).
int title_frame();
// The starting speed of a banner: after 49 steps shrinking by 7/8 it has travelled 320 pixels.
double title_banner_speed();

// Read by tests.
const TitleState& title_state();
