#include "scenes/start.h"

#include "assets/gfx.h"
#include "audio/snd.h"
#include "cabinet/credits.h"
#include "cabinet/operator_menu.h"
#include "core/poll.h"
#include "core/sys.h"
#include "input/inp.h"
#include "match/join.h"
#include "scenes/title_art.h"

namespace {

constexpr int PROMPT_Y = START_PROMPT_Y;
constexpr int BLINK_SHOWN = 30;    // the prompt shows while the blink counter is below this
constexpr int BLINK_PERIOD = 60;   // the counter returns to 0 when it passes this
constexpr int TIMEOUT_CYCLES = 8;  // without a credit the scene gives up after 8 blink cycles

struct StartState {
  int no_credit = 1;
  ResId prompt = PROMPT_NO_CREDIT_ID;
  int blink = 0;
  int cycles = 0;
};

StartState start;

void start_setup() {
  sys_set_scene(SCENE_START);
  gfx_enter_scene();
  start = StartState{};
  if (credits() > 0) {
    start.no_credit = 0;
    start.prompt = PROMPT_START_ID;
  }
  if (free_play()) start.prompt = PROMPT_FREE_PLAY_ID;
  snd_play_scene_music(0);
}

void start_draw() {
  gfx_draw(0, 0, TITLE_PICTURE);
  if (start.blink < BLINK_SHOWN)
    gfx_draw((320 - gfx_width(start.prompt)) / 2, PROMPT_Y, start.prompt);
}

// 1 when the scene has waited its time without a credit.
int start_timed_out() {
  if (++start.blink > BLINK_PERIOD) {
    start.blink = 0;
    ++start.cycles;
  }
  return start.cycles >= TIMEOUT_CYCLES && start.no_credit;
}

}  // namespace

int scene_start() {
  start_setup();
  for (;;) {
    start_draw();
    if (start_timed_out()) return 0;
    credit_display_show(160);
    credit_display_draw();
    sys_poll_input();
    sys_present();
    if (join_edge(0) || join_edge(1)) return 1;
    operator_menu_check();
    if (coin_poll() && start.no_credit) return 1;
  }
}
