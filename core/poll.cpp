#include "core/poll.h"

#include "core/sys.h"
#include "core/win.h"
#include "input/inp_state.h"

int sys_poll_input() {
  WindowContext* window = sys_window();
  SDL_Renderer* renderer = window ? window->renderer : nullptr;
  inp_poll(renderer);
  inp_draw_overlay(renderer);
  return 1;
}
