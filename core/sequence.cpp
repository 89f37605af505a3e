// The program's start-up and the fixed scene sequence that runs for as long as the cabinet is on.
#include "core/sequence.h"

#include "audio/snd.h"
#include "battle/control.h"
#include "battle/menu.h"
#include "battle/world.h"
#include "cabinet/credits.h"
#include "cabinet/settings.h"
#include "core/logo.h"
#include "core/startup.h"
#include "core/sys.h"
#include "match/battle_loop.h"
#include "match/match.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/round.h"
#include "scenes/demo.h"
#include "scenes/endgame.h"
#include "scenes/howto.h"
#include "scenes/mapselect.h"
#include "scenes/select.h"
#include "scenes/shop.h"
#include "scenes/start.h"
#include "scenes/title.h"

namespace {

// Start-up in its fixed order; 1 when the scene sequence may begin.
int start_up() {
  game_connect();
  init_trig_tables();
  seed_random();
  if (!sys_startup(GAME_TITLE)) return 0;
  snd_preload();
  settings_load();
  menu_build();  // a fixed table here: it cannot run out of memory as a heap-built list could
  credits_reset();
  player_reset_slots();
  return 1;
}

// The attract cycle: the logo scene and, while it says so, the scenes of the chain. Returns when
// the chain ends; the sequence then goes to the start scene.
void run_attract() {
  while (scene_logo()) {
    if (!scene_title()) return;
    if (!scene_demo()) return;
    if (scene_start()) return;
    if (!scene_howto()) return;
  }
}

// The start scene until a player has joined. Its 1 alone is not enough: a coin that completes
// the first credit also ends it, and then the scene runs again to take that credit's START; and a
// player who already joined in the attract cycle's start scene goes straight on rather than
// being asked to pay again.
void run_start() {
  while (player_no_human_playing()) scene_start();
}

// Selection, shop, map selection and the battle set-up, from the beginning whenever a step
// says so (a newcomer must choose a tank; a map failed to load); then the match begins.
void run_prepare() {
  for (;;) {
    scene_select();
    if (!scene_shop()) continue;
    if (!scene_map_select()) continue;
    if (!round_load(battle_map_number())) continue;
    break;
  }
  round_match_start();
  round_start();
}

enum AfterBattle { NEXT_STAGE, BACK_TO_ATTRACT };

// What follows a battle: the ending after the last stage, the next stage while a human plays,
// the continue scene, or game over.
AfterBattle after_battle() {
  round_clear_battle();
  if (match_all_stages_cleared()) {
    scene_ending();
    return BACK_TO_ATTRACT;
  }
  if (!player_no_human_playing()) return NEXT_STAGE;
  if (scene_continue()) return NEXT_STAGE;
  scene_game_over();
  return BACK_TO_ATTRACT;
}

// One game: from the first stage until the ending or game over.
void run_game() {
  match_set_stage(1);
  do {
    run_prepare();
    run_battle();
  } while (after_battle() == NEXT_STAGE);
}

}  // namespace

void game_connect() {
  credit_set_change_hook(match_refresh_join_prompts);  // the join prompts follow the credits
  world_connect();
  round_set_lineup({selected_kind, shop_apply_items, shop_apply_money, battle_map_number});
}

int game_main() {
  if (!start_up()) return 0;
  for (;;) {
    run_attract();
    run_start();
    run_game();
  }
}
