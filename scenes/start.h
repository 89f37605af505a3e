// The start scene: the title picture with the blinking coin or START prompt, where a paid player
// joins the game.
#pragma once

// Row of the prompt, centred across the screen.
constexpr int START_PROMPT_Y = 170;

// 1 when a player joined or a coin completed the first credit; 0 when its display time ran out
// (only when it began with no credit).
int scene_start();
