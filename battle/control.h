// Battle control: a human player's buttons turned into driving, aiming, charging and firing,
// the battle menu and free look-around, and the screen shown when a new player joins
// mid-battle.
#pragma once

#include "assets/res.h"
#include "battle/menu.h"  // the menu the control drives (its table and pictures)

constexpr ResId JOIN_SCREEN_PICTURE = 0xFDBF50FC;

// Once per frame for slot 0 then slot 1, after the frame is drawn; 0 when a new player joined
// (the battle loop must end).
int battle_control(int slot);
// The new-challenger screen shown before the battle ends for a joining player.
void show_join_screen();
