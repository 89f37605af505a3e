// The program: start-up, then the fixed scene sequence that runs for as long as the cabinet is
// on.
#pragma once

// The window's title and the name of the settings store's folder.
constexpr const char* GAME_TITLE = "Tollvane Arcade";

// Connects the layers where a lower one reports to a higher one: the credits' change hook to
// the join prompts, and the scenes' choices to the round set-up. First thing at start-up (and
// in tests that run rounds or count credits).
void game_connect();

// Never returns once start-up succeeded. Returns 0 when start-up fails (the process then exits
// with that status).
int game_main();
