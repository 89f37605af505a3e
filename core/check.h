// The operator's check (tollvane --check): where the game looks for its archive and settings
// store, whether it can read the one and write the other, and every id the game's tables name
// that the archive lacks or that the game's own loaders cannot decode. No window is opened.
#pragma once

#include <cstdio>

// Runs the whole check under SDL's dummy video and audio drivers and writes the report to out;
// returns the process's exit status: 0 when all is well, 1 otherwise.
int check_run(std::FILE* out);
