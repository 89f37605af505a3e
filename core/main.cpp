// tollvane: the game. Start-up and the scene sequence live in the game library.
#include "core/sys.h"

int main(int, char**) { return game_main(); }
