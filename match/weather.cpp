#include "match/weather.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "assets/gfx.h"
#include "audio/snd.h"
#include "battle/map.h"
#include "match/camera.h"
#include "match/overlay_art.h"
#include "match/players.h"
#include "match/rng.h"
#include "match/turn_state.h"

namespace {

constexpr int BANNER_X = 50;
constexpr int BANNER_REST_LINE = 50;
constexpr int BANNER_REST_FRAMES = 74;
constexpr int SOUND_CYCLE = 45;
constexpr int SKY_FIRST_PERIOD = 42;
constexpr int32_t SKY_RAMP_STEP = 1057;
constexpr int SINK_WAIT = 20;
constexpr int SINK_STEP_FRAMES = 30;
constexpr int SINKS_PER_TURN = 2;

// The falling "SUDDEN DEATH" banner.
struct Banner {
  int visible = 0;
  double y = 0.0;
  int iy = 0;
  double speed = 0.0;
  int rest = 0;
  int first_landing = 0;
  int sound_cycle = 0;
};

// Progress of the ground's sinking before a turn; sank reports that the last step sank it.
struct Sinking {
  int wait = 0;
  int step = 0;
  int done = 0;
  int sank = 0;
};

// What a round starts afresh, in one value: the map's particle set, the wind itself, rain, sudden
// death with its banner and the ground's sinking.
struct WeatherRound {
  int map_set = 0;
  int wind = 0;
  int wind_bar = 0;
  int raining = 0;
  int sudden_death = 0;
  Banner banner;
  Sinking sinking;
};

// Wind and weather. The round's part is assigned fresh at each map load. The rest lives for the
// whole run: the wind's force and step survive map loads, the sky's colour even survives sudden
// death, so a new one's first ramp goes on from the last; the particles are drawn afresh at each
// map load and when rain or sudden death changes their set.
struct WeatherState {
  WeatherRound round;
  int wind_step = WIND_STEP;
  double wind_force = 0.0;
  std::array<AmbientParticle, AMBIENT_PARTICLES> particles{};
  int particle_frames = 0;
  int particle_set = 0;
  int sky_period = 0;
  uint32_t sky_colour = 0;
};

WeatherState weather;

int valid_set(int set) {
  return std::clamp(set, 0, PARTICLE_SETS - 1);
}

void take_set(int set) {
  weather.particle_set = valid_set(set);
  weather.particle_frames = std::min(PARTICLE_SET_SIZES[weather.particle_set], 10);
}

// Drift speed from the wind before this turn's change: none up to 100, then 2, beyond 200 4.
int drift(int w) {
  int a = std::abs(w);
  int speed = a <= 100 ? 0 : (a <= 200 ? 2 : 4);
  return w < 0 ? -speed : speed;
}

void rain_roll() {
  if (random_below(9) == 0) {
    weather.round.raining = 1;
    weather_switch_particle_set(PARTICLE_SET_RAIN);
    return;
  }
  weather.round.raining = 0;
  weather_switch_particle_set(weather.round.sudden_death ? PARTICLE_SET_SUDDEN_DEATH
                                                         : weather.round.map_set);
}

void change_wind() {
  if (random_below(5) == 0) weather.wind_step = -weather.wind_step;
  int w = weather.round.wind + weather.wind_step;
  // The force is taken before the limit: the turn that pushes past it feels 33.
  weather.wind_force = w / 10.0;
  weather.round.wind = std::clamp(w, -WIND_LIMIT, WIND_LIMIT);
  weather.round.wind_bar = weather.round.wind * 23 / WIND_LIMIT;
}

void move_particle(AmbientParticle& p) {
  p.x += p.dx;
  p.y += p.dy;
  if (p.y > WORLD_HEIGHT) {
    p.x = random_below(WORLD_WIDTH);
    p.y = -50;
  }
  if (p.x < 0 && p.dx < 0) {
    p.x = WORLD_WIDTH;
  } else if (p.x > WORLD_WIDTH && p.dx > 0) {
    p.x = -50;
  }
  if (++p.tick > 2) {
    p.tick = 0;
    if (++p.frame >= weather.particle_frames) p.frame = 0;
  }
}

// The banner passes its resting line while falling: 0 when it stops here this frame.
int banner_lands(Banner& b) {
  b.rest--;
  if (b.first_landing) {
    b.first_landing = 0;
    snd_play_sfx(SFX_BANNER_LANDS);
  } else if (b.sound_cycle == 0) {
    snd_play_sfx(SFX_BANNER_RESTS);
  }
  if (b.rest <= 0) {
    b.visible = 0;
    turn_set_timer_running(1);
    return 0;
  }
  if (b.rest <= BANNER_REST_FRAMES) return 0;
  b.speed = -b.speed * 0.7;
  return 1;
}

uint32_t sky_fill(int counter) {
  if (counter < 31) {
    weather.sky_colour -= SKY_RAMP_STEP;
    return weather.sky_colour & 0xFFFFFF;
  }
  if (counter <= 34) return 0xFFFFFF;
  if (counter <= 39) return 0x000000;
  if (counter <= 42) return 0xFFFFFF;
  return 0x000000;
}

}  // namespace

