// Shared set-up of the match-flow tests: the battle world of the battle tests plus solid test
// pictures under the game's own ids, the screen read back, and the match settings.
#pragma once

#include <SDL.h>

#include <vector>

#include "core/mode.h"
#include "tests/support/battle_fixture.h"

namespace match_test {

class MatchWorld : public battle_test::BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    set_victories(1);
    clear_screen();
  }

  void TearDown() override {
    mode_set_demo_active(0);
    mode_set_howto_active(0);
    eeprom_write_u8(EE_VICTORIES_TO_WIN, 0);
    eeprom_write_u8(EE_PLAY_TIME, 1);
    settings_load();
    BattleWorld::TearDown();
  }

  // VICTORIES TO WIN as round wins (1..3), handed over as the settings store does.
  void set_victories(int wins) {
    eeprom_write_u8(EE_VICTORIES_TO_WIN, static_cast<uint8_t>(wins - 1));
    settings_load();
    snd_set_game_sound(1);
  }

  // A one-frame picture of w x h pixels in one colour, anchored at its top-left corner.
  static Sprite* solid(ResId id, int w, int h, uint32_t rgb, int frames = 1) {
    IcsImage image;
    image.depth = 32;
    for (int i = 0; i < frames; i++) {
      IcsFrame f;
      f.width = static_cast<uint32_t>(w);
      f.height = static_cast<uint32_t>(h);
      f.duration_ms = 17;
      f.pixels.assign(static_cast<size_t>(w) * h, 0xFF000000u | rgb);
      image.frames.push_back(f);
    }
    return battle_test::register_picture(id, image, 0);
  }

  // Times the effect id was played since the log was cleared (read straight from the log).
  static int played(int id) {
    int n = 0;
    const int* ids = snd_sfx_log(&n);
    int times = 0;
    for (int i = 0; i < n; i++) times += ids[i] == id;
    return times;
  }

  void clear_screen() {
    SDL_FillRect(target, nullptr, 0);
    screen.clear();
  }

  // Reads the whole target back; pixel(x, y) is 0xRRGGBB.
  void read_screen() {
    screen.assign(320 * 240, 0);
    ASSERT_EQ(
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, screen.data(), 320 * 4),
        0);
  }
  uint32_t pixel(int x, int y) const {
    return screen.empty() ? 0 : screen[static_cast<size_t>(y) * 320 + x] & 0xFFFFFF;
  }
  // Pixels of exactly this colour in the row y from x0 up to (not including) x1.
  int count_in_row(int y, int x0, int x1, uint32_t rgb) const {
    int n = 0;
    for (int x = x0; x < x1; x++) n += pixel(x, y) == rgb;
    return n;
  }
  // Clears, runs f, reads back: the picture f drew this frame.
  template <typename F>
  void frame(F f) {
    clear_screen();
    f();
    read_screen();
  }

  std::vector<uint32_t> screen;
};

}  // namespace match_test
