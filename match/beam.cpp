#include "match/beam.h"

#include "assets/gfx.h"
#include "battle/map.h"
#include "battle/records.h"
#include "match/camera.h"

namespace {

constexpr int EMITTER_Y = 39;
constexpr int COLUMN_PIECE = 12;
constexpr int COLUMN_START_FRAME = 8;

struct Animation {
  int frame = 0;
  int tick = 0;
  int frames = 0;
  int ticks = 0;
};

// The one beam that can run at a time: beam_start sets every field (the column's animation when
// the column appears), beam_stop clears it whole.
struct BeamState {
  int active = 0;
  ShellRecord* shell = nullptr;
  int x = 0;
  int ground_y = 0;
  int column_active = 0;
  Animation emitter;
  Animation column;
};

BeamState beam;

Animation start_animation(ResId id) {
  Animation a;
  a.frames = gfx_frame_count(id);
  a.ticks = gfx_frame_duration(id);
  return a;
}

// 1 when the animation passed its last frame (it then starts over).
int advance(Animation* a) {
  a->tick++;
  if (a->tick <= a->ticks) return 0;
  a->tick = 0;
  a->frame++;
  if (a->frame < a->frames) return 0;
  a->frame = 0;
  return 1;
}

// The first ground row of the column; the bottom row of the world when it has none.
int column_ground(int x) {
  for (int y = terrain_top() > 0 ? terrain_top() : 0; y < WORLD_HEIGHT; y++) {
    if (terrain_solid_at(x, y)) return y;
  }
  return WORLD_HEIGHT - 1;
}

void draw_column() {
  int sx = beam.x - camera_x();
  int pieces = beam.ground_y / COLUMN_PIECE;
  for (int k = 0; k < pieces; k++) {
    gfx_draw_frame(sx, k * COLUMN_PIECE - camera_y(), BEAM_COLUMN_PICTURE, beam.column.frame, 0);
  }
  int rest = beam.ground_y % COLUMN_PIECE;
  if (rest > 0) {
    gfx_draw_frame_h(sx, pieces * COLUMN_PIECE - camera_y(), BEAM_COLUMN_PICTURE, beam.column.frame,
                     0, rest);
  }
  advance(&beam.column);
}

void release_shell() {
  ShellRecord* s = beam.shell;
  s->frozen = 0;
  s->beam_phase = 2;
  s->x = s->prev_x = beam.x;
  s->y = s->prev_y = beam.ground_y;
  s->trail1_on = s->trail2_on = s->trail3_on = 0;
  beam.active = 0;
}

}  // namespace

int beam_start(ShellRecord* s) {
  if (s->item_shot) return 0;
  beam.active = 1;
  beam.shell = s;
  s->frozen = 1;
  s->beam_phase = 1;
  beam.x = s->x;
  beam.emitter = start_animation(BEAM_EMITTER_PICTURE);
  camera_center(s->x, EMITTER_Y);
  beam.column_active = 0;
  beam.ground_y = column_ground(s->x);
  return 1;
}

int beam_step() {
  if (!beam.active) return 0;
  if (beam.column_active) draw_column();
  gfx_draw_frame(beam.x - camera_x(), EMITTER_Y - camera_y(), BEAM_EMITTER_PICTURE,
                 beam.emitter.frame, 0);
  if (advance(&beam.emitter)) {
    release_shell();
    return 1;
  }
  if (beam.emitter.frame == COLUMN_START_FRAME && beam.emitter.tick == 0 && !beam.column_active) {
    beam.column_active = 1;
    beam.column = start_animation(BEAM_COLUMN_PICTURE);
    camera_center(beam.x, beam.ground_y);
  }
  return 1;
}

int beam_active() {
  return beam.active;
}

void beam_stop() {
  beam = BeamState{};
}
