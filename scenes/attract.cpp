#include "scenes/attract.h"

#include "cabinet/credits.h"
#include "core/sys.h"
#include "input/inp.h"

namespace {

struct AttractState {
  int demo_active = 0;
  int howto_active = 0;
};

AttractState attract;

}  // namespace

int demo_active() {
  return attract.demo_active;
}
int howto_active() {
  return attract.howto_active;
}
void set_demo_active(int on) {
  attract.demo_active = on ? 1 : 0;
}
void set_howto_active(int on) {
  attract.howto_active = on ? 1 : 0;
}

int attract_free_play_start() {
  if (!free_play()) return 0;
  return inp_held(0, BUTTON1) || inp_held(1, BUTTON1);
}

int attract_frame_finish() {
  credit_display_show(CREDIT_DISPLAY_FRAMES);
  credit_display_draw();
  sys_poll_input();
  sys_present();
  if (coin_poll()) return 1;
  return attract_free_play_start();
}
