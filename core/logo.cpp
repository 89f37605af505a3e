#include "core/logo.h"

#include "assets/gfx.h"
#include "assets/res.h"
#include "assets/txt.h"
#include "audio/snd.h"
#include "cabinet/credits.h"
#include "cabinet/operator_menu.h"
#include "core/logo_art.h"
#include "core/poll.h"
#include "core/sys.h"
#include "input/inp.h"

namespace {

enum LogoPhase { FADE_IN = 0, HOLD = 1, FADE_OUT = 2 };

constexpr int LOGO_HOLD_FRAMES = 120;
constexpr int FADE_BLACK = 31;

struct LogoState {
  int logo_index = 0;
  ResId current_logo = LOGO_PICTURES[0];
  int hold_counter = LOGO_HOLD_FRAMES;
  int fade_level = FADE_BLACK;
  LogoPhase phase = FADE_IN;
};

LogoState logo;

void start_logo(int index) {
  logo.logo_index = index;
  logo.current_logo = LOGO_PICTURES[index];
  logo.hold_counter = LOGO_HOLD_FRAMES;
  logo.fade_level = FADE_BLACK;
  logo.phase = FADE_IN;
}

// The logo's picture, loaded in any case; at the darkest fade (a logo's first and last frame) the
// opaque black over it would hide it, so it is not drawn. That saves a whole-screen copy, and in
// a software-rasterised window the first frame shown no longer waits for the picture's shaders.
void draw_logo_picture() {
  if (logo.fade_level >= FADE_BLACK) {
    gfx_get(logo.current_logo);
    return;
  }
  gfx_draw(0, 0, logo.current_logo);
}

// One frame of the logo: 0 goes on, 1 both logos have been shown, 2 a fade could not be drawn.
int logo_step() {
  draw_logo_picture();
  switch (logo.phase) {
    case FADE_IN:
      if (gfx_fade(logo.fade_level) != 0) return 2;
      if (--logo.fade_level < 0) logo.phase = HOLD;
      return 0;
    case HOLD:
      if (--logo.hold_counter == 0) {
        logo.fade_level = 0;
        logo.phase = FADE_OUT;
      }
      return 0;
    case FADE_OUT:
      if (gfx_fade(logo.fade_level) != 0) return 2;
      if (++logo.fade_level > FADE_BLACK) {
        if (logo.logo_index + 1 >= static_cast<int>(LOGO_PICTURES.size())) return 1;
        start_logo(logo.logo_index + 1);
      }
      return 0;
  }
  return 0;
}

}  // namespace

int scene_logo() {
  if (credits() > 0) return 0;
  sys_set_scene(SCENE_LOGO);
  gfx_enter_scene();
  snd_play_scene_music(0);
  start_logo(0);
  credit_display_show(0);
  for (;;) {
    operator_menu_check();
    const int step = logo_step();
    if (step == 1) return 1;
    if (step == 2) return 0;
    credit_display_draw();
    sys_poll_input();
    sys_present();
    if (coin_poll()) return 0;
    if (inp_any_press()) return 1;
  }
}

void show_out_of_memory() {
  sys_set_scene(SCENE_OUTOFMEMORY);
  gfx_fill_screen(0xFF0000);
  txt_draw(160, 120, "OUT OF MEMORY", 0xFF0000, 0x000000, ALIGN_CENTER);
  sys_present();
}
