// A scripted keyboard for scene tests that run whole scene loops without a window.
#pragma once

#include <SDL.h>

#include <vector>

// A key that is down in exactly one input sample, numbered from 0.
struct KeyTap {
  SDL_Scancode key;
  int poll;
};

// A key that is down in the input samples numbered from, from + 1, ..., to - 1.
struct KeySpan {
  SDL_Scancode key;
  int from, to;
};

// The taps and spans to play, and how many input samples have been taken so far.
extern std::vector<KeyTap> taps;
extern std::vector<KeySpan> spans;
extern int polls;

// Clears the taps, the spans and the sample count and puts this keyboard behind the keyboard seam.
void scripted_keyboard_install();
// Gives the keyboard seam back to SDL.
void scripted_keyboard_remove();
