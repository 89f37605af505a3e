// The runner's input script: one timed command per line.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

enum class ScriptOp { KEY_DOWN, KEY_UP, QUIT, SHOT, JOY_BUTTON, JOY_AXIS, STAGE };

struct ScriptAction {
  int frame = 0;
  ScriptOp op = ScriptOp::QUIT;
  SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
  int joystick = 0;
  int index = 0;  // button or axis number
  int value = 0;  // 1/0 for a button, -32768..32767 for an axis, the stage number for STAGE
  std::string file;
};

struct ScriptResult {
  std::vector<ScriptAction> actions;  // sorted by frame, script order kept within a frame
  int error_line = 0;                 // 0 when the script is good
  std::string error;
};

// Parses script text; `tap` becomes a down and an up action.
ScriptResult script_parse(const std::string& text);
