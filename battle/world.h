// The battle world taken as a whole: what it holds for one battle, cleared away in one step.
#pragma once

// The end of a battle (and before a map is loaded): every shell in flight, explosion, shield,
// fire, cloud, mine and crate gone, the beam stopped, sudden death over, the ground picture's
// pixels let go (the picture itself goes with the sprite cache at the next scene entry) and the
// turn timer stopped. What the world keeps for the whole run stays: the wind's force and step,
// the sky's colour, the pool records' own settings.
void world_clear();

// Once when the game connects its parts: the hooks by which lower steps of the world call higher
// ones (a mine set off by a blast or a tank explodes through the explosion step).
void world_connect();

// The weather's turn step (match/weather.h) and what it does to the objects: a rain roll puts out
// every fire and cloud, the new wind sets the clouds' drift.
void world_weather_turn();
// The weather's sinking step in sudden death and the tanks settling on the sunk ground; 1 once
// this turn's sinks are done.
int world_sinking_step();
