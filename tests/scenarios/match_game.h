// Two-player games through the real scenes for the match scenarios: the script that brings two
// humans into a battle (coins, START, selection, shop, map selection) and readers of the
// trace's battle object.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/headless.h"

namespace match_game {

// Player 1 drops two coins; player 2 presses START first and player 1 some seconds later (so
// the join times differ and player 2, slot 1, moves first). Both take the character under the
// cursor (player 1 moves right `kind_steps` times first), both leave the shop at once (the
// cursor wraps left onto the exit), and player 2, the earlier joiner, picks the map
// `map_steps` to the right of the first.
inline std::string two_player_prefix(int map_steps = 0, int kind_steps = 0) {
  std::string s =
      "# two coins, player 2 starts, player 1 joins in the selection\n"
      "50 tap 5\n60 tap 5\n80 tap 2\n300 tap 1\n";
  for (int k = 0; k < kind_steps; k++) s += std::to_string(320 + 6 * k) + " tap Right\n";
  s += "# characters, then out of the shop through the exit cell\n";
  s += "400 tap A\n410 tap Keypad 1\n600 tap Left\n610 tap A\n620 tap Keypad 4\n630 tap Keypad 1\n";
  s += "# player 2 chooses the map\n";
  for (int k = 0; k < map_steps; k++) s += std::to_string(680 + 3 * k) + " tap Keypad 6\n";
  s += "720 tap Keypad 1\n";
  return s;
}

inline const Json& battle_of(const Json& frame) {
  return frame["battle"];
}
inline bool in_battle(const Json& frame) {
  return frame["scene"].text == "battle" && frame.has("battle");
}
inline const Json& slot_of(const Json& frame, int slot) {
  return frame["battle"]["slots"][static_cast<size_t>(slot)];
}

// The first frame of the first battle, or -1.
inline int battle_start(const RunResult& r) {
  for (const Json& f : r.frames) {
    if (in_battle(f)) return f["frame"].as_int();
  }
  return -1;
}

// The frame on which the battle of a prefix starts; run once per prefix and remembered.
inline int battle_start_of(const std::string& prefix, const std::vector<std::string>& args = {},
                           const std::vector<uint8_t>* eeprom = nullptr) {
  static std::map<std::string, int> known;
  auto it = known.find(prefix);
  if (it != known.end()) return it->second;
  std::vector<std::string> a = args;
  a.insert(a.end(), {"--frames", "1200"});
  RunResult r = run_headless(prefix, a, eeprom);
  int start = battle_start(r);
  known[prefix] = start;
  return start;
}

// Frames at which a turn was set up (the timer starts running for a slot), in order, with
// the slot; the frame lists the turn as it stands after that frame.
struct TurnStart {
  int frame;
  int slot;
};
inline std::vector<TurnStart> turn_starts(const RunResult& r, int from = 0, int to = 1 << 30) {
  std::vector<TurnStart> starts;
  int running = 0;
  for (const Json& f : r.frames) {
    int frame = f["frame"].as_int();
    if (!in_battle(f)) {
      running = 0;
      continue;
    }
    int now = battle_of(f)["timer_running"].as_int();
    // A turn starts with its timer; in sudden death the timer starts later, with the banner gone.
    if (now && !running && frame >= from && frame < to &&
        battle_of(f)["turn_secs"].as_int() == 15) {
      starts.push_back({frame, battle_of(f)["current_slot"].as_int()});
    }
    running = now;
  }
  return starts;
}

// "F tap KEY" lines every `every` frames from `from` up to `to`.
inline std::string taps(const char* key, int from, int to, int every) {
  std::string s;
  for (int f = from; f < to; f += every) s += std::to_string(f) + " tap " + key + "\n";
  return s;
}

// Both players press their FIRE button every four frames: whoever's turn it is arms the button
// and fires at once at the lowest power, so the shell falls back onto its own tank.
inline std::string both_fire_at_once(int from, int to) {
  return "# both players fire at once at the lowest power, turn after turn\n" +
         taps("A", from, to, 4) + taps("Keypad 1", from + 2, to, 4);
}

// The first frame from `from` on where a slot is in the player state, or -1.
inline int first_state(const RunResult& r, int state, int from = 0) {
  for (const Json& f : r.frames) {
    if (f["frame"].as_int() < from || !in_battle(f)) continue;
    for (int s = 0; s < 3; s++) {
      if (slot_of(f, s)["active"].as_int() && slot_of(f, s)["state"].as_int() == state) {
        return f["frame"].as_int();
      }
    }
  }
  return -1;
}

// The ids listed after "missing: N" that are pictures (sounds and music have ids up to 511).
inline std::vector<std::string> missing_pictures(const std::string& out) {
  std::vector<std::string> ids;
  size_t at = out.find("missing: ");
  if (at == std::string::npos) return {"<no missing line>"};
  size_t end = out.find('\n', at);
  std::string line =
      out.substr(at + 9, end == std::string::npos ? std::string::npos : end - at - 9);
  size_t pos = line.find(' ');
  while (pos != std::string::npos) {
    size_t next = line.find(' ', pos + 1);
    std::string id =
        line.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
    if (!id.empty() && std::stoul(id, nullptr, 16) > 511) ids.push_back(id);
    pos = next;
  }
  return ids;
}

// The missing picture ids, space-separated ("" when none is missing).
inline std::string joined_missing(const std::string& out) {
  std::string s;
  for (const std::string& id : missing_pictures(out)) s += id + " ";
  return s;
}

}  // namespace match_game
