// Readers shared by the end-to-end journeys: long runs of the real scene sequence through the
// headless runner, read back scene by scene from the trace, the shots and EEPROM.bin.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "tests/support/headless.h"
#include "tests/support/png.h"

namespace e2e {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t RED = 0xFF0000;

// Sound and music ids the journeys listen for.
constexpr int SOUND_COIN = 0x101;
constexpr int SOUND_JOIN = 0x102;
constexpr int SOUND_COUNT = 261;  // a continue count
constexpr int SOUND_PLANE = 273;  // the supply plane bringing a crate
constexpr int MUSIC_JOIN = 32;
constexpr int MUSIC_SELECT = 33;
constexpr int MUSIC_MAPSELECT = 34;
constexpr int MUSIC_CONTINUE = 35;
constexpr int MUSIC_GAMEOVER = 36;
constexpr int MUSIC_SHOP = 37;
constexpr int MUSIC_ENDING = 38;
constexpr int MUSIC_TITLE = 39;

// Player states in the trace.
constexpr int PS_DEFEATED = 5;

// A run of frames that show the same scene.
struct Segment {
  std::string scene;
  int first;
  int frames;
};

inline std::vector<Segment> segments(const RunResult& r) {
  std::vector<Segment> out;
  for (const Json& f : r.frames) {
    const std::string& scene = f["scene"].text;
    if (out.empty() || out.back().scene != scene) out.push_back({scene, f["frame"].as_int(), 0});
    out.back().frames++;
  }
  return out;
}

// The scenes in the order they were shown, one entry per segment.
inline std::vector<std::string> scene_order(const RunResult& r) {
  std::vector<std::string> names;
  for (const Segment& s : segments(r)) names.push_back(s.scene);
  return names;
}

inline const Json& at(const RunResult& r, int frame) {
  return r.frames[static_cast<size_t>(frame)];
}
inline std::string scene_at(const RunResult& r, int frame) {
  return at(r, frame)["scene"].text;
}

// The first frame from `from` on that shows the scene, or -1.
inline int first_of(const RunResult& r, const char* scene, int from = 0) {
  for (const Json& f : r.frames)
    if (f["frame"].as_int() >= from && f["scene"].text == scene) return f["frame"].as_int();
  return -1;
}

inline bool in_battle(const Json& f) {
  return f["scene"].text == "battle" && f.has("battle");
}
inline const Json& slot_of(const Json& f, int slot) {
  return f["battle"]["slots"][static_cast<size_t>(slot)];
}
inline const Json& tank_of(const Json& f, int slot) {
  return slot_of(f, slot)["tank"];
}
inline std::vector<int> items_of(const Json& f, int slot) {
  std::vector<int> v;
  for (const Json& i : tank_of(f, slot)["items"].items) v.push_back(i.as_int());
  return v;
}

inline bool sfx_has(const Json& f, int id) {
  for (const Json& s : f["sfx"].items)
    if (s.as_int() == id) return true;
  return false;
}

// "F tap KEY" every `every` frames from `from` up to `to`.
inline std::string taps(const char* key, int from, int to, int every) {
  std::string s;
  for (int f = from; f < to; f += every) s += std::to_string(f) + " tap " + key + "\n";
  return s;
}

// The EEPROM.bin a run left in its preference folder.
inline std::vector<uint8_t> stored(const RunResult& r) {
  const std::string bytes = read_file(r.dir + "/prefs/" + EEPROM_FILE_NAME);
  return {bytes.begin(), bytes.end()};
}

// A signed 32-bit counter of the store, low byte first.
inline int32_t counter(const std::vector<uint8_t>& e, int offset) {
  if (e.size() < static_cast<size_t>(offset) + 4) return -1;
  return static_cast<int32_t>(e[offset] | e[offset + 1] << 8 | e[offset + 2] << 16 |
                              static_cast<uint32_t>(e[offset + 3]) << 24);
}

inline Picture shot(const RunResult& r, const std::string& name) {
  Picture p;
  EXPECT_TRUE(load_picture(r.dir + "/" + name, p)) << name;
  return p;
}

// Distinct colours in a picture: a black or single-colour frame has one.
inline int colours(const Picture& p) {
  std::vector<uint32_t> seen;
  for (uint32_t c : p.px) {
    bool known = false;
    for (uint32_t s : seen) known |= s == c;
    if (!known) seen.push_back(c);
    if (seen.size() > 16) break;
  }
  return static_cast<int>(seen.size());
}

// A shot that shows a drawn scene: 320 x 240, not black, more than a couple of colours.
inline void expect_drawn(const RunResult& r, const std::string& name) {
  const Picture p = shot(r, name);
  EXPECT_EQ(p.w, 320) << name;
  EXPECT_EQ(p.h, 240) << name;
  EXPECT_GT(p.brightness(), 8.0) << name << " is black";
  EXPECT_GT(colours(p), 4) << name << " is a flat fill";
}

// A shot the journey asked for: the scene the trace names at its frame, and drawn.
struct SceneShot {
  const char* file;
  int frame;
  const char* scene;
};
inline void expect_scene_shots(const RunResult& r, const std::vector<SceneShot>& shots) {
  for (const SceneShot& s : shots) {
    SCOPED_TRACE(s.file);
    ASSERT_EQ(scene_at(r, s.frame), s.scene);
    expect_drawn(r, s.file);
  }
}

// The bookkeeping counters the run left in EEPROM.bin.
inline void expect_counters(const RunResult& r, int coins, int credits, int plays) {
  const std::vector<uint8_t> e = stored(r);
  ASSERT_EQ(e.size(), static_cast<size_t>(EEPROM_SIZE));
  EXPECT_EQ(counter(e, EE_COIN_COUNTER), coins);
  EXPECT_EQ(counter(e, EE_CREDITS_COUNTER), credits);
  EXPECT_EQ(counter(e, EE_PLAY_COUNTER), plays);
  EXPECT_EQ(counter(e, EE_SERVICE_CREDITS_COUNTER), 0);
}

inline void expect_nothing_missing(const RunResult& r) {
  EXPECT_NE(r.out.find("missing: 0\n"), std::string::npos) << r.out;
}

}  // namespace e2e
