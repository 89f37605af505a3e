// The how-to-play demonstration: slot 0 alone on map 9, played by a 23-step script through the
// CPU command queue, with a caption and button hints for every step.
#pragma once

#include <array>
#include <cstdint>

#include "assets/res.h"
#include "battle/tank.h"

// What a script step does.
enum HowtoStepKind : int8_t {
  HOWTO_END = 0,      // end of the script
  HOWTO_CAPTION = 1,  // a caption only
  HOWTO_COMMAND = 2,  // a caption and one command for the tank
};

constexpr int HOWTO_STEPS = 23;         // steps before the end mark
constexpr int HOWTO_STEP_FRAMES = 200;  // counted down; the step is left on the frame after
constexpr int HOWTO_MAP = 9;
constexpr int HOWTO_HINT_COUNT = 3;

// One step of the script: its caption, the two frames each hint toggles between, and the
// command given to the tank (kind 2 only).
struct HowtoStep {
  int8_t kind;
  int8_t caption;  // 0..9
  std::array<uint8_t, 2 * HOWTO_HINT_COUNT> hint_frames;
  CpuCommand command;
};

// One hint animation: it toggles between the step's two frames at the picture's frame delay.
struct HowtoHintAnim {
  ResId sprite;
  int32_t frame;
  int32_t frame_count;
  int32_t timer;
  int32_t frame_delay;
  int32_t toggle;  // 0 or 1
};

// The scene: 1 when the script has run to its end, 0 when a coin bought a credit, in free play
// when BUTTON1 is held, or when the battle could not be set up.
int scene_howto();

// --- The scene's steps, run by scene_howto (and by tests) ----------------------------------

// Entry: saves the slots, joins slot 0 alone on map 9 and points at the first step; 0
// (everything put back) when the battle cannot be set up.
int howto_setup();
// One frame's battle, caption, hints, plate and prompt; 1 when the script is over (everything
// is put back then, and the frame is not shown).
int howto_frame();
// Every ending: the flag off, the slots as they were, the battle cleared.
void howto_restore();

// Read by tests.
const HowtoStep& howto_script_step(int index);
int howto_step_index();
int howto_step_timer();
int howto_language();
const HowtoHintAnim& howto_hint(int h);
