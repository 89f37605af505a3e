// Attract cycle: the title, demonstration, start and how-to-play scenes, and the flags that tell
// the rest of the game a demonstration is running.
#pragma once

// 1 while the attract demonstration battle runs (no prompts, no music, only the coin sound).
int demo_active();
// 1 while the how-to-play demonstration runs.
int howto_active();
void set_demo_active(int on);
void set_howto_active(int on);
