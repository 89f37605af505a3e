// Attract cycle: the frame steps the title, demonstration and how-to-play scenes share.
#pragma once

// 1 in free play while either player holds BUTTON1 (a held button, not a press): the title and
// both demonstrations then give way to the start scene.
int attract_free_play_start();
// The end of an attract frame: the credit display forced on, input, present, the coin poll and
// the free-play BUTTON1. 1 when the scene must end with 0 (a coin bought a credit, or free play
// and BUTTON1 held).
int attract_frame_finish();
