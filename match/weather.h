// Wind, weather and sudden death: the wind that shifts every turn and pushes shells and crates,
// rain, the ambient particles drifting with the wind, and sudden death with its falling banner,
// flickering sky and the ground sinking before every turn.
#pragma once

#include <cstdint>

constexpr int WIND_LIMIT = 300;
constexpr int WIND_STEP = 30;
constexpr int AMBIENT_PARTICLES = 20;
constexpr int PARTICLE_SET_SUDDEN_DEATH = 13;
constexpr int PARTICLE_SET_RAIN = 14;
constexpr int SINK_ROWS = 8;
constexpr int MUSIC_SUDDEN_DEATH = 25;
constexpr int SFX_BANNER_LANDS = 262;
constexpr int SFX_BANNER_RESTS = 278;
constexpr int SFX_GROUND_SINKS = 280;

// One ambient particle, in world pixels.
struct AmbientParticle {
  int32_t x, y;
  int32_t dx, dy;
  int32_t frame, tick;
  int32_t set;
};

// Wind strength -300..300, positive toward larger x.
int weather_wind();
// One tenth of the wind, taken before the limit: what flying shells and crates feel.
double weather_wind_force();
// The HUD wind bar's signed length, wind x 23 / 300.
int weather_wind_bar();
// The per-turn change, +30 or -30; keeps its sign from round to round.
int weather_wind_step();
int weather_raining();
int weather_sudden_death();
// Sets the wind and its force directly (tests and demonstrations).
void weather_set_wind(int w, double force);
void weather_set_wind_step(int step);
void weather_set_raining(int on);
void weather_set_sudden_death(int on);
// At every load of map 1..12: the round's weather afresh: no wind, no rain, no sudden death, no
// banner, the sinking counters at rest, the map's particle set for dry turns (the force and step
// carry over).
void weather_clear_round(int map);
// Once per turn from the turn set-up (through world_weather_turn, which then puts out fires and
// clouds when it rains and gives the clouds the new wind's drift): particle drift, the rain roll,
// the wind change.
void weather_step();

// The 20 particles scattered anew with the frames of a set (map number, 13 or 14).
void weather_init_particles(int set);
// Keeps the particles where they are and gives them the frames of another set.
void weather_switch_particle_set(int set);
// Once per battle frame, behind the ground: moves, animates and draws the particles.
void weather_particles_step();
const AmbientParticle& weather_ambient_particle(int i);
int weather_particle_set();

// From the turn set-up when the round clock has run out; nothing when already on.
void weather_start_sudden_death();
// From round_clear_battle: sudden death off and its banner gone.
void weather_end_sudden_death();
// While a turn waits to start in sudden death (through world_sinking_step, which then lets the
// tanks settle when the ground sank): 1 once this turn's two 8-row sinks are done.
int weather_sinking_step();
// 1 when the last weather_sinking_step sank the ground.
int weather_ground_sank();
// Once per battle frame in sudden death: the falling banner; it starts the turn timer when it
// leaves.
void weather_sudden_death_banner_step();
// 1 while the banner is on screen, and its row.
int weather_sudden_death_banner_visible();
int weather_sudden_death_banner_y();
// Once per battle frame in sudden death, in place of the background: black with lightning.
void weather_sudden_death_sky();
