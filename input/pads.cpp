/*
 * Keeps up to INP_PLAYERS SDL joysticks or game controllers in the InputState slots and turns
 * their state into presses in each player's button table. pad_open starts SDL's controller part
 * when it can, loads the mapping files of two folders, adds an event watch and opens the devices
 * already present. The watch only raises the atomic rescan flag, and pad_update consumes it on its
 * own thread: it first empties the slots of pulled-out pads, then opens new devices into free
 * slots, then samples every slot. Sampling only sets down and never clears it. pad_close undoes
 * what the module flags say pad_open did.
 */
#include "input/pads.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "core/file_check.h"

namespace {

// A raw joystick's buttons 0 to 5 in order.
constexpr std::array<int, 6> RAW_BUTTONS = {BUTTON1, BUTTON2, BUTTON3, BUTTON4, START, COIN};

// A known pad's buttons by name.
struct NamedButton {
  // SDL's id for the button, as read by SDL_GameControllerGetButton.
  SDL_GameControllerButton pad;
  // Index into the player's button table that this button presses.
  int button;
};
// The d-pad is in this table, so a mapped pad needs no hat read, unlike sample_raw.
constexpr std::array<NamedButton, 10> NAMED_BUTTONS = {{
    {SDL_CONTROLLER_BUTTON_DPAD_UP, UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, RIGHT},
    {SDL_CONTROLLER_BUTTON_A, BUTTON1},
    {SDL_CONTROLLER_BUTTON_B, BUTTON2},
    {SDL_CONTROLLER_BUTTON_X, BUTTON3},
    {SDL_CONTROLLER_BUTTON_Y, BUTTON4},
    {SDL_CONTROLLER_BUTTON_START, START},
    {SDL_CONTROLLER_BUTTON_BACK, COIN},
}};

// Module-wide state shared by pad_open, pad_close, pad_update and the event watch.
struct PadModule {
  bool controller_part = false;  // SDL's controller part started by pad_open
  // True only between adding the watch in pad_open and removing it in pad_close, so pad_close
  // never removes a watch that was not added.
  bool watching = false;
  // Set by the event watch when a device comes in, which may happen on another thread.
  std::atomic<bool> rescan = false;
};

PadModule pads;

// Setting the flag is its only work, so every device is opened on the thread that calls
// pad_update.
int watch_devices(void*, SDL_Event* event) {
  if (event->type == SDL_JOYDEVICEADDED || event->type == SDL_CONTROLLERDEVICEADDED) {
    pads.rescan = true;
  }
  return 1;
}

// Compares instance ids, which stay with a device while it is attached, unlike device indices that
// shift as devices come and go.
int is_open(const InputState& st, SDL_JoystickID id) {
  for (SDL_Joystick* joy : st.joysticks) {
    if (joy && SDL_JoystickInstanceID(joy) == id) return 1;
  }
  return 0;
}

int free_slot(const InputState& st) {
  for (int p = 0; p < INP_PLAYERS; ++p) {
    if (!st.joysticks[p]) return p;
  }
  return -1;
}

// Uses the controller API only when the controller part runs and SDL has a mapping for the device.
// The controller's own joystick is stored too, so is_open and the attachment check work for both
// kinds. If the controller fails to open, the slot stays empty and no raw open is tried.
void open_device(InputState& st, int slot, int index) {
  if (pads.controller_part && SDL_IsGameController(index)) {
    st.controllers[slot] = SDL_GameControllerOpen(index);
    if (st.controllers[slot])
      st.joysticks[slot] = SDL_GameControllerGetJoystick(st.controllers[slot]);
    return;
  }
  st.joysticks[slot] = SDL_JoystickOpen(index);
}

// Device order decides: at start-up device 0 is player 1's and device 1 player 2's.
void plug_new(InputState& st) {
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    const int slot = free_slot(st);
    // With every slot taken, the remaining devices wait for a later rescan.
    if (slot < 0) return;
    // Open devices are skipped, so a rescan opens only new ones: with pad A in slot 0 and device B
    // added, B takes slot 1.
    if (!is_open(st, SDL_JoystickGetDeviceInstanceID(i))) open_device(st, slot, i);
  }
}

// The joystick of a controller belongs to it, so only the controller is closed.
void close_slot(InputState& st, int slot) {
  if (st.controllers[slot]) {
    SDL_GameControllerClose(st.controllers[slot]);
  } else if (st.joysticks[slot]) {
    SDL_JoystickClose(st.joysticks[slot]);
  }
  st.controllers[slot] = nullptr;
  st.joysticks[slot] = nullptr;
}

// Only values past INP_JOY_THRESHOLD either way press, so a resting stick presses nothing;
// negative y is up.
void press_stick(ButtonState* buttons, int x, int y) {
  if (x < -INP_JOY_THRESHOLD) buttons[LEFT].down = 1;
  if (x > INP_JOY_THRESHOLD) buttons[RIGHT].down = 1;
  if (y < -INP_JOY_THRESHOLD) buttons[UP].down = 1;
  if (y > INP_JOY_THRESHOLD) buttons[DOWN].down = 1;
}

