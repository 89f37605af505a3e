/*
 * Shared closing steps of each attract frame, and the free-play test that lets a held button end
 * those scenes.
 */
#include "scenes/attract.h"

#include "cabinet/credits.h"
#include "core/poll.h"
#include "core/sys.h"
#include "input/inp.h"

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
