#include "match/weather.h"

namespace {

// Wind and weather of the running battle; the force is not reset between rounds.
struct WeatherState {
  int wind = 0;
  double wind_force = 0.0;
  int wind_bar = 0;
  int raining = 0;
  int sudden_death = 0;
};

WeatherState weather;

}  // namespace

int wind() {
  return weather.wind;
}
double wind_force() {
  return weather.wind_force;
}
int wind_bar() {
  return weather.wind_bar;
}
int raining() {
  return weather.raining;
}
int sudden_death() {
  return weather.sudden_death;
}

void set_wind(int w, double force) {
  weather.wind = w;
  weather.wind_force = force;
  weather.wind_bar = w * 23 / 300;
}

void set_raining(int on) {
  weather.raining = on;
}
void set_sudden_death(int on) {
  weather.sudden_death = on;
}

void reset_wind_weather() {
  weather.wind = 0;
  weather.wind_bar = 0;
  weather.raining = 0;
}
