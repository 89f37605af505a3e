// Pads: the two players' joysticks and game controllers, opened at start-up and as they are
// plugged in, freed as they are pulled out, and sampled into the button table.
#pragma once

#include <string>

#include "input/inp_state.h"

// The community's mapping file, looked for beside the executable and in the preference folder.
constexpr const char* PAD_MAPPING_FILE = "gamecontrollerdb.txt";
// A mapping file past either bound is refused whole: the community file is a few hundred
// kilobytes in a few thousand lines, and SDL's cost grows with the square of the line count
// (8192 lines all for this platform take SDL under a second here).
constexpr int64_t PAD_MAPPING_MAX_BYTES = 2 * 1024 * 1024;
constexpr int PAD_MAPPING_MAX_LINES = 8192;

// By inp_create: starts SDL's controller part (which reads SDL_GAMECONTROLLERCONFIG itself),
// adds the mapping files of the two folders (an empty folder is skipped), starts watching for
// devices being plugged in and opens the first two. Does nothing when SDL's joystick part is
// not running.
void pad_open(InputState& state, const std::string& base_path, const std::string& pref_dir);
// By inp_destroy: closes every open pad, stops watching, stops the controller part.
void pad_close(InputState& state);
// By inp_poll, after the keyboard and touch: frees the slot of a pad that was pulled out (its
// buttons are then up in this frame's table), gives newly plugged pads the first free slots,
// then adds each open pad's buttons to its player's table. Returns a bit for each player whose
// pad was pulled out (1 << player).
int pad_update(InputState& state);
// Adds the mappings of one mapping file (SDL's text, one pad a line). Returns how many lines
// SDL took, 0 when there is no such file, -1 when it is refused (not a regular file, past a
// bound, unreadable).
int pad_load_mappings(const std::string& path);
