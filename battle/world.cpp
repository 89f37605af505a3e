/*
 * Groups the steps that touch several battle parts at once: clearing the whole world, wiring the
 * mine-blast hook, and the weather's per-turn and sinking steps with what they do to objects and
 * tanks.
 */
#include "battle/world.h"

#include "battle/explosion.h"
#include "battle/map.h"
#include "battle/objects.h"
#include "battle/shell.h"
#include "battle/tank_move.h"
#include "match/beam.h"
#include "match/players.h"
#include "match/turn_state.h"
#include "match/weather.h"

void world_clear() {
  for (int s = 0; s < PLAYER_SLOTS; s++) shell_clear(player_tank(s));
  obj_clear();
  explosion_clear();
  weather_end_sudden_death();
  beam_stop();
  terrain_attach(0, nullptr, 0, 0);
  turn_set_timer_running(0);
}

void world_connect() {
  obj_set_mine_blast(explosion_explode_shell);
}

void world_weather_turn() {
  weather_step();
  if (weather_raining()) {
    obj_fires_clear();
    obj_clouds_clear();
  }
  obj_set_cloud_drift();
}

int world_sinking_step() {
  int done = weather_sinking_step();
  // Tanks settle only after a step that actually sank ground.
  if (weather_ground_sank()) tank_settle_all();
  return done;
}
