// Shared set-up of the battle tests: a software renderer, a synthetic ground picture built from
// a column-height profile, pictures registered in the sprite cache, and every battle module
// reset to a fresh battle with two active players.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "assets/gfx.h"
#include "assets/ics.h"
#include "assets/ics_write.h"
#include "audio/snd.h"
#include "battle/control.h"
#include "battle/explosion.h"
#include "battle/map.h"
#include "battle/objects.h"
#include "battle/shell.h"
#include "battle/tank.h"
#include "battle/tank_move.h"
#include "cabinet/eeprom.h"
#include "cabinet/settings.h"
#include "core/mode.h"
#include "core/sequence.h"
#include "match/beam.h"
#include "match/camera.h"
#include "match/match.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/turn.h"
#include "match/weather.h"
#include "tests/support/software_renderer.h"

namespace battle_test {

constexpr ResId TEST_GROUND = 0xFC7E0001;
constexpr ResId TEST_BACKGROUND = 0xFC7E0002;
constexpr uint32_t GROUND_COLOUR = 0x40A040;

// Encodes pixels as an ICS picture and enters it in the sprite cache under id.
inline Sprite* register_picture(ResId id, const IcsImage& image, int keep) {
  std::vector<uint8_t> bytes = ics_write(image, ICS_ROWS_RAW);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Sprite* s = gfx_read_picture(gfx_renderer(), rw, id, keep);
  SDL_RWclose(rw);
  return s;
}

// A picture of n frames of 4 x 4 pixels with the given frame time and the anchor in the middle.
inline Sprite* register_animation(ResId id, int frames, int duration_ms) {
  IcsImage image;
  image.depth = 32;
  for (int i = 0; i < frames; i++) {
    IcsFrame f;
    f.width = f.height = 4;
    f.duration_ms = static_cast<uint32_t>(duration_ms);
    f.anchor_x = f.anchor_y = 2;
    f.pixels.assign(16, 0xFFFFFFFF);
    image.frames.push_back(f);
  }
  return register_picture(id, image, 0);
}

class BattleWorld : public SoftwareRendererTest {
 protected:
  void SetUp() override {
    SoftwareRendererTest::SetUp();
    if (HasFatalFailure()) return;
    game_connect();
    init_trig_tables();
    seed_random();
    settings_load();
    snd_set_game_sound(1);
    snd_sfx_log_clear();
    reset_battle();
  }

  void TearDown() override {
    for (int s = 0; s < PLAYER_SLOTS; s++) shell_clear(player_tank(s));
    terrain_attach(0, nullptr, 0, 0);
    SoftwareRendererTest::TearDown();
  }

  // World steps followed by the turn cycle acting on what they reported, as the battle frame
  // and the HUD step run them.
  static void step_crates() {
    obj_update_crates();
    turn_take_world_events();
  }
  static void step_tank(TankRecord* t) {
    tank_frame(t);
    turn_take_world_events();
  }
  static int step_tour() {
    const int running = camera_tour_step();
    turn_take_world_events();
    return running;
  }

  void reset_battle() {
    while (turn_take_event() >= 0) {
    }
    explosion_clear();
    obj_clear();
    beam_stop();
    shell_log_clear();
    explosion_log_clear();
    camera_reset();
    weather_clear_round(match_map_id());
    weather_set_wind(0, 0.0);
    turn_set_round_clock(60);  // a fresh round: sudden death is far off
    mode_set_cpu_turn_active(0);
    turn_set_requested(0);
    turn_set_timer_running(0);
    turn_set_current_slot(-1);
    turn_set_secs(15);
    player_reset_slots();
    player_set_slot_active(2, 0);
    for (int s = 0; s < PLAYER_SLOTS; s++) {
      PlayerRecord* p = player_record(s);
      *p = PlayerRecord{};
      p->state = PS_WAITING;
      p->tank.owner = p;
      for (int& item : p->tank.items) item = -1;
    }
    player_set_slot_active(0, 1);
    player_set_slot_active(1, 1);
  }

  // Ground whose column x is solid from world row surface(x) down to 719. The picture has
  // `height` rows (terrain_top = 720 - height).
  void make_ground(int height, const std::function<int(int)>& surface,
                   uint32_t colour = GROUND_COLOUR) {
    IcsImage image;
    image.depth = 24;
    image.has_key = 1;
    image.key = 0xFF0000;
    IcsFrame f;
    f.width = WORLD_WIDTH;
    f.height = static_cast<uint32_t>(height);
    f.pixels.assign(static_cast<size_t>(WORLD_WIDTH) * height, 0xFFFF0000);
    int top = WORLD_HEIGHT - height;
    for (int x = 0; x < WORLD_WIDTH; x++) {
      int s = surface(x);
      for (int row = 0; row < height; row++) {
        if (top + row >= s) f.pixels[static_cast<size_t>(row) * WORLD_WIDTH + x] = colour;
      }
    }
    image.frames.push_back(f);
    Sprite* ground = register_picture(TEST_GROUND, image, 1);
    ASSERT_NE(ground, nullptr);
    terrain_attach(TEST_GROUND, ground, height, TEST_BACKGROUND);
  }

  void flat_ground(int surface_row, int height = 320) {
    make_ground(height, [surface_row](int) { return surface_row; });
  }

  // Puts a tank of the given kind on the ground at column x (world row just above it).
  TankRecord* place(int slot, int kind, int x, int facing) {
    TankRecord* t = player_tank(slot);
    PlayerRecord* p = player_record(slot);
    t->owner = p;
    tank_init(t, kind);
    t->x = x;
    t->facing = facing;
    t->y = terrain_top();
    while (t->y < WORLD_HEIGHT && !terrain_solid_at(t->x, t->y)) t->y++;
    t->y--;
    t->prev_x = t->x;
    t->prev_y = t->y;
    t->falling = 0;
    tank_update_slope(t);
    tank_update_arc(t);
    return t;
  }

  // Hands a GAME LEVEL over as the settings store does.
  void set_game_level(int level) {
    eeprom_write_u8(EE_GAME_LEVEL, level);
    settings_load();
    snd_set_game_sound(1);
  }

  std::vector<int> sfx() const {
    int n = 0;
    const int* ids = snd_sfx_log(&n);
    return std::vector<int>(ids, ids + n);
  }

  int sfx_count(int id) const {
    int n = 0;
    for (int v : sfx()) n += v == id;
    return n;
  }
};

}  // namespace battle_test
