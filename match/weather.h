// Wind and weather state of the battle: the wind and the force it puts on shells and crates,
// rain, and the sudden-death flag.
#pragma once

// Wind strength -300..300, positive toward larger x.
int wind();
// One tenth of the wind, taken before the limit: what flying shells and crates feel.
double wind_force();
// The HUD wind bar's signed length, wind x 23 / 300.
int wind_bar();
int raining();
int sudden_death();
// Sets the wind and its force directly (the per-turn weather step and tests).
void set_wind(int w, double force);
void set_raining(int on);
void set_sudden_death(int on);
// At every map load: no wind, no rain (the force and step carry over).
void reset_wind_weather();
