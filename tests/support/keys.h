// A scripted keyboard for scene tests that run whole scene loops without a window.
#pragma once

#include <SDL.h>

#include <vector>

// A key that is down in exactly one input sample, numbered from 0.
struct KeyTap {
  SDL_Scancode key;
  int poll;
};

// The taps to play, and how many input samples have been taken so far.
extern std::vector<KeyTap> taps;
extern int polls;

// Clears the taps and the sample count and puts this keyboard behind the keyboard seam.
void scripted_keyboard_install();
// Gives the keyboard seam back to SDL.
void scripted_keyboard_remove();