int weather_wind() {
  return weather.round.wind;
}
double weather_wind_force() {
  return weather.wind_force;
}
int weather_wind_bar() {
  return weather.round.wind_bar;
}
int weather_wind_step() {
  return weather.wind_step;
}
int weather_raining() {
  return weather.round.raining;
}
int weather_sudden_death() {
  return weather.round.sudden_death;
}

void weather_set_wind(int w, double force) {
  weather.round.wind = w;
  weather.wind_force = force;
  weather.round.wind_bar = w * 23 / WIND_LIMIT;
}

void weather_set_wind_step(int step) {
  weather.wind_step = step;
}
void weather_set_raining(int on) {
  weather.round.raining = on;
}
void weather_set_sudden_death(int on) {
  weather.round.sudden_death = on;
}

void weather_clear_round(int map) {
  weather.round = WeatherRound{};
  weather.round.map_set = map;
}

void weather_step() {
  int dx = drift(weather.round.wind);
  for (AmbientParticle& p : weather.particles) p.dx = dx;
  rain_roll();
  random_below(9);  // drawn and discarded: the order of the draws is part of the game
  change_wind();
}

void weather_init_particles(int set) {
  take_set(set);
  for (AmbientParticle& p : weather.particles) {
    p.x = random_below(WORLD_WIDTH);
    p.y = random_below(WORLD_HEIGHT);
    p.dx = 0;
    p.dy = 1;
    p.frame = random_below(weather.particle_frames);
    p.tick = 0;
    p.set = weather.particle_set;
  }
}

void weather_switch_particle_set(int set) {
  take_set(set);
  for (AmbientParticle& p : weather.particles) {
    p.frame = random_below(weather.particle_frames);
    p.set = weather.particle_set;
  }
}

void weather_particles_step() {
  for (AmbientParticle& p : weather.particles) {
    move_particle(p);
    ResId id = PARTICLE_FRAMES[valid_set(p.set)][std::clamp(p.frame, 0, 9)];
    gfx_draw(p.x - camera_x(), p.y - camera_y(), id);
  }
}

const AmbientParticle& weather_ambient_particle(int i) {
  return weather.particles[std::clamp(i, 0, AMBIENT_PARTICLES - 1)];
}

int weather_particle_set() {
  return weather.particle_set;
}

void weather_start_sudden_death() {
  if (weather.round.sudden_death) return;
  snd_play_scene_music(MUSIC_SUDDEN_DEATH);
  Banner& b = weather.round.banner;
  b = Banner{};
  b.visible = 1;
  b.y = -60.0;
  b.iy = -60;
  b.rest = 80;
  b.first_landing = 1;
  weather.sky_period = SKY_FIRST_PERIOD;
  // The first sinking step of the next turn starts at once.
  weather.round.sinking = Sinking{SINK_WAIT, 0, 0, 0};
  weather.round.sudden_death = 1;
  // The timer restarts when the banner leaves.
  turn_set_timer_running(0);
  player_set_centre_blink(1);
  weather_init_particles(PARTICLE_SET_SUDDEN_DEATH);
}

void weather_end_sudden_death() {
  if (!weather.round.sudden_death) return;
  weather.round.sudden_death = 0;
  weather.round.banner.visible = 0;
}

int weather_ground_sank() {
  return weather.round.sinking.sank;
}

int weather_sinking_step() {
  Sinking& k = weather.round.sinking;
  k.sank = 0;
  if (++k.wait < SINK_WAIT) return 0;
  if (k.step == 0) snd_play_sfx(SFX_GROUND_SINKS);
  if (++k.step < SINK_STEP_FRAMES) return 0;
  terrain_sink(SINK_ROWS);
  k.step = 0;
  k.sank = 1;
  k.done++;
  k.wait = 0;
  if (k.done >= SINKS_PER_TURN) {
    k.done = 0;
    return 1;
  }
  return 0;
}

void weather_sudden_death_banner_step() {
  Banner& b = weather.round.banner;
  if (!b.visible) return;
  gfx_draw(BANNER_X, b.iy, SUDDEN_DEATH_BANNER);
  if (++b.sound_cycle > SOUND_CYCLE) b.sound_cycle = 0;
  if (b.iy > BANNER_REST_LINE && b.speed > 0 && !banner_lands(b)) return;
  b.speed += 0.21 - 0.0002 * b.speed;
  b.y += b.speed;
  b.iy = static_cast<int>(b.y);
}

int weather_sudden_death_banner_visible() {
  return weather.round.banner.visible;
}

int weather_sudden_death_banner_y() {
  return weather.round.banner.iy;
}

void weather_sudden_death_sky() {
  if (--weather.sky_period < 0) {
    weather.sky_period = (random_below(8) + 4) * 30;
    weather.sky_colour = 0xFFFFFF;
  }
  gfx_fill_screen(sky_fill(weather.sky_period));
}
