// The runner's input script: one timed command per line.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

enum class ScriptOp {
  KEY_DOWN,
  KEY_UP,
  QUIT,
  SHOT,
  JOY_BUTTON,
  JOY_AXIS,
  STAGE,
  PAD_PLUG,
  PAD_UNPLUG,
  PAD_BUTTON,
  PAD_AXIS,
  PAD_HAT
};

// A scripted pad's layout: SDL's controller buttons and axes in SDL's order, and one hat.
constexpr int SCRIPT_PAD_BUTTONS = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int SCRIPT_PAD_AXES = SDL_CONTROLLER_AXIS_MAX;
// Its USB ids (the open vendor id 0x1209), so a mapping file can name the raw kind.
constexpr Uint16 SCRIPT_PAD_VENDOR = 0x1209;
constexpr Uint16 SCRIPT_PAD_PRODUCT = 0x7401;
constexpr Uint16 SCRIPT_STICK_PRODUCT = 0x7402;

struct ScriptAction {
  int frame = 0;
  ScriptOp op = ScriptOp::QUIT;
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
  int joystick = 0;  // the joystick or pad J
  int index = 0;     // button or axis number
  // 1/0 for a button, -32768..32767 for an axis, the stage number for STAGE, SDL's hat bits for
  // PAD_HAT, 1 for a raw PAD_PLUG
  int value = 0;
  std::string file;
};

struct ScriptResult {
  std::vector<ScriptAction> actions;  // sorted by frame, script order kept within a frame
  int error_line = 0;                 // 0 when the script is good
  std::string error;
};

// Parses script text; `tap` becomes a down and an up action.
ScriptResult script_parse(const std::string& text);
