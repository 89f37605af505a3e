// The logo scene, first of the attract cycle, and the out-of-memory screen.
#pragma once

// The first scene of the attract cycle: 1 goes on to the title, 0 straight to the start scene.
int scene_logo();
// One red frame with "OUT OF MEMORY" centred in it.
void show_out_of_memory();
