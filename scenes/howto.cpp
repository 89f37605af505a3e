/*
 * Runs the how-to-play scene: a battle on the lesson map in which a fixed script of caption and
 * command steps feeds commands to the CPU queue, while stick and button hints animate beside the
 * caption. Setup saves the slots, loads the map and enters step 0. Each frame runs the battle,
 * then the caption and its timer, which advance the script, then the hints and the title plate.
 * The end of the script ends the scene, and restore gives the slots back and clears the battle on
 * every way out.
 */
#include "scenes/howto.h"

#include "assets/gfx.h"
#include "audio/snd.h"
#include "cabinet/credits.h"
#include "cabinet/operator_menu.h"
#include "cabinet/settings.h"
#include "core/mode.h"
#include "core/sys.h"
#include "cpu/queue.h"
#include "match/match.h"
#include "match/players.h"
#include "match/round.h"
#include "match/turn.h"
#include "scenes/attract.h"
#include "scenes/howto_art.h"

namespace {

constexpr int CAPTION_X = 170, CAPTION_Y = 120;
constexpr int PLATE_X = 12, PLATE_Y = 14;
constexpr int LANGUAGES = 2;
static_assert(HOWTO_HINTS.size() == HOWTO_HINT_COUNT);

// Usable in constant expressions, so the whole script table is built at compile time.
constexpr CpuCommand command(int code, int count, int arg, double vx, double vy) {
  CpuCommand c;
  c.code = code;
  c.count = count;
  c.arg = arg;
  c.vx = vx;
  c.vy = vy;
  return c;
}

// Caption steps show their caption and hints without queuing a command.
constexpr HowtoStep caption_step(int caption, std::array<uint8_t, 6> hints) {
  return HowtoStep{HOWTO_CAPTION, static_cast<int8_t>(caption), hints, CpuCommand{}};
}

constexpr HowtoStep command_step(int caption, std::array<uint8_t, 6> hints, CpuCommand c) {
  return HowtoStep{HOWTO_COMMAND, static_cast<int8_t>(caption), hints, c};
}

// The lesson: drive right and back, aim up and down, charge, fire, then open the battle menu,
// step and take an entry, look around, scroll the view and go back to aiming. Hint 0 is the
// stick (1 left, 2 right, 3 up, 4 down), hints 1 and 2 the buttons (1 pressed).
constexpr std::array<HowtoStep, HOWTO_STEPS + 1> SCRIPT = {{
    caption_step(0, {1, 2, 0, 0, 0, 0}),
    command_step(0, {2, 2, 0, 0, 0, 0}, command(CPU_MOVE, 80, 1, 0, 0)),
    command_step(0, {1, 1, 0, 0, 0, 0}, command(CPU_MOVE, 70, 0, 0, 0)),
    caption_step(1, {3, 4, 0, 0, 0, 0}),
    command_step(1, {4, 4, 0, 0, 0, 0}, command(CPU_AIM, 80, 1, 0, 0)),
    command_step(1, {3, 3, 0, 0, 0, 0}, command(CPU_AIM, 40, 0, 0, 0)),
    caption_step(2, {0, 0, 0, 1, 0, 0}),
    command_step(2, {0, 0, 1, 1, 0, 0}, command(CPU_CHARGE, 60, 0, -3.0, -3.0)),
    caption_step(3, {0, 0, 0, 0, 0, 0}),
    command_step(3, {0, 0, 0, 0, 0, 0}, command(CPU_FIRE, 0, 0, -4.0, -4.0)),
    caption_step(4, {0, 0, 0, 0, 0, 1}),
    command_step(4, {0, 0, 0, 0, 1, 1}, command(CPU_OPEN_MENU, 0, 0, -3.0, -3.0)),
    caption_step(5, {1, 2, 0, 0, 0, 0}),
    command_step(5, {2, 2, 0, 0, 0, 0}, command(CPU_MENU_STEP, 0, 1, -3.0, -3.0)),
    caption_step(6, {0, 0, 0, 1, 0, 0}),
    command_step(6, {0, 0, 1, 1, 0, 0}, command(CPU_MENU_SELECT, 0, 1, -3.0, -3.0)),
    caption_step(7, {0, 0, 0, 0, 0, 1}),
    command_step(7, {0, 0, 0, 0, 1, 1}, command(CPU_LOOK, 0, 1, -3.0, -3.0)),
    caption_step(8, {1, 2, 0, 0, 0, 0}),
    command_step(8, {1, 1, 0, 0, 0, 0}, command(CPU_SCROLL, 30, 2, -3.0, -3.0)),
    command_step(8, {4, 4, 0, 0, 0, 0}, command(CPU_SCROLL, 30, 1, -3.0, -3.0)),
    caption_step(9, {0, 0, 0, 0, 0, 1}),
    command_step(9, {0, 0, 0, 0, 1, 1}, command(CPU_BACK_TO_AIM, 0, 0, -3.0, -3.0)),
    HowtoStep{HOWTO_END, 0, {}, CpuCommand{}},
}};

// step indexes SCRIPT and is -1 before the first advance; step_timer counts the frames left in the
// current step; hints holds each hint's animation state.
struct HowtoState {
  std::array<int, PLAYER_SLOTS> saved_active{};
  int language = 0;
  int step = 0;
  int step_timer = 0;
  std::array<HowtoHintAnim, HOWTO_HINT_COUNT> hints{};
};

HowtoState howto;

// Moves to the next step; 0 when the script is over.
int advance_step() {
  // The caller must not already be on the end step; the end step closing the table keeps every
  // other increment inside it.
  const HowtoStep& s = SCRIPT[++howto.step];
  if (s.kind == HOWTO_END) return 0;
  howto.step_timer = HOWTO_STEP_FRAMES;
  if (s.kind == HOWTO_COMMAND) {
    // Clearing first leaves the CPU with only this step's command; caption steps leave the queue
    // as it was.
    cpu_queue_clear();
    cpu_queue_push(s.command);
  }
  return 1;
}

void start_hints() {
  for (int h = 0; h < HOWTO_HINT_COUNT; h++) {
    const ResId id = HOWTO_HINTS[h].picture;
    howto.hints[h] = HowtoHintAnim{id, 0, gfx_frame_count(id), 0, gfx_frame_duration(id), 0};
  }
}

// The step's caption and its count; 0 when the script is over.
int caption_frame() {
  const HowtoStep& s = SCRIPT[howto.step];
  // Any other kind, such as the end step, draws nothing and returns 1 without advancing.
  if (s.kind != HOWTO_CAPTION && s.kind != HOWTO_COMMAND) return 1;
  gfx_draw(CAPTION_X, CAPTION_Y, HOWTO_CAPTIONS[howto.language][s.caption]);
  // A step lasts HOWTO_STEP_FRAMES + 1 frames: the timer counts down to 0, and the frame that
  // finds it at 0 draws the old caption once more and advances.
  if (howto.step_timer > 0) {
    howto.step_timer--;
    return 1;
  }
  return advance_step();
}

// Each hint toggles between the step's two frames for it, drawn with its top-left corner at
// its place.
void hints_frame() {
  const HowtoStep& s = SCRIPT[howto.step];
  for (int h = 0; h < HOWTO_HINT_COUNT; h++) {
    HowtoHintAnim& a = howto.hints[h];
    // Each hint flips between its two frames for the current step every frame_delay + 1 frames, so
    // a new step's frames appear only at the hint's next flip; hints {1, 2} swing the stick
    // between left and right.
    if (++a.timer > a.frame_delay) {
      a.timer = 0;
      a.toggle ^= 1;
      a.frame = s.hint_frames[2 * h + a.toggle];
    }
    DrawParams p;
    p.sprite = gfx_get(a.sprite);
    p.frame = a.frame;
    // A hint whose picture is not loaded is not drawn, but its timer still runs.
    if (p.sprite) gfx_draw_ex(HOWTO_HINTS[h].x, HOWTO_HINTS[h].y, p, DRAW_NO_ANCHOR);
  }
}

}  // namespace

