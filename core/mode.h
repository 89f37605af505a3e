// Mode flags: what kind of battle is running, set by the scenes and the turn cycle that start
// it and read wherever the simulation, the sound or the HUD behaves differently for it.
#pragma once

// 1 while the attract demonstration battle runs (no prompts, no music, only the coin sound).
int mode_demo_active();
// 1 while the how-to-play demonstration runs.
int mode_howto_active();
// 1 while the CPU opponent works out its turn on copies of its tank: the simulation then stays
// silent and leaves the camera and the crates alone.
int mode_cpu_turn_active();
// By the demonstration scenes on entry and exit (any non-zero value sets 1).
void mode_set_demo_active(int on);
void mode_set_howto_active(int on);
// By the CPU driver and the planner while it thinks, and by the turn's end.
void mode_set_cpu_turn_active(int on);
