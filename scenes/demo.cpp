/*
 * Runs the demonstration battle as a scene. Setup saves the player slots and starts a match with
 * slot 0 and the CPU on a random stage. Each frame runs the battle and the attract prompt and
 * counts down, and restore puts the slots back and clears the battle on every way out.
 */
#include "scenes/demo.h"

#include <array>

#include "assets/gfx.h"
#include "cabinet/credits.h"
#include "cabinet/operator_menu.h"
#include "core/mode.h"
#include "core/sys.h"
#include "match/match.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/round.h"
#include "match/turn.h"
#include "scenes/attract.h"

namespace {

struct DemoState {
  std::array<int, PLAYER_SLOTS> saved_active{};
  int frames_left = 0;
};

DemoState demo;

}  // namespace

int demo_setup() {
  sys_set_scene(SCENE_DEMO);
  gfx_enter_scene();
  demo = DemoState{};
  // Saved before joining, so restore can give back the slots as they were when the scene began.
  for (int s = 0; s < PLAYER_SLOTS; s++) demo.saved_active[s] = player_slot_active(s);
  mode_set_demo_active(1);
  match_join(0);
  match_join(CPU_SLOT);
  match_refresh_join_prompts();
  // A stage from 1 to 12, drawn from the match's random source.
  const int stage_number = random_below(12) + 1;
  match_set_stage(stage_number);
  match_set_map_id(stage_number);
  if (!round_load(stage_number)) {
    demo_restore();
    return 0;
  }
  round_match_start();
  round_start();
  demo.frames_left = DEMO_FRAMES;
  return 1;
}

int demo_frame() {
  if (turn_requested()) turn_try_start();
  // The demonstration runs its time whatever the battle does, so the frame's result is unused.
  round_battle_frame();
  attract_prompt_draw();
  // Counts 1200 down; reaching 0 ends the scene before that frame is presented.
  return --demo.frames_left == 0;
}

void demo_restore() {
  for (int s = 0; s < PLAYER_SLOTS; s++) player_set_slot_active(s, demo.saved_active[s]);
  mode_set_demo_active(0);
  round_clear_battle();
}

int demo_frames_left() {
  return demo.frames_left;
}

int scene_demo() {
  if (!demo_setup()) return 0;
  for (;;) {
    if (demo_frame()) break;
    if (attract_frame_finish()) {
      demo_restore();
      return 0;
    }
    operator_menu_check();
  }
  demo_restore();
  return 1;
}
