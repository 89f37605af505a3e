// Shared set-up of the demonstration tests: a scripted keyboard whose every poll can look at the
// game, a software renderer, a small archive (flat ground for every map, plus whatever pictures
// a test adds), and the match, credit and sound state of a cabinet just switched on.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "assets/gfx.h"
#include "assets/ics_write.h"
#include "assets/res.h"
#include "audio/snd.h"
#include "battle/map.h"
#include "cabinet/credits.h"
#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "core/mode.h"
#include "core/platform.h"
#include "core/sequence.h"
#include "input/inp.h"
#include "input/inp_state.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/round.h"
#include "tests/support/archive.h"

namespace attract_test {

// The scripted keyboard: a key is down for the polls in [from, to).
struct KeySpan {
  SDL_Scancode key;
  int from, to;
};

struct Keyboard {
  std::vector<KeySpan> script;
  std::array<uint8_t, SDL_NUM_SCANCODES> keys{};
  int polls = 0;
  // Called at every poll, after the frame was drawn and before it is shown.
  std::function<void(int poll)> watch;
};

inline Keyboard keyboard;

inline const uint8_t* scripted_keys(int* count) {
  Keyboard& k = keyboard;
  if (k.watch) k.watch(k.polls);
  k.keys.fill(0);
  for (const KeySpan& s : k.script) {
    if (k.polls >= s.from && k.polls < s.to) k.keys[s.key] = 1;
  }
  k.polls++;
  *count = static_cast<int>(k.keys.size());
  return k.keys.data();
}

constexpr uint32_t OPAQUE = 0xFF000000;
constexpr uint32_t GROUND = 0x40A040;
constexpr int GROUND_ROWS = 40;  // the ground's top is 40 rows above the world's bottom

inline IcsFrame solid_frame(int w, int h, uint32_t rgb, int ms = 0) {
  IcsFrame f;
  f.width = static_cast<uint32_t>(w);
  f.height = static_cast<uint32_t>(h);
  f.duration_ms = static_cast<uint32_t>(ms);
  f.pixels.assign(static_cast<size_t>(w) * h, OPAQUE | rgb);
  return f;
}

inline std::vector<uint8_t> picture(const std::vector<IcsFrame>& frames) {
  IcsImage image;
  image.frames = frames;
  return ics_write(image, ICS_ROWS_RAW);
}

using Entries = std::map<uint32_t, std::vector<uint8_t>>;

// Flat ground for every map: each picture is only GROUND_ROWS high, so every column is solid
// from world row 680 down.
inline Entries ground_pictures() {
  Entries e;
  const std::vector<uint8_t> ground = picture({solid_frame(WORLD_WIDTH, GROUND_ROWS, GROUND)});
  for (const MapEntry& m : MAP_TABLE) e[m.ground] = ground;
  return e;
}

class AttractWorld : public ::testing::Test {
 protected:
  // Pictures a test adds to the archive beside the ground.
  virtual Entries extra_pictures() { return {}; }

  void SetUp() override {
    keyboard = Keyboard{};
    PlatformSeams s;
    s.key_state = &scripted_keys;
    plat_install(s);
    ASSERT_NE(inp_create(nullptr), nullptr);
    game_connect();
    target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    gfx_set_renderer(renderer);
    Entries entries = ground_pictures();
    for (auto& [id, bytes] : extra_pictures()) entries[id] = std::move(bytes);
    ASSERT_TRUE(open_test_archive(entries));
    init_trig_tables();
    seed_random();
    settings_write_defaults();
    settings_load();
    credits_reset();
    credit_set_free_play(0);
    credit_set_coins_per_credit(1);
    snd_set_game_sound(1);
    snd_set_demo_sound(1);
    snd_sfx_log_clear();
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    player_reset_slots();
    player_set_slot_active(CPU_SLOT, 0);
  }

  void TearDown() override {
    round_clear_battle();
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    for (int s = 0; s < PLAYER_SLOTS; s++) player_set_slot_active(s, 0);
    inp_destroy();
    plat_install(PlatformSeams{});
    settings_write_defaults();
    settings_load();
    credits_reset();
    snd_stop_music();
    res_close();
    gfx_release_all();
    gfx_set_renderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  static void hold(SDL_Scancode key, int from, int frames) {
    keyboard.script.push_back({key, from, from + frames});
  }
  uint32_t pixel(int x, int y) const {
    SDL_RenderFlush(renderer);
    const auto* row = static_cast<const uint32_t*>(target->pixels) + y * target->pitch / 4;
    return row[x] & 0xFFFFFF;
  }
  // Effect ids handed to the mixer since the last call.
  static std::vector<int> take_sfx() {
    int count = 0;
    const int* ids = snd_sfx_log(&count);
    std::vector<int> out(ids, ids + count);
    snd_sfx_log_clear();
    return out;
  }

  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// Player 1's BUTTON3 and BUTTON4 held at poll `at` open the operator menus; Up wraps the cursor
// to "4. EXIT" and BUTTON1 takes it, which closes them again.
inline void operator_visit(int at) {
  keyboard.script.push_back({SDL_SCANCODE_D, at, at + 2});
  keyboard.script.push_back({SDL_SCANCODE_F, at, at + 2});
  keyboard.script.push_back({SDL_SCANCODE_UP, at + 10, at + 11});
  keyboard.script.push_back({SDL_SCANCODE_A, at + 20, at + 21});
}

}  // namespace attract_test
