// The attract demonstration battle: the CPU plays both sides of a 20-second battle on a random
// stage, silent but for coins, between the title and the start scene.
#pragma once

constexpr int DEMO_FRAMES = 1200;

// The scene: 1 after its 1200 frames, 0 when a coin bought a credit, in free play when BUTTON1
// is held, or when the battle could not be set up.
int scene_demo();

// --- The scene's steps, run by scene_demo (and by tests) -----------------------------------

// Entry: saves the slots, joins slot 0 and the CPU, loads a random stage and starts the match;
// 0 (everything put back) when the battle cannot be set up.
int demo_setup();
// One frame's battle and prompt; 1 on the 1200th frame (which is not shown).
int demo_frame();
// Every ending: the slots as they were, the demonstration flag off, the battle cleared.
void demo_restore();
// Frames the demonstration has left (tests).
int demo_frames_left();
