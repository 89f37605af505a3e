/*
 * Turns a headless script's text into a frame-ordered list of input actions. script_parse reads it
 * line by line, drops everything from '#' on, splits the rest into words and hands them to
 * parse_line. parse_line checks the frame number and dispatches by verb to the key, joystick and
 * pad parsers. The first line not understood clears every action and is reported by its number and
 * text. A stable sort then orders the actions by frame while keeping each frame's lines in script
 * order.
 */
#include "tools/headless/script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

// Frames and hold times stay within what --frames accepts, so a frame plus its hold never
// overflows.
constexpr int MAX_SCRIPT_FRAME = 1000000000;

// Any run of spaces or tabs separates words, so no empty words appear.
std::vector<std::string> split_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Fails on trailing text ("12x" leaves ptr short of end), a leading '+', or a value outside int.
bool parse_int(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string join(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) {
    if (!s.empty()) s += ' ';
    s += words[i];
  }
  return s;
}

SDL_Scancode key_named(const std::string& name) {
  return name.empty() ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromName(name.c_str());
}

// Reads "KEY" or, for tap, "KEY [H]": key names may hold spaces ("Keypad 8", "Left Alt").
bool parse_key(const std::vector<std::string>& w, bool allow_hold, SDL_Scancode& key, int& hold) {
  hold = 1;
  // The last word counts as a hold only when the words before it name a key. For example, "0 tap
  // Left Alt 4" gives key "Left Alt" with hold 4. Otherwise every word from the third on is the
  // key name.
  if (allow_hold && w.size() > 3) {
    int h = 0;
    const SDL_Scancode shorter = key_named(join(w, 2, w.size() - 1));
    if (parse_int(w.back(), h) && shorter != SDL_SCANCODE_UNKNOWN) {
      // An out-of-range hold rejects the line instead of being read as part of the key name.
      if (h < 1 || h > MAX_SCRIPT_FRAME) return false;
      key = shorter;
      hold = h;
      return true;
    }
  }
  key = key_named(join(w, 2, w.size()));
  return key != SDL_SCANCODE_UNKNOWN;
}

bool parse_joy(const std::vector<std::string>& w, int frame, ScriptAction& a) {
  int j = 0, index = 0;
  // Exactly six words: frame, "joy", J (0 or 1), "button" or "axis", a non-negative index, and a
  // value.
  if (w.size() != 6 || !parse_int(w[2], j) || j < 0 || j > 1 || !parse_int(w[4], index) ||
      index < 0) {
    return false;
  }
  a = ScriptAction{};
  a.frame = frame;
  a.joystick = j;
  a.index = index;
  if (w[3] == "button") {
    if (w[5] != "down" && w[5] != "up") return false;
    a.op = ScriptOp::JOY_BUTTON;
    a.value = w[5] == "down" ? 1 : 0;
    return true;
  }
  if (w[3] == "axis") {
    int v = 0;
    // Limited to the range an Sint16 axis can hold.
    if (!parse_int(w[5], v) || v < -32768 || v > 32767) return false;
    a.op = ScriptOp::JOY_AXIS;
    a.value = v;
    return true;
  }
  return false;
}

// "centered", "up", ... "rightdown" as SDL's hat bits.
struct HatName {
  const char* name;
  int value;
};
constexpr HatName HAT_NAMES[] = {
    {"centered", SDL_HAT_CENTERED}, {"up", SDL_HAT_UP},           {"down", SDL_HAT_DOWN},
    {"left", SDL_HAT_LEFT},         {"right", SDL_HAT_RIGHT},     {"leftup", SDL_HAT_LEFTUP},
    {"leftdown", SDL_HAT_LEFTDOWN}, {"rightup", SDL_HAT_RIGHTUP}, {"rightdown", SDL_HAT_RIGHTDOWN},
};

bool parse_hat(const std::string& name, int& value) {
  for (const HatName& h : HAT_NAMES) {
    if (name == h.name) {
      value = h.value;
      return true;
    }
  }
  return false;
}

