#include "match/battle_loop.h"

#include "battle/control.h"
#include "cabinet/credits.h"
#include "core/poll.h"
#include "core/sys.h"
#include "match/round.h"
#include "match/turn.h"

int run_battle() {
  sys_set_scene(SCENE_BATTLE);
  for (;;) {
    if (turn_requested()) turn_try_start();
    if (!round_battle_frame()) return 1;
    sys_poll_input();
    sys_present();
    // A newcomer's START ends the battle (the join screen has been shown).
    if (!battle_control(0) || !battle_control(1)) return 0;
    coin_poll();
  }
}
