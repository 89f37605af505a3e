// Tanks: set-up at round start and the per-frame update and drawing of one tank (its fall,
// hazards, animation and shells).
#pragma once

#include "battle/tank_state.h"

// Sets the tank up for a round (owner already set by the caller): stats, effects, placement on
// a random column with ground, slope and arc.
void tank_init(TankRecord* t, int kind);
// One battle frame of a tank: falling, hazards, damage number, drawing, animation, shells.
void tank_frame(TankRecord* t);