// "button NAME down|up", "axis NAME V" or "hat DIR": the words after "pad J".
bool parse_pad_input(const std::vector<std::string>& w, ScriptAction& a) {
  if (w[3] == "button" && w.size() == 6 && (w[5] == "down" || w[5] == "up")) {
    a.op = ScriptOp::PAD_BUTTON;
    // Unknown names give a negative index, which the range check rejects along with buttons past
    // SCRIPT_PAD_BUTTONS.
    a.index = SDL_GameControllerGetButtonFromString(w[4].c_str());
    a.value = w[5] == "down" ? 1 : 0;
    return a.index >= 0 && a.index < SCRIPT_PAD_BUTTONS;
  }
  if (w[3] == "axis" && w.size() == 6) {
    a.op = ScriptOp::PAD_AXIS;
    a.index = SDL_GameControllerGetAxisFromString(w[4].c_str());
    // parse_int writes straight into a.value, so the range check has to come after it.
    return a.index >= 0 && a.index < SCRIPT_PAD_AXES && parse_int(w[5], a.value) &&
           a.value >= -32768 && a.value <= 32767;
  }
  if (w[3] == "hat" && w.size() == 5) {
    a.op = ScriptOp::PAD_HAT;
    return parse_hat(w[4], a.value);
  }
  return false;
}

bool parse_pad(const std::vector<std::string>& w, int frame, ScriptAction& a) {
  int j = 0;
  if (w.size() < 4 || !parse_int(w[2], j) || j < 0 || j > 1) return false;
  a = ScriptAction{};
  a.frame = frame;
  a.joystick = j;
  if (w[3] == "plug" && (w.size() == 4 || (w.size() == 5 && w[4] == "raw"))) {
    a.op = ScriptOp::PAD_PLUG;
    // Only the five-word "plug raw" form sets 1, which plug_pad reads as the raw stick kind.
    a.value = w.size() == 5 ? 1 : 0;
    return true;
  }
  if (w[3] == "unplug" && w.size() == 4) {
    a.op = ScriptOp::PAD_UNPLUG;
    return true;
  }
  return parse_pad_input(w, a);
}

// One line into zero, one or two actions; false when the line is not understood.
bool parse_line(const std::vector<std::string>& w, std::vector<ScriptAction>& out) {
  int frame = 0;
  // The frame is limited to 0..MAX_SCRIPT_FRAME, so frame plus hold stays within int.
  if (w.size() < 2 || !parse_int(w[0], frame) || frame < 0 || frame > MAX_SCRIPT_FRAME) {
    return false;
  }
  const std::string& verb = w[1];
  ScriptAction a;
  a.frame = frame;
  if (verb == "quit" && w.size() == 2) {
    a.op = ScriptOp::QUIT;
  } else if (verb == "shot" && w.size() == 3) {
    a.op = ScriptOp::SHOT;
    a.file = w[2];
  } else if (verb == "down" || verb == "up") {
    int hold = 1;
    if (!parse_key(w, false, a.key, hold)) return false;
    a.op = verb == "down" ? ScriptOp::KEY_DOWN : ScriptOp::KEY_UP;
  } else if (verb == "tap") {
    int hold = 1;
    if (!parse_key(w, true, a.key, hold)) return false;
    // A tap becomes two actions. "10 tap Return 3" gives a key down at frame 10 and a key up at
    // frame 13.
    a.op = ScriptOp::KEY_DOWN;
    out.push_back(a);
    a.op = ScriptOp::KEY_UP;
    a.frame = frame + hold;
  } else if (verb == "joy") {
    if (!parse_joy(w, frame, a)) return false;
  } else if (verb == "pad") {
    if (!parse_pad(w, frame, a)) return false;
  } else if (verb == "stage" && w.size() == 3) {
    // Test-only: jumps the game to stage N (1..13) so late stages can be reached quickly.
    if (!parse_int(w[2], a.value) || a.value < 1 || a.value > 13) return false;
    a.op = ScriptOp::STAGE;
  } else {
    return false;
  }
  out.push_back(a);
  return true;
}

}  // namespace

ScriptResult script_parse(const std::string& text) {
  ScriptResult result;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // A '#' starts a comment anywhere on a line, so no key name can contain one.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const std::vector<std::string> words = split_words(line);
    if (words.empty()) continue;
    if (!parse_line(words, result.actions)) {
      result.error_line = number;
      result.error = line;
      // The actions are cleared so that a failed parse never yields part of a script.
      result.actions.clear();
      return result;
    }
  }
  // The sort must be stable: a down and an up on the same frame keep their written order.
  std::stable_sort(result.actions.begin(), result.actions.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
  return result;
}
