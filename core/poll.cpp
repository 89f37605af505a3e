#include "core/poll.h"

#include "core/sys.h"
#include "core/win.h"
#include "input/inp_state.h"

int sys_poll_input() {
  WindowContext* window = sys_window();
  SDL_Renderer* renderer = window ? window->renderer : nullptr;
  // The frame is on the window before touches are read against the window's pixels and the
  // gamepad is drawn over it at the window's resolution.
  win_show_frame(window);
  inp_poll(renderer);
  inp_draw_overlay(renderer);
  return 1;
}
