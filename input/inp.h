// Input: the keyboard, two pads or joysticks and the touch gamepad sampled once per frame into ten
// buttons per player, plus the shared press latches that turn held buttons into presses.
#pragma once

#include "input/buttons.h"

// Held state of a player's button this frame: 1 or 0 (0 without a block or out of range).
int inp_held(int player, int button);
int inp_start_held(int player);
int inp_coin_held(int player);
// 1 while player 1 holds BUTTON3 and BUTTON4 together (the operator-menu check).
int inp_operator_combo();
// Read and write the shared latch table; out-of-range arguments read 0 and write nothing.
int inp_latch_get(int latch, int player);
void inp_latch_set(int latch, int player, int value);
// Attract skip test: 1 at the first fresh BUTTON1 or BUTTON2 press of player 1, then player 2.
int inp_any_press();
