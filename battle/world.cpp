#include "battle/world.h"

#include "battle/explosion.h"
#include "battle/map.h"
#include "battle/objects.h"
#include "battle/shell.h"
#include "match/beam.h"
#include "match/players.h"
#include "match/weather.h"

void world_clear() {
  for (int s = 0; s < PLAYER_SLOTS; s++) shell_clear(player_tank(s));
  obj_clear();
  explosion_clear();
  weather_end_sudden_death();
  beam_stop();
  terrain_attach(0, nullptr, 0, 0);
}
