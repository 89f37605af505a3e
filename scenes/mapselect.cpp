#include "scenes/mapselect.h"

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/control.h"
#include "cabinet/credits.h"
#include "core/poll.h"
#include "core/sys.h"
#include "input/inp.h"
#include "match/join.h"
#include "match/match.h"
#include "match/players.h"
#include "scenes/mapselect_art.h"
#include "scenes/select.h"
#include "scenes/select_art.h"

namespace {

constexpr int SFX_MOVE = 259;
constexpr int SFX_PICK = 260;
constexpr int MUSIC_MAPSELECT = 34;

constexpr int START_SECONDS = 20;
constexpr int SECOND_FRAMES = 60;  // the frame counter passes this once a second (61 frames)
constexpr int PLATE_STEPS = 30;
constexpr int PLATE_Y = MAPSELECT_PLATE_Y;
constexpr int NAME_X = MAPSELECT_NAME_X;
constexpr int NAME_Y = MAPSELECT_NAME_Y;
constexpr int PREVIEW_CX = 160;
constexpr int PREVIEW_CY = 181;
constexpr int SECONDS_X = 280;
constexpr int SECONDS_Y = 10;
static_assert(MAP_NAMES.size() == MAPSELECT_MAPS + 1 && MAP_PREVIEWS.size() == MAPSELECT_MAPS);

// (1 - 0.875^n) x 8: the distance a step of 1 covers when it shrinks by 7/8 over n frames.
constexpr double ease_span(int n) {
  double p = 1.0;
  for (int i = 0; i < n; i++) p *= 0.875;
  return (1.0 - p) * 8.0;
}

struct MapSelectState {
  int chooser = 0;
  int choice = 0;
  int preview = 0;
  int shown = 0;  // the map whose preview this frame drew while the choice was random
  int shown_random = 0;
  int picked = 0;  // used for every round of the match, until the next map selection
  int ready = 0;
  int plate_x = -MAPSELECT_PLATE_W;
  double plate_xf = -MAPSELECT_PLATE_W;
  double plate_step = 0.0;
  int plate_steps = PLATE_STEPS;
  int seconds = START_SECONDS;
  int frame = 0;
};

MapSelectState ms;

// The map the random choice stands on: the preview on screen in this frame.
int random_pick() {
  return ms.shown_random ? ms.shown : ms.preview;
}

void pick() {
  ms.picked = ms.choice == MAPSELECT_RANDOM ? random_pick() : ms.choice;
  snd_play_sfx(SFX_PICK);
}

void draw_preview() {
  int map = ms.choice;
  ms.shown_random = 0;
  if (ms.choice == MAPSELECT_RANDOM) {
    map = ms.preview;
    ms.shown = map;
    ms.shown_random = 1;
    // The random choice flips through every map, one a frame.
    ms.preview = (ms.preview + 1) % MAPSELECT_MAPS;
  }
  const ResId id = MAP_PREVIEWS[map];
  gfx_draw(PREVIEW_CX - gfx_width(id) / 2, PREVIEW_CY - gfx_height(id) / 2, id);
}

// 1 when the last second ran out.
int tick_countdown() {
  gfx_draw(SECONDS_X, SECONDS_Y, SECONDS_DIGITS[ms.seconds]);
  if (++ms.frame > SECOND_FRAMES) {
    ms.frame = 0;
    ms.seconds--;
  }
  if (ms.seconds >= 0) return 0;
  pick();
  return 1;
}

// The title plate slides in; the controls wake on the first frame after it has arrived.
void step_plate() {
  if (ms.plate_steps <= 0) {
    ms.ready = 1;
    return;
  }
  ms.plate_steps--;
  ms.plate_xf += ms.plate_step;
  ms.plate_step *= 7 * 0.125;
  ms.plate_x = static_cast<int>(ms.plate_xf);
}

}  // namespace

int scene_map_select() {
  if (!mapselect_setup()) return 1;
  for (;;) {
    if (mapselect_frame()) return 1;
    credit_display_draw();
    sys_poll_input();
    sys_present();
    coin_poll();
    const int result = mapselect_input();
    if (result != MAPSELECT_GOES_ON) return result;
  }
}

int battle_map_number() {
  return player_both_humans_playing() ? ms.picked + 1 : match_stage();
}

int mapselect_setup() {
  sys_set_scene(SCENE_MAPSELECT);
  gfx_enter_scene();
  if (!player_slot_active(0) || !player_slot_active(1)) return 0;
  ms = MapSelectState{};
  ms.plate_step = MAPSELECT_PLATE_W / ease_span(29);
  // The earlier joiner picks; a tie in the same second goes to slot 1.
  ms.chooser = player_record(0)->join_time < player_record(1)->join_time ? 0 : 1;
  snd_play_scene_music(MUSIC_MAPSELECT);
  return 1;
}

int mapselect_frame() {
  gfx_draw(0, 0, MAPSELECT_BACKGROUND);
  gfx_draw(ms.plate_x, PLATE_Y, MAPSELECT_TITLE_PLATE);
  if (ms.ready) {
    gfx_draw(NAME_X, NAME_Y, MAP_NAMES[ms.choice]);
    draw_preview();
    if (tick_countdown()) return 1;
  }
  step_plate();
  return 0;
}

int mapselect_input() {
  if (!ms.ready) return MAPSELECT_GOES_ON;
  for (int s = 0; s < 2; s++) {
    if (join_edge(s)) {
      show_join_screen();
      return MAPSELECT_NEWCOMER;
    }
    if (s != ms.chooser) continue;
    if (mapselect_chooser_input(scene_presses(s)) == MAPSELECT_PICKED) return MAPSELECT_PICKED;
  }
  return MAPSELECT_GOES_ON;
}

int mapselect_chooser_input(int presses) {
  if (presses & (1 << LEFT)) {
    ms.choice = ms.choice == 0 ? MAPSELECT_RANDOM : ms.choice - 1;
    snd_play_sfx(SFX_MOVE);
  }
  if (presses & (1 << RIGHT)) {
    ms.choice = ms.choice == MAPSELECT_RANDOM ? 0 : ms.choice + 1;
    snd_play_sfx(SFX_MOVE);
  }
  if (presses & (1 << BUTTON1)) {
    pick();
    return MAPSELECT_PICKED;
  }
  return MAPSELECT_GOES_ON;
}

int mapselect_chooser() {
  return ms.chooser;
}
int mapselect_choice() {
  return ms.choice;
}
int mapselect_preview() {
  return ms.preview;
}
int mapselect_picked() {
  return ms.picked;
}
int mapselect_ready() {
  return ms.ready;
}
int mapselect_plate_x() {
  return ms.plate_x;
}
int mapselect_seconds() {
  return ms.seconds;
}