int howto_setup() {
  sys_set_scene(SCENE_HOWTO);
  gfx_enter_scene();
  howto = HowtoState{};
  for (int s = 0; s < PLAYER_SLOTS; s++) howto.saved_active[s] = player_slot_active(s);
  mode_set_howto_active(1);
  match_join(0);
  match_refresh_join_prompts();
  snd_play_scene_music(0);
  match_set_stage(HOWTO_MAP);
  match_set_map_id(HOWTO_MAP);
  if (!round_load(HOWTO_MAP)) {
    howto_restore();
    return 0;
  }
  round_match_start();
  round_start();
  const int language = settings_language();
  // Any language setting outside 0 and 1 falls back to 0, since the captions come in two
  // languages.
  howto.language = language >= 0 && language < LANGUAGES ? language : 0;
  // -1 so the first advance lands on step 0, a caption step, which queues nothing.
  howto.step = -1;
  advance_step();
  start_hints();
  return 1;
}

int howto_frame() {
  if (turn_requested()) turn_try_start();
  round_battle_frame();  // the script runs its course whatever the battle does
  // The scene restores itself when the script ends, so scene_howto does not restore again.
  if (!caption_frame()) {
    howto_restore();
    return 1;
  }
  hints_frame();
  gfx_draw(PLATE_X, PLATE_Y, HOWTO_TITLE_PLATE);
  attract_prompt_draw();
  return 0;
}

void howto_restore() {
  mode_set_howto_active(0);
  for (int s = 0; s < PLAYER_SLOTS; s++) player_set_slot_active(s, howto.saved_active[s]);
  round_clear_battle();
}

const HowtoStep& howto_script_step(int index) {
  // Out-of-range indexes give the end step.
  return SCRIPT[index >= 0 && index <= HOWTO_STEPS ? index : HOWTO_STEPS];
}
int howto_step_index() {
  return howto.step;
}
int howto_step_timer() {
  return howto.step_timer;
}
int howto_language() {
  return howto.language;
}
const HowtoHintAnim& howto_hint(int h) {
  // Out-of-range indexes give hint 0.
  return howto.hints[h >= 0 && h < HOWTO_HINT_COUNT ? h : 0];
}

int scene_howto() {
  if (!howto_setup()) return 0;
  for (;;) {
    // 1 only when the script ran to its end; a failed setup, a coin or a free-play start gives 0.
    if (howto_frame()) return 1;
    if (attract_frame_finish()) {
      howto_restore();
      return 0;
    }
    operator_menu_check();
  }
}
