// Cheat key: the detector of the fixed direction sequence that, entered during character
// selection while CHEAT KEY is on, lets a player fight with the hidden tank kind 12.
#pragma once

#include <array>

// The sequence as button numbers: DOWN, UP, LEFT, DOWN, DOWN, RIGHT, LEFT, UP, UP, RIGHT.
constexpr std::array<int, 10> CHEAT_SEQUENCE = {1, 0, 2, 1, 1, 3, 2, 0, 0, 3};
constexpr int CHEAT_SLOTS = 2;  // the two human slots

// Character selection set-up: progress and unlocked of both slots back to 0.
void cheat_reset();
// After each cursor move made by a direction press of a slot that has not confirmed; 1 when
// this press completed the sequence.
int cheat_feed(int slot, int direction);
// 1 while the slot has the hidden kind unlocked (read by selected_kind).
int cheat_unlocked(int slot);
// Entries matched so far by the slot (0..9); 0 for a slot outside 0..1.
int cheat_progress(int slot);
// The CHEAT KEY setting, from the settings hand-over.
void cheat_set_enabled(int value);
int cheat_enabled();
