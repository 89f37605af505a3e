// The beam strike of shot kind 19: at its first hit the shell freezes, an emitter high above
// lowers a column of light onto the ground below, and the shell then explodes there.
#pragma once

#include <cstdint>

#include "assets/res.h"

struct ShellRecord;

// The emitter is anchored at its centre 39 rows down the world and needs at least 9 frames (the
// column starts when frame 8 shows); the column is one 12-row piece repeated down to the
// ground, anchored at its top centre.
constexpr ResId BEAM_EMITTER_PICTURE = 0xFEFAF110;
constexpr ResId BEAM_COLUMN_PICTURE = 0xFEFAEA58;

// Freezes the shell and starts the emitter over it; 0 for an item shot.
int beam_start(ShellRecord* s);
// Once per battle frame: draws and advances the beam, and releases the shell at its end.
int beam_step();
// 1 while the beam runs (the next turn waits for it).
int beam_active();
// Stops the effect (end of battle).
void beam_stop();
