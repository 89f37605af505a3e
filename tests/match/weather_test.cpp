// Wind, weather and sudden death: the wind's steps, limit and force, the particles' drift and
// sets, rain, the sudden-death banner, the flickering sky and the ground sinking before a turn.
#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/world.h"
#include "match/match.h"
#include "match/overlay_art.h"
#include "tests/support/match_fixture.h"

namespace {

using match_test::MatchWorld;

class WeatherTest : public MatchWorld {
 protected:
  void SetUp() override {
    MatchWorld::SetUp();
    flat_ground(600);
    match_set_map_id(4);
    weather_clear_round(4);
    weather_set_wind_step(30);
    weather_init_particles(4);
  }
  void TearDown() override {
    match_set_map_id(1);
    weather_set_wind_step(30);
    MatchWorld::TearDown();
  }
};

// --- Wind ---------------------------------------------------------------------------------------

TEST_F(WeatherTest, EveryTurnTheWindMovesOneStepWhoseSignSometimesFlips) {
  int flips = 0;
  for (int turn = 0; turn < 300; turn++) {
    int before = weather_wind();
    int step_before = weather_wind_step();
    weather_step();
    ASSERT_EQ(std::abs(weather_wind_step()), 30);
    flips += weather_wind_step() != step_before;
    int pushed = before + weather_wind_step();
    EXPECT_EQ(weather_wind_force(), pushed / 10.0);  // the force is taken before the limit
    EXPECT_EQ(weather_wind(), std::clamp(pushed, -300, 300));
    EXPECT_EQ(weather_wind_bar(), weather_wind() * 23 / 300);
  }
  // One chance in five each turn.
  EXPECT_GT(flips, 30);
  EXPECT_LT(flips, 100);
}

TEST_F(WeatherTest, At290AStepOf30Gives300Bar23AndForce32) {
  // The sign keeps with four chances in five: find a turn where it kept.
  for (int tries = 0; tries < 50; tries++) {
    weather_set_wind(290, 29.0);
    weather_set_wind_step(30);
    weather_step();
    if (weather_wind_step() != 30) continue;
    EXPECT_EQ(weather_wind(), 300);
    EXPECT_EQ(weather_wind_bar(), 23);
    EXPECT_EQ(weather_wind_force(), 32.0);
    return;
  }
  FAIL() << "the sign flipped fifty times in a row";
}

TEST_F(WeatherTest, AMapLoadCalmsTheRoundsWeatherButKeepsTheStepAndTheForce) {
  weather_set_wind(-120, -12.0);
  weather_set_wind_step(-30);
  weather_set_raining(1);
  weather_start_sudden_death();
  frame([] { weather_sudden_death_banner_step(); });
  weather_clear_round(4);
  EXPECT_EQ(weather_wind(), 0);
  EXPECT_EQ(weather_wind_bar(), 0);
  EXPECT_EQ(weather_raining(), 0);
  EXPECT_EQ(weather_sudden_death(), 0);
  EXPECT_EQ(weather_sudden_death_banner_visible(), 0);
  // The sinking counters at rest: the first step waits again instead of starting at once.
  snd_sfx_log_clear();
  EXPECT_EQ(weather_sinking_step(), 0);
  EXPECT_EQ(played(280), 0);
  EXPECT_EQ(weather_wind_step(), -30);
  EXPECT_EQ(weather_wind_force(), -12.0);
}

// --- Particles ---------------------------------------------------------------------------------

TEST_F(WeatherTest, ParticlesDriftWithLastTurnsWindOnlyBeyond100) {
  struct Case {
    int wind, dx;
  };
  const Case cases[] = {{0, 0},   {100, 0}, {-100, 0}, {-101, -2},
                        {101, 2}, {200, 2}, {201, 4},  {-300, -4}};
  for (const Case& c : cases) {
    weather_set_wind(c.wind, c.wind / 10.0);
    weather_step();
    for (int i = 0; i < AMBIENT_PARTICLES; i++)
      ASSERT_EQ(weather_ambient_particle(i).dx, c.dx) << c.wind;
  }
}

TEST_F(WeatherTest, ParticlesAreScatteredOverTheWorldAndWrapAround) {
  weather_init_particles(5);
  EXPECT_EQ(weather_particle_set(), 5);
  for (int i = 0; i < AMBIENT_PARTICLES; i++) {
    const AmbientParticle& p = weather_ambient_particle(i);
    EXPECT_TRUE(p.x >= 0 && p.x < 1200 && p.y >= 0 && p.y < 720);
    EXPECT_EQ(p.dx, 0);
    EXPECT_EQ(p.dy, 1);
    EXPECT_LT(p.frame, PARTICLE_SET_SIZES[5]);
  }
  weather_set_wind(-250, -25.0);
  weather_step();
  // Enough frames for every particle to leave the world downward once and the left edge.
  int wrapped_left = 0, wrapped_down = 0;
  for (int f = 0; f < 800; f++) {
    std::array<int, AMBIENT_PARTICLES> before_x{}, before_y{};
    for (int i = 0; i < AMBIENT_PARTICLES; i++) {
      before_x[i] = weather_ambient_particle(i).x;
      before_y[i] = weather_ambient_particle(i).y;
    }
    weather_particles_step();
    for (int i = 0; i < AMBIENT_PARTICLES; i++) {
      const AmbientParticle& p = weather_ambient_particle(i);
      if (p.y == -50) wrapped_down++;
      if (p.x == 1200 && before_x[i] - 4 < 0) wrapped_left++;
      if (p.y != -50) {
        ASSERT_EQ(p.y, before_y[i] + 1);
      }
    }
  }
  EXPECT_GE(wrapped_down, AMBIENT_PARTICLES);
  EXPECT_GT(wrapped_left, 0);
}

TEST_F(WeatherTest, ARainTurnInSuddenDeathUsesTheRainSetThenBackToSuddenDeath) {
  weather_start_sudden_death();
  ASSERT_EQ(weather_particle_set(), 13);
  int rain_seen = 0, dry_after_rain = 0;
  for (int turn = 0; turn < 200 && !dry_after_rain; turn++) {
    obj_fires_clear();
    if (!weather_raining()) {
      ASSERT_EQ(obj_start_fire(300, 590), 1);
    }
    int was_raining = weather_raining();
    world_weather_turn();
    if (weather_raining()) {
      rain_seen = 1;
      EXPECT_EQ(weather_particle_set(), 14);
      EXPECT_EQ(obj_fires_count(), 0);  // the rain puts every fire out
    } else {
      EXPECT_EQ(weather_particle_set(), 13);
      if (was_raining) dry_after_rain = 1;
    }
  }
  EXPECT_TRUE(rain_seen && dry_after_rain);
  weather_end_sudden_death();
  for (int turn = 0; turn < 50; turn++) {
    weather_step();
    EXPECT_EQ(weather_particle_set(), weather_raining() ? 14 : 4);
  }
}

// --- Sudden death -------------------------------------------------------------------------------

TEST_F(WeatherTest, TheBannerBouncesRestsOnItsLineThenStartsTheTimer) {
  solid(SUDDEN_DEATH_BANNER, 220, 40, 0xFF8000);
  snd_sfx_log_clear();
  weather_start_sudden_death();
  EXPECT_EQ(turn_timer_running(), 0);
  int upturns = 0, still = 0, frames = 0;
  int last_y = weather_sudden_death_banner_y();
  int last_dir = 1;
  while (weather_sudden_death_banner_visible()) {
    ASSERT_LE(++frames, 2000);
    frame([] { weather_sudden_death_banner_step(); });
    if (last_y >= 0) {
      EXPECT_EQ(pixel(50, last_y), 0xFF8000u) << frames;
    }
    if (!weather_sudden_death_banner_visible()) break;
    ASSERT_EQ(turn_timer_running(), 0);
    int y = weather_sudden_death_banner_y();
    int dir = y > last_y ? 1 : (y < last_y ? -1 : 0);
    if (dir == -1 && last_dir == 1) upturns++;
    still = dir == 0 ? still + 1 : 0;
    if (dir != 0) last_dir = dir;
    last_y = y;
  }
  // Five bounces at 70 % of the speed (the last too small to lift it a pixel), then 74 frames
  // at rest just below the line; the frame it leaves, the timer starts.
  EXPECT_GE(upturns, 4);
  EXPECT_GE(still, 74);
  EXPECT_EQ(last_y, 51);
  EXPECT_EQ(frames, 211);
  EXPECT_EQ(turn_timer_running(), 1);
  EXPECT_EQ(played(262), 1);
  EXPECT_GT(played(278), 0);
}

TEST_F(WeatherTest, TheSkyFlashesThenRampsDownFromWhite) {
  weather_start_sudden_death();
  std::vector<uint32_t> colours;
  for (int f = 0; f < 43; f++) {
    frame([] { weather_sudden_death_sky(); });
    colours.push_back(pixel(100, 100));
  }
  // Counter 41, 40 white; 39..35 black; 34..31 white; 30..0 a ramp from the last colour.
  for (int f = 0; f < 2; f++) EXPECT_EQ(colours[f], 0xFFFFFFu) << f;
  for (int f = 2; f < 7; f++) EXPECT_EQ(colours[f], 0u) << f;
  for (int f = 7; f < 11; f++) EXPECT_EQ(colours[f], 0xFFFFFFu) << f;
  for (int f = 12; f < 42; f++) {
    EXPECT_EQ((colours[f - 1] - colours[f]) & 0xFFFFFF, 1057u) << f;
  }
  // The counter ran out: a new period of 120..330 frames begins with white and black.
  frame([] { weather_sudden_death_sky(); });
  EXPECT_EQ(pixel(100, 100), 0u);
}

TEST_F(WeatherTest, EachTurnTheGroundSinksTwiceEightRows) {
  TankRecord* a = place(0, 0, 300, 1);
  weather_start_sudden_death();
  int height = terrain_height();
  snd_sfx_log_clear();
  int calls = 1;
  while (!world_sinking_step()) ASSERT_LE(++calls, 500);
  EXPECT_EQ(terrain_height(), height - 16);
  EXPECT_EQ(played(280), 2);
  EXPECT_EQ(calls, 30 + 20 + 29);  // the first step starts at once
  EXPECT_EQ(a->falling, 1);        // the tank lost its ground
  calls = 1;
  while (!world_sinking_step()) ASSERT_LE(++calls, 500);
  EXPECT_EQ(calls, 2 * (20 + 29));
  EXPECT_EQ(terrain_height(), height - 32);
}

TEST_F(WeatherTest, SuddenDeathStartsOnceAndEndsWithTheBattle) {
  weather_start_sudden_death();
  ASSERT_EQ(weather_sudden_death(), 1);
  turn_set_timer_running(1);
  weather_start_sudden_death();  // already on: nothing happens
  EXPECT_EQ(turn_timer_running(), 1);
  weather_end_sudden_death();
  EXPECT_EQ(weather_sudden_death(), 0);
  EXPECT_EQ(weather_sudden_death_banner_visible(), 0);
}

}  // namespace