// Each bit is tested alone, so a diagonal hat such as SDL_HAT_LEFTUP presses both LEFT and UP.
void press_hat(ButtonState* buttons, Uint8 hat) {
  if (hat & SDL_HAT_UP) buttons[UP].down = 1;
  if (hat & SDL_HAT_DOWN) buttons[DOWN].down = 1;
  if (hat & SDL_HAT_LEFT) buttons[LEFT].down = 1;
  if (hat & SDL_HAT_RIGHT) buttons[RIGHT].down = 1;
}

// For unmapped devices: axes 0 and 1 as the stick, buttons 0 to 5 as in RAW_BUTTONS, and hat 0
// when there is one.
void sample_raw(ButtonState* buttons, SDL_Joystick* joy) {
  press_stick(buttons, SDL_JoystickGetAxis(joy, 0), SDL_JoystickGetAxis(joy, 1));
  for (int i = 0; i < static_cast<int>(RAW_BUTTONS.size()); ++i) {
    if (SDL_JoystickGetButton(joy, i)) buttons[RAW_BUTTONS[i]].down = 1;
  }
  if (SDL_JoystickNumHats(joy) > 0) press_hat(buttons, SDL_JoystickGetHat(joy, 0));
}

void sample_named(ButtonState* buttons, SDL_GameController* pad) {
  press_stick(buttons, SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
              SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  for (const NamedButton& b : NAMED_BUTTONS) {
    if (SDL_GameControllerGetButton(pad, b.pad)) buttons[b.button].down = 1;
  }
}

// Reads at most the size bound plus one byte, so a file that grows while read is still caught.
int read_bounded(std::FILE* in, std::string& text) {
  text.resize(static_cast<size_t>(PAD_MAPPING_MAX_BYTES) + 1);
  const size_t n = std::fread(text.data(), 1, text.size(), in);
  // The error state is read before the resize so the result reflects the read itself.
  const bool failed = std::ferror(in) != 0;
  text.resize(n);
  // Getting more than the bound, at most one extra byte, means the file is too big.
  return !failed && n <= static_cast<size_t>(PAD_MAPPING_MAX_BYTES);
}

// Counts newline characters, so an unterminated last line is not counted: 8191 newlines plus a
// final line still pass the check below.
int count_lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

void load_folder(const std::string& folder) {
  // Without this, an empty folder would become "/" followed by the file name.
  if (folder.empty()) return;
  const char last = folder.back();
  // The result is dropped: a missing or refused file in either folder does not stop start-up.
  pad_load_mappings(folder + (last == '/' || last == '\\' ? "" : "/") + PAD_MAPPING_FILE);
}

}  // namespace

int pad_load_mappings(const std::string& path) {
  std::error_code ec;
  // Checking existence first is what makes a missing file return 0 rather than -1; the error_code
  // overload does not throw.
  if (!std::filesystem::exists(path, ec)) return 0;
  int64_t size = 0;
  std::FILE* in = file_open_regular(path.c_str(), &size);
  if (!in) return -1;
  std::string text;
  // The size found at open is checked first; read_bounded then checks the bytes actually read.
  const bool ok = size <= PAD_MAPPING_MAX_BYTES && read_bounded(in, text);
  std::fclose(in);
  if (!ok || count_lines(text) >= PAD_MAPPING_MAX_LINES) return -1;
  if (text.empty()) return 0;
  // The cast cannot overflow, as the text is at most PAD_MAPPING_MAX_BYTES long.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return -1;
  // Passing 1 makes SDL free rw, so it is not closed here.
  const int added = SDL_GameControllerAddMappingsFromRW(rw, 1);
  return added < 0 ? -1 : added;
}

void pad_open(InputState& st, const std::string& base_path, const std::string& pref_dir) {
  // Cleared before the watch exists, so only plug-ins after this call raise it.
  pads.rescan = false;
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  pads.controller_part = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (pads.controller_part) {
    load_folder(base_path);
    load_folder(pref_dir);
  }
  // The watch is added before the first scan, so a device arriving during plug_new is picked up by
  // the next pad_update.
  SDL_AddEventWatch(watch_devices, nullptr);
  pads.watching = true;
  plug_new(st);
}

void pad_close(InputState& st) {
  for (int p = 0; p < INP_PLAYERS; ++p) close_slot(st, p);
  if (pads.watching) SDL_DelEventWatch(watch_devices, nullptr);
  if (pads.controller_part) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pads.watching = false;
  pads.controller_part = false;
}

// Example: only player 2's pad pulled out returns 1 << 1, which is 2.
int pad_update(InputState& st) {
  int pulled = 0;
  for (int p = 0; p < INP_PLAYERS; ++p) {
    if (st.joysticks[p] && !SDL_JoystickGetAttached(st.joysticks[p])) {
      close_slot(st, p);
      pulled |= 1 << p;
      pads.rescan = true;  // a pad waiting for a slot takes this one
    }
  }
  // exchange reads and clears in one step, so a plug-in signalled while plug_new runs stays set
  // for the next frame instead of being lost.
  if (pads.rescan.exchange(false)) plug_new(st);
  for (int p = 0; p < INP_PLAYERS; ++p) {
    // Controllers are tested first because a controller's slot also holds its joystick.
    if (st.controllers[p]) {
      sample_named(st.buttons[p], st.controllers[p]);
    } else if (st.joysticks[p]) {
      sample_raw(st.buttons[p], st.joysticks[p]);
    }
  }
  return pulled;
}
