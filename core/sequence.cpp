// The program's start-up and the fixed scene sequence that runs for as long as the cabinet is on.
#include "audio/snd.h"
#include "battle/control.h"
#include "cabinet/credits.h"
#include "cabinet/settings.h"
#include "core/sys.h"
#include "match/players.h"
#include "match/rng.h"
#include "scenes/start.h"

namespace {

constexpr const char* TITLE = "Tollvane Arcade";

// Start-up in its fixed order; 1 when the scene sequence may begin.
int start_up() {
  init_trig_tables();
  seed_random();
  if (!sys_startup(TITLE)) return 0;
  snd_preload();
  settings_load();
  menu_build();  // a fixed table here: it cannot run out of memory as a heap-built list could
  credits_reset();
  reset_slots();
  return 1;
}

// The attract cycle: the logo scene and, while it says so, the scenes of the chain. Returns when
// the chain ends; the sequence then goes to the start scene.
void run_attract() {
  while (scene_logo()) {
    if (scene_start()) return;
  }
}

// The start scene until a player has joined (or a coin completed the first credit).
void run_start() {
  while (!scene_start()) {
  }
}

}  // namespace

int game_main() {
  if (!start_up()) return 0;
  for (;;) {
    run_attract();
    run_start();
    set_stage(1);
  }
}
